// The tuning values of the rules, each with a built-in default that the
// settings list of the start-up data replaces, and the completion rewards
// per area, level and play count.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace quarryDeal::config {

// What the coin look-up needs of one area of the progress model; the area
// record implements it.
class IAreaProgress {
public:
    virtual ~IAreaProgress() = default;
    // The area id ("area1" ...), the key of COMPLETED_LEVEL_REWARDS.
    virtual std::string areaName() const = 0;
    // The play count of level `levelNumber` (from 1); false when the area has no such level.
    virtual bool timesPlayed(unsigned levelNumber, std::uint32_t& out) const = 0;
};

class GameSettings {
public:
    GameSettings() = delete;

    static std::uint32_t BOARD_CARD_TAKEN_POINTS;
    static std::uint32_t OBJECTIVE_CARD_TAKEN_POINTS;
    static std::uint32_t REMOVED_OBSTACLE;
    static std::uint32_t JOCKER_LEFT_POINTS;
    static std::uint32_t DECK_LEFT_POINTS;
    static std::int32_t POINTS_PER_SECOND;
    static std::uint32_t COINS_PER_STAR;
    static std::int32_t SOFT_BOOSTER_POINTS_ADD;
    static std::int32_t SOFT_BOOSTER_CARDS_ADD_AMOUNT;
    static std::int32_t SOFT_BOOSTER_JOCKER_AMOUNT;
    // Seconds.
    static std::uint32_t SOFT_BOOSTER_TIME_ADD;
    static std::int32_t ENERGY_MAX;
    static std::int32_t ENERGY_LOST;
    static std::uint32_t ENERGY_REFILL_AMOUNT;
    // Minutes between two refills; always at least 1 (see applySettingsList).
    static std::uint32_t ENERGY_REFILL_DELAY;
    // Seconds.
    static std::int32_t AREA_UNLOCK_DELAY;
    static bool DO_AREA_BLOCKING;
    static std::int32_t AREA_UNLOCK_COST;

    // The currency of silver coins, as rewards carry it.
    static constexpr const char* SOFT_CURRENCY = "soft_currency";

    // One reward of a tier: an amount in a currency.
    struct Reward {
        double value = 0;
        std::string currency;
    };
    using RewardTier = std::vector<Reward>;
    // Tiers indexed by the level's play count.
    using LevelRewards = std::vector<RewardTier>;
    // Area id -> levels (index = level number - 1) -> tiers.
    static std::map<std::string, std::vector<LevelRewards>> COMPLETED_LEVEL_REWARDS;

    // Applies the settings list, a list of {k, v}: every field takes the
    // value of its key, a missing key giving 0 or false; a later pair with the
    // same key replaces an earlier one; other keys are ignored. Numbers are
    // cut to whole numbers and to the field's 32-bit width (negative values
    // wrap in unsigned fields); the flag is read leniently. A refill delay
    // that would be 0 or less keeps the built-in default, with a log line.
    static void applySettingsList(const platform::Value& list);

    // The silver coins per star that the completion reward of a level gives
    // at the given play count (less one when already counted): the first
    // silver reward of the tier at that count, the last tier serving higher
    // counts. 0 for an unknown area, a level or count out of range, or a tier
    // without silver.
    static double getCoinsPerStar(const std::string& areaName, unsigned levelNumber, std::uint32_t timesPlayed,
                                  bool alreadyCounted);
    static double getCoinsPerStar(const IAreaProgress& area, unsigned levelNumber, bool alreadyCounted);

    // Every value back to its built-in default; no rewards.
    static void resetToDefaults();
};

}  // namespace quarryDeal::config
