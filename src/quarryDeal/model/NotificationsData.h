// The pending gift notifications of the device, in arrival order, and their
// count (the HUD's gift count), which follows the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarryDeal/model/SingleNotification.h"

namespace quarryDeal::model {

class NotificationsData {
public:
    const std::vector<SingleNotificationPtr>& pendingNotifications() const { return _pendingNotifications; }
    std::int32_t notificationsCount() const { return _notificationsCount; }
    void setNotificationsCount(std::int32_t n) { _notificationsCount = n; }

    // Appends unless a pending notification has the same id; true when added.
    bool addNotification(const SingleNotificationPtr& notification);
    // Removes the first pending notification with that id.
    void removeNotificationById(const std::string& id);
    void removeAllNotifications();

private:
    std::vector<SingleNotificationPtr> _pendingNotifications;
    std::int32_t _notificationsCount = 0;
};

}  // namespace quarryDeal::model
