// Answers of the store to single requests, its savers and offline records:
// what each writes, what each replies and when.
#include "LocalStoreFixture.h"

#include "quarryDeal/manager/SaveProgressManager.h"

namespace local_store_test {
namespace {

const std::string DONE = OfflineProgressManager::SAVE_PROGRESS_DONE;

class Requests : public LocalStoreTest {
protected:
    // Builds the player model from the store's own Init reply, so player() and the stored record
    // start out equal. Tests of the first start itself leave this call out, because by the time it
    // returns the store is seeded.
    void startSession() { applyInit(init()); }
};

// The balance goes 20 to 15 in the listener, and hC on disk must be 15 once getData has returned.
// A store that wrote a balance taken before its reply would leave 20 there and give the price back
// at the next start.
TEST_F(Requests, OfflineBuyKeepsTheCoinsAsTheBuyerLeftThem) {
    startSession();
    ASSERT_EQ(player().hardCurrency(), 20);
    // The buyer takes the price off inside the reply, before getData returns.
    store().addEventListener(
        DONE, [](platform::Event&) { player().setHardCurrency(player().hardCurrency() - 5); },
        platform::Lifetime::wholeRun());
    store().getData("Buy", "POST", Value::object({{"id", "b0"}, {"type", "booster"}}));
    EXPECT_EQ(player().hardCurrency(), 15);
    const Value disk = onDisk("gameProgress");
    EXPECT_EQ(disk.get("hC").asInt(), 15);
    // Stays at -1 when b0 has no entry at all, so a lost entry is told apart from a count of zero.
    std::int64_t count = -1;
    for (const auto& entry : *disk.get("x_inventory").arrayPtr())
        if (entry.get("id").asString() == "b0") count = entry.get("c").asInt();
    EXPECT_EQ(count, 2 + 3) << "amountToBuy is 3";
}

// b3 is used twice and must stand at 0. A use of an unknown id must add no entry, which the lambda
// would report as something other than -1, yet it is still answered: three uses, three replies.
TEST_F(Requests, BoosterCountsNeverGoBelowZeroAndUnknownIdsChangeNothing) {
    startSession();
    auto count = [](const std::string& id) -> std::int64_t {
        for (const auto& e : *progress().get("x_inventory").arrayPtr())
            if (e.get("id").asString() == id) return e.get("c").asInt();
        return -1;
    };
    ReplyRecorder replies(store(), {DONE});
    store().getData("UseBooster", "POST", Value::object({{"booster_id", "b3"}}));
    store().getData("UseBooster", "POST", Value::object({{"booster_id", "b3"}}));
    store().getData("UseBooster", "POST", Value::object({{"booster_id", "nope"}}));
    EXPECT_EQ(count("b3"), 0);
    EXPECT_EQ(count("nope"), -1);
    EXPECT_EQ(replies.entries.size(), 3u);

    // Cloned so that the comparison below holds even if the store changes its inventory in place.
    // The last check takes b0 to be the first entry of this array.
    const Value before = progress().get("x_inventory").clone();
    // An unknown item leaves the inventory alone but brings the fourth reply. The duplicate after
    // it takes one b0 away and adds no fifth.
    store().getData("Buy", "POST", Value::object({{"id", "nope"}, {"type", "booster"}}));
    store().duplicateForOffline("UseBooster", Value::object({{"booster_id", "b0"}}));
    EXPECT_EQ(replies.entries.size(), 4u) << "a duplicate is applied without a reply";
    EXPECT_EQ(count("b0"), before.at(0).get("c").asInt() - 1);
}

TEST_F(Requests, RequestsTheServerAloneAnswersGetNoReplyAndChangeNothing) {
    startSession();
    const std::string before = onDisk("gameProgress").toJsonText();
    // The recorder listens under the requests' own event names as well as DONE, so an answer sent
    // by either way would be noticed.
    ReplyRecorder replies(store(), {DONE, "GetNotificationsCount", "GetNotifications", "GetGiftFriends", "GetFBGiftFriends",
                                    "POLL_AREA_PROGRESS_COMPLETE"});
    // Each request carries sC 1: a store that saved the parameters of a request it does not handle
    // would change the text on disk and fail the comparison.
    for (const char* name : {"Merge", "Ping", "GetNotificationsCount", "GetNotifications", "SendNotification",
                             "GetGiftFriends", "GetFBGiftFriends", "FBShare", "GetAreaBlockProgress", "SetLanguage"})
        store().getData(name, "POST", Value::object({{"sC", 1}}));
    EXPECT_TRUE(replies.entries.empty());
    EXPECT_EQ(onDisk("gameProgress").toJsonText(), before);

    // These two are answered locally, in the order sent, so entry 1 belongs to
    // AffectNotifications. Its reply reports zero accepted, and its event target is the store
    // itself.
    store().getData("Order", "POST", Value::object());
    store().getData("AffectNotifications", "POST", Value::object());
    ASSERT_EQ(replies.entries.size(), 2u);
    EXPECT_EQ(replies.entries[1].data.get("res"), Value::object({{"x_accepted", 0}}));
    EXPECT_EQ(replies.entries[1].target, &store());
}

TEST_F(Requests, SavePlayerKeepsOnlyItsFourKeysAsGiven) {
    startSession();
    // Taken before the request, because the stored value must come through unchanged although the
    // request sends a 5.
    const Value tTNR = progress().get("tTNR");
    ReplyRecorder replies(store(), {DONE});
    // Two keys that are kept, sC and lL, travel with two that must be dropped. x_is_new is sent as
    // true, so letting it through would turn a known player into a new one. No DONE reply follows.
    store().getData("SavePlayer", "POST", Value::object({{"sC", 120}, {"tTNR", 5}, {"lL", 99}, {"x_is_new", true}}));
    EXPECT_TRUE(replies.entries.empty());
    const Value disk = onDisk("gameProgress");
    EXPECT_EQ(disk.get("sC").asInt(), 120);
    EXPECT_EQ(disk.get("lL").asInt(), 99);
    EXPECT_EQ(disk.get("tTNR"), tTNR);
    EXPECT_FALSE(disk.get("x_is_new").asBool());
}

TEST_F(Requests, SaveStateCopiesGoldAndAreasOnly) {
    startSession();
    // No balance here is negative, so -1 surviving means the currency event was not sent.
    int shown = -1;
    platform::Lifetime owner;
    quarryDeal::event::GameEventDispatcher::instance().addEventListener(
        OfflineProgressManager::UPDATE_HARD_CURRENCY, [&](platform::Event& e) { shown = static_cast<int>(e.data().asInt()); },
        owner);
    const std::string before = onDisk("gameProgress").toJsonText();
    // A record with neither hC nor x_countries, and then a null value, must leave the disk as it
    // was and raise no currency event.
    store().saveState(Value::object({{"e", 1}}));
    store().saveState(Value());
    EXPECT_EQ(onDisk("gameProgress").toJsonText(), before);
    EXPECT_EQ(shown, -1);

    Value areas = Value::object({{"area1", Value::object({{"x_order", 0}})}});
    // The second argument marks a reply copied from the server. The text "42" must be stored as
    // the number 42, and the event and the player model must show it as well. The empty x_boosters
    // is ignored here, while the same key sent without the flag at the end of the test does
    // replace the list.
    store().saveState(Value::object({{"hC", "42"}, {"x_countries", areas}, {"x_boosters", Value::array()}}), true);
    EXPECT_EQ(shown, 42);
    EXPECT_EQ(player().hardCurrency(), 42);
    const Value disk = onDisk("gameProgress");
    EXPECT_EQ(disk.get("hC"), Value(42));
    EXPECT_EQ(disk.get("x_countries"), areas);
    EXPECT_GT(disk.get("x_boosters").size(), 0u) << "a copied reply never replaces the booster kinds";
    store().saveState(Value::object({{"x_boosters", Value::array()}}));
    EXPECT_EQ(onDisk("gameProgress").get("x_boosters"), Value::array());
}

// Follows one result through its life: kept, laid over the server's areas, reloaded after a
// restart, put into the merge snapshot and at last delivered. From delivery on, the server's copy
// must win.
TEST_F(Requests, AKeptResultIsTheStoresAtOnceOutlivesServerCopiesAndRestartsAndGoesWhenDelivered) {
    startSession();
    const Value won = Value::object({{"country_id", "area1"}, {"level_id", "level_1"},
                                     {"stars", Value::array({1, 1, 0})}, {"points", 900}, {"tip", 5}});
    // With no star won there is nothing to keep, and the empty id tells the caller so. A real id
    // is what levelResultDelivered later needs to drop the right entry.
    EXPECT_EQ(store().keepLevelResult(Value::object({{"country_id", "area1"}, {"level_id", "level_1"},
                                                     {"stars", Value::array({0, 0, 0})}, {"points", 0}})),
              "")
        << "a lost level keeps nothing";
    const std::string id = store().keepLevelResult(won);
    ASSERT_FALSE(id.empty());
    // The stored form of the result: points become pT, stars become sT, and ctr counts one finish.
    // The tip is not part of it, though the kept params further down still hold it.
    const Value kept = Value::object({{"pT", 900}, {"sT", Value::array({1, 1, 0})}, {"ctr", 1}});
    auto storedLevel = [this] { return onDisk("gameProgress").get("x_countries").get("area1").get("level_1"); };
    EXPECT_EQ(storedLevel().get("x_progress"), kept);

    // The server's areas, which lack it, are copied in: it stays, counted once.
    Value areas = progress().get("x_countries").clone();
    // serverLevel shares its record with areas, so the erase also takes x_progress out of areas.
    // The clone above keeps the store's live progress out of this.
    Value serverLevel = areas.get("area1").get("level_1");
    serverLevel.erase("x_progress");
    // Copied in twice on purpose: laying the kept result over the areas must not count it again,
    // so ctr stays 1 and does not climb to 2 or 3.
    store().saveState(Value::object({{"x_countries", areas}}), true);
    store().saveState(Value::object({{"x_countries", areas}}), true);
    EXPECT_EQ(storedLevel().get("x_progress"), kept);
    restart();
    EXPECT_EQ(store().keptLevelResults().size(), 1u);
    EXPECT_EQ(store().keptLevelResults().at(0).get("params"), won);
    EXPECT_TRUE(store().hasKeptResults("area1"));
    EXPECT_FALSE(store().hasKeptResults("area2"));
    // areas still lacks x_progress, so what is found here can come from the kept result alone.
    EXPECT_EQ(store().withKeptResults("area1", areas.get("area1")).get("level_1").get("x_progress"), kept);
    // lpm is JSON text inside the snapshot, not a nested record, and has to be parsed first.
    const Value lpm = Value::parse(store().getCurrentProgress().get("lpm").asString());
    EXPECT_EQ(lpm.get("area1").get("level_1").get("sT"), Value::array({1, 1, 0})) << "the next merge carries it";

    // A foreign id must remove nothing. Otherwise a late or mixed-up delivery would lose a result
    // the server has not seen.
    store().levelResultDelivered("another id");
    EXPECT_EQ(store().keptLevelResults().size(), 1u);
    store().levelResultDelivered(id);
    EXPECT_EQ(onDisk("purchasedItems").get("results"), Value::array());
    store().saveState(Value::object({{"x_countries", areas}}), true);
    EXPECT_FALSE(storedLevel().has("x_progress")) << "delivered: the server's word holds again";
}

// Soft currency adds up to -30 + 50 = 20. The hard currency difference of -7 leaves no trace: hc
// is the 20 of SaveOrder, where adding it would give 13.
TEST_F(Requests, OfflineRecordsAndTheirFacebookRule) {
    startSession();
    store().saveOfflineSCDiff(-30);
    store().saveOfflineSCDiff(50);
    store().saveOfflineHCDiff(-7);
    store().getData("SaveOrder", "POST", Value::object({{"hc", 20}}));
    // From here the player counts as logged in, and neither call may be recorded. If they were, sc
    // would be -10 and hc 120.
    _loggedIn = true;
    store().saveOfflineSCDiff(-30);
    store().getData("SaveOrder", "POST", Value::object({{"hc", 100}}));
    EXPECT_EQ(store().getOfflineSCDiff(), 20);
    EXPECT_EQ(store().getPurchasedHC(), 20);
    EXPECT_EQ(onDisk("purchasedItems"), Value::object({{"sc", 20}, {"hc", 20}}));

    Value params = Value::object({{"id", "b1"}, {"type", "booster"}});
    store().savePurchasedItem(params);
    // Changed after the call: the record must not follow its caller's object, so "silent" is
    // missing from the list below.
    params.set("silent", true);
    store().savePurchasedItem(Value::object({{"id", "area2"}, {"type", "map_unblock"}}));
    EXPECT_EQ(store().getPurchasedItems(),
              Value::array({Value::object({{"id", "b1"}, {"type", "booster"}}),
                            Value::object({{"id", "area2"}, {"type", "map_unblock"}})}));
    // Takes the oldest purchase off and leaves area2, so a replay can work through the list front
    // to back. The two currency records go to 0 but keep their keys.
    store().removePurchasedItem();
    store().removePurchasedHC();
    store().removeOfflineSCDiff();
    EXPECT_EQ(onDisk("purchasedItems"), Value::object({{"sc", 0}, {"hc", 0},
                                                       {"items", Value::array({Value::object({{"id", "area2"}, {"type", "map_unblock"}})})}}));
}

// Both files become empty records, and the purchase list reads as an empty array rather than null.
// The init that follows must treat the player as new.
TEST_F(Requests, UnregisterEmptiesBothStoresAndTheNextInitStartsANewPlayer) {
    startSession();
    store().savePurchasedItem(Value::object({{"id", "b1"}, {"type", "booster"}}));
    store().getData("Unregister", "POST", Value::object({{"fb_id", "1"}}));
    EXPECT_EQ(onDisk("gameProgress"), Value::object());
    EXPECT_EQ(onDisk("purchasedItems"), Value::object());
    EXPECT_EQ(store().getPurchasedItems(), Value::array());
    EXPECT_TRUE(init().get("res").get("x_is_new").asBool());
}

// No Init comes first here, so getLocalInitData has to fill the store by itself. The times are in
// seconds while the test clock counts milliseconds.
TEST_F(Requests, OnlineStartOnANeverSeededStoreSeedsItFirst) {
    const Value data = store().getLocalInitData();
    EXPECT_EQ(data.get("x_boosters").size(), 9u);
    EXPECT_GT(data.get("x_settings").size(), 0u);
    EXPECT_EQ(data.get("x_shop_items").size(), 6u);
    EXPECT_EQ(data.get("x_time").asInt(), START_MS / 1000);
    EXPECT_EQ(data.get("lL").asInt(), START_MS / 1000);
    EXPECT_EQ(onDisk("gameProgress").get("sC").asInt(), 500) << "the seeded store is on disk";

    // Seeded once: a later call reads no seed.
    useSeedText("not a seed");
    platform::Time::setDeviceNowMs(START_MS + 5000);
    EXPECT_EQ(store().getLocalInitData().get("x_time").asInt(), START_MS / 1000 + 5);
}

// The session started first gives the store something to lose. Init needs a usable seed even when
// the store is already filled, unlike getLocalInitData once it has seeded. On failure it answers
// with ex and no res, logs the file name and writes nothing.
TEST_F(Requests, UnusableSeedAnswersInitWithAnErrorAndLeavesTheStore) {
    startSession();
    const std::string before = onDisk("gameProgress").toJsonText();
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    for (const Case& c : {Case{"not JSON", "{\"x_countries\": "}, Case{"not a record", "[1, 2]"}, Case{"no file", nullptr}}) {
        SCOPED_TRACE(c.name);
        if (c.text) useSeedText(c.text);
        else std::filesystem::remove(_dataDir / "app" / "localConfig.json");
        platform::LogCapture log;
        const Value reply = init();
        EXPECT_EQ(reply.get("ex").asInt(), OfflineProgressManager::EX_SEED_UNUSABLE);
        EXPECT_FALSE(reply.has("res"));
        EXPECT_TRUE(log.contains("localConfig.json")) << log.joined();
        EXPECT_EQ(onDisk("gameProgress").toJsonText(), before);
    }
}

// Init is asked first but answered last. After both requests each recorder holds one entry, the
// StartLevel reply, and runTasks then brings the Init reply as entry 1.
TEST_F(Requests, InitRepliesReachEveryListenerOnALaterTurnOnly) {
    ReplyRecorder first(store(), {DONE});
    ReplyRecorder second(store(), {DONE});
    store().getData("Init", "POST", Value::object());
    store().getData("StartLevel", "POST", Value::object());
    EXPECT_EQ(first.entries.size(), 1u) << "StartLevel is answered at once";
    EXPECT_EQ(second.entries.size(), 1u);
    platform::app::Application::instance().runTasks();
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_TRUE(first.entries[1].data.get("res").has("x_countries"));
    EXPECT_EQ(second.entries.size(), 2u);

    // A store dropped before its turn answers nothing.
    store().getData("Init", "POST", Value::object());
    OfflineProgressManager::resetForTests();
    EXPECT_EQ(platform::app::Application::instance().runTasks(), 0u);
}

TEST_F(Requests, EveryFacadeBoundToTheStoreHearsItsReplies) {
    using quarryDeal::manager::SaveProgressManager;
    // The listener sits on one facade and the request goes through the other, so the reply has to
    // travel by way of the store they share.
    SaveProgressManager listening, sending;
    // Online, the request would not have to be answered by the local store, and the checks below
    // would mean nothing.
    ASSERT_FALSE(sending.isOnline());
    std::vector<std::string> heard;
    platform::Lifetime owner;
    listening.addEventListener(DONE, [&](platform::Event& e) { heard.push_back(e.data().toJsonText()); }, owner);
    sending.getData("StartLevel", "POST", Value::object({{"country_id", "area1"}, {"level_id", "level_1"}}));
    EXPECT_EQ(heard, (std::vector<std::string>{"{\"res\":{},\"ex\":0}"})) << "heard before getData returned";

    sending.getData("Buy", "POST", Value::object({{"id", "b2"}, {"type", "booster"}}));
    EXPECT_EQ(heard.size(), 2u);
    ASSERT_EQ(store().getPurchasedItems().size(), 1u) << "recorded for the replay before the store answered";
    // The stored purchase also carries a request_id, whose value this test does not fix. It is
    // erased from a clone, so the store's own record keeps it.
    Value recorded = store().getPurchasedItems().at(0).clone();
    recorded.erase("request_id");
    EXPECT_EQ(recorded, Value::object({{"id", "b2"}, {"type", "booster"}}));
    listening.clean();
    sending.clean();
}

}  // namespace
}  // namespace local_store_test
