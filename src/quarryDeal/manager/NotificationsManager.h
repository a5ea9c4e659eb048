// The full-lives notification: one local notification (id 1000) that tells
// the player when the lives will be full again. init() registers the device
// for local notifications when it is not yet registered (and then cancels
// every pending one); from then on the bus events
// "scheduleFullLivesNotification" {time: whole seconds of the device clock}
// and "cancelFullLivesNotification" schedule and cancel it.
//
// This is the least manager start-up needs; the lives commands that raise
// those events come with the top HUD.
#pragma once

#include "platform/core/Lifetime.h"

namespace quarryDeal::manager {

class NotificationsManager {
public:
    static constexpr int FULL_LIVES_NOTIFICATION_ID = 1000;
    static constexpr const char* SCHEDULE_FULL_LIVES_NOTIFICATION = "scheduleFullLivesNotification";
    static constexpr const char* CANCEL_FULL_LIVES_NOTIFICATION = "cancelFullLivesNotification";
    // The text key of the notification's message.
    static constexpr const char* MESSAGE_KEY = "full_lives_info";

    static NotificationsManager& instance();
    static void resetForTests();

    // Once; a second call changes nothing.
    void init();
    bool initialized() const { return _initialized; }

private:
    NotificationsManager() = default;
    bool _initialized = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
