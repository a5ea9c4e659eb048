// The records of the shipped seed against what the game's readers rely on:
// one table row per rule, each failure naming where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "SeedData.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace seed_test {
namespace {

using quarryDeal::config::GameSettings;
using quarryDeal::model::BoosterNames;
using quarryDeal::model::DifficultyBalance;
using quarryDeal::model::SpecialTypes;
using quarryDeal::utils::RemoteDataParser;

// The messages of the two checks that use these counts spell out 9 and 20 as text, so a change
// here has to be made there as well.
constexpr int AREAS = 9;
constexpr int LEVELS_PER_AREA = 20;

// Every key the game reads from the settings list.
const std::vector<std::string> SETTINGS_KEYS = {
    "BOARD_CARD_TAKEN_POINTS", "JOCKER_LEFT_POINTS", "DECK_LEFT_POINTS", "SOFT_BOOSTER_JOCKERS_AMOUNT",
    "OBJECTIVE_CARD_TAKEN_POINTS", "REMOVED_OBSTACLE", "COINS_PER_STAR", "SOFT_BOOSTER_TIME_ADD",
    "SOFT_BOOSTER_CARDS_ADD_AMOUNT", "SOFT_BOOSTER_POINTS_ADD", "POINTS_PER_SECOND", "energy.max",
    "minigame.energy.lost", "energy.refill", "energy.refill.mins", "MAXCARDSINDECK", "MINCARDSINDECK",
    "LEVELSDIFFICULTYCURVE", "FAILPROB", "AREA_UNLOCK_DELAY", "DO_AREA_BLOCKING", "AREA_UNLOCK_COST",
    "daily_raffle.last_day", "daily_raffle.next_points"};

// The store products and the amounts the stores credit for them; the shop
// sells by these ids, so a real-money item must carry one, and a gold pack
// must show the amount the store will credit.
const std::map<std::string, double> STORE_PRODUCTS = {
    {"hard_currency_pack_0", 50},     {"hard_currency_pack_1", 100},    {"hard_currency_pack_2", 250},
    {"hard_currency_pack_3", 600},    {"hard_currency_pack_4", 1250},   {"hard_currency_pack_5", 3000},
    {"soft_currency_pack_0", 500},    {"soft_currency_pack_1", 1000},   {"soft_currency_pack_2", 2500},
    {"soft_currency_pack_3", 6000},   {"soft_currency_pack_4", 15000},  {"soft_currency_pack_5", 30000},
    {"energy_pack_0", 1},             {"energy_pack_1", 3},             {"energy_pack_2", 5},
    {"energy_pack_3", 86400},         {"energy_pack_4", 604800},        {"energy_pack_5", -1}};

// The none kind belongs to the set because slots without a special card are looked up in it too.
const std::set<std::string> SPECIAL_KINDS = {SpecialTypes::SPECIAL_CARD_ON_FIRE, SpecialTypes::SPECIAL_CARD_DIRTY,
                                             SpecialTypes::SPECIAL_CARD_FLY, SpecialTypes::SPECIAL_CARD_FLY_FLAP,
                                             SpecialTypes::SPECIAL_TYPE_NONE};

using quarryDeal::model::ComboThreshold;
// The none kind is listed so that a combo row may hold a place that pays nothing and still have
// its five entries.
const std::set<std::string> COMBO_KINDS = {ComboThreshold::BONUS_TYPE_TIME,   ComboThreshold::BONUS_TYPE_POINTS,
                                           ComboThreshold::BONUS_TYPE_COINS,  ComboThreshold::BONUS_TYPE_CARD,
                                           ComboThreshold::BONUS_TYPE_JOCKER, ComboThreshold::BONUS_TYPE_POWERUP,
                                           ComboThreshold::BONUS_TYPE_NONE};

// The id sits one level down, as {"_id": {"$id": ...}}. Callers take an empty result to mean that
// the record has no id.
std::string dbId(const Value& record) { return record.get("_id").get("$id").asString(); }

// Hands over each element with its index. Something that is not an array gives no calls and no
// problem, so a check that needs the list to be there has to test for it itself, as the ones for
// chests and inventory do.
template <class F>
void forEach(const Value& list, F f) {
    for (std::size_t i = 0; i < list.size() && list.isArray(); ++i) f(list.at(i), i);
}

// The pointers lead into the seed passed in and are good only as long as it is. A record without
// cTy reads as kind -1 and so matches neither kind 1 nor kind 2.
std::vector<const Value*> boostersOfKind(const Value& seed, int kind) {
    std::vector<const Value*> out;
    forEach(seed.get("x_boosters"), [&](const Value& b, std::size_t) {
        if (b.get("cTy").asInt(-1) == kind) out.push_back(&b);
    });
    return out;
}

// A reward {ty, v}: a booster by name, or an amount of silver, gold or lives.
void checkReward(const Value& r, const std::string& where, Problems& p, bool livesAllowed) {
    // A missing kind reads as 0 and ends up in the unknown branch. Kind 4 is accepted only if the
    // caller allows it: the daily rewards do, chests and completion events do not.
    const auto ty = r.get("ty").asInt(0);
    if (ty == 1) {
        if (BoosterNames::indexOf(r.get("v").asString()) < 0)
            p.add(where, "booster reward names no in-level booster: " + r.get("v").toJsonText());
    } else if (ty == 2 || ty == 3 || (ty == 4 && livesAllowed)) {
        // isWhole lets 0 and negative numbers through, so the sign needs its own test.
        if (!isWhole(r.get("v")) || r.get("v").asNumber(0) <= 0)
            p.add(where, "reward amount is not a whole number above 0: " + r.toJsonText());
    } else {
        p.add(where, "reward of an unknown kind: " + r.toJsonText());
    }
}

// ---- the checks ------------------------------------------------------------

void areasAreNineInGapFreeOrder(const SeedData& d, Problems& p) {
    const Value& countries = d.seed.get("x_countries");
    // Stops here, since without a record there are no areas and the lines below would only repeat
    // the same problem.
    if (!countries.isObject()) return p.add("x_countries", "missing or not a record");
    std::set<std::int64_t> orders;
    for (const auto& [name, area] : d.areas) {
        const Value& order = area->get("x_order");
        if (!order.isInt()) {
            p.add(name, "x_order is not a whole number");
            // An order that is no whole number stays out of the set, so the gap test below works
            // on the good ones alone.
            continue;
        }
        if (!orders.insert(order.asInt()).second) p.add(name, "x_order " + order.toJsonText() + " is used twice");
        // Orders count from 0 and names from 1: x_order 0 belongs to area1 and x_order 8 to area9.
        if (name != "area" + std::to_string(order.asInt() + 1))
            p.add(name, "x_order " + order.toJsonText() + " does not follow the area's name");
        // A missing divider reads as 0 and is reported here as well.
        if (!(area->get("x_deckdiv").asNumber(0) > 0)) p.add(name, "x_deckdiv is not a number above 0");
        if (!area->get("x_difficulty").isInt() || area->get("x_difficulty").asInt() < 0)
            p.add(name, "x_difficulty is not a whole number of 0 or more");
    }
    if (d.areas.size() != AREAS) p.add("x_countries", std::to_string(d.areas.size()) + " areas instead of 9");
    // The set is sorted and free of repeats, so a first value of 0 and a last value of size minus
    // 1 leave no room for a gap. With 0, 1 and 3 the last is 3 while the size minus 1 is 2, which
    // is reported.
    if (!orders.empty() && (*orders.begin() != 0 || *orders.rbegin() != std::int64_t(orders.size()) - 1))
        p.add("x_countries", "x_order does not run from 0 without gaps");

    // The reader builds the map in that order and numbers every level.
    auto map = RemoteDataParser::parseInitMapData(countries, countries);
    // Raised once for every level the reader built, in its own order, so the first must carry 1.
    // It goes on counting after a mismatch, so one wrong number gives one line and not a line for
    // all that follow.
    std::uint32_t expected = 0;
    for (std::size_t i = 0; map && i < map->countries().size(); ++i)
        for (const auto& level : map->countries()[i]->levels())
            if (level->globalLevelNum() != ++expected)
                p.add(map->getCountryName(static_cast<std::int64_t>(i)) + " " + level->levelName(),
                      "numbered " + std::to_string(level->globalLevelNum()) + " over the map");
}

void everyAreaHasTwentyLevels(const SeedData& d, Problems& p) {
    for (const auto& [name, area] : d.areas) {
        std::set<int> numbers;
        for (const auto& ref : d.levels) {
            // The level list is one run over the whole map, so each area picks out its own levels
            // by name.
            if (ref.area != name) continue;
            numbers.insert(ref.number);
            // The number has to be held as a number; the text "5" under the key "level_5" is
            // reported.
            if (!ref.record->get("x_no").isInt() || ref.record->get("x_no").asInt() != ref.number)
                p.add(ref.where(), "x_no " + ref.record->get("x_no").toJsonText() + " differs from its key");
            if (!ref.slots().isArray() || ref.slots().size() == 0) p.add(ref.where(), "no cardsDefinition");
            if (!ref.data().isObject()) p.add(ref.where(), "no levelData");
        }
        // The size is compared first, which also keeps an empty set from being dereferenced.
        // Twenty different numbers with 1 as the lowest and 20 as the highest can only be 1 to 20.
        if (numbers.size() != LEVELS_PER_AREA || *numbers.begin() != 1 || *numbers.rbegin() != LEVELS_PER_AREA)
            p.add(name, "levels are not numbered 1 to 20 without gaps");
    }
}

void boostersAreFiveInLevelAndFourBefore(const SeedData& d, Problems& p) {
    // In the cTy field kind 2 marks the boosters used inside a level and kind 1 those chosen
    // before it.
    const auto inLevel = boostersOfKind(d.seed, 2), before = boostersOfKind(d.seed, 1);
    std::set<std::string> names;
    for (const Value* b : inLevel) names.insert(b->get("oId").asString());
    // Looks for each name the game knows. An extra or repeated record would pass this loop, which
    // is why the count is compared after it.
    for (const char* name : BoosterNames::BOOSERS)
        if (!names.count(name)) p.add("x_boosters", std::string("no in-level booster ") + name);
    if (inLevel.size() != 5) p.add("x_boosters", std::to_string(inLevel.size()) + " in-level boosters instead of 5");
    std::set<int> slots;
    for (const Value* b : before) {
        const std::string id = b->get("oId").asString();
        // The insert runs only for an id with the right prefix, so a misnamed one takes no slot.
        // An id like "soft_booster_x" gets past the prefix and puts -1 into the set, which the
        // comparison after the loop refuses.
        if (id.rfind("soft_booster_", 0) != 0 || !slots.insert(trailingNumber(id)).second)
            p.add("x_boosters", "pre-level booster " + id + " is misnamed or repeated");
    }
    if (slots != std::set<int>{0, 1, 2, 3}) p.add("x_boosters", "pre-level boosters are not soft_booster_0 to _3");
    forEach(d.seed.get("x_boosters"), [&](const Value& b, std::size_t) {
        const std::string where = "booster " + b.get("oId").asString();
        if (dbId(b).empty()) p.add(where, "no database id");
        // Both price keys must be present even when one of them is 0; the next line then asks for
        // at least one price other than 0.
        if (!b.has("hC") || !b.has("sC")) p.add(where, "lacks a price key");
        if (b.get("hC").asNumber(0) == 0 && b.get("sC").asNumber(0) == 0) p.add(where, "has no price");
        if (b.get("c2b").asInt(0) < 1) p.add(where, "gives less than one per purchase");
    });

    // The readers put them into the player's slots and the intro's list.
    const auto hard = RemoteDataParser::parseHardBoostersData(d.seed.get("x_boosters"));
    // The id is checked again on the reader's objects, because a record that is right in the seed
    // could still lose its id while being read.
    for (std::size_t i = 0; i < hard.size(); ++i)
        if (hard[i]->dbID().empty()) p.add(hard[i]->boosterIngameType(), "read without its database id");
    const auto soft = RemoteDataParser::parseSoftBoostersData(d.seed.get("x_boosters"));
    // This counts what the reader returns, not what the seed holds, so a record that the reader
    // passes over shows up here.
    if (soft.size() != 4) p.add("x_boosters", "the reader finds " + std::to_string(soft.size()) + " pre-level boosters");
}

void databaseIdsAreUnique(const SeedData& d, Problems& p) {
    // One map serves all three lists, so an id shared by a booster and a chest is found just like
    // one repeated within a list.
    std::map<std::string, std::string> seen;
    auto note = [&](const Value& record, const std::string& what) {
        const std::string id = dbId(record);
        if (id.empty()) return p.add(what, "no database id");
        // emplace leaves an existing entry alone, so each later record with the same id is
        // reported against the first one that had it.
        auto [it, fresh] = seen.emplace(id, what);
        if (!fresh) p.add(what, "database id " + id + " is also that of " + it->second);
    };
    forEach(d.seed.get("x_boosters"), [&](const Value& r, std::size_t) { note(r, "booster " + r.get("oId").asString()); });
    forEach(d.seed.get("x_shop_items"), [&](const Value& r, std::size_t) { note(r, "shop item " + r.get("oId").asString()); });
    forEach(d.seed.get("x_chests"), [&](const Value& r, std::size_t) { note(r, "chest " + r.get("oId").asString()); });
}

void inventoryNamesInLevelBoosters(const SeedData& d, Problems& p) {
    std::map<std::string, std::string> byId;
    // Inventory entries point to boosters by database id and not by name, hence the map from one
    // to the other.
    for (const Value* b : boostersOfKind(d.seed, 2)) byId[dbId(*b)] = b->get("oId").asString();
    std::set<std::string> listed;
    forEach(d.seed.get("x_inventory"), [&](const Value& e, std::size_t i) {
        const std::string where = "x_inventory entry " + std::to_string(i);
        if (e.get("ty").asInt(0) != 1) p.add(where, "is not of kind 1 (booster)");
        if (!byId.count(e.get("id").asString())) p.add(where, "names no in-level booster: " + e.get("id").asString());
        // A booster may have one entry only; a larger stock belongs in the count c.
        if (!listed.insert(e.get("id").asString()).second) p.add(where, "lists its booster a second time");
        if (!e.get("c").isInt() || e.get("c").asInt() < 0) p.add(where, "count is not a whole number of 0 or more");
    });
    // Needed because forEach passes over a missing list in silence, and the loop above would then
    // find nothing wrong.
    if (!d.seed.get("x_inventory").isArray()) p.add("x_inventory", "missing");
}

void shopHasEveryTypeAndGoldPacksAreStoreProducts(const SeedData& d, Problems& p) {
    std::set<std::int64_t> types;
    // The numbers are kept apart by type, so two items may both end in "_0" as long as their types
    // differ.
    std::map<std::int64_t, std::set<int>> orderNumbers;
    forEach(d.seed.get("x_shop_items"), [&](const Value& item, std::size_t) {
        const std::string id = item.get("oId").asString();
        const std::string where = "shop item " + id;
        const auto ty = item.get("ty").asInt(0);
        types.insert(ty);
        if (ty < 1 || ty > 6) p.add(where, "of unknown type " + item.get("ty").toJsonText());
        // Counts the prices that are not 0, and the result must be 1. An item with hC 20 and the
        // other two at 0 gives 1; prices in both hC and sC give 2, and an item priced nowhere
        // gives 0.
        int priced = 0;
        for (const char* key : {"rC", "hC", "sC"}) {
            if (!item.get(key).isNumber()) p.add(where, std::string("lacks the price key ") + key);
            priced += item.get(key).asNumber(0) != 0;
        }
        if (priced != 1) p.add(where, "is not priced in exactly one currency");
        // Two items of a type with the same number would have no fixed order between them. An id
        // without a number gives -1 and is refused by the second test, even when it is the first
        // of its type.
        if (!orderNumbers[ty].insert(trailingNumber(id)).second || trailingNumber(id) < 0)
            p.add(where, "has no number of its own after its last \"_\" to order its list");
        const double amount = item.get("c2b").asNumber(0);
        // An amount of -1 is allowed for type 4 alone; for other types it fails just as 0 or a
        // missing amount does.
        if (!(amount > 0) && !(ty == 4 && amount == -1)) p.add(where, "gives no amount");
        const auto product = STORE_PRODUCTS.find(id);
        if (item.get("rC").asNumber(0) != 0 && product == STORE_PRODUCTS.end())
            p.add(where, "is sold for real money but is no store product");
        if (ty == 2) {
            // An item without a real-money price gets this line alone, with no comparison of
            // amounts. The test against end() below is needed because an id that is no store
            // product has been reported already and has no amount to read.
            if (item.get("rC").asNumber(0) == 0) p.add(where, "is a gold pack not sold in the store");
            else if (product != STORE_PRODUCTS.end() && product->second != amount)
                p.add(where, "shows " + item.get("c2b").toJsonText() + " gold; the store credits " +
                                 std::to_string(static_cast<long long>(product->second)));
        }
    });
    // A missing or empty item list leaves the set of types empty and is reported here as six
    // missing types.
    for (std::int64_t ty = 1; ty <= 6; ++ty)
        if (!types.count(ty)) p.add("x_shop_items", "no item of type " + std::to_string(ty));
}

// A snapshot of every game setting, to compare the seed's with the defaults.
std::vector<std::pair<const char*, double>> settingsNow() {
    using G = GameSettings;
    // The two snapshots are compared place by place, so the order of this list has to be the same
    // on both calls. All values are turned into double so that settings of different types fit
    // into one list. A new numeric setting is compared with its default only once it has a line
    // here.
    return {{"BOARD_CARD_TAKEN_POINTS", G::BOARD_CARD_TAKEN_POINTS},
            {"OBJECTIVE_CARD_TAKEN_POINTS", G::OBJECTIVE_CARD_TAKEN_POINTS},
            {"REMOVED_OBSTACLE", G::REMOVED_OBSTACLE},
            {"JOCKER_LEFT_POINTS", G::JOCKER_LEFT_POINTS},
            {"DECK_LEFT_POINTS", G::DECK_LEFT_POINTS},
            {"POINTS_PER_SECOND", G::POINTS_PER_SECOND},
            {"COINS_PER_STAR", G::COINS_PER_STAR},
            {"SOFT_BOOSTER_POINTS_ADD", G::SOFT_BOOSTER_POINTS_ADD},
            {"SOFT_BOOSTER_CARDS_ADD_AMOUNT", G::SOFT_BOOSTER_CARDS_ADD_AMOUNT},
            {"SOFT_BOOSTER_JOCKERS_AMOUNT", G::SOFT_BOOSTER_JOCKER_AMOUNT},
            {"SOFT_BOOSTER_TIME_ADD", G::SOFT_BOOSTER_TIME_ADD},
            {"energy.max", G::ENERGY_MAX},
            {"minigame.energy.lost", G::ENERGY_LOST},
            {"energy.refill", G::ENERGY_REFILL_AMOUNT},
            {"energy.refill.mins", G::ENERGY_REFILL_DELAY},
            {"AREA_UNLOCK_DELAY", G::AREA_UNLOCK_DELAY},
            {"DO_AREA_BLOCKING", G::DO_AREA_BLOCKING},
            {"AREA_UNLOCK_COST", G::AREA_UNLOCK_COST},
            {"MAXCARDSINDECK", DifficultyBalance::MAXCARDSINDECK},
            {"MINCARDSINDECK", DifficultyBalance::MINCARDSINDECK}};
}

void settingsCarryEveryKeyWithTheDefaults(const SeedData& d, Problems& p) {
    std::map<std::string, int> count;
    // Counts how often each key stands in the list. A key missing from it gets a new entry of 0 in
    // the loop below, so the message can say 0 times as well as 2.
    forEach(d.seed.get("x_settings"), [&](const Value& pair, std::size_t) { ++count[pair.get("k").asString()]; });
    for (const auto& key : SETTINGS_KEYS)
        if (count[key] != 1) p.add("x_settings", key + " stands " + std::to_string(count[key]) + " times");

    // The settings are static and keep what earlier code in the same process has set. Without this
    // reset, the values taken as defaults could come from another test.
    GameSettings::resetToDefaults();
    DifficultyBalance::resetForTests();
    const auto defaults = settingsNow();
    // Copies, not references: the settings applied below write to the same static tables, and a
    // reference would then compare a table with itself.
    const auto curve = DifficultyBalance::LEVELSDIFFICULTYCURVE;
    const auto fail = DifficultyBalance::FORCEFAILPROB;
    GameSettings::applySettingsList(d.seed.get("x_settings"));
    DifficultyBalance::applySettings(d.seed.get("x_settings"));
    const auto seeded = settingsNow();
    // Compared exactly, without a tolerance, so the seed has to give the very number that the code
    // holds as its default.
    for (std::size_t i = 0; i < defaults.size(); ++i)
        if (defaults[i].second != seeded[i].second)
            p.add("x_settings", std::string(defaults[i].first) + " reads " + std::to_string(seeded[i].second) +
                                    " instead of its default " + std::to_string(defaults[i].second));
    if (DifficultyBalance::LEVELSDIFFICULTYCURVE != curve) p.add("x_settings", "LEVELSDIFFICULTYCURVE is not the default");
    if (DifficultyBalance::FORCEFAILPROB != fail) p.add("x_settings", "FAILPROB is not the default");
    // Puts the defaults back, so that tests run later in the process do not see the seed's values.
    GameSettings::resetToDefaults();
    DifficultyBalance::resetForTests();
}

void difficultyTablesCoverEveryAreaAndLevel(const SeedData& d, Problems& p) {
    // Starts from the defaults, so the tables tested below hold these and what the seed adds, not
    // what an earlier test left behind.
    DifficultyBalance::resetForTests();
    DifficultyBalance::applySettings(d.seed.get("x_settings"));
    // The returned map is not used. The call has to stay ahead of the loop, which looks at the
    // area tables as they stand after the seed's areas have been read.
    RemoteDataParser::parseInitMapData(d.seed.get("x_countries"), d.seed.get("x_countries"));
    for (const auto& [name, area] : d.areas) {
        const auto order = static_cast<std::size_t>(area->get("x_order").asInt(0));
        // The size is tested before the entry is read. A negative order turns into a huge value in
        // the cast and is caught by the same test. An entry that is there but tests as false
        // counts as missing.
        if (order >= DifficultyBalance::COUNTRYFUDGE.size() || !DifficultyBalance::COUNTRYFUDGE[order])
            p.add(name, "COUNTRYFUDGE has no entry for its x_order");
        if (order >= DifficultyBalance::COUNTRYCARDDIVIDER.size() || !DifficultyBalance::COUNTRYCARDDIVIDER[order])
            p.add(name, "COUNTRYCARDDIVIDER has no entry for its x_order");
    }
    // The tables have to be as long as the highest level number of the whole map: with levels up
    // to 20 they need at least 20 entries.
    int highest = 0;
    for (const auto& ref : d.levels) highest = std::max(highest, ref.number);
    if (DifficultyBalance::LEVELSDIFFICULTYCURVE.size() < std::size_t(highest))
        p.add("LEVELSDIFFICULTYCURVE", "does not reach level " + std::to_string(highest));
    if (DifficultyBalance::FORCEFAILPROB.size() < std::size_t(highest))
        p.add("FAILPROB", "does not reach level " + std::to_string(highest));
    for (double chance : DifficultyBalance::FORCEFAILPROB)
        if (chance < 0 || chance > 1) p.add("FAILPROB", "holds a chance outside 0 to 1");
    for (int v : DifficultyBalance::LEVELSDIFFICULTYCURVE)
        if (v < 0) p.add("LEVELSDIFFICULTYCURVE", "lowers a deck by less than 0");
    // A deck needs at least one card, and the upper limit must not lie below the lower one; equal
    // limits pass.
    if (DifficultyBalance::MINCARDSINDECK < 1 || DifficultyBalance::MAXCARDSINDECK < DifficultyBalance::MINCARDSINDECK)
        p.add("x_settings", "MINCARDSINDECK and MAXCARDSINDECK give no deck");
    DifficultyBalance::resetForTests();
}

void levelsHaveThreeObjectivesAndATimeOnlyWithAClock(const SeedData& d, Problems& p) {
    for (const auto& ref : d.levels) {
        const Value& data = ref.data();
        const Value& objectives = data.get("objectives");
        int on = 0;
        // Once false this stays false, because each step below joins the new test to the old
        // result. A list of the wrong length thus fails even if its numbers are good.
        bool whole = objectives.isArray() && objectives.size() == 4;
        forEach(objectives, [&](const Value& v, std::size_t) {
            whole = whole && v.isInt() && v.asInt() >= 0;
            // Adds one for each objective that is not 0, whatever its size: 1, 5000, 0 and 60 give
            // 3.
            on += v.asInt(0) != 0;
        });
        if (!whole) p.add(ref.where(), "objectives are not four whole numbers of 0 or more");
        if (on != 3) p.add(ref.where(), std::to_string(on) + " objectives instead of 3");
        const Value& time = data.get("levelTime");
        if (!time.isInt() || time.asInt() < 0) p.add(ref.where(), "levelTime is not a whole number of 0 or more");
        // The fourth place holds the time objective. A levelTime of 0 means that no clock runs, so
        // the two cannot go together.
        if (objectives.at(3).asInt(0) != 0 && time.asInt(0) <= 0) p.add(ref.where(), "a time objective without a clock");
        if (objectives.at(0).asInt(0) != 0) {
            bool goal = false;
            // One slot marked isObjective is enough; the first place of the objectives is the one
            // for goal cards.
            forEach(ref.slots(), [&](const Value& s, std::size_t) { goal = goal || s.get("isObjective").asBool(); });
            if (!goal) p.add(ref.where(), "a goal-card objective without goal cards is won without playing");
        }
        if (!data.get("jokerValue").isInt() || data.get("jokerValue").asInt() < 0)
            p.add(ref.where(), "jokerValue is not a whole number of 0 or more");
        if (!data.get("deckCards").isInt() || data.get("deckCards").asInt() < 1)
            p.add(ref.where(), "deckCards is not a whole number above 0");
    }
}

void comboRowsHoldFiveKnownRewards(const SeedData& d, Problems& p) {
    for (const auto& ref : d.levels) {
        const Value& combo = ref.data().get("combo");
        // Decides whether time rewards make sense on this level: they need a levelTime above 0.
        const bool timed = ref.data().get("levelTime").asInt(0) > 0;
        for (const char* row : {"first", "second"}) {
            const Value& rewards = combo.get(row);
            const std::string where = ref.where() + " combo " + row;
            if (!rewards.isArray() || rewards.size() != 5) {
                p.add(where, "does not hold five rewards");
                // Leaves out the entry checks for this row only; the other row of the level is
                // still looked at.
                continue;
            }
            forEach(rewards, [&](const Value& r, std::size_t i) {
                const std::string kind = r.get("bonus").asString();
                const std::string at = where + " entry " + std::to_string(i);
                // Returns from the lambda and so skips one entry; the remaining entries of the row
                // are still checked.
                if (!COMBO_KINDS.count(kind)) return p.add(at, "unknown reward kind " + r.get("bonus").toJsonText());
                if (!isWhole(r.get("value"))) p.add(at, "value is not a whole number");
                const auto v = r.get("value").asInt(0);
                // For a powerup the value is a booster's index from 0 to 4 and not an amount. That
                // makes 0 valid here, and it is why the amount test below leaves powerups out.
                if (kind == ComboThreshold::BONUS_TYPE_POWERUP && (v < 0 || v > 4))
                    p.add(at, "powerup names no in-level booster");
                if (kind == ComboThreshold::BONUS_TYPE_TIME && !timed) p.add(at, "time reward on a level without a clock");
                // The none kind may hold 0, since it promises nothing; time, points, coins, cards
                // and jockers must give more than 0.
                if (kind != ComboThreshold::BONUS_TYPE_POWERUP && kind != ComboThreshold::BONUS_TYPE_NONE && v <= 0)
                    p.add(at, "gives nothing");
            });
        }
    }
}

void cardSlotsAreWellFormed(const SeedData& d, Problems& p) {
    for (const auto& ref : d.levels) {
        // Made anew for each level, so an index has to be unique within its level but may come
        // back on another.
        std::set<std::int64_t> indexes;
        forEach(ref.slots(), [&](const Value& s, std::size_t i) {
            const std::string where = ref.where() + " slot " + std::to_string(i);
            for (const char* key : {"x", "y", "rotation"})
                if (!s.get(key).isNumber()) p.add(where, std::string(key) + " is not a number");
            // Tests the type and not just the value, so a flag written as 0, 1 or text is
            // reported.
            for (const char* key : {"isFaceUp", "isObjective", "isSpecial"})
                if (!s.get(key).isBool()) p.add(where, std::string(key) + " is not true or false");
            const Value& index = s.get("childIndex");
            // The insert is reached only with a whole number of 0 or more. Gaps are allowed: 0, 1
            // and 5 pass, a second 1 does not.
            if (!index.isInt() || index.asInt() < 0 || !indexes.insert(index.asInt()).second)
                p.add(where, "childIndex " + index.toJsonText() + " is not a stacking index of its own");
            const std::string kind = s.get("specialType").asString();
            if (!SPECIAL_KINDS.count(kind)) p.add(where, "unknown specialType " + s.get("specialType").toJsonText());
            // Catches both directions: a slot marked special with the none kind, and an unmarked
            // slot that names a special kind.
            if (s.get("isSpecial").asBool() != (kind != SpecialTypes::SPECIAL_TYPE_NONE))
                p.add(where, "isSpecial and specialType disagree");
            if (!s.get("specialIndex").isInt()) p.add(where, "specialIndex is not a whole number");
        });
    }
}

void specialKindsFirstComeOnTheirTutorialLevels(const SeedData& d, Problems& p) {
    struct Intro {
        const char* kind;
        const char* area;
        int number;
    };
    // Each row gives a kind and the level on which it must first appear. Both flying kinds come in
    // together on level 18 of area1, and each is searched for on its own. Moving an introduction
    // to another level means changing its row here.
    const Intro intros[] = {{SpecialTypes::SPECIAL_CARD_ON_FIRE, "area1", 6},
                            {SpecialTypes::SPECIAL_CARD_FLY_FLAP, "area1", 18},
                            {SpecialTypes::SPECIAL_CARD_FLY, "area1", 18},
                            {SpecialTypes::SPECIAL_CARD_DIRTY, "area2", 10}};
    for (const Intro& intro : intros) {
        const LevelRef* first = nullptr;
        // The levels are in map order, so the first one found is the earliest that a player going
        // along the map can meet.
        for (const auto& ref : d.levels) {
            forEach(ref.slots(), [&](const Value& s, std::size_t) {
                if (!first && s.get("isSpecial").asBool() && s.get("specialType").asString() == intro.kind) first = &ref;
            });
            if (first) break;
        }
        // Built in the same form as LevelRef::where(), since the two are compared as text below:
        // "area1 level 6".
        const std::string expected = std::string(intro.area) + " level " + std::to_string(intro.number);
        if (!first) p.add(intro.kind, "appears on no level; it comes in on " + expected);
        else if (first->where() != expected) p.add(intro.kind, "first appears on " + first->where() + ", not on " + expected);
        // Looked up apart from the search above, so the clock is tested even when the kind first
        // appears on another level. The pointer is null when the seed does not hold that level.
        const LevelRef* level = d.level(intro.area, intro.number);
        if (level && level->data().get("levelTime").asInt(0) != 0)
            p.add(expected, "brings in a kind with an explanation but has a clock running behind it");
    }
}

void chestsNameHeldAreas(const SeedData& d, Problems& p) {
    std::set<std::string> names;
    if (!d.seed.get("x_chests").isArray()) p.add("x_chests", "missing");
    forEach(d.seed.get("x_chests"), [&](const Value& c, std::size_t i) {
        const std::string id = c.get("oId").asString();
        // A chest without a name is called by its place in the list, so that its problems can
        // still be found.
        const std::string where = "chest " + (id.empty() ? std::to_string(i) : id);
        // The name has to be unique because the chest's place on the map page is found by it.
        if (id.empty() || !names.insert(id).second) p.add(where, "has no name of its own");
        if (!d.seed.get("x_countries").has(c.get("cID").asString())) p.add(where, "names no held area: " + c.get("cID").toJsonText());
        if (!isWhole(c.get("nST")) || c.get("nST").asInt(0) < 1) p.add(where, "needs no stars");
        if (c.get("x_collected").asBool()) p.add(where, "ships collected");
        // Collects the rows to show, not the single rewards: coins of one kind share the entry
        // "coins 2" or "coins 3", while each booster name has its own. Two silver rewards, one
        // gold and one booster make 3 rows out of 4 rewards.
        std::set<std::string> rows;
        forEach(c.get("r"), [&](const Value& r, std::size_t) {
            checkReward(r, where, p, false);
            rows.insert(r.get("ty").asInt(0) == 1 ? r.get("v").asString() : "coins " + r.get("ty").toJsonText());
        });
        if (rows.empty()) p.add(where, "holds nothing");
        if (rows.size() > 5) p.add(where, "shows more than the five reward places of its popup");
    });
}

void levelsAndChestsHavePlacesOnTheirMapPages(const SeedData& d, Problems& p) {
    for (const auto& [name, area] : d.areas) {
        // A text of its own for each area, so a page that cannot be read is reported under that
        // area's name.
        std::string unreadable;
        const auto page = layoutNames("assets/map/countries/" + name + "Map.json", unreadable);
        if (!unreadable.empty()) {
            p.add(name, unreadable);
            // Without a page every level and chest of the area would be reported as having no
            // place, hiding the one real cause.
            continue;
        }
        // A button place is a node named like the level's key, such as "level_7". Any node of the
        // page counts, however deep it lies in the layout.
        for (const auto& ref : d.levels)
            if (ref.area == name && !page.count("level_" + std::to_string(ref.number)))
                p.add(ref.where(), "has no button place on its map page");
        forEach(d.seed.get("x_chests"), [&](const Value& c, std::size_t) {
            if (c.get("cID").asString() == name && !page.count(c.get("oId").asString()))
                p.add("chest " + c.get("oId").asString(), "has no place on the map page of " + name);
        });
    }
}

void eventsAreReadable(const SeedData& d, Problems& p) {
    // A missing setting gives -1. The loop over the days at the end then does not run, and the
    // last test reports the setting instead.
    const auto lastDay = d.setting("daily_raffle.last_day").asInt(-1);
    std::set<std::int64_t> days;
    forEach(d.seed.get("x_events"), [&](const Value& e, std::size_t i) {
        const auto ty = e.get("ty").asInt(0);
        if (ty == 1) {
            const std::string where = "daily reward day " + e.get("d").toJsonText();
            if (!days.insert(e.get("d").asInt(0)).second) p.add(where, "stands twice");
            const Value& rewards = e.get("r");
            // The kind of the first reward decides: 2 and 3 are the coins, so a day that begins
            // with a booster or with lives is reported.
            const auto first = rewards.at(0).get("ty").asInt(0);
            if (first != 2 && first != 3) p.add(where, "does not begin with coins, so no reward is shown");
            // The reader takes the second reward of the day as the extra
            // prize, so a day with extra prizes holds one reward of its own.
            if (rewards.size() != 1 && e.get("rR").size() > 0)
                p.add(where, "holds more than one reward, so the drawn extra prize is not the one shown");
            forEach(rewards, [&](const Value& r, std::size_t) { checkReward(r, where, p, true); });
            // Sums the chances of one day only; it starts from 0 again with the next event.
            double chances = 0;
            forEach(e.get("rR"), [&](const Value& r, std::size_t) {
                checkReward(r, where + " extra prize", p, true);
                // A missing chance reads as -1 and is therefore reported as out of range. Exactly
                // 1 is allowed, 0 is not.
                const double prob = r.get("prob").asNumber(-1);
                if (prob <= 0 || prob > 1) p.add(where, "extra prize chance outside 0 to 1");
                chances += prob;
            });
            // The small margin takes up rounding, as decimal chances are seldom exact in a double
            // and their sum may end a little above 1. A sum below 1 is accepted.
            if (chances > 1 + 1e-9) p.add(where, "extra prize chances add up to more than 1");
        } else if (ty == 2) {
            const std::string area = e.get("cId").asString();
            const std::string where = "completion event " + std::to_string(i) + " (" + area + ")";
            int levels = 0;
            // Each comparison adds 0 or 1, so this ends as the number of levels the named area
            // has, and 0 for an unknown area.
            for (const auto& ref : d.levels) levels += ref.area == area;
            const auto lo = e.get("mnLvl").asInt(0), hi = e.get("mxLvl").asInt(0);
            if (levels == 0) p.add(where, "names no held area");
            // With 20 levels, 1 to 20 and 5 to 5 pass, while 0 to 5 and 15 to 21 do not. The upper
            // bound is a count, so it fits the level numbers only because everyAreaHasTwentyLevels
            // asks for numbers without gaps.
            if (lo < 1 || lo > hi || hi > levels) p.add(where, "levels " + std::to_string(lo) + " to " + std::to_string(hi) + " are not the area's");
            // The keys are gone through because the play count is part of the key itself and not a
            // field of its own.
            for (const auto& key : e.keys())
                if (key.rfind("lcr", 0) == 0) {
                    // "lcr3" leaves "3", which passes; a bare "lcr" leaves an empty text and
                    // "lcrx" a letter, and isWhole refuses both.
                    if (!isWhole(Value(key.substr(3)))) p.add(where, key + " is not lcr and a play count");
                    // Completion rewards pay silver or gold only.
                    forEach(e.get(key), [&](const Value& r, std::size_t) {
                        // The kind is tested first because checkReward would also accept a
                        // booster; only a coin reward goes on to have its amount checked.
                        if (r.get("ty").asInt(0) != 2 && r.get("ty").asInt(0) != 3)
                            p.add(where + " " + key, "pays no coins: " + r.toJsonText());
                        else
                            checkReward(r, where + " " + key, p, false);
                    });
                }
        } else {
            p.add("x_events entry " + std::to_string(i), "of unknown type " + e.get("ty").toJsonText());
        }
    });
    // Asks for every day from 1 to the last without a gap. Days beyond the last are not reported.
    for (std::int64_t day = 1; day <= lastDay; ++day)
        if (!days.count(day)) p.add("x_events", "no daily reward for day " + std::to_string(day));
    if (lastDay < 1) p.add("x_settings", "daily_raffle.last_day names no day");
}

void startingCoinsAndLives(const SeedData& d, Problems& p) {
    for (const char* key : {"sC", "hC"})
        if (!d.seed.get(key).isInt() || d.seed.get(key).asInt() < 0) p.add(key, "is not a whole number of 0 or more");
    // Missing lives read as -1 and a missing energy.max as 0, so the test below fails if either is
    // absent.
    const auto lives = d.seed.get("e").asInt(-1), most = d.setting("energy.max").asInt(0);
    if (lives < 1 || lives > most) p.add("e", "starting lives outside 1 to energy.max");
}

// ---- the table -------------------------------------------------------------

struct Check {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    // A plain function pointer: a check gets all it needs through its two arguments and cannot
    // carry state from one run to the next.
    void (*run)(const SeedData&, Problems&);
};
// GoogleTest finds this function through the namespace of Check and shows the name in its output;
// without it the parameter would be printed as raw bytes.
void PrintTo(const Check& check, std::ostream* out) { *out << check.name; }

// Each row becomes a test of its own, so one failing rule does not hide the others. A new check
// runs only once it is listed here.
const Check CHECKS[] = {
    {"AreasAreNineInGapFreeOrder", areasAreNineInGapFreeOrder},
    {"EveryAreaHasTwentyLevels", everyAreaHasTwentyLevels},
    {"BoostersAreFiveInLevelAndFourBefore", boostersAreFiveInLevelAndFourBefore},
    {"DatabaseIdsAreUnique", databaseIdsAreUnique},
    {"InventoryNamesInLevelBoosters", inventoryNamesInLevelBoosters},
    {"ShopHasEveryTypeAndGoldPacksAreStoreProducts", shopHasEveryTypeAndGoldPacksAreStoreProducts},
    {"SettingsCarryEveryKeyWithTheDefaults", settingsCarryEveryKeyWithTheDefaults},
    {"DifficultyTablesCoverEveryAreaAndLevel", difficultyTablesCoverEveryAreaAndLevel},
    {"LevelsHaveThreeObjectivesAndATimeOnlyWithAClock", levelsHaveThreeObjectivesAndATimeOnlyWithAClock},
    {"ComboRowsHoldFiveKnownRewards", comboRowsHoldFiveKnownRewards},
    {"CardSlotsAreWellFormed", cardSlotsAreWellFormed},
    {"SpecialKindsFirstComeOnTheirTutorialLevels", specialKindsFirstComeOnTheirTutorialLevels},
    {"ChestsNameHeldAreas", chestsNameHeldAreas},
    {"LevelsAndChestsHavePlacesOnTheirMapPages", levelsAndChestsHavePlacesOnTheirMapPages},
    {"EventsAreReadable", eventsAreReadable},
    {"StartingCoinsAndLives", startingCoinsAndLives},
};

class SeedRecords : public ::testing::TestWithParam<Check> {};

TEST_P(SeedRecords, Hold) {
    // The first test to get here loads the files; the later ones in the process share the same
    // data, which is why the checks take it as const.
    const SeedData& data = SeedData::get();
    // ASSERT ends the test at once, because with an unread file the check would report a long list
    // of missing records instead of the file itself.
    ASSERT_TRUE(data.loadProblems.empty()) << data.loadProblems;
    // Made new for each test, so a report holds the findings of one rule only.
    Problems problems;
    GetParam().run(data, problems);
    // A check does not stop at its first finding, so this one expectation shows the collected
    // list, cut to the length that report() allows.
    EXPECT_TRUE(problems.empty()) << problems.report();
}

// The last argument names the tests after their rows; without it they would be numbered by their
// place in the table, and the numbers would shift when a row is put in between.
INSTANTIATE_TEST_SUITE_P(Seed, SeedRecords, ::testing::ValuesIn(CHECKS),
                         [](const ::testing::TestParamInfo<Check>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace seed_test
