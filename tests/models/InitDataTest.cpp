// The Init data readers: a whole compact Init record applied in the
// session's order, and the settings, rewards, boosters and deck tuning read
// from it, including broken parts.
#include <cmath>

#include "ModelsFixture.h"
#include "platform/core/Random.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace models_test {
namespace {

using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::model::DifficultyBalance;
using quarryDeal::model::Price;
using quarryDeal::utils::RemoteDataParser;

// Builds one booster record. The price comes from whichever of hC and sC is above 0: hC gives a
// hard currency price, sC a soft one, and 0 in both gives no price at all. The fixed c2b of 3 is
// what amountToBuy() returns later.
Value booster(int kind, const std::string& id, const std::string& dbId, double hC, double sC) {
    return Value::object({{"_id", Value::object({{"$id", dbId}})},
                          {"cTy", kind},
                          {"oId", id},
                          {"ty", "t"},
                          {"hC", hC},
                          {"sC", sC},
                          {"c2b", 3}});
}

// The pairs stay a list rather than becoming one object, so their order and repeated keys survive.
// The "later pair wins" check needs both.
Value settingsList(const std::vector<std::pair<const char*, Value>>& pairs) {
    Value list = Value::array();
    for (const auto& [k, v] : pairs) list.push(Value::object({{"k", k}, {"v", v}}));
    return list;
}

// Nine areas of three levels; all of area1 and level 1 of area2 won.
Value initData() {
    Value countries = Value::object();
    for (int a = 0; a < 9; ++a) {
        // The divider and the difficulty grow with the zero-based index, so each area can be told
        // apart: index 8 holds 2 + 8 / 10.0 = 2.8 and difficulty 8.
        Value area = Value::object({{"x_order", a}, {"x_deckdiv", 2 + a / 10.0}, {"x_difficulty", a}});
        for (int n = 1; n <= 3; ++n) {
            Value level = Value::object({{"x_no", n},
                                         {"levelData", Value::object({{"deckCards", 20}})},
                                         {"cardsDefinition", Value::array()}});
            // Four levels get a progress record with two of three stars each. This gives the
            // totals checked later: 4 * 2 = 8 stars won, out of 9 * 3 * 3 = 81 possible.
            if (a == 0 || (a == 1 && n == 1))
                level.set("x_progress", Value::object({{"ctr", 1}, {"sT", Value::array({1, 1, 0})}, {"pT", 500}}));
            area.set("level_" + std::to_string(n), level);
        }
        // One chest, in the first area alone; the other areas have no x_chests key.
        if (a == 0)
            area.set("x_chests", Value::parse(R"([{"_id": {"$id": "c1"}, "oId": "chest_1", "nST": 4,
                                                   "r": [{"ty": 2, "v": 100}]}])"));
        countries.set("area" + std::to_string(a + 1), area);
    }
    // The records are out of order, so a booster's place in the result has to come from the number
    // at the end of its oId. Kind 2 feeds the five in-level boosters and kind 1 the four soft
    // ones; the kind 7 record lands in neither list.
    Value boosters = Value::array({booster(2, "booster_3", "b3", 9, 0), booster(1, "soft_booster_1", "s1", 0, 40),
                                   booster(2, "booster_0", "b0", 5, 0), booster(2, "booster_1", "b1", 5, 0),
                                   booster(2, "booster_4", "b4", 0, 0), booster(1, "soft_booster_0", "s0", 2, 0),
                                   booster(2, "booster_2", "b2", 0, 80), booster(1, "soft_booster_3", "s3", 0, 10),
                                   booster(1, "soft_booster_2", "s2", 1, 0), booster(7, "other_0", "o0", 1, 1)});
    // Numbers and texts are mixed: "150" has to arrive as the number 150, and the two comma lists
    // as vectors.
    Value settings = settingsList({{"BOARD_CARD_TAKEN_POINTS", 2},
                                   {"OBJECTIVE_CARD_TAKEN_POINTS", "150"},
                                   {"REMOVED_OBSTACLE", 60},
                                   {"JOCKER_LEFT_POINTS", 90},
                                   {"DECK_LEFT_POINTS", 25},
                                   {"POINTS_PER_SECOND", 11},
                                   {"COINS_PER_STAR", 30},
                                   {"SOFT_BOOSTER_POINTS_ADD", 15},
                                   {"SOFT_BOOSTER_CARDS_ADD_AMOUNT", 6},
                                   {"SOFT_BOOSTER_JOCKERS_AMOUNT", 2},
                                   {"SOFT_BOOSTER_TIME_ADD", 12},
                                   {"energy.max", 6},
                                   {"minigame.energy.lost", -1},
                                   {"energy.refill", 1},
                                   {"energy.refill.mins", 20},
                                   {"MAXCARDSINDECK", 32},
                                   {"MINCARDSINDECK", 8},
                                   {"LEVELSDIFFICULTYCURVE", "0,1,2.7"},
                                   {"FAILPROB", "0,0,0.1"},
                                   {"AREA_UNLOCK_DELAY", 3600},
                                   {"DO_AREA_BLOCKING", "true"},
                                   {"AREA_UNLOCK_COST", 25},
                                   {"daily_raffle.last_day", 7}});
    // The second event covers levels 2 and 3 of area1. The digit after "lcr" is the reward tier;
    // lcr1 is absent, which leaves an empty tier between 0 and 2.
    Value events = Value::parse(R"([
        {"ty": 1, "d": 1, "r": [{"ty": 2, "v": 10}]},
        {"ty": 2, "cId": "area1", "mnLvl": 2, "mxLvl": 3,
         "lcr0": [{"ty": 3, "v": 2}, {"ty": 2, "v": 40}], "lcr2": [{"ty": 2, "v": 5}]}])");
    // Pack 1 stands before pack 0, yet the catalogue must return pack 0 first. Kinds 3 and 4, the
    // lives and the unlimited item, end up together in the heart list.
    Value shop = Value::parse(R"([
        {"_id": {"$id": "h1"}, "oId": "hard_currency_pack_1", "ty": 2, "rC": 4.99, "hC": 0, "sC": 0, "c2b": 50, "beO": 1},
        {"_id": {"$id": "h0"}, "oId": "hard_currency_pack_0", "ty": 2, "rC": 0.99, "hC": 0, "sC": 0, "c2b": 10},
        {"_id": {"$id": "s0"}, "oId": "soft_currency_pack_0", "ty": 1, "rC": 0, "hC": 5, "sC": 0, "c2b": 1000},
        {"_id": {"$id": "l0"}, "oId": "lives_0", "ty": 3, "rC": 0, "hC": 3, "sC": 0, "c2b": 5},
        {"_id": {"$id": "u0"}, "oId": "unlimited_1", "ty": 4, "rC": 0, "hC": 20, "sC": 0, "c2b": 3600},
        {"_id": {"$id": "j0"}, "oId": "jocker_0", "ty": 5, "rC": 0, "hC": 2, "sC": 0, "c2b": 1},
        {"_id": {"$id": "k0"}, "oId": "cards_0", "ty": 6, "rC": 0, "hC": 0, "sC": 50, "c2b": 5}])");
    // Entries name a booster by its database id, not by its oId. The count of 9 for b2 sits under
    // kind 2 and is ignored, so that booster stays at 0.
    Value inventory = Value::parse(R"([{"ty": 1, "id": "b1", "c": 4}, {"ty": 2, "id": "b2", "c": 9},
                                       {"ty": 1, "id": "b3", "c": 1}, {"ty": 1, "id": "b3", "c": 2}])");
    return Value::object({{"hC", 70},
                          {"sC", 900},
                          {"x_countries", countries},
                          {"x_boosters", boosters},
                          {"x_settings", settings},
                          {"x_events", events},
                          {"dRDC", 2},
                          {"x_daily_raffle", Value::parse(R"({"rewards": [{"ty": 2, "v": 100}]})")},
                          {"x_shop_items", shop},
                          {"x_inventory", inventory}});
}

// Adds to the shared models fixture a shortcut for applying one record.
class InitData : public ModelsTest {
protected:
    // The same record serves as the server's answer and as the local store, so it makes no
    // difference which of the two a value is read from. The second application in the first test
    // passes two different records to tell them apart.
    static void apply(const Value& res) { RemoteDataParser::applyInitData(res, res); }
};

// Runs two applications over the same global state. The checks after the second one rely on what
// the first has left there, such as the shop, so the two halves cannot be swapped.
TEST_F(InitData, WholeRecordFillsModelBoostersShopAndSettings) {
    apply(initData());
    // Refers to the map of the first application. The check after the second application goes
    // through GlobalConfig::mapData again, so it does not depend on this object still being the
    // current one.
    const auto& map = *GlobalConfig::mapData;
    ASSERT_EQ(map.countries().size(), 9u);
    EXPECT_EQ(map.getCountryName(8), "area9");
    // Three levels of area1 and one of area2 are won, so the next to play is global level 5. It
    // lies in area2, whose zero-based index is the 1 expected below.
    EXPECT_EQ(map.maxPlayerGlobalLevel(), 5);
    EXPECT_EQ(map.maxPlayerCountry(), 1);
    EXPECT_EQ(map.totalStars(), 8u);
    EXPECT_EQ(map.possibleStars(), 81u);
    EXPECT_EQ(map.countries()[0]->mysteryChestVector().size(), 1u);
    EXPECT_EQ(map.countries()[3]->getLevel(2)->levelData().get("deckCards").asInt(), 20);

    const auto& boosters = player().boosters();
    // The size is asserted, not just expected, because the loop and the checks below index up to
    // 4.
    ASSERT_EQ(boosters.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(boosters[i]->boosterIngameType(), "booster_" + std::to_string(i));
    EXPECT_EQ(boosters[0]->price(), Price(5, Price::HARD_CURRENCY));
    EXPECT_EQ(boosters[2]->price(), Price(80, Price::SOFT_CURRENCY));
    // booster_4 costs 0 in both currencies, which reads as "no price" and not as a price of 0.
    EXPECT_FALSE(boosters[4]->price().has_value());
    EXPECT_EQ(boosters[3]->amountToBuy(), 3u);
    // Inventory: kind 1 only, a later entry of one id wins.
    EXPECT_EQ(boosters[1]->value(), 4u);
    EXPECT_EQ(boosters[2]->value(), 0u);
    EXPECT_EQ(boosters[3]->value(), 2u);

    const auto& soft = GlobalConfig::softBoostersDefinition;
    ASSERT_EQ(soft.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(soft[i]->dbID(), "s" + std::to_string(i));
    EXPECT_EQ(soft[1]->price(), Price(40, Price::SOFT_CURRENCY));

    ASSERT_NE(GlobalConfig::shop, nullptr);
    const auto& shop = *GlobalConfig::shop;
    EXPECT_EQ(shop.hardCurrencyDefinitions().size(), 2u);
    // The cheaper pack, second in the record, comes first here. The beO flag of pack 1 therefore
    // shows up at index 1.
    EXPECT_EQ(shop.hardCurrencyDefinitions()[0]->stringPrice(), "$0.99");
    EXPECT_TRUE(shop.hardCurrencyDefinitions()[1]->bestValue());
    EXPECT_EQ(shop.softCurrencyDefinitions().size(), 1u);
    EXPECT_EQ(shop.heartShopItemsDefinitions().size(), 2u);
    EXPECT_EQ(shop.jockerShopItemsDefinitions().size(), 1u);
    EXPECT_EQ(shop.cardsShopItemsDefinitions().size(), 1u);

    EXPECT_EQ(GameSettings::OBJECTIVE_CARD_TAKEN_POINTS, 150u);
    EXPECT_EQ(GameSettings::COINS_PER_STAR, 30u);
    EXPECT_EQ(GameSettings::SOFT_BOOSTER_JOCKER_AMOUNT, 2);
    EXPECT_EQ(GameSettings::ENERGY_MAX, 6);
    EXPECT_EQ(GameSettings::ENERGY_REFILL_DELAY, 20u);
    EXPECT_TRUE(GameSettings::DO_AREA_BLOCKING);
    EXPECT_EQ(GameSettings::AREA_UNLOCK_COST, 25);
    EXPECT_EQ(DifficultyBalance::MAXCARDSINDECK, 32);
    EXPECT_EQ(DifficultyBalance::MINCARDSINDECK, 8);
    // The curve holds whole numbers, so 2.7 is cut to 2 and not rounded to 3. The fail
    // probabilities below keep their fractions.
    EXPECT_EQ(DifficultyBalance::LEVELSDIFFICULTYCURVE, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DifficultyBalance::FORCEFAILPROB, (std::vector<double>{0, 0, 0.1}));
    EXPECT_DOUBLE_EQ(DifficultyBalance::dividerAt(8), 2.8);
    EXPECT_EQ(DifficultyBalance::fudgeAt(8), 8);

    // Daily reward of 100 silver taken back for the popups.
    EXPECT_EQ(GlobalConfig::dailyRaffle->day(), 2u);
    // 900 in the record minus the 100 of the raffle reward.
    EXPECT_EQ(player().softCurrency(), 800);

    // Completion rewards: the default tier of COINS_PER_STAR, replaced by the event on levels 2 and 3.
    auto area1 = map.countries()[0];
    // The third argument picks the reward tier. Level 1 lies outside the event's range of 2 to 3
    // and keeps the 30 from COINS_PER_STAR.
    EXPECT_DOUBLE_EQ(GameSettings::getCoinsPerStar("area1", 1, 0, false), 30);
    // Tier 0 holds 2 hard and 40 soft currency; the result is the soft part alone.
    EXPECT_DOUBLE_EQ(GameSettings::getCoinsPerStar("area1", 2, 0, false), 40);
    EXPECT_DOUBLE_EQ(GameSettings::getCoinsPerStar("area1", 3, 1, false), 0);  // tier 1 left empty
    // Tier 7 does not exist, so the last one, lcr2 with its 5, applies.
    EXPECT_DOUBLE_EQ(GameSettings::getCoinsPerStar("area1", 3, 7, false), 5);
    // This overload takes the play count from the level itself. The one recorded play is the one
    // being rewarded, so tier 0 applies and gives 40; using the count of 1 as the tier would hit
    // the empty tier and give 0.
    EXPECT_DOUBLE_EQ(GameSettings::getCoinsPerStar(*area1, 2, true), 40);  // played once, counted
    // The indices are level number minus 1, then tier, then reward in the order of the record:
    // level 2, tier 0, two rewards.
    ASSERT_EQ(GameSettings::COMPLETED_LEVEL_REWARDS["area1"][1][0].size(), 2u);
    EXPECT_EQ(GameSettings::COMPLETED_LEVEL_REWARDS["area1"][1][0][0].currency, Price::HARD_CURRENCY);

    // A second application, answered online: gold and areas from the
    // server, the rest from the local store; the first catalogue stays.
    const auto firstShop = GlobalConfig::shop;
    // Differs from the local record in gold, silver and areas. Its silver of 1 must not show up:
    // the balance stays at 900 - 100 = 800 from the local store.
    Value server = Value::object({{"hC", 12}, {"sC", 1}, {"x_countries", Value::parse(R"({"area1": {"x_order": 0,
        "level_1": {"x_no": 1}}})")}});
    RemoteDataParser::applyInitData(server, initData());
    // Compares pointers, so even an equal catalogue built anew would fail here.
    EXPECT_EQ(GlobalConfig::shop, firstShop);
    EXPECT_EQ(player().hardCurrency(), 12);
    EXPECT_EQ(player().softCurrency(), 800);
    EXPECT_EQ(GlobalConfig::mapData->countries().size(), 1u);
    EXPECT_EQ(player().boosters()[1]->value(), 4u);
}

// Each case sends one value through a numeric key and a flag key, since the two are converted by
// different rules.
TEST_F(InitData, SettingsAreReadFromKeyValueLists) {
    struct Case {
        const char* what;
        Value value;
        std::uint32_t points;
        bool blocking;
    } cases[] = {
        {"a number", 100, 100, true},
        {"a text of digits", "100", 100, true},
        {"a text false", "false", 0, false},
        {"a text 0", "0", 0, false},
        {"the number 0", 0, 0, false},
        {"a text yes", "yes", 0, true},
        {"a fraction is cut", 7.9, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text "yes" shows the difference: as a number it is 0, but as a flag it is true.
        // Among the texts here, "false" and "0" turn the flag off.
        RemoteDataParser::parseGameSettings(settingsList({{"JOCKER_LEFT_POINTS", c.value}, {"DO_AREA_BLOCKING", c.value}}));
        EXPECT_EQ(GameSettings::JOCKER_LEFT_POINTS, c.points);
        EXPECT_EQ(GameSettings::DO_AREA_BLOCKING, c.blocking);
    }
    // A missing key gives 0, not the default; a later pair wins.
    RemoteDataParser::parseGameSettings(settingsList({{"COINS_PER_STAR", 5}, {"COINS_PER_STAR", 8}}));
    EXPECT_EQ(GameSettings::COINS_PER_STAR, 8u);
    EXPECT_EQ(GameSettings::BOARD_CARD_TAKEN_POINTS, 0u);
    // Anything but a list leaves every value.
    RemoteDataParser::parseGameSettings(Value::object({{"COINS_PER_STAR", 99}}));
    EXPECT_EQ(GameSettings::COINS_PER_STAR, 8u);
    // Has to follow the check above: this list lacks COINS_PER_STAR, and a missing key sets its
    // value to 0.
    RemoteDataParser::parseGameSettings(settingsList({{"LEVELSDIFFICULTYCURVE", "0,1,2.7"}, {"FAILPROB", "0,0,0.1"}}));
    EXPECT_EQ(DifficultyBalance::LEVELSDIFFICULTYCURVE, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DifficultyBalance::FORCEFAILPROB, (std::vector<double>{0, 0, 0.1}));
}

// In-level boosters have a fixed count of five, while the soft list is as long as its highest
// usable number requires. Gaps in both are filled with unpriced boosters, so code that indexes
// them finds an object.
TEST_F(InitData, BrokenBoosterListsAreCompletedNotReadPast) {
    // Only two in-level boosters, pre-level ones with a hole and junk ids.
    Value list = Value::array({booster(2, "booster_2", "b2", 1, 0), booster(2, "booster_9", "b9", 1, 0),
                               booster(1, "soft_booster_2", "s2", 0, 3), booster(1, "soft_booster_0", "s0", 0, 3),
                               booster(1, "soft_booster_x", "sx", 0, 3), booster(1, "soft_booster_99999999", "sh", 0, 3),
                               booster(1, "bonus", "bb", 0, 3), Value("junk")});
    // booster_9 lies beyond the five slots and is dropped. Slots 0, 1, 3 and 4 have no record and
    // are filled in.
    const auto hard = RemoteDataParser::parseHardBoostersData(list);
    ASSERT_EQ(hard.size(), 5u);
    EXPECT_EQ(hard[2]->dbID(), "b2");
    EXPECT_EQ(hard[4]->boosterIngameType(), "booster_4");
    EXPECT_FALSE(hard[4]->price().has_value());
    // The player shares these booster objects with the list, so the one added to booster_4 is
    // visible through hard[4]. It also shows that a filled-in booster can be found by its id and
    // counted.
    player().setBoosters(hard);
    player().addBooster("booster_4");
    EXPECT_EQ(hard[4]->value(), 1u);

    const auto soft = RemoteDataParser::parseSoftBoostersData(list);
    // The highest usable number is 2, which makes three entries with a filler at 1. The ids ending
    // in "x" and 99999999 are skipped; taking the latter as an index would stretch the list to a
    // hundred million entries.
    ASSERT_EQ(soft.size(), 3u);
    EXPECT_EQ(soft[0]->dbID(), "s0");
    ASSERT_NE(soft[1], nullptr);
    EXPECT_EQ(soft[1]->boosterIngameType(), "soft_booster_1");
    EXPECT_FALSE(soft[1]->price().has_value());
    EXPECT_EQ(soft[2]->dbID(), "s2");

    // With no list at all, the in-level boosters still come as five fillers, while the soft list
    // stays empty.
    EXPECT_EQ(RemoteDataParser::parseHardBoostersData(Value()).size(), 5u);
    EXPECT_TRUE(RemoteDataParser::parseSoftBoostersData(Value()).empty());
    RemoteDataParser::applyInventory(Value("junk"), hard);
    EXPECT_EQ(hard[2]->value(), 0u);
}

TEST_F(InitData, BrokenAreaAndEventDataNeverReachPastTheModel) {
    // An area that is not an object is dropped, which leaves three of four, and so is the level_3
    // that is a text. The order of 4000000000 does not fit a signed 32-bit integer, yet area3 is
    // kept.
    Value countries = Value::parse(R"({
        "area1": {"x_order": 0, "x_deckdiv": 0, "level_1": {"x_no": 1}, "level_2": {}, "level_3": "junk"},
        "area2": {"x_order": 1, "x_deckdiv": -2, "level_1": {"x_no": 1, "x_progress": {"sT": "111"}}},
        "area3": {"x_order": 4000000000, "level_1": {"x_no": 1}},
        "area4": [1, 2]})");
    auto map = RemoteDataParser::parseInitMapData(countries, countries);
    ASSERT_EQ(map->countries().size(), 3u);
    // "level_2" without its number takes the key's.
    EXPECT_EQ(map->countries()[0]->levels().size(), 2u);
    EXPECT_EQ(map->countries()[0]->getLevel(2)->countryLevelNum(), 2u);
    // A progress record marks the level as played even when its stars are unreadable: the text
    // "111" in place of a list counts as 0 stars.
    EXPECT_TRUE(map->countries()[1]->getLevel(1)->wasPlayed());
    EXPECT_EQ(map->countries()[1]->countryStars(), 0u);

    // A divider of 0 or less is never divided by.
    EXPECT_GT(DifficultyBalance::dividerAt(0), 0);
    EXPECT_GT(DifficultyBalance::dividerAt(1), 0);
    quarryDeal::model::LevelDefinition level;
    level.setGlobalLevelNumber(10);
    level.setLevelNumber(40);  // beyond the curve
    level.setCountryID(1);
    // Whatever the curve, divider and random draw make of this level, the deck must keep at least
    // one card.
    EXPECT_GE(DifficultyBalance::computeDeckSize(level, 30, platform::Random::instance()).cards, 1);

    // Events for an unknown area, a huge level range and a huge tier are skipped or cut.
    RemoteDataParser::parseEvents(Value::parse(R"([
        {"ty": 2, "cId": "area9", "mnLvl": 1, "mxLvl": 3, "lcr0": []},
        {"ty": 2, "cId": "area1", "mnLvl": -5, "mxLvl": 2000000000, "lcr999999999": [{"ty": 2, "v": 1}],
         "lcrX": [{"ty": 2, "v": 7}]}])"),
                                  *map);
    const auto& area1 = GameSettings::COMPLETED_LEVEL_REWARDS["area1"];
    // Both sizes are asserted before they are relied on, as indexing a vector past its end is
    // undefined.
    ASSERT_EQ(area1.size(), 2u);
    ASSERT_EQ(area1[1].size(), 1u);
    EXPECT_DOUBLE_EQ(GameSettings::getCoinsPerStar("area1", 2, 0, false), 7);
    // Uses count() because operator[] would itself insert an entry for area9.
    EXPECT_EQ(GameSettings::COMPLETED_LEVEL_REWARDS.count("area9"), 0u);
}

}  // namespace
}  // namespace models_test
