// The rules of the local progress store that work on its record alone:
// applying the seed's areas and chests, the daily reward, crediting rewards,
// booster inventory look-ups, the next area after an area's last level and
// the level progress of the merge snapshot. `gp` is the "gameProgress"
// record; nothing here writes it to disk.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace quarryDeal::model {
class MapData;
}

namespace quarryDeal::manager::economy {

// Day length of the daily reward, ms.
constexpr std::int64_t DAY_MS = 86400000;

// A whole number of a double, cut toward zero and held to the 64-bit
// range; 0 for NaN.
std::int64_t wholeNumber(double d);
// A field read leniently as a number (0 when absent), then wholeNumber().
std::int64_t readWhole(const platform::Value& record, std::string_view key);

// Whole UTC days since the epoch (floor, also before 1970).
std::int64_t dayNumber(std::int64_t epochMs);

// Applies the seed's "x_countries" to a store that holds areas already: new
// areas and levels are added; a held level takes the seed's x_no,
// cardsDefinition and levelData and keeps its progress; other area keys
// take the seed's value, except "x_chests", which applyChests() refreshes
// with the collected flags kept. A store without areas takes the seed's whole.
void mergeSeedAreas(platform::Value& gp, const platform::Value& seedAreas);

// Refreshes every area's "x_chests" from the seed's top-level chest list:
// a held chest (same oId) takes the seed's fields and keeps its own
// x_unlocked and x_collected; a new one is appended to the area of its cID;
// chests the seed no longer lists are removed.
void applyChests(platform::Value& gp, const platform::Value& seedChests);

// Slots of an extra prize of weight `prob`: int(prob × 100), at least 0.
std::int64_t prizeSlots(double prob);
// The extra prize drawn from `prizes` (their "prob" weights) with a uniform
// number in [0, 1); 0 when no prize has a slot.
std::size_t extraPrizeIndex(const platform::Value& prizes, double uniform);

// The daily reward of a new day in a row (see the store's header): counts
// "dRDC", credits the day's rewards and one drawn extra prize, and keeps
// them as "x_daily_raffle". A heart drawn as the extra prize is recorded but
// not credited: the prize pick gives that life to the player. Draws from
// platform::Random only when there is an extra prize to draw.
void applyDailyRaffleReward(platform::Value& gp, const platform::Value& seed, std::int64_t nowMs);

// Credits one reward record {ty, v}: 1 a booster by its in-game name (the
// inventory entry of its definition in "x_boosters"), 2 silver, 3 gold, 4 lives.
void consumeReward(platform::Value& gp, const platform::Value& reward);

// The inventory entry of that database id (shared with the record); with
// `create`, a new {ty: 1, id, c: 0} is appended when there is none.
// A null value otherwise.
platform::Value inventoryEntry(platform::Value& gp, const std::string& id, bool create);

// The first chest record of any area with an oId whose database id is `id`,
// shared with the record; a null value when there is none.
platform::Value findChest(const platform::Value& gp, const std::string& id);

// The area after `area` in the model's order when `level` is the last level
// of `area`; "" when the model lacks either or `area` is the last area.
std::string nextAreaAfterLastLevel(const model::MapData* map, const std::string& area, const std::string& level);

// Per area with any key: {level key: {lID, sT, pT, ctr}} for levels with
// progress, and "x_chests" with the collected chests when there are any.
platform::Value levelProgressSnapshot(const platform::Value& gp);

}  // namespace quarryDeal::manager::economy
