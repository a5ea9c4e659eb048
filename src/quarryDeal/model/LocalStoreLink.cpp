/*
 * Forwards progress-store calls to handlers registered at run time, so callers need not know the
 * store. The handlers live in one shared set, and each is tested before its call because it may be
 * empty.
 */
#include "quarryDeal/model/LocalStoreLink.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"

namespace quarryDeal::model {

// Built on first use, so code that registers handlers during static initialisation finds the set
// ready.
LocalStoreLink::Operations& LocalStoreLink::operations() {
    static Operations ops;
    return ops;
}

// Replaces the whole set: a handler left empty in ops also removes the one registered before.
void LocalStoreLink::setOperations(Operations ops) { operations() = std::move(ops); }

void LocalStoreLink::resetForTests() { operations() = {}; }

void LocalStoreLink::getData(const std::string& requestName, const platform::Value& parameters) {
    if (operations().getData) operations().getData(requestName, parameters);
    else platform::Log::info("model", "no local progress store yet; " + requestName + " not stored");
}

void LocalStoreLink::saveOfflineSCDiff(std::int64_t delta) {
    if (operations().saveOfflineSCDiff) operations().saveOfflineSCDiff(delta);
    else platform::Log::info("model", "no local progress store yet; silver difference not recorded");
}

void LocalStoreLink::saveOfflineHCDiff(std::int64_t delta) {
    if (operations().saveOfflineHCDiff) operations().saveOfflineHCDiff(delta);
}

bool LocalStoreLink::isOnline() { return config::GlobalConfig::REMOTE && !config::GlobalConfig::TEMPORAY_OFFLINE; }

}  // namespace quarryDeal::model
