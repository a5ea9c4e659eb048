/*
 * Fills a notification from one server record, each field under its short key and with its own
 * default.
 */
#include "quarryDeal/model/SingleNotification.h"

#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::model {

using namespace records;

// A record without "ty", "itTy" and "x_action" gives 4, 3 and 1; a missing "ex" gives 0.
SingleNotification::SingleNotification(const platform::Value& record)
    : _id(readDatabaseId(record)),
      _sourceUserFBid(readText(record, "fbid")),
      _sourceUserId(readText(record, "sU")),
      _destinationUserId(readText(record, "dU")),
      _notificationType(readInt(record, "ty", NOTIFY_TYPE_GIFT)),
      _itemId(readText(record, "it")),
      _itemType(readInt(record, "itTy", SHOP_ITEM_ENERGY)),
      _exparationTime(readNumber(record, "ex", 0)),
      _sourceUserName(readText(record, "na")),
      _action(readInt(record, "x_action", ACTION_ACCEPT)) {}

}  // namespace quarryDeal::model
