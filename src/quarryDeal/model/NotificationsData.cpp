/*
 * Keeps the pending notifications unique by id and takes the count from the list's size whenever
 * an entry is added or removed.
 */
#include "quarryDeal/model/NotificationsData.h"

#include <algorithm>

namespace quarryDeal::model {

bool NotificationsData::addNotification(const SingleNotificationPtr& notification) {
    // Refusing null here keeps null out of the list, so the searches can read each id without a
    // test.
    if (!notification) return false;
    const bool known = std::any_of(_pendingNotifications.begin(), _pendingNotifications.end(),
                                   [&](const SingleNotificationPtr& n) { return n->id() == notification->id(); });
    if (!known) _pendingNotifications.push_back(notification);
    // Recounted for a duplicate too: with two pending and the count set to 5 from outside, it
    // returns to 2.
    _notificationsCount = static_cast<std::int32_t>(_pendingNotifications.size());
    return !known;
}

void NotificationsData::removeNotificationById(const std::string& id) {
    auto it = std::find_if(_pendingNotifications.begin(), _pendingNotifications.end(),
                           [&](const SingleNotificationPtr& n) { return n->id() == id; });
    // An unknown id gives end(), which must not be passed to erase.
    if (it != _pendingNotifications.end()) _pendingNotifications.erase(it);
    _notificationsCount = static_cast<std::int32_t>(_pendingNotifications.size());
}

void NotificationsData::removeAllNotifications() {
    _pendingNotifications.clear();
    _notificationsCount = 0;
}

}  // namespace quarryDeal::model
