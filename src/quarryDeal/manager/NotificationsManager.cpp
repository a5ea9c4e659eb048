/*
 * Keeps at most one pending full-lives notification on the device, driven by bus events. init
 * connects the bus and the device to the handlers; scheduling converts the game time with
 * deviceTimeMsOf, then cancels and schedules under one id. The initialized flag guards the cancel
 * methods, so the device is not touched before init.
 */
#include "quarryDeal/manager/NotificationsManager.h"

#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/device/DeviceExtension.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/TimingEventsManager.h"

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

// With an offset of 2500 ms, game second 100 becomes 102500. An offset that is not finite counts
// as 0, so the result stays usable for a finite time.
double NotificationsManager::deviceTimeMsOf(double gameSeconds) {
    double offset = TimingEventsManager::serverOffset();
    if (!std::isfinite(offset)) offset = 0;
    return gameSeconds * 1000.0 + offset;
}

void NotificationsManager::init() {
    if (_initialized) return;
    _initialized = true;
    auto& device = notifications();
    if (!device.isRegistered()) {
        device.registerForNotifications();
        // Runs only along with registration; on a device already registered, pending notifications
        // survive init.
        device.cancelAll();
    }
    auto cancel = [this](platform::Event&) { cancelFullLives(); };
    device.addEventListener(platform::device::LocalNotifications::NOTIFICATION_RECEIVED, cancel, _lifetime);
    device.addEventListener(platform::device::LocalNotifications::NOTIFICATION_SELECTED, cancel, _lifetime);

    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        SCHEDULE_FULL_LIVES_NOTIFICATION,
        [](platform::Event& e) {
            // A missing time falls back to −1 and is refused below, while 0 is accepted. The
            // finite check also protects the integer cast, which is undefined for NaN or infinity.
            // A refused request returns before the cancel, so a notification already pending
            // stays.
            const double seconds = e.data().get("time").asNumber(-1);
            if (!std::isfinite(seconds) || seconds < 0) {
                platform::Log::warn("notifications", "a full-lives notification without a time is not scheduled");
                return;
            }
            notifications().cancel(LIVES_FULL_NOTIFICATION_ID);
            notifications().schedule(LIVES_FULL_NOTIFICATION_ID, static_cast<std::int64_t>(deviceTimeMsOf(seconds)),
                                     TITLE, MESSAGE);
        },
        _lifetime);
    bus.addEventListener(CANCEL_FULL_LIVES_NOTIFICATION, cancel, _lifetime);
}

void NotificationsManager::cancelFullLives() {
    if (_initialized) notifications().cancel(LIVES_FULL_NOTIFICATION_ID);
}

void NotificationsManager::cancelAllNotifications() {
    if (_initialized) notifications().cancelAll();
}

}  // namespace quarryDeal::manager
