// One area gate of the player (an element of the player's gate list, of the
// local store's "lBlocking" and of the Init reply's "x_area_progress", and
// the reply of "GetAreaBlockProgress").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace quarryDeal::model {

struct AreaGateProgress {
    static constexpr std::int32_t LOCKED = 1;
    static constexpr std::int32_t OPEN = 0;

    // "area1" ... "area9", and one past the last area once the game is completed.
    std::string areaID;
    // The player's uid when the entry was made; none in the default entry.
    std::optional<std::int32_t> userID;
    // LOCKED or OPEN.
    std::int32_t locked = LOCKED;
    std::int32_t invitesAccepted = 0;
    // Each a leading character and a friend's Facebook id.
    std::vector<std::string> invitesAcceptedUIDs;
    // Game-clock seconds (fraction kept) when the player met the gate; none
    // in the default entry.
    std::optional<double> timeCreated;

    bool isOpen() const { return locked == OPEN; }

    // The open entry of "area1" that every gate list starts from.
    static AreaGateProgress defaultEntry();
    // Reads a record leniently: absent or wrong-typed fields take the
    // defaults above (a gate without "locked" counts as closed), a missing
    // list of helpers is empty.
    static AreaGateProgress fromValue(const platform::Value& record);
    // The record with its six fields; userID null and timeCreated left out when none.
    platform::Value toValue() const;

    bool operator==(const AreaGateProgress&) const = default;
};

}  // namespace quarryDeal::model
