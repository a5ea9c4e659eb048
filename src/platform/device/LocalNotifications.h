// Local notifications: messages the device shows the player at a set time,
// scheduled by id. The desktop build has no notification centre: it writes
// each schedule and cancel to the log and keeps the scheduled notifications
// in the persistent store "localNotifications" (so they outlive the run, as
// on a device), and while the game runs it delivers those whose time has
// come as "notificationReceived".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace platform::device {

struct LocalNotification {
    int id = 0;
    // Device clock, ms since the Unix epoch.
    std::int64_t fireAtMs = 0;
    std::string title;
    std::string message;
};

class LocalNotifications : public EventDispatcher {
public:
    static constexpr const char* STORE_NAME = "localNotifications";
    // A notification came due while the game runs; data {id, title, message}.
    static constexpr const char* NOTIFICATION_RECEIVED = "notificationReceived";
    // The player opened the game from a notification; data {id, title, message}.
    static constexpr const char* NOTIFICATION_SELECTED = "notificationSelected";

    // Reads what the store holds; notifications whose time passed while the
    // game was not running count as shown and are dropped.
    LocalNotifications();

    bool isRegistered() const { return _registered; }
    void registerForNotifications();

    // Schedules a notification; one already scheduled under the id is replaced.
    void schedule(int id, std::int64_t fireAtMs, const std::string& title, const std::string& message);
    // The same, `delayMs` from now on the device clock.
    void scheduleAfter(int id, std::int64_t delayMs, const std::string& title, const std::string& message);
    // False when nothing was scheduled under the id.
    bool cancel(int id);
    void cancelAll();

    // In order of fire time.
    std::vector<LocalNotification> scheduled() const;
    std::optional<LocalNotification> find(int id) const;

    // Delivers the notifications whose time has come (every frame, through
    // the device extension).
    void update();
    // The player opens a scheduled notification (test harness and console).
    bool select(int id);

private:
    void load();
    void save();
    void deliver(const LocalNotification& n, const char* event);

    std::vector<LocalNotification> _scheduled;
    bool _registered = false;
};

}  // namespace platform::device
