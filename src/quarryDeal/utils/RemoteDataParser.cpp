/*
 * Turns Init data into the game's model objects and hands them to the player and GlobalConfig.
 * applyInitData drives the session start, where later steps read or change what earlier ones left
 * behind. updateLevelData is the smaller path: it patches one area of an existing map in place,
 * sharing applyProgress, applyFriend and parseChests with the full build. Some readers also have
 * side effects: parseCountryData, parseGameSettings and parseEvents write to static tables, and
 * parseDailyRaffle changes the player's coins and the offline differences.
 */
#include "quarryDeal/utils/RemoteDataParser.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::utils {

using namespace model;
using namespace model::records;
using config::GameSettings;
using platform::Value;

namespace {

constexpr const char* LOG = "REMOTE_CHANNEL";
constexpr std::string_view LEVEL_KEY = "level_";
constexpr std::string_view SOFT_BOOSTER_PREFIX = "soft_booster_";

// Matches "level_" at any position, not just at the start. It separates level records from the
// other fields of an area record, such as "x_order".
bool isLevelKey(const std::string& key) { return key.find(LEVEL_KEY) != std::string::npos; }

// The number after "level_" in a level key; 0 when there is none.
std::int64_t levelNumberOfKey(const std::string& key) {
    const auto at = key.find(LEVEL_KEY);
    // Reads the text behind the first "level_", so "level_12" gives 12; text that is no number
    // falls back to 0.
    return at == std::string::npos ? 0 : Value(key.substr(at + LEVEL_KEY.size())).asInt(0);
}

// Progress of a level ("x_progress"): play count, stars when the record
// carries a list of them, best points. Returns the stars counted.
std::uint32_t applyProgress(LevelData& level, const Value& progress) {
    level.setWasPlayed(true);
    level.setTimesPlayed(readUint(progress, "ctr"));
    std::uint32_t counted = 0;
    // Without a star list the level's stars are left alone and 0 is returned, so the level adds
    // nothing to the area total.
    if (progress.get("sT").isArray()) {
        level.setStars(progress.get("sT"));
        counted = level.starCount();
    }
    level.setPoints(readUint(progress, "pT"));
    return counted;
}

// Clears the friend when the record has none, so a refresh also removes a friend set by an earlier
// one.
void applyFriend(LevelData& level, const Value& record) {
    const Value& fr = record.get("x_friend");
    if (fr.isObject()) level.setFriend(readText(fr, "ffbid"), readText(fr, "fna"));
    else level.setFriend(std::nullopt, std::nullopt);
}

// A price in gold when "hC" is not 0, else in silver when "sC" is not 0.
std::optional<Price> coinPrice(const Value& record) {
    // Gold wins when both are set: "hC" 5 with "sC" 200 gives a price of 5 gold, and the silver
    // amount is not looked at.
    const double hard = readNumber(record, "hC");
    if (hard != 0) return Price(hard, Price::HARD_CURRENCY);
    const double soft = readNumber(record, "sC");
    if (soft != 0) return Price(soft, Price::SOFT_CURRENCY);
    return std::nullopt;
}

// Takes a coin reward of the daily board off the player again (the board
// pays it in view) and records the change for the merge. False for a type
// that is not coins.
bool takeBackCoins(std::int32_t type, std::int64_t amount, std::optional<Price>& price, std::string& currency) {
    // Each call takes the amount again, so one reward must pass through here just once. With 300
    // silver and a reward of 50, the player drops to 250 and -50 is recorded. When there is no
    // player yet, only the offline difference is written.
    const auto& player = config::GlobalConfig::player;
    if (type == 2) {
        price = Price(static_cast<double>(amount), Price::SOFT_CURRENCY);
        currency = Price::SOFT_CURRENCY;
        if (player) player->setSoftCurrency(player->softCurrency() - amount);
        LocalStoreLink::saveOfflineSCDiff(-amount);
        return true;
    }
    if (type == 3) {
        price = Price(static_cast<double>(amount), Price::HARD_CURRENCY);
        currency = Price::HARD_CURRENCY;
        if (player) player->setHardCurrency(player->hardCurrency() - amount);
        LocalStoreLink::saveOfflineHCDiff(-amount);
        return true;
    }
    // Price and currency are left untouched here, so the caller must look at the result before
    // using them.
    return false;
}

}  // namespace

// ---- Areas and levels ----

MysteryChestPtr RemoteDataParser::parseChest(const Value& record) {
    auto chest = std::make_shared<MysteryChestData>();
    chest->setId(readDatabaseId(record));
    chest->setMapId(readText(record, "oId"));
    chest->setRequiredStars(readUint(record, "nST"));
    chest->setRewards(record.get("r"));
    chest->setIsUnlocked(readFlag(record, "x_unlocked"));
    chest->setIsOpen(readFlag(record, "x_collected"));
    return chest;
}

// A holder without an "x_chests" list gives an empty vector, and entries that are not objects are
// passed over without a log line.
std::vector<MysteryChestPtr> RemoteDataParser::parseChests(const Value& chestHolder) {
    std::vector<MysteryChestPtr> chests;
    if (auto list = chestHolder.get("x_chests").arrayPtr())
        for (const auto& record : *list)
            if (record.isObject()) chests.push_back(parseChest(record));
    return chests;
}

// Builds one area in three steps: its own fields and chests, then one LevelData per level key,
// then the sorted list and the star totals. The chest holder is already this area's entry, not the
// object of all areas.
CountryDataPtr RemoteDataParser::parseCountryData(const Value& area, const std::string& name,
                                                  const Value& chestHolder) {
    auto country = std::make_shared<CountryData>();
    country->setCountryName(name);
    country->setCountryID(readUint(area, "x_order"));
    // The order number selects the tuning entry, so a huge one from the data must not get through:
    // 1023 is stored, 1024 is only logged. The area itself is still built.
    if (country->countryID() <= MAX_AREA_ORDER)
        DifficultyBalance::setCountryTuning(static_cast<int>(country->countryID()), readNumber(area, "x_deckdiv"),
                                            readInt(area, "x_difficulty"));
    else
        platform::Log::warn(LOG, "area " + name + ": order number too large; its deck tuning is not stored");
    country->mysteryChestVector() = parseChests(chestHolder);

    // Summed from the levels while they are read; a level without a progress record adds nothing.
    std::uint32_t stars = 0;
    for (const auto& key : area.keys()) {
        if (!isLevelKey(key)) continue;
        const Value& record = area.get(key);
        if (!record.isObject()) {
            platform::Log::warn(LOG, "area " + name + ": " + key + " is not a level record; skipped");
            continue;
        }
        auto level = std::make_shared<LevelData>();
        level->setLevelName(key);
        // The key carries the same number; it stands in when "x_no" is missing.
        const auto fromKey = static_cast<std::uint32_t>(std::clamp<std::int64_t>(levelNumberOfKey(key), 0, 1 << 30));
        level->setCountryLevelNum(readUint(record, "x_no", fromKey));
        const Value& progress = record.get("x_progress");
        if (progress.isObject()) stars += applyProgress(*level, progress);
        // Must follow applyProgress, which sets the stars this looks at. A level without a star
        // starts out locked.
        level->setUnlocked(level->hasStar());
        applyFriend(*level, record);
        level->setLevelData(record.get("levelData"));
        level->setCardsDefinition(record.get("cardsDefinition"));
        country->levels().push_back(level);
    }
    // The keys come in the order of the record, which need not be the playing order. The sort is
    // stable, so levels with equal numbers keep their key order.
    std::stable_sort(country->levels().begin(), country->levels().end(),
                     [](const LevelDataPtr& a, const LevelDataPtr& b) {
                         return a->countryLevelNum() < b->countryLevelNum();
                     });
    country->setCountryStars(stars);
    // Three stars per level that was accepted: 20 levels give 60. Skipped records do not count.
    country->setPossibleStars(static_cast<std::uint32_t>(country->levels().size() * 3));
    return country;
}

// Builds an area from each object record, pairing it with the chest holder's entry of the same
// name, and then puts the areas in order of their number.
MapDataPtr RemoteDataParser::parseInitMapData(const Value& areas, const Value& chestHolder) {
    auto map = std::make_shared<MapData>();
    for (const auto& name : areas.keys()) {
        const Value& area = areas.get(name);
        if (!area.isObject()) {
            platform::Log::warn(LOG, "area " + name + " is not a record; skipped");
            continue;
        }
        map->countries().push_back(parseCountryData(area, name, chestHolder.get(name)));
    }
    std::stable_sort(map->countries().begin(), map->countries().end(),
                     [](const CountryDataPtr& a, const CountryDataPtr& b) { return a->countryID() < b->countryID(); });
    // Runs last, when all areas are in the map, filled and sorted.
    map->computeAtBuild();
    return map;
}

// Works on the existing CountryData and LevelData objects, so pointers to them held elsewhere see
// the new progress. Level names, numbers and definitions are not touched.
void RemoteDataParser::updateLevelData(const std::string& areaName, const Value& levels, MapData& map,
                                       const Value& chestHolder) {
    const CountryDataPtr country = map.getCountry(map.getCountryIndex(areaName));
    if (!country) {
        platform::Log::warn(LOG, "area progress for " + areaName + ", which the map does not hold; ignored");
        return;
    }
    // The chests are replaced as a whole: new objects are made, and a chest missing from the
    // holder is gone afterwards.
    country->mysteryChestVector() = parseChests(chestHolder);
    // The area total is rebuilt from this reply alone, so the reply has to carry the progress of
    // each level that should count, not just the changed ones.
    std::uint32_t stars = 0;
    for (const auto& key : levels.keys()) {
        if (!isLevelKey(key)) continue;
        const LevelDataPtr level = country->getLevelByName(key);
        const Value& record = levels.get(key);
        // An unknown level and a record that is not an object end in the same log line; neither
        // adds a level.
        if (!level || !record.isObject()) {
            platform::Log::warn(LOG, "area " + areaName + " has no level " + key + "; its progress is skipped");
            continue;
        }
        const Value& progress = record.get("x_progress");
        if (progress.isObject()) stars += applyProgress(*level, progress);
        else level->setWasPlayed(false);
        level->setUnlocked(level->hasStar());
        applyFriend(*level, record);
    }
    country->setCountryStars(stars);
    // Needs the new stars and unlocked flags of the area, so it comes after the loop and the new
    // total.
    map.computeAfterRefresh();
}

// ---- Boosters ----

BoosterPtr RemoteDataParser::parseBooster(const Value& record) {
    // The price stays empty when the record has neither gold nor silver; the booster is made all
    // the same.
    auto booster = std::make_shared<Booster>(readText(record, "oId"), coinPrice(record));
    booster->setBoosterType(readText(record, "ty"));
    booster->setDbID(readDatabaseId(record));
    // A missing count reads as 1, not as the usual 0.
    booster->setAmountToBuy(readUint(record, "c2b", 1));
    return booster;
}

// Starts with one empty slot per known booster name, fills slots by name and then completes the
// rest. The result thus has the same size and no null entry even when the data is no list. If an
// id occurs twice, the later record wins.
std::vector<BoosterPtr> RemoteDataParser::parseHardBoostersData(const Value& boosters) {
    std::vector<BoosterPtr> slots(BoosterNames::BOOSERS.size());
    if (auto list = boosters.arrayPtr())
        for (const auto& record : *list) {
            if (readInt(record, "cTy") != 2) continue;
            const std::string id = readText(record, "oId");
            const int slot = BoosterNames::indexOf(id);
            if (slot < 0) {
                platform::Log::warn(LOG, "in-level booster " + id + " has no slot; dropped");
                continue;
            }
            slots[static_cast<std::size_t>(slot)] = parseBooster(record);
        }
    // This second pass can only run after the whole list is read, since records may come in any
    // order.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) {
            platform::Log::warn(LOG, std::string("in-level booster ") + BoosterNames::BOOSERS[i] +
                                         " missing from the data; made without a price");
            slots[i] = std::make_shared<Booster>(BoosterNames::BOOSERS[i]);
        }
    return slots;
}

// The list grows to the highest index found. Records for indexes 0 and 3 give four entries, with 1
// and 2 filled in by name; without usable records the list is empty, unlike the in-level one.
std::vector<BoosterPtr> RemoteDataParser::parseSoftBoostersData(const Value& boosters) {
    std::vector<BoosterPtr> list;
    if (auto records = boosters.arrayPtr())
        for (const auto& record : *records) {
            if (readInt(record, "cTy") != 1) continue;
            const std::string id = readText(record, "oId");
            const Value number = id.rfind(SOFT_BOOSTER_PREFIX, 0) == 0 ? Value(id.substr(SOFT_BOOSTER_PREFIX.size()))
                                                                          : Value();
            const double n = number.asNumber(NAN);
            // An id without the prefix gives NAN, which fails both comparisons; the negated form
            // is what rejects it. The upper bound keeps the resize below at 64 entries or fewer,
            // and the trunc test refuses an index such as 2.5.
            if (!(n >= 0 && n < MAX_SOFT_BOOSTERS) || n != std::trunc(n)) {
                platform::Log::warn(LOG, "pre-level booster " + id + " has no usable index; dropped");
                continue;
            }
            const auto at = static_cast<std::size_t>(n);
            if (list.size() <= at) list.resize(at + 1);
            list[at] = parseBooster(record);
        }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            const std::string name = std::string(SOFT_BOOSTER_PREFIX) + std::to_string(i);
            platform::Log::warn(LOG, "pre-level booster " + name + " missing from the data; made without a price");
            list[i] = std::make_shared<Booster>(name);
        }
    return list;
}

// Indexes the inventory by type and id joined with "_", then looks up each booster by its database
// id under type 1: id "42" is found as "1_42". For a repeated entry the last count holds. A
// booster with no entry keeps the value it has.
void RemoteDataParser::applyInventory(const Value& inventory, const std::vector<BoosterPtr>& boosters) {
    std::map<std::string, std::uint32_t> counts;
    if (auto list = inventory.arrayPtr())
        for (const auto& entry : *list)
            if (entry.isObject())
                counts[readText(entry, "ty") + "_" + readText(entry, "id")] = readUint(entry, "c");
    for (const auto& booster : boosters) {
        if (!booster) continue;
        auto it = counts.find("1_" + booster->dbID());
        if (it != counts.end()) booster->initValue(it->second);
    }
}

// ---- Settings, rewards, shop ----

void RemoteDataParser::parseGameSettings(const Value& settings) {
    if (!settings.isArray()) {
        platform::Log::warn(LOG, "settings are not a list; game settings left as they are");
        return;
    }
    // One list feeds both receivers.
    GameSettings::applySettingsList(settings);
    DifficultyBalance::applySettings(settings);
}

// Rebuilds the reward table in two passes: each level of the map first gets a default, then the
// events overwrite the levels in their range. Clearing the table drops areas of an earlier map.
void RemoteDataParser::parseEvents(const Value& events, const MapData& map) {
    auto& table = GameSettings::COMPLETED_LEVEL_REWARDS;
    table.clear();
    // COINS_PER_STAR is read once here, so settings applied afterwards would not reach these
    // defaults.
    const GameSettings::RewardTier defaultTier = {
        {static_cast<double>(GameSettings::COINS_PER_STAR), GameSettings::SOFT_CURRENCY}};
    for (const auto& country : map.countries())
        table[country->countryName()] =
            std::vector<GameSettings::LevelRewards>(country->levels().size(), GameSettings::LevelRewards{defaultTier});

    auto list = events.arrayPtr();
    if (!list) return;
    for (const auto& event : *list) {
        if (readInt(event, "ty") != 2) continue;
        const std::string area = readText(event, "cId");
        auto found = table.find(area);
        if (found == table.end()) {
            platform::Log::warn(LOG, "completion rewards for " + area + ", which the map does not hold; skipped");
            continue;
        }
        auto& levels = found->second;
        // Level numbers count from 1 and the table from 0: "mnLvl" 3 and "mxLvl" 5 fill indexes 2
        // to 4. The two limits keep n - 1 inside the list, and a missing "mxLvl" reads as 0, so
        // the loop does not run.
        const std::int64_t first = std::max<std::int64_t>(readInt(event, "mnLvl"), 1);
        const std::int64_t last = std::min<std::int64_t>(readInt(event, "mxLvl"), static_cast<std::int64_t>(levels.size()));
        for (std::int64_t n = first; n <= last; ++n) {
            GameSettings::LevelRewards& tiers = levels[static_cast<std::size_t>(n - 1)];
            // An event replaces the default tiers and those of an earlier event for the same level
            // instead of adding to them.
            tiers.clear();
            for (const auto& key : event.keys()) {
                if (key.rfind("lcr", 0) != 0) continue;
                const double tierNumber = Value(key.substr(3)).asNumber(NAN);
                // "lcr2" gives tier 2; a key whose rest is not a finite number counts as tier 0.
                const std::int64_t tier = std::isfinite(tierNumber) ? static_cast<std::int64_t>(tierNumber) : 0;
                if (tier < 0 || tier >= MAX_REWARD_TIERS) {
                    platform::Log::warn(LOG, "completion reward " + key + " out of range; skipped");
                    continue;
                }
                // Keys may come in any order and with gaps: "lcr2" alone makes three tiers, of
                // which 0 and 1 stay empty.
                if (tiers.size() <= static_cast<std::size_t>(tier)) tiers.resize(static_cast<std::size_t>(tier) + 1);
                GameSettings::RewardTier prices;
                if (auto rewards = event.get(key).arrayPtr())
                    for (const auto& reward : *rewards) {
                        const std::int32_t type = readInt(reward, "ty");
                        prices.push_back({readNumber(reward, "v"), type == 2   ? Price::SOFT_CURRENCY
                                                                   : type == 3 ? Price::HARD_CURRENCY
                                                                               : ""});
                    }
                tiers[static_cast<std::size_t>(tier)] = std::move(prices);
            }
        }
    }
}

// Reads at most two entries of "rewards": the first becomes the reward, the second the cat reward.
// Coin entries go through takeBackCoins, so calling this again for the same record takes the coins
// again.
std::shared_ptr<DailyRaffle> RemoteDataParser::parseDailyRaffle(const Value& dayCount, const Value& record) {
    // The bare value is wrapped in an object because readUint reads a named field.
    const std::uint32_t day = readUint(Value::object({{"d", dayCount}}), "d");
    auto raffle = std::make_shared<DailyRaffle>(day);
    const Value& rewards = record.get("rewards");
    if (!rewards.isArray() || rewards.size() == 0) return raffle;

    const Value& first = rewards.at(0);
    std::optional<Price> price;
    std::string currency;
    // A first entry that is not coins leaves the raffle without a reward.
    if (takeBackCoins(readInt(first, "ty"), readInt(first, "v"), price, currency)) raffle->setReward(price);

    if (rewards.size() < 2) return raffle;
    const Value& second = rewards.at(1);
    const std::int32_t type = readInt(second, "ty");
    if (takeBackCoins(type, readInt(second, "v"), price, currency)) {
        // For coins the currency is the cat reward and the amount is kept apart; the other types
        // set no amount.
        raffle->setCatReward(currency);
        raffle->setCatRewardValue(readInt(second, "v"));
    } else if (type == 1) {
        raffle->setCatReward(readText(second, "v"));
    } else if (type == 4) {
        raffle->setCatReward(std::string(DailyRaffle::HEART));
    } else {
        raffle->setCatReward(std::string());
    }
    return raffle;
}

std::shared_ptr<ShopDataProvider> RemoteDataParser::parseShopItem(const Value& items) {
    auto shop = std::make_shared<ShopDataProvider>();
    auto list = items.arrayPtr();
    if (!list) return shop;
    for (const auto& record : *list) {
        std::optional<Price> price;
        // Real money comes before gold, and gold before silver; an amount of 0 means that currency
        // is not used.
        const double real = readNumber(record, "rC");
        if (real != 0) price = Price(real, Price::REAL_CURRENCY);
        else price = coinPrice(record);
        const std::string id = readText(record, "oId");
        // The item below is built from a price, so the optional must hold one by then.
        if (!price) {
            platform::Log::warn(LOG, "shop item " + id + " has no price; dropped");
            continue;
        }
        auto item = std::make_shared<ShopItemDescription>(*price, readNumber(record, "c2b"), readUint(record, "ty"),
                                                          readFlag(record, "beO"));
        item->setIngameType(id);
        item->setDbId(readDatabaseId(record));
        if (!shop->addItem(item)) platform::Log::info(LOG, "shop item " + id + " of an unknown type; dropped");
    }
    // Sorted once, after the last item is in.
    shop->sortLists();
    return shop;
}

void RemoteDataParser::applyInitData(const Value& server, const Value& local) {
    auto& global = config::GlobalConfig::player;
    // An existing player is kept and updated, so holders of the pointer stay valid.
    if (!global) global = std::make_shared<Player>();
    Player& player = *global;
    player.setHardCurrency(server.get("hC").asInt());
    player.setSoftCurrency(local.get("sC").asInt());
    // Makes new boosters, whose counts are set by applyInventory in the last step.
    player.setBoosters(parseHardBoostersData(local.get("x_boosters")));
    config::GlobalConfig::softBoostersDefinition = parseSoftBoostersData(local.get("x_boosters"));
    parseGameSettings(local.get("x_settings"));
    // The area records carry their own chests, so the same object serves as chest holder.
    config::GlobalConfig::mapData = parseInitMapData(server.get("x_countries"), server.get("x_countries"));
    parseEvents(local.get("x_events"), *config::GlobalConfig::mapData);
    // Needs the coins set above: had they been set later, they would overwrite what is taken off
    // here.
    config::GlobalConfig::dailyRaffle = parseDailyRaffle(local.get("dRDC"), local.get("x_daily_raffle"));
    // A catalogue that already exists is kept, even if the data brings another.
    if (!config::GlobalConfig::shop) config::GlobalConfig::shop = parseShopItem(local.get("x_shop_items"));
    applyInventory(local.get("x_inventory"), player.boosters());
}

void RemoteDataParser::addNotifications(const Value& records, NotificationsData& notifications) {
    if (auto list = records.arrayPtr())
        for (const auto& record : *list)
            if (record.isObject()) notifications.addNotification(std::make_shared<SingleNotification>(record));
}

}  // namespace quarryDeal::utils
