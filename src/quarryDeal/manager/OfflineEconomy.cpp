/*
 * Works directly on the progress record: a nested area, chest or inventory entry taken out with
 * get() is shared with that record, so setting a field on it is enough to change the store in
 * memory. What comes from the seed is cloned first, which keeps later changes of the record out of
 * the seed. At a start the areas are merged first, then the chests, then the daily reward, which
 * credits through the same function as a collected chest. Writing to disk is left to the caller.
 */
#include "quarryDeal/manager/OfflineEconomy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::manager::economy {

using model::records::readDatabaseId;
using model::records::readInt;
using model::records::readNumber;
using model::records::readText;
using platform::Value;

namespace {

const char* const LOG = config::ConsoleChannelNames::REMOTE_CHANNEL;

// The key alone tells a level from the other fields of an area record. The text may stand anywhere
// in the key, not just at its start.
bool isLevelKey(const std::string& key) { return key.find("level_") != std::string::npos; }

// An absent field counts as 0, so the first credit creates it.
void addTo(Value& gp, const char* key, std::int64_t amount) { gp.set(key, readWhole(gp, key) + amount); }

// The value of a setting of the {k, v} list as a whole number; −1 when absent.
std::int64_t settingOr(const Value& settings, const std::string& key, std::int64_t fallback) {
    // The loop does not stop at a match, so the last pair with the key wins when the list repeats
    // it.
    std::int64_t value = fallback;
    if (auto list = settings.arrayPtr())
        for (const auto& pair : *list)
            if (readText(pair, "k") == key) value = readInt(pair, "v", static_cast<std::int32_t>(fallback));
    return value;
}

// A number or a text that is wholly a number.
bool readsAsNumber(const Value& v, double& out) {
    if (v.isNumber()) {
        out = v.asNumber();
        return std::isfinite(out);
    }
    if (!v.isString()) return false;
    const std::string s = v.asString();
    // Needed before strtod: with an empty text the end pointer would equal the end of the text,
    // and the test below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "12" reads as 12, while "12 coins" stops after two
    // characters and is refused.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// The first event of type 1 for that day, or a null value when the list has none.
Value dailyEvent(const Value& events, std::int64_t day) {
    if (auto list = events.arrayPtr())
        for (const auto& e : *list)
            if (readInt(e, "ty") == 1 && readWhole(e, "d") == day) return e;
    return {};
}

}  // namespace

std::int64_t wholeNumber(double d) {
    // NaN has to go first, because casting it to an integer is undefined. The bounds below lie
    // just inside the 64-bit range, so the cast is defined for infinities too; 2.9 gives 2 and
    // -2.9 gives -2.
    if (std::isnan(d)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
}

std::int64_t readWhole(const Value& record, std::string_view key) { return wholeNumber(readNumber(record, key)); }

std::int64_t dayNumber(std::int64_t epochMs) {
    std::int64_t day = epochMs / DAY_MS;
    // Division cuts toward zero, so times before 1970 need one day less: -1 ms gives quotient 0
    // and remainder -1, hence day -1.
    if (epochMs % DAY_MS < 0) --day;
    return day;
}

void mergeSeedAreas(Value& gp, const Value& seedAreas) {
    if (!seedAreas.isObject()) return;
    Value stored = gp.get("x_countries");
    if (!stored.isObject()) {
        gp.set("x_countries", seedAreas.clone());
        return;
    }
    // Only the seed's keys are walked, so areas and levels that the store alone holds stay as they
    // are.
    for (const auto& areaId : seedAreas.keys()) {
        const Value& seedArea = seedAreas.get(areaId);
        Value area = stored.get(areaId);
        // A held value that is no record is replaced by the seed's; a held record stays untouched
        // when the seed's side is no record.
        if (!area.isObject() || !seedArea.isObject()) {
            if (!area.isObject()) stored.set(areaId, seedArea.clone());
            continue;
        }
        for (const auto& key : seedArea.keys()) {
            const Value& seedValue = seedArea.get(key);
            if (isLevelKey(key)) {
                Value level = area.get(key);
                if (!level.isObject() || !seedValue.isObject()) {
                    if (!level.isObject()) area.set(key, seedValue.clone());
                    continue;
                }
                // Only these three fields are taken, and only when the seed has them, so
                // x_progress and whatever else the level holds survive.
                for (const char* field : {"x_no", "cardsDefinition", "levelData"})
                    if (seedValue.has(field)) level.set(field, seedValue.get(field).clone());
            } else if (key != "x_chests") {
                area.set(key, seedValue.clone());
            }
        }
    }
}

// Two passes: the first refreshes or appends the seed's chests and collects their ids, the second
// keeps only chests whose id was collected. A seed without a chest list therefore leaves every
// area with an empty list.
void applyChests(Value& gp, const Value& seedChests) {
    Value areas = gp.get("x_countries");
    if (!areas.isObject()) return;
    std::set<std::string> listed;
    if (auto list = seedChests.arrayPtr()) {
        for (const auto& seedChest : *list) {
            const std::string oId = readText(seedChest, "oId");
            if (!seedChest.isObject() || oId.empty()) continue;
            // Noted before the area is looked up, so a chest counts as listed even when the store
            // lacks the area of its cID.
            listed.insert(oId);
            Value area = areas.get(readText(seedChest, "cID"));
            if (!area.isObject()) continue;
            Value chests = area.get("x_chests");
            if (!chests.isArray()) chests = Value::array();
            Value held;
            for (auto& c : *chests.arrayPtr())
                if (c.isObject() && c.has("oId") && readText(c, "oId") == oId) {
                    held = c;
                    break;
                }
            if (held.isObject()) {
                // Both flags are read before the seed's fields go over them and put back
                // afterwards. A chest held as collected stays so when the seed says false, and a
                // flag the chest never had is erased again if the seed brought one.
                const Value unlocked = held.get("x_unlocked");
                const Value collected = held.get("x_collected");
                const bool hadUnlocked = held.has("x_unlocked");
                const bool hadCollected = held.has("x_collected");
                for (const auto& key : seedChest.keys()) held.set(key, seedChest.get(key).clone());
                if (hadUnlocked) held.set("x_unlocked", unlocked);
                else held.erase("x_unlocked");
                if (hadCollected) held.set("x_collected", collected);
                else held.erase("x_collected");
            } else {
                chests.push(seedChest.clone());
            }
            // Attaches the list, which is a new one when the area had none.
            area.set("x_chests", chests);
        }
    }
    for (const auto& areaId : areas.keys()) {
        Value area = areas.get(areaId);
        if (!area.isObject()) continue;
        Value kept = Value::array();
        if (auto chests = area.get("x_chests").arrayPtr())
            for (const auto& c : *chests)
                if (c.isObject() && c.has("oId") && listed.count(readText(c, "oId"))) kept.push(c);
        area.set("x_chests", kept);
    }
}

std::int64_t prizeSlots(double prob) {
    const double slots = std::trunc(prob * 100);
    // Written as a negation so that NaN also ends here; a weight of 0.25 gives 25 slots, one of
    // 0.004 gives none.
    if (!(slots > 0)) return 0;
    // Far more than any table needs; keeps the count a number.
    return slots > 1e12 ? static_cast<std::int64_t>(1e12) : static_cast<std::int64_t>(slots);
}

std::size_t extraPrizeIndex(const Value& prizes, double uniform) {
    auto list = prizes.arrayPtr();
    if (!list) return 0;
    std::int64_t total = 0;
    for (const auto& p : *list) total += prizeSlots(readNumber(p, "prob"));
    if (total <= 0) return 0;
    std::int64_t slot = static_cast<std::int64_t>(std::floor(static_cast<double>(total) * uniform));
    // Holds the slot inside the table, so that the walk below ends at a prize even for a uniform
    // number of 1.
    slot = std::clamp<std::int64_t>(slot, 0, total - 1);
    for (std::size_t i = 0; i < list->size(); ++i) {
        slot -= prizeSlots(readNumber(list->at(i), "prob"));
        if (slot < 0) return i;
    }
    return 0;
}

void applyDailyRaffleReward(Value& gp, const Value& seed, std::int64_t nowMs) {
    const double lastLogin = readNumber(gp, "lL");
    if (lastLogin == 0) return;
    // lL is in seconds. The clamp keeps the product with 1000 inside 64 bits.
    const std::int64_t last = dayNumber(wholeNumber(std::clamp(lastLogin, -9.0e12, 9.0e12)) * 1000);
    const std::int64_t today = dayNumber(nowMs);
    if (last == today) return;
    // A missed day ends the run: the count returns to 0 without a reward, and the next day in a
    // row becomes day 1.
    if (today - last > 1) {
        gp.set("dRDC", 0);
        return;
    }
    const std::int64_t dayCount = readWhole(gp, "dRDC") + 1;
    gp.set("dRDC", dayCount);

    const Value& settings = seed.get("x_settings");
    Value event = dailyEvent(seed.get("x_events"), dayCount);
    std::int64_t raise = 0;
    if (!event.isObject()) {
        // Past the last day of the table its last event is used again, raised by a step per extra
        // day. With a last day of 7, a step of 10 and day 9, the event of day 7 is taken and the
        // raise is 10 * (9 - 7) = 20. Both settings must be present; -1 marks a missing one.
        const std::int64_t lastDay = settingOr(settings, "daily_raffle.last_day", -1);
        const std::int64_t step = settingOr(settings, "daily_raffle.next_points", -1);
        if (lastDay > -1 && step > -1 && dayCount > lastDay) {
            event = dailyEvent(seed.get("x_events"), lastDay);
            raise = step * (dayCount - lastDay);
        }
    }
    // The day stays counted even when it has no reward.
    if (!event.isObject()) {
        platform::Log::info(LOG, "daily reward: no reward for day " + std::to_string(dayCount));
        return;
    }

    Value rewards = Value::array();
    if (auto list = event.get("r").arrayPtr())
        for (const auto& r : *list) {
            Value reward = r.clone();
            double v = 0;
            // Only amounts are raised: with a raise of 20 the text "50" becomes the number 70,
            // while a booster's name does not read as a number and stays.
            if (raise != 0 && reward.isObject() && readsAsNumber(reward.get("v"), v))
                reward.set("v", wholeNumber(std::clamp(v, -9.0e15, 9.0e15)) + raise);
            consumeReward(gp, reward);
            rewards.push(reward);
        }
    const Value& prizes = event.get("rR");
    if (prizes.isArray() && prizes.size() > 0) {
        const std::size_t index = extraPrizeIndex(prizes, platform::Random::instance().next());
        Value prize = prizes.at(index).clone();
        if (readInt(prize, "ty") != 4) consumeReward(gp, prize);
        rewards.push(prize);
    }
    gp.set("x_daily_raffle", Value::object({{"rewards", rewards}}));
}

// A booster reward carries the in-game name, but the inventory is keyed by database id, so the
// definition in "x_boosters" links the two and must be in the record before the first credit.
// Unknown types credit nothing.
void consumeReward(Value& gp, const Value& reward) {
    switch (readInt(reward, "ty")) {
        case 1: {
            const std::string name = readText(reward, "v");
            if (auto defs = gp.get("x_boosters").arrayPtr())
                for (const auto& def : *defs)
                    if (def.isObject() && readText(def, "oId") == name) {
                        Value entry = inventoryEntry(gp, readDatabaseId(def), true);
                        entry.set("c", readWhole(entry, "c") + 1);
                        return;
                    }
            platform::Log::warn(LOG, "reward: no booster named " + Value(name).toJsonText() + "; nothing credited");
            return;
        }
        case 2: addTo(gp, "sC", readInt(reward, "v")); return;
        case 3: addTo(gp, "hC", readInt(reward, "v")); return;
        case 4: addTo(gp, "e", readInt(reward, "v")); return;
        default: return;
    }
}

Value inventoryEntry(Value& gp, const std::string& id, bool create) {
    Value inventory = gp.get("x_inventory");
    if (auto list = inventory.arrayPtr())
        for (const auto& entry : *list)
            if (entry.isObject() && readText(entry, "id") == id) return entry;
    if (!create) return {};
    if (!inventory.isArray()) {
        inventory = Value::array();
        // The new list is attached before the entry is pushed; record, list and returned entry
        // then share the same data, and the caller's change of the count reaches the store.
        gp.set("x_inventory", inventory);
    }
    Value entry = Value::object({{"ty", 1}, {"id", id}, {"c", 0}});
    inventory.push(entry);
    return entry;
}

Value findChest(const Value& gp, const std::string& id) {
    const Value& areas = gp.get("x_countries");
    for (const auto& areaId : areas.keys())
        if (auto chests = areas.get(areaId).get("x_chests").arrayPtr())
            for (const auto& c : *chests)
                if (c.isObject() && c.has("oId") && readDatabaseId(c) == id) return c;
    return {};
}

std::string nextAreaAfterLastLevel(const model::MapData* map, const std::string& area, const std::string& level) {
    if (!map) return "";
    const std::int32_t index = map->getCountryIndex(area);
    if (index < 0) return "";
    const auto& countries = map->countries();
    const auto& country = countries[static_cast<std::size_t>(index)];
    const auto levelData = country ? country->getLevelByName(level) : nullptr;
    // A level whose number is below the area's level count is not the last: in an area of 20
    // levels, 19 ends here and 20 goes on.
    if (!levelData || levelData->countryLevelNum() < country->levels().size()) return "";
    if (static_cast<std::size_t>(index) + 1 >= countries.size()) return "";
    return map->getCountryName(index + 1);
}

// Builds a copy that later play cannot change. An area with keys but no progress still gets an
// empty record, and "x_chests" appears only when a chest was collected.
Value levelProgressSnapshot(const Value& gp) {
    Value lpm = Value::object();
    const Value& areas = gp.get("x_countries");
    for (const auto& areaId : areas.keys()) {
        const Value& area = areas.get(areaId);
        if (area.size() == 0 || !area.isObject()) continue;
        Value record = Value::object();
        for (const auto& key : area.keys()) {
            const Value& progress = area.get(key).get("x_progress");
            if (!isLevelKey(key) || !progress.isObject()) continue;
            record.set(key, Value::object({{"lID", key},
                                           {"sT", progress.get("sT").clone()},
                                           {"pT", progress.get("pT").clone()},
                                           {"ctr", progress.get("ctr").clone()}}));
        }
        Value collected = Value::array();
        if (auto chests = area.get("x_chests").arrayPtr())
            for (const auto& c : *chests)
                if (config::ParseHelper::parseBoolean(c.get("x_collected"))) collected.push(c.clone());
        if (collected.size() > 0) record.set("x_chests", collected);
        lpm.set(areaId, record);
    }
    return lpm;
}

}  // namespace quarryDeal::manager::economy
