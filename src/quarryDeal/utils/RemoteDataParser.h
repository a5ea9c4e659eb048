// Readers of the inner records of the Init data, and the patch of one area
// of the progress model from the reply of "GetCountryProgress". Records are
// read leniently: absent numbers read as 0, flags leniently, and a field of
// a type that cannot stand for the wanted one as absent. Nothing here reads
// past a list, divides by zero or grows a list without bound on bad data;
// such records are skipped or completed, with a log line.
//
// Required order at session start: parseGameSettings and parseInitMapData
// before parseEvents; parseHardBoostersData before applyInventory; the
// player's coins set before parseDailyRaffle, which takes from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/MysteryChestData.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/ShopDataProvider.h"

namespace quarryDeal::utils {

class RemoteDataParser {
public:
    RemoteDataParser() = delete;

    // The progress model from "x_countries" (area id -> area record); the
    // chests come from the chest holder's entry of each area (callers pass
    // the same object). Also stores each area's deck divider and difficulty
    // in DifficultyBalance.
    static model::MapDataPtr parseInitMapData(const platform::Value& areas, const platform::Value& chestHolder);
    // Patches one area from the reply's area record (levels and, in the
    // chest holder, "x_chests"), then moves the frontier and the totals. An
    // area the model does not hold, and level keys the area does not have,
    // change nothing.
    static void updateLevelData(const std::string& areaName, const platform::Value& levels, model::MapData& map,
                                const platform::Value& chestHolder);

    // The five in-level boosters ("cTy" 2), in slot order "booster_0" to
    // "booster_4". A booster missing from the list is made with no price;
    // other ids are dropped.
    static std::vector<model::BoosterPtr> parseHardBoostersData(const platform::Value& boosters);
    // The pre-level boosters ("cTy" 1): "soft_booster_" n lands at index n;
    // an index no record fills gets a booster of that name with no price.
    static std::vector<model::BoosterPtr> parseSoftBoostersData(const platform::Value& boosters);
    // Sets the counts of the in-level boosters from "x_inventory".
    static void applyInventory(const platform::Value& inventory, const std::vector<model::BoosterPtr>& boosters);

    // Applies the {k, v} list to GameSettings and DifficultyBalance.
    // Anything but a list changes nothing.
    static void parseGameSettings(const platform::Value& settings);
    // GameSettings::COMPLETED_LEVEL_REWARDS from "x_events" (type 2) over
    // the areas and levels of the model.
    static void parseEvents(const platform::Value& events, const model::MapData& map);
    // Today's daily reward from "dRDC" and "x_daily_raffle"; coin rewards are
    // taken off the player's coins again and recorded as offline differences.
    static std::shared_ptr<model::DailyRaffle> parseDailyRaffle(const platform::Value& dayCount,
                                                                const platform::Value& record);
    // The shop catalogue from "x_shop_items" (empty lists when absent).
    static std::shared_ptr<model::ShopDataProvider> parseShopItem(const platform::Value& items);

    // The reader steps of applying Init data to GlobalConfig, in their
    // required order: gold ("hC") and silver ("sC") coins of the player, the
    // in-level and pre-level boosters, the settings, the progress model, the
    // completion rewards, the daily reward, the shop catalogue (only when
    // none exists yet) and the booster inventory. `server` gives "hC" and
    // "x_countries", `local` every other section; an Init answered on the
    // device passes its res as both.
    static void applyInitData(const platform::Value& server, const platform::Value& local);

    // One chest record of "x_chests".
    static model::MysteryChestPtr parseChest(const platform::Value& record);
    // Adds a notification per record of the list.
    static void addNotifications(const platform::Value& records, model::NotificationsData& notifications);

    // Highest area order number whose deck tuning is stored, and most reward
    // tiers per level and pre-level boosters taken from the data.
    static constexpr std::uint32_t MAX_AREA_ORDER = 1023;
    static constexpr std::uint32_t MAX_REWARD_TIERS = 1000;
    static constexpr std::uint32_t MAX_SOFT_BOOSTERS = 64;

private:
    static model::CountryDataPtr parseCountryData(const platform::Value& area, const std::string& name,
                                                  const platform::Value& chestHolder);
    static std::vector<model::MysteryChestPtr> parseChests(const platform::Value& chestHolder);
    static model::BoosterPtr parseBooster(const platform::Value& record);
};

}  // namespace quarryDeal::utils
