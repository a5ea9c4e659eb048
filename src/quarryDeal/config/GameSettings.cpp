/*
 * Holds the game's tunable numbers as static fields and fills them from one table, so defaults and
 * a received settings list go through the same conversion in store. Defaults are applied during
 * static initialisation; applySettingsList may later overwrite the fields, and resetToDefaults
 * restores them and empties the reward map. The getCoinsPerStar pair reads that map to find the
 * coins for a star from the area, the level and the times played.
 */
#include "quarryDeal/config/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <variant>

#include "platform/core/Log.h"
#include "quarryDeal/config/ParseHelper.h"

namespace quarryDeal::config {

std::uint32_t GameSettings::BOARD_CARD_TAKEN_POINTS;
std::uint32_t GameSettings::OBJECTIVE_CARD_TAKEN_POINTS;
std::uint32_t GameSettings::REMOVED_OBSTACLE;
std::uint32_t GameSettings::JOCKER_LEFT_POINTS;
std::uint32_t GameSettings::DECK_LEFT_POINTS;
std::int32_t GameSettings::POINTS_PER_SECOND;
std::uint32_t GameSettings::COINS_PER_STAR;
std::int32_t GameSettings::SOFT_BOOSTER_POINTS_ADD;
std::int32_t GameSettings::SOFT_BOOSTER_CARDS_ADD_AMOUNT;
std::int32_t GameSettings::SOFT_BOOSTER_JOCKER_AMOUNT;
std::uint32_t GameSettings::SOFT_BOOSTER_TIME_ADD;
std::int32_t GameSettings::ENERGY_MAX;
std::int32_t GameSettings::ENERGY_LOST;
std::uint32_t GameSettings::ENERGY_REFILL_AMOUNT;
std::uint32_t GameSettings::ENERGY_REFILL_DELAY;
std::int32_t GameSettings::AREA_UNLOCK_DELAY;
bool GameSettings::DO_AREA_BLOCKING;
std::int32_t GameSettings::AREA_UNLOCK_COST;
// Must be defined above kDefaultsApplied: such objects in one source file are initialised in
// order, and resetToDefaults clears this map.
std::map<std::string, std::vector<GameSettings::LevelRewards>> GameSettings::COMPLETED_LEVEL_REWARDS;

namespace {

using Field = std::variant<std::uint32_t*, std::int32_t*, bool*>;

struct Setting {
    const char* key;
    Field field;
    double defaultValue;
    // A value that is not above 0 would be a period of 0 or less: the
    // default stays in force instead.
    bool mustBePositive = false;
};

// The one table of keys, fields and defaults.
const std::vector<Setting>& settingsTable() {
    using G = GameSettings;
    // A function-local static is built on first use, so the table is ready when the defaults run
    // during static initialisation. Keys are matched as written and can differ from the field's
    // name, as energy.max does.
    static const std::vector<Setting> table = {
        {"BOARD_CARD_TAKEN_POINTS", &G::BOARD_CARD_TAKEN_POINTS, 1},
        {"OBJECTIVE_CARD_TAKEN_POINTS", &G::OBJECTIVE_CARD_TAKEN_POINTS, 100},
        {"REMOVED_OBSTACLE", &G::REMOVED_OBSTACLE, 50},
        {"JOCKER_LEFT_POINTS", &G::JOCKER_LEFT_POINTS, 100},
        {"DECK_LEFT_POINTS", &G::DECK_LEFT_POINTS, 30},
        {"POINTS_PER_SECOND", &G::POINTS_PER_SECOND, 10},
        {"COINS_PER_STAR", &G::COINS_PER_STAR, 20},
        {"SOFT_BOOSTER_POINTS_ADD", &G::SOFT_BOOSTER_POINTS_ADD, 10},
        {"SOFT_BOOSTER_CARDS_ADD_AMOUNT", &G::SOFT_BOOSTER_CARDS_ADD_AMOUNT, 5},
        {"SOFT_BOOSTER_JOCKERS_AMOUNT", &G::SOFT_BOOSTER_JOCKER_AMOUNT, 1},
        {"SOFT_BOOSTER_TIME_ADD", &G::SOFT_BOOSTER_TIME_ADD, 10},
        {"energy.max", &G::ENERGY_MAX, 5},
        {"minigame.energy.lost", &G::ENERGY_LOST, -1},
        {"energy.refill", &G::ENERGY_REFILL_AMOUNT, 1},
        {"energy.refill.mins", &G::ENERGY_REFILL_DELAY, 1, true},
        {"AREA_UNLOCK_DELAY", &G::AREA_UNLOCK_DELAY, 0},
        {"DO_AREA_BLOCKING", &G::DO_AREA_BLOCKING, 0},
        {"AREA_UNLOCK_COST", &G::AREA_UNLOCK_COST, 0},
    };
    return table;
}

// A number cut toward zero and wrapped to 32 bits, as a script engine
// converts to int and uint; not-a-number and infinities give 0.
std::uint32_t wrapTo32(double d) {
    if (!std::isfinite(d)) return 0;
    double cut = std::trunc(d);
    // The remainder brings the number into 32-bit range before the cast, which C++ leaves
    // undefined outside it. For -1 the result is 4294967295, which store turns back into -1 for a
    // signed field; 4294967297 gives 1.
    double m = std::fmod(cut, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::uint32_t>(m);
}

void store(const Field& field, const platform::Value& v) {
    if (auto* u = std::get_if<std::uint32_t*>(&field)) {
        **u = wrapTo32(v.asNumber(NAN));
    } else if (auto* s = std::get_if<std::int32_t*>(&field)) {
        **s = static_cast<std::int32_t>(wrapTo32(v.asNumber(NAN)));
    } else {
        *std::get<bool*>(field) = config::ParseHelper::parseBoolean(v);
    }
}

// Runs the defaults in once the fields exist.
const bool kDefaultsApplied = (GameSettings::resetToDefaults(), true);

}  // namespace

void GameSettings::resetToDefaults() {
    for (const auto& s : settingsTable()) store(s.field, platform::Value(s.defaultValue));
    COMPLETED_LEVEL_REWARDS.clear();
}

void GameSettings::applySettingsList(const platform::Value& list) {
    if (!list.isArray()) {
        platform::Log::warn("config", "settings list is not a list; game settings left as they are");
        return;
    }
    // Later pairs with the same key win, and keys absent from the table are ignored.
    std::unordered_map<std::string, platform::Value> byKey;
    for (const auto& pair : *list.arrayPtr()) {
        const platform::Value& k = pair.get("k");
        if (!k.isString()) continue;
        byKey[k.asString()] = pair.get("v");
    }
    for (const auto& s : settingsTable()) {
        auto it = byKey.find(s.key);
        // A missing key is stored as an empty value, not skipped, so the field does not keep its
        // earlier content; only a mustBePositive setting returns to its default.
        const platform::Value value = it == byKey.end() ? platform::Value() : it->second;
        if (s.mustBePositive) {
            double n = value.asNumber(NAN);
            // The test cuts toward zero as store does: 0.5 counts as 0 and is refused, 1.9 passes
            // and is stored as 1.
            if (!std::isfinite(n) || std::trunc(n) <= 0) {
                platform::Log::warn("config", std::string("setting ") + s.key + " is " +
                                                  (value.isNull() ? "missing" : "not above 0") +
                                                  "; the default stays in force");
                store(s.field, platform::Value(s.defaultValue));
                continue;
            }
        }
        store(s.field, value);
    }
}

double GameSettings::getCoinsPerStar(const std::string& areaName, unsigned levelNumber, std::uint32_t timesPlayed,
                                     bool alreadyCounted) {
    auto area = COMPLETED_LEVEL_REWARDS.find(areaName);
    if (area == COMPLETED_LEVEL_REWARDS.end()) return 0;
    // Levels count from 1; 0 or a number past the stored list earns nothing.
    if (levelNumber < 1 || levelNumber > area->second.size()) return 0;
    const LevelRewards& tiers = area->second[levelNumber - 1];
    // Signed 64-bit, so 0 plays with the flag set give -1 instead of wrapping.
    std::int64_t count = static_cast<std::int64_t>(timesPlayed) - (alreadyCounted ? 1 : 0);
    // A win not yet counted while the flag says it was: below the first tier.
    if (count < 0 || tiers.empty()) return 0;
    // Plays beyond the last tier stay on it: with 3 tiers, 1 play already counted takes index 0,
    // and 5 plays already counted give 4, held at index 2.
    const RewardTier& tier = tiers[std::min<std::size_t>(static_cast<std::size_t>(count), tiers.size() - 1)];
    for (const auto& reward : tier)
        if (reward.currency == SOFT_CURRENCY) return reward.value;
    return 0;
}

double GameSettings::getCoinsPerStar(const IAreaProgress& area, unsigned levelNumber, bool alreadyCounted) {
    std::uint32_t played = 0;
    // An area without a count for this level earns 0 instead of being taken as never played.
    if (!area.timesPlayed(levelNumber, played)) return 0;
    return getCoinsPerStar(area.areaName(), levelNumber, played, alreadyCounted);
}

}  // namespace quarryDeal::config
