// The full-lives notification: one local notification (id 1000, title
// "FullLives", message "You have full lives", the same in every language)
// that tells the player when the lives will be full again.
//
// init() (once) listens on the bus to "scheduleFullLivesNotification" {time:
// whole seconds of the game clock} and "cancelFullLivesNotification", and to
// a notification arriving while the game runs or opened by the player (both
// cancel it). When the device is not yet registered for local notifications
// it registers and cancels every pending one. A schedule replaces the
// pending notification, at the game-clock time moved onto the device clock
// (the device clock may differ from the game's). Before init every request
// is ignored.
#pragma once

#include "platform/core/Lifetime.h"

namespace quarryDeal::manager {

class NotificationsManager {
public:
    static constexpr int LIVES_FULL_NOTIFICATION_ID = 1000;
    static constexpr int FULL_LIVES_NOTIFICATION_ID = LIVES_FULL_NOTIFICATION_ID;
    static constexpr const char* SCHEDULE_FULL_LIVES_NOTIFICATION = "scheduleFullLivesNotification";
    static constexpr const char* CANCEL_FULL_LIVES_NOTIFICATION = "cancelFullLivesNotification";
    static constexpr const char* TITLE = "FullLives";
    static constexpr const char* MESSAGE = "You have full lives";

    static NotificationsManager& instance();
    static void resetForTests();

    // Once; a second call changes nothing.
    void init();
    bool initialized() const { return _initialized; }
    // Cancels every local notification of the game (nothing before init).
    void cancelAllNotifications();

    // The device-clock ms at which a notification for `gameSeconds` of the
    // game clock fires.
    static double deviceTimeMsOf(double gameSeconds);

private:
    NotificationsManager() = default;
    void cancelFullLives();

    bool _initialized = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
