// Online and offline changes: the network's return refreshes or opens the
// session, the Merge and the serial replay of the offline purchases, a
// replayed purchase that fails in transfer, and the session creation's
// acceptance.
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

using platform::device::DeviceExtension;

// Carries the non-empty api_token and the hC that an opened session needs, as the case table
// further down shows. The hC of 100 is there to be overwritten by the replayed purchases.
Value initRes() {
    return Value::object({{"api_token", "token-1"},
                          {"hC", 100},
                          {"x_countries", smallSeed().get("x_countries")},
                          {"x_sid", "sid-1"},
                          {"encKey", "key-1"}});
}

// startOnline leaves two transfers behind, the Init and the friend check, so the tests that call
// it wait for request 3 as the first of their own.
class OnlineTest : public StartupTest {
protected:
    // A logged-in player's start-up, answered by the server, up to the first scene.
    void startOnline() {
        logInToFacebook(true);
        Value progress = smallSeed();
        progress.set("x_is_new", false);
        writeStore(OfflineProgressManager::GAME_PROGRESS, progress);
        startGame();
        ASSERT_TRUE(runUntil([&] { return sender->count() == 1; }));
        answerInitAndFriends(initRes());
    }
    // Lets the server client's 0.5 s spacing pass.
    void nextRequest(std::size_t count) {
        // The count is compared for equality, so an unexpected extra request can overshoot it and
        // fail the wait. A failed ASSERT returns from this helper alone; the calling test runs on.
        ASSERT_TRUE(runUntil([&] { return sender->count() == count; }, 120)) << "waiting for request " << count;
    }
};

TEST_F(OnlineTest, TheNetworksReturnRefreshesTheSessionMergesAndReplaysThePurchasesOneByOne) {
    startOnline();
    auto& device = DeviceExtension::instance();
    device.setReachable(false);
    // Three purchases made offline, queued oldest first.
    for (const char* id : {"item-a", "item-b", "item-c"})
        store().savePurchasedItem(Value::object({{"id", id}, {"type", "shop_item"}}));
    // Recorded from here on, so that neither the gold shown at start-up nor the loss of the
    // network adds to the counts below.
    BusRecorder bus({"RESET_REMOTING", "UPDATE_HARD_CURRENCY"});

    device.setNetworkType(DeviceExtension::NETWORK_WIFI);
    EXPECT_EQ(bus.count("RESET_REMOTING"), 1u);
    // Start-up left a session token, so the network's return sends a Ping. Without a token it
    // would send an Init, as in the session creation test.
    nextRequest(3);
    EXPECT_EQ(sender->last().name, "Ping");
    ASSERT_TRUE(sender->reply(envelope(Value::object({{"x_sid", "sid-2"}}))));
    EXPECT_EQ(GlobalConfig::phpSessionId, "sid-2");

    // The replay starts at once, without waiting for the Merge's reply.
    nextRequest(5);
    // The transfers count from 0: Init, friend check, Ping, Merge, then the three Buys at 4, 5 and
    // 6.
    EXPECT_EQ(sender->transfers[3].request.name, "Merge");
    EXPECT_EQ(sender->transfers[4].request.name, "Buy");
    const Value merge = fieldsOf(3);
    for (const char* key : {"lpm", "scm", "hcm", "ohcd", "oscd"}) EXPECT_TRUE(merge.has(key)) << key;
    // llm is itself JSON text inside the field, hence the second parse.
    const Value llm = Value::parse(merge.get("llm").asString());
    EXPECT_EQ(llm.get("tZo").asInt(), -60);
    EXPECT_TRUE(llm.has("lL"));
    EXPECT_EQ(merge.get("session_id").asString(), "sid-2");
    EXPECT_EQ(merge.get("api_token").asString(), "token-1");
    const std::size_t buyAt[] = {4, 5, 6};
    const char* ids[] = {"item-a", "item-b", "item-c"};
    // The middle reply is a refusal: a non-zero ex, with the balance under "ad" instead of in a
    // result. It must neither stop the replay nor keep its record.
    const std::string replies[] = {envelope(Value::object({{"hC", 90}})), R"({"ex": 5, "ad": {"hC": 90}})",
                                   envelope(Value::object({{"hC", 80}}))};
    for (int i = 0; i < 3; ++i) {
        // A count is one more than the index it reaches: for i = 1 this waits for 6 requests and
        // reads transfers[5].
        nextRequest(buyAt[i] + 1);
        EXPECT_EQ(sender->transfers[buyAt[i]].request.name, "Buy");
        const Value buy = fieldsOf(buyAt[i]);
        EXPECT_EQ(buy.get("id").asString(), ids[i]);
        EXPECT_EQ(buy.get("silent").asString(), "true");
        // Read before the reply is given, so the sizes run 3, 2, 1: a purchase in flight still has
        // its record.
        EXPECT_EQ(store().getPurchasedItems().size(), std::size_t(3 - i)) << "taken off only on its reply";
        EXPECT_EQ(bus.count("UPDATE_HARD_CURRENCY"), 0u);
        ASSERT_TRUE(sender->reply(replies[i]));
    }
    // Long enough for the 0.5 s spacing to pass, so that a fourth Buy would have shown up.
    turn(60);
    EXPECT_EQ(sender->count(), 7u) << "nothing more to send";
    EXPECT_EQ(store().getPurchasedItems().size(), 0u) << "a refused purchase is not replayed again";
    EXPECT_EQ(player().hardCurrency(), 80);
    // The balance must end up in the stored progress as well as in the player model, or the next
    // offline start would show an old one.
    EXPECT_EQ(store().gameProgress().get("hC").asInt(), 80);
    ASSERT_EQ(bus.count("UPDATE_HARD_CURRENCY"), 1u) << "the gold is shown once, at the end";
    EXPECT_EQ(bus.last("UPDATE_HARD_CURRENCY").asInt(), 80);
}

TEST_F(OnlineTest, APingWithoutSessionIdTakesTheGameOfflineUntilTheNextChange) {
    startOnline();
    // A change of the network type is enough to trigger the Ping; no loss comes before it.
    DeviceExtension::instance().setNetworkType(DeviceExtension::NETWORK_MOBILE);
    nextRequest(3);
    EXPECT_EQ(sender->last().name, "Ping");
    // Made after the Ping went out, so the one RESET_REMOTING counted below comes from the reply
    // and not from the network change.
    BusRecorder bus({"RESET_REMOTING"});
    ASSERT_TRUE(sender->reply(envelope(Value::object())));
    EXPECT_TRUE(GlobalConfig::TEMPORAY_OFFLINE);
    EXPECT_EQ(bus.count("RESET_REMOTING"), 1u);
    EXPECT_FALSE(manager->sessionFacade()->isOnline());
    turn(60);
    EXPECT_EQ(sender->count(), 3u) << "no Merge, no replay";
}

TEST_F(OnlineTest, ASessionIsOpenedWhenTheReplyCarriesATokenAndAGoldBalance) {
    struct Case {
        const char* name;
        Value res;
        bool opened;
    };
    // What counts is that hC is present, not that it is above zero: 0 opens the session, a missing
    // hC does not. An empty token fails even with gold.
    const Case cases[] = {
        {"a gold balance of 0", Value::object({{"api_token", "t-2"}, {"hC", 0}, {"encKey", "k-2"}}), true},
        {"no gold balance", Value::object({{"api_token", "t-2"}, {"encKey", "k-2"}}), false},
        {"an empty token", Value::object({{"api_token", ""}, {"hC", 5}}), false},
    };
    for (const auto& c : cases) {
        // The fixture is rebuilt by hand for each case. The framework's own SetUp and TearDown
        // frame the whole loop, so the calls stay paired.
        TearDown();
        SetUp();
        logInToFacebook(true);
        // Starting without network leaves no token and no transfer, so the Init sent on the return
        // is request 1.
        DeviceExtension::instance().setStartReachable(false);
        std::vector<std::string> popups;
        quarryDeal::view::PopupFactory::instance().setOpener(
            [&](const std::string& name, const Value&, const std::string&) {
                popups.push_back(name);
                return nullptr;
            });
        startGame();
        ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); })) << c.name;
        DeviceExtension::instance().setReachable(true);
        ASSERT_EQ(sender->count(), 1u) << c.name;
        EXPECT_EQ(sender->last().name, "Init") << c.name;
        ASSERT_TRUE(sender->reply(envelope(c.res))) << c.name;
        turn(60);
        EXPECT_EQ(sender->count(), c.opened ? 2u : 1u) << c.name;
        if (c.opened) {
            EXPECT_EQ(sender->last().name, "Ping") << c.name;
            EXPECT_EQ(GlobalConfig::API_TOKEN, "t-2") << c.name;
            EXPECT_EQ(GlobalConfig::X_KEY, "k-2") << c.name;
            // The local seed holds 7, so 0 shows that the reply's balance was applied.
            EXPECT_EQ(player().hardCurrency(), 0) << c.name;
        }
        EXPECT_EQ(popups, c.opened ? std::vector<std::string>{} : std::vector<std::string>{"errorPopup"}) << c.name;
    }
}

TEST_F(OnlineTest, AReplayedPurchaseThatFailsInTransferKeepsItsRecordAndStartUpGoesOn) {
    logInToFacebook(true);
    for (const char* id : {"item-a", "item-b"})
        store().savePurchasedItem(Value::object({{"id", id}, {"type", "booster"}}));
    BusRecorder bus({"UPDATE_HARD_CURRENCY"});
    startGame();
    ASSERT_TRUE(runUntil([&] { return sender->count() == 1; }));
    ASSERT_TRUE(sender->reply(envelope(initRes())));
    ASSERT_EQ(sender->count(), 2u);
    EXPECT_EQ(sender->last().name, "Buy");
    // A failed transfer is not a refusal: the refused purchase in the first test loses its record,
    // this one keeps it.
    ASSERT_TRUE(sender->fail("connection dropped"));

    // No retry for the replay; the friend check follows.
    nextRequest(3);
    EXPECT_EQ(sender->last().name, "GetFBGiftFriends");
    EXPECT_FALSE(manager->replayRunning());
    EXPECT_EQ(store().getPurchasedItems().size(), 2u) << "both wait for the next replay";
    // The replay announces the gold at its end even when it was cut short.
    EXPECT_EQ(bus.count("UPDATE_HARD_CURRENCY"), 1u);
    ASSERT_TRUE(sender->reply(envelope(Value::array())));
    EXPECT_TRUE(runUntil([&] { return firstSceneOpened(); }));
}

TEST_F(OnlineTest, TheNetworkDroppingDuringTheReplayEndsItAndStartUpGoesOnOffline) {
    logInToFacebook(true);
    store().savePurchasedItem(Value::object({{"id", "item-a"}, {"type", "booster"}}));
    startGame();
    ASSERT_TRUE(runUntil([&] { return sender->count() == 1; }));
    ASSERT_TRUE(sender->reply(envelope(initRes())));
    ASSERT_EQ(sender->last().name, "Buy");
    // The Buy is still unanswered here. The loss itself has to end the replay, or start-up would
    // wait for a reply that never comes.
    DeviceExtension::instance().setReachable(false);
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    EXPECT_EQ(sender->count(), 2u) << "no friend check while offline";
    EXPECT_FALSE(manager->canGetFriendsTested());
    EXPECT_EQ(store().getPurchasedItems().size(), 1u) << "its reply can no longer come: it waits";
}

TEST_F(OnlineTest, TheConsoleMergeAndOnlineCommandsUseTheSessionOfStartUp) {
    // Not logged in: offline, no session token.
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    EXPECT_FALSE(GlobalConfig::REMOTE);
    quarryDeal::manager::IConsoleSession& session = *manager;

    // Merging switches REMOTE on and sends an Init with the local snapshot, although start-up had
    // settled on offline.
    session.mergeAccounts();
    EXPECT_TRUE(GlobalConfig::REMOTE);
    ASSERT_EQ(sender->count(), 1u);
    EXPECT_EQ(sender->last().name, "Init");
    EXPECT_TRUE(lastFields().has("lpm"));
    answerInitAndFriends(initRes());
    EXPECT_EQ(GlobalConfig::API_TOKEN, "token-1");

    // With the token from the Init in place, a refresh needs a Ping and no second Init.
    session.refreshSession();
    nextRequest(3);
    EXPECT_EQ(sender->last().name, "Ping");
}

}  // namespace
}  // namespace startup_test
