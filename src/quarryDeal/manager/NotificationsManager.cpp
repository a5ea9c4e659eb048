#include "quarryDeal/manager/NotificationsManager.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/device/DeviceExtension.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"

namespace quarryDeal::manager {

namespace {

std::unique_ptr<NotificationsManager>& slot() {
    static std::unique_ptr<NotificationsManager> manager;
    return manager;
}

platform::device::LocalNotifications& notifications() {
    return platform::device::DeviceExtension::instance().notifications();
}

}  // namespace

NotificationsManager& NotificationsManager::instance() {
    if (!slot()) slot().reset(new NotificationsManager());
    return *slot();
}

void NotificationsManager::resetForTests() { slot().reset(); }

void NotificationsManager::init() {
    if (_initialized) return;
    _initialized = true;
    if (!notifications().isRegistered()) {
        notifications().registerForNotifications();
        notifications().cancelAll();
    }
    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        SCHEDULE_FULL_LIVES_NOTIFICATION,
        [](platform::Event& e) {
            const double seconds = e.data().get("time").asNumber(-1);
            if (seconds < 0) {
                platform::Log::warn("notifications", "a full-lives notification without a time is not scheduled");
                return;
            }
            notifications().schedule(FULL_LIVES_NOTIFICATION_ID, static_cast<std::int64_t>(seconds) * 1000, "",
                                     LanguageManager::byKey(MESSAGE_KEY));
        },
        _lifetime);
    bus.addEventListener(
        CANCEL_FULL_LIVES_NOTIFICATION, [](platform::Event&) { notifications().cancel(FULL_LIVES_NOTIFICATION_ID); },
        _lifetime);
}

}  // namespace quarryDeal::manager
