// One gift notification of the server (the Init data's x_notifications and
// the reply of "GetNotifications").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Value;
}

namespace quarryDeal::model {

class SingleNotification {
public:
    // Notification types.
    static constexpr std::int32_t NOTIFY_TYPE_GIFT = 4;
    static constexpr std::int32_t NOTIFY_TYPE_GIFT_SEND_BACK = 5;
    static constexpr std::int32_t NOTIFY_TYPE_GIFT_REQUEST = 6;
    // Item types.
    static constexpr std::int32_t SHOP_ITEM_SOFT = 1;
    static constexpr std::int32_t SHOP_ITEM_HARD = 2;
    static constexpr std::int32_t SHOP_ITEM_ENERGY = 3;
    static constexpr std::int32_t SHOP_ITEM_UNLIMITED_ENERGY = 4;
    static constexpr std::int32_t SHOP_ITEM_JOKER_CARD = 5;
    static constexpr std::int32_t SHOP_ITEM_CARD = 6;
    // Actions.
    static constexpr std::int32_t ACTION_ACCEPT = 1;
    static constexpr std::int32_t ACTION_ACCEPT_AND_SEND = 2;

    // Reads the record; absent fields, and fields of a type that cannot
    // stand for the wanted one, take their defaults (a gift of a life to accept).
    explicit SingleNotification(const platform::Value& record);

    const std::string& id() const { return _id; }
    void setId(std::string id) { _id = std::move(id); }
    const std::string& sourceUserFBid() const { return _sourceUserFBid; }
    const std::string& sourceUserId() const { return _sourceUserId; }
    const std::string& destinationUserId() const { return _destinationUserId; }
    std::int32_t notificationType() const { return _notificationType; }
    const std::string& itemId() const { return _itemId; }
    std::int32_t itemType() const { return _itemType; }
    double exparationTime() const { return _exparationTime; }
    const std::string& sourceUserName() const { return _sourceUserName; }
    std::int32_t action() const { return _action; }

private:
    std::string _id;
    std::string _sourceUserFBid;
    std::string _sourceUserId;
    std::string _destinationUserId;
    std::int32_t _notificationType;
    std::string _itemId;
    std::int32_t _itemType;
    double _exparationTime;
    std::string _sourceUserName;
    std::int32_t _action;
};

using SingleNotificationPtr = std::shared_ptr<SingleNotification>;

}  // namespace quarryDeal::model
