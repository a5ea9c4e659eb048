/*
 * Converts gate entries to and from generic records and supplies the starting entry. Reading fills
 * gaps with defaults, and writing keeps "no user" and "no creation time" apart from a zero.
 */
#include "quarryDeal/model/AreaGateProgress.h"

#include <cmath>

#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::model {

AreaGateProgress AreaGateProgress::defaultEntry() {
    AreaGateProgress entry;
    entry.areaID = "area1";
    entry.locked = OPEN;
    return entry;
}

AreaGateProgress AreaGateProgress::fromValue(const platform::Value& record) {
    AreaGateProgress entry;
    entry.areaID = records::readText(record, "areaID");
    // The NAN fallback marks an absent number, so a stored id of 0 is kept while a missing one
    // leaves userID empty.
    if (std::isfinite(records::readNumber(record, "userID", NAN))) entry.userID = records::readInt(record, "userID");
    entry.locked = records::readInt(record, "locked", LOCKED);
    entry.invitesAccepted = records::readInt(record, "invitesAccepted");
    if (auto list = record.get("invitesAcceptedUIDs").arrayPtr())
        for (const auto& uid : *list)
            if (uid.isString() || uid.isNumber()) entry.invitesAcceptedUIDs.push_back(uid.asString());
    const double created = records::readNumber(record, "timeCreated", NAN);
    if (std::isfinite(created)) entry.timeCreated = created;
    return entry;
}

platform::Value AreaGateProgress::toValue() const {
    platform::Value uids = platform::Value::array();
    for (const auto& uid : invitesAcceptedUIDs) uids.push(uid);
    platform::Value record = platform::Value::object();
    record.set("areaID", areaID);
    // Null is written first so the key exists even without a user; fromValue reads it back as
    // none.
    record.set("userID", platform::Value());
    if (userID) record.set("userID", *userID);
    record.set("locked", locked);
    record.set("invitesAccepted", invitesAccepted);
    record.set("invitesAcceptedUIDs", uids);
    if (timeCreated) record.set("timeCreated", *timeCreated);
    return record;
}

}  // namespace quarryDeal::model
