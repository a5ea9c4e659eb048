#include "quarryDeal/manager/MobilePaymentsManager.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace quarryDeal::manager {

namespace {

std::unique_ptr<MobilePaymentsManager>& slot() {
    static std::unique_ptr<MobilePaymentsManager> manager;
    return manager;
}

}  // namespace

MobilePaymentsManager& MobilePaymentsManager::instance() {
    if (!slot()) slot().reset(new MobilePaymentsManager());
    return *slot();
}

bool MobilePaymentsManager::exists() { return slot() != nullptr; }

void MobilePaymentsManager::resetForTests() { slot().reset(); }

MobilePaymentsManager::MobilePaymentsManager() {
    const std::string& maker = platform::app::Application::instance().device().maker;
    if (maker.find("iOS") != std::string::npos) _storeName = "ios";
    else if (maker.find("Android") != std::string::npos) _storeName = "android";
    platform::Log::info(PAYMENTS_CHANNEL, "MobilePaymentsManager (not built yet): " +
                                              (_storeName.empty() ? std::string("no store on this device")
                                                                  : "the " + _storeName + " store"));
}

}  // namespace quarryDeal::manager
