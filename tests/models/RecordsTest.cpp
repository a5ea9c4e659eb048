// Gift notifications, chests, the daily reward and leaderboard rows, read
// leniently from server records.
#include "ModelsFixture.h"
#include "quarryDeal/model/LeaderboardEntry.h"
#include "quarryDeal/model/MysteryChestData.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace models_test {
namespace {

using quarryDeal::model::ChestReward;
using quarryDeal::model::LeaderboardEntry;
using quarryDeal::model::LocalStoreLink;
using quarryDeal::model::MysteryChestData;
using quarryDeal::model::NotificationsData;
using quarryDeal::model::Price;
using quarryDeal::model::SingleNotification;
using quarryDeal::utils::RemoteDataParser;

// Feeds hand-written JSON text through Value::parse into the record models and RemoteDataParser,
// and checks what comes out when entries are absent, wrong-typed or repeated. The table-driven
// cases run their rows under SCOPED_TRACE, so a failure names the row it came from. The
// leaderboard and daily reward cases also lean on the fixture's player: its id decides whose row a
// leaderboard entry is, and parsing a daily reward changes its balances, so both are set again for
// every row. The daily reward reports the same change through LocalStoreLink, whose operations are
// replaced by counters.
class Records : public ModelsTest {};

TEST_F(Records, NotificationReadsDefaultsForAbsentAndWrongTypedKeys) {
    const char* records[] = {
        "{}",
        R"({"_id": "flat", "ty": "gift", "itTy": [3], "x_action": {"a": 1}, "ex": "later", "fbid": {"id": 1},
            "sU": true, "na": null})",
        R"({"_id": {"$id": 77}, "ty": null, "itTy": null, "x_action": null})",
    };
    // An empty object, a record of wrong-typed values and a record of nulls must read alike: the
    // text "gift" for ty or the list [3] for itTy gives the same default as a missing key.
    for (const char* text : records) {
        SCOPED_TRACE(text);
        SingleNotification n(Value::parse(text));
        EXPECT_EQ(n.notificationType(), SingleNotification::NOTIFY_TYPE_GIFT);
        EXPECT_EQ(n.itemType(), SingleNotification::SHOP_ITEM_ENERGY);
        EXPECT_EQ(n.action(), SingleNotification::ACTION_ACCEPT);
        EXPECT_DOUBLE_EQ(n.exparationTime(), 0);
        EXPECT_EQ(n.sourceUserFBid(), "");
        EXPECT_EQ(n.sourceUserId(), "");
        EXPECT_EQ(n.sourceUserName(), "");
    }
    // A numeric $id is read as text. It is checked apart from the loop because this record does
    // carry an id.
    EXPECT_EQ(SingleNotification(Value::parse(records[2])).id(), "77");
    // Text that is not JSON still makes a notification, with an empty id.
    SingleNotification n(Value::parse("not a record"));
    EXPECT_EQ(n.id(), "");

    // Codes are taken as text or number: ty "6" reads as a gift request and itTy 4 as unlimited
    // energy.
    SingleNotification full(Value::parse(R"({"_id": {"$id": "n1"}, "fbid": "900", "sU": "u1", "dU": "u2", "ty": "6",
        "it": "life_item", "itTy": 4, "ex": 1700, "na": "Bo", "x_action": 2})"));
    EXPECT_EQ(full.id(), "n1");
    EXPECT_EQ(full.notificationType(), SingleNotification::NOTIFY_TYPE_GIFT_REQUEST);
    EXPECT_EQ(full.itemType(), SingleNotification::SHOP_ITEM_UNLIMITED_ENERGY);
    EXPECT_EQ(full.action(), SingleNotification::ACTION_ACCEPT_AND_SEND);
    EXPECT_EQ(full.itemId(), "life_item");
    EXPECT_EQ(full.destinationUserId(), "u2");
}

TEST_F(Records, PendingNotificationsKeepOneOfEachIdAndTheCount) {
    NotificationsData data;
    // Four entries leave two notifications: the second "a" is dropped as a duplicate and the bare
    // 5 is skipped because it is no record.
    RemoteDataParser::addNotifications(Value::parse(R"([{"_id": {"$id": "a"}}, {"_id": {"$id": "b"}},
                                                         {"_id": {"$id": "a"}}, 5])"),
                                       data);
    EXPECT_EQ(data.notificationsCount(), 2);
    // Removing an unknown id must leave the count alone, so the count has to follow real removals
    // and not calls.
    data.removeNotificationById("zzz");
    EXPECT_EQ(data.notificationsCount(), 2);
    // One removal clears "a" completely, which shows that the duplicate was not kept as a second
    // entry.
    data.removeNotificationById("a");
    ASSERT_EQ(data.pendingNotifications().size(), 1u);
    EXPECT_EQ(data.pendingNotifications()[0]->id(), "b");
    EXPECT_EQ(data.notificationsCount(), 1);
    data.removeAllNotifications();
    EXPECT_EQ(data.notificationsCount(), 0);
}

TEST_F(Records, ChestRewardsMergeBoostersAndSkipOtherTypes) {
    // Seven entries become four rewards: the two booster_1 entries merge into one with amount 2,
    // while the type 4 entry and the bare text are dropped. The text "5" reads as the number 5.
    auto chest = RemoteDataParser::parseChest(Value::parse(R"({"_id": {"$id": "c7"}, "oId": "chest_2", "nST": "12",
        "x_unlocked": "0", "x_collected": 1,
        "r": [{"ty": 1, "v": "booster_1"}, {"ty": 1, "v": "booster_1"}, {"ty": 2, "v": 50}, {"ty": 4, "v": 2},
              {"ty": 3, "v": "5"}, "junk", {"ty": 1, "v": "booster_4"}]})"));
    EXPECT_EQ(chest->id(), "c7");
    EXPECT_EQ(chest->mapId(), "chest_2");
    EXPECT_EQ(chest->requiredStars(), 12u);
    // The flags come as the text "0" and the number 1. A mere check for non-empty text would take
    // "0" as true.
    EXPECT_FALSE(chest->isUnlocked());
    EXPECT_TRUE(chest->isOpen());
    const std::vector<ChestReward> expected = {
        {"booster_1", "Treasure_Chest_HAMMER", 2, "Wasp"},
        {Price::SOFT_CURRENCY, "Treasure_Chest_SILVER_COIN", 50, ""},
        {Price::HARD_CURRENCY, "Treasure_Chest_GOLD_COIN", 5, ""},
        {"booster_4", "Treasure_Chest_CLAW", 1, "Shuffle"},
    };
    // Vectors compare element by element, so the order of first appearance is part of the check.
    EXPECT_EQ(chest->rewards(), expected);

    MysteryChestData placeholder;
    // A chest made without a record starts with five rewards of its own. setRewards replaces them
    // outright, so a value that is not a list leaves none.
    EXPECT_EQ(placeholder.rewards().size(), 5u);
    placeholder.setRewards(Value("not a list"));
    EXPECT_TRUE(placeholder.rewards().empty());
    EXPECT_EQ(MysteryChestData::getNameByType("booster_0"), "Pink Spider");
    // An unknown type still gets a name, the same one the booster_4 reward carries above.
    EXPECT_EQ(MysteryChestData::getNameByType("anything"), "Shuffle");
}

TEST_F(Records, LeaderboardRowIsThePlayersOnlyForAMatchingId) {
    struct Case {
        const char* what;
        const char* playerFbId;
        const char* row;
        // sendsLife is true in these rows only when x_can_send is a list holding the number 3 and
        // the row is not the player's own: [1, 3] qualifies, ["3"] and a bare 3 do not.
        bool isPlayer, sendsLife;
    } cases[] = {
        {"both ids empty is no match", "", R"({"x_na": "Bo", "x_can_send": [3]})", false, true},
        {"the local store's own row", "", R"({"pT": 120, "player": true})", true, false},
        {"same id", "900", R"({"x_ffbid": "900", "x_can_send": [3]})", true, false},
        {"another id", "900", R"({"x_ffbid": "901", "x_can_send": [1, 3]})", false, true},
        {"the text 3 sends nothing", "900", R"({"x_ffbid": "901", "x_can_send": ["3"]})", false, false},
        {"wrong-typed keys", "900", R"({"x_ffbid": ["901"], "x_can_send": 3, "player": "false", "pT": "lots"})",
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With an empty player id and a row without x_ffbid the two ids are equal as texts, yet
        // that must not count as a match, or any row lacking an id would be marked as the
        // player's.
        player().setFbId(c.playerFbId);
        LeaderboardEntry row(Value::parse(c.row));
        EXPECT_EQ(row.isPlayer(), c.isPlayer);
        EXPECT_EQ(row.getSendableEnergy(), c.sendsLife);
    }

    LeaderboardEntry row(Value::parse(R"({"x_na": "Bo", "pT": "340", "x_ffbid": "901", "x_fid": "u9"})"));
    EXPECT_EQ(row.userName(), "Bo");
    EXPECT_DOUBLE_EQ(row.points(), 340);
    EXPECT_EQ(row.destId(), "u9");
    const std::string host = platform::facebook::FacebookExtension::DEFAULT_PICTURE_HOST;
    EXPECT_EQ(row.avatarUrl(), host + "/901/picture?type=square&height=45&width=45");
    EXPECT_EQ(row.avatarBigUrl(), host + "/901/picture?type=large");
    // A new id rebuilds the picture address, now at 35 by 35 where the row read from a record
    // asked for 45 by 45.
    row.setFacebookId("902");
    EXPECT_EQ(row.avatarUrl(), host + "/902/picture?type=square&height=35&width=35");

    LeaderboardEntry empty;
    EXPECT_FALSE(empty.isPlayer());
    EXPECT_TRUE(empty.sendableItems().empty());
}

TEST_F(Records, DailyRewardTakesItsCoinsBackForThePopups) {
    std::int64_t silverDiff = 0, goldDiff = 0;
    // The counters catch what is passed on to the local store, so that it can be compared with the
    // change in the player's balances.
    LocalStoreLink::setOperations(
        {{}, [&](std::int64_t d) { silverDiff += d; }, [&](std::int64_t d) { goldDiff += d; }});
    struct Case {
        const char* what;
        const char* dayCount;
        const char* record;
        unsigned day;
        // Comes from the first entry of the list, and only if that entry is a currency; a booster
        // there leaves it unset.
        std::optional<Price> reward;
        // Comes from the second entry. No such entry gives nullopt, while an entry of unknown type
        // gives an empty text, so the two stay apart.
        std::optional<std::string> catReward;
        // The amount matters for a currency prize only: gold with v 2 gives 2, but a heart with v
        // 3 stays at 1.
        int catValue;
        std::int64_t silverTaken, goldTaken;
    } cases[] = {
        {"silver then gold", "3", R"({"rewards": [{"ty": 2, "v": 50}, {"ty": 3, "v": 2}]})", 3,
         Price(50, Price::SOFT_CURRENCY), Price::HARD_CURRENCY, 2, 50, 2},
        {"day 0 is day 1, gold reward", "0", R"({"rewards": [{"ty": 3, "v": 4}]})", 1, Price(4, Price::HARD_CURRENCY),
         std::nullopt, 1, 0, 4},
        {"a booster first sets no reward; a heart prize", "\"2\"",
         R"({"rewards": [{"ty": 1, "v": "booster_1"}, {"ty": 4, "v": 3}]})", 2, std::nullopt, "heart", 1, 0, 0},
        {"booster prize", "5", R"({"rewards": [{"ty": 2, "v": 10}, {"ty": 1, "v": "booster_3"}]})", 5,
         Price(10, Price::SOFT_CURRENCY), "booster_3", 1, 10, 0},
        {"unknown prize type", "1", R"({"rewards": [{"ty": 2, "v": 10}, {"ty": 9, "v": 1}]})", 1,
         Price(10, Price::SOFT_CURRENCY), "", 1, 10, 0},
        {"no record", "null", "null", 1, std::nullopt, std::nullopt, 1, 0, 0},
        {"rewards of the wrong type", "4", R"({"rewards": {"ty": 2}})", 4, std::nullopt, std::nullopt, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player().setSoftCurrency(1000);
        player().setHardCurrency(100);
        silverDiff = goldDiff = 0;
        // This call itself subtracts the coins. The first row takes both the reward and the prize,
        // leaving 950 silver and 98 gold, and reports -50 and -2 to the store; without the resets
        // above, the next row would start from those numbers.
        auto raffle = RemoteDataParser::parseDailyRaffle(Value::parse(c.dayCount), Value::parse(c.record));
        // A day count of 0 and a null both read as day 1, and the text "2" reads as 2.
        EXPECT_EQ(raffle->day(), c.day);
        EXPECT_EQ(raffle->reward(), c.reward);
        EXPECT_EQ(raffle->catReward(), c.catReward);
        EXPECT_EQ(raffle->catRewardValue(), c.catValue);
        EXPECT_EQ(player().softCurrency(), 1000 - c.silverTaken);
        EXPECT_EQ(player().hardCurrency(), 100 - c.goldTaken);
        EXPECT_EQ(silverDiff, -c.silverTaken);
        EXPECT_EQ(goldDiff, -c.goldTaken);
    }
}

}  // namespace
}  // namespace models_test
