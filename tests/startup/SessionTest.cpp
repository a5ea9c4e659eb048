// Session start: the online decision, the Init fields, the application of a
// reply answered online and of one answered locally, the friend check, the
// error path and its refresh, and start-up that must not hang (the profile
// that never comes, the network changing under a pending Init).
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/view/popups/ErrorPopup.h"
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

using quarryDeal::manager::TimingEventsManager;

// A server reply for a logged-in player with some progress.
Value serverInitRes() {
    // Cloned before the level is changed, so that the write stays within this reply.
    Value countries = smallSeed().get("x_countries").clone();
    countries["area1"]["level_1"].set("x_progress", Value::object({{"pT", 900}, {"sT", Value::array({1, 1, 0})}, {"ctr", 2}}));
    // The values differ from those of seedPlayedDevice on purpose: sC is 999999 here and 321
    // there, e is 0 against 2, and there are two gates against one. Each assertion can therefore
    // tell which side a value came from.
    return Value::object(
        {{"api_token", "token-1"},
         {"hC", 0},
         {"x_countries", countries},
         {"x_sid", "sid-1"},
         {"lUL", "area2"},
         {"x_area_progress", Value::array({Value::object({{"areaID", "area1"}, {"locked", 0}}),
                                           Value::object({{"areaID", "area2"}, {"locked", 1}})})},
         {"encKey", "key-1"},
         {"x_notifications", Value::array({Value::object({{"_id", "n-1"}, {"type", 1}})})},
         // Taken from the local store even when the server sends them.
         {"sC", 999999},
         {"e", 0},
         {"x_time", 1}});
}

// The device of a player who played before: seeded, not new, with offline
// differences waiting and a gate list of its own.
void seedPlayedDevice(StartupTest& t, const std::function<void(const std::string&, const Value&)>& write) {
    (void)t;
    Value progress = smallSeed();
    progress.set("x_is_new", false);
    progress.set("sC", 321);
    progress.set("e", 2);
    // The store keeps whole seconds while START_MS is in milliseconds, hence the division. The
    // refill falls 40 s after the start of the test.
    progress.set("tTNR", START_MS / 1000 + 40);
    progress.set("uEU", 0);
    // One gate, where the server's reply has two, so the length of the list tells its source.
    progress.set("lBlocking", Value::array({Value::object({{"areaID", "area1"}, {"locked", 0}})}));
    write(OfflineProgressManager::GAME_PROGRESS, progress);
    // The empty item list means no replay comes between the Init and the friend check. The gold
    // and silver differences, 12 and -30, are what the Init has to report.
    write(OfflineProgressManager::PURHASED_ITEMS, Value::object({{"items", Value::array()}, {"hc", 12}, {"sc", -30}}));
}

TEST_F(StartupTest, AnInitAnsweredOnlineTakesTheSessionAndProgressFromTheServerAndTheEconomyFromTheDevice) {
    logInToFacebook(true);
    seedPlayedDevice(*this, [this](const std::string& n, const Value& v) { writeStore(n, v); });
    // Created before startGame, so that the count covers the whole of start-up.
    BusRecorder bus({"UPDATE_HARD_CURRENCY"});
    startGame();
    ASSERT_TRUE(runUntil([&] { return sender->count() == 1; }));

    // The seven player fields and the six of the local snapshot.
    EXPECT_EQ(sender->last().name, "Init");
    const Value fields = lastFields();
    EXPECT_EQ(fields.get("fb_id").asString(), "100001");
    EXPECT_EQ(fields.get("fb_name").asString(), "Tess Tester");
    EXPECT_EQ(fields.get("fb_gender").asString(), "female");
    EXPECT_EQ(fields.get("fb_locale").asString(), "en_GB");
    EXPECT_EQ(fields.get("fb_at").asString(), "token-of-the-test");
    EXPECT_TRUE(fields.has("fb_request_ids"));
    EXPECT_EQ(fields.get("fb_user_currency").asString(), "USD");
    // The snapshot is read from the store: scm is its sC, hcm the seed's hC of 7, ohcd and oscd
    // the stored hc and sc. The negative difference keeps its sign.
    EXPECT_EQ(fields.get("scm").asString(), "321");
    EXPECT_EQ(fields.get("hcm").asString(), "7");
    EXPECT_EQ(fields.get("ohcd").asString(), "12");
    EXPECT_EQ(fields.get("oscd").asString(), "-30");
    EXPECT_EQ(fields.get("llm").asString(), std::to_string(START_MS / 1000));
    EXPECT_TRUE(fields.has("lpm"));
    // The device's gate list stays at home; online, the gates are taken from the reply.
    EXPECT_FALSE(fields.has("lBlocking"));
    EXPECT_TRUE(GlobalConfig::REMOTE);

    ASSERT_TRUE(sender->reply(envelope(serverInitRes())));
    turn();
    auto& p = player();
    EXPECT_EQ(GlobalConfig::API_TOKEN, "token-1");
    EXPECT_EQ(GlobalConfig::phpSessionId, "sid-1");
    EXPECT_EQ(GlobalConfig::X_KEY, "key-1");
    // The server's 0 replaces the device's 7, so a zero balance must not be treated as a missing
    // one.
    EXPECT_EQ(p.hardCurrency(), 0);
    EXPECT_EQ(p.softCurrency(), 321) << "silver is the device's";
    // The device's value; the reply's e of 0 is ignored.
    EXPECT_EQ(p.lives(), 2);
    // Stored seconds become milliseconds in the model. The division comes first, as in the stored
    // value, so any fraction of a second is dropped on both sides.
    EXPECT_EQ(p.nextRefillAt(), double(START_MS / 1000 + 40) * 1000);
    // The reply's x_time of 1 would give 1000 here.
    EXPECT_EQ(GlobalConfig::time, double(START_MS / 1000) * 1000) << "the reference time is the device's";
    EXPECT_EQ(GlobalConfig::lastUnlockedCountry, "area2");
    ASSERT_EQ(p.areaUnblockingProgress().size(), 2u) << "the gates are the server's";
    EXPECT_FALSE(p.areaUnblockingProgress()[1].isOpen());
    EXPECT_EQ(GlobalConfig::mapData->getCountryDataByName("area1")->getLevel(1)->points(), 900u);
    EXPECT_EQ(GlobalConfig::notificationsData->pendingNotifications().size(), 1u);
    EXPECT_TRUE(TimingEventsManager::instance().tickerRunning());
    // Cleared once the server has answered. In the offline test below the same differences stay,
    // because clearing them there would lose them.
    EXPECT_EQ(store().getPurchasedHC(), 0) << "the server has the offline differences now";
    EXPECT_EQ(store().getOfflineSCDiff(), 0);
    EXPECT_EQ(store().gameProgress().get("hC").asInt(), 7) << "the session facade's Init is not copied";
    EXPECT_TRUE(manager->answeredOnline());

    // No purchase waits: the gold is shown once and the friend check goes out.
    EXPECT_EQ(bus.count("UPDATE_HARD_CURRENCY"), 1u);
    ASSERT_EQ(sender->count(), 2u);
    EXPECT_EQ(sender->last().name, "GetFBGiftFriends");
    EXPECT_TRUE(GlobalConfig::checkingFriendsAccess);
    // Start-up is held at this point until the friend check is answered; the payments step may not
    // overtake it.
    EXPECT_FALSE(stepRun(GameManager::INIT_PAYMENTS));
    ASSERT_TRUE(sender->reply(envelope(Value::array({Value::object({{"id", "100002"}})}))));
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    EXPECT_TRUE(GlobalConfig::canGetFriends);
    EXPECT_TRUE(manager->canGetFriendsTested());
    EXPECT_FALSE(GlobalConfig::checkingFriendsAccess);
}

TEST_F(StartupTest, ALoggedInPlayerWithoutNetworkIsAppliedAsOffline) {
    logInToFacebook(true);
    seedPlayedDevice(*this, [this](const std::string& n, const Value& v) { writeStore(n, v); });
    // Set before startGame, so that the loss is a starting state and not a change during start-up.
    platform::device::DeviceExtension::instance().setStartReachable(false);
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));

    EXPECT_EQ(sender->count(), 0u) << "no Init, replay or friend check reaches the server";
    // The two flags answer different questions: REMOTE stays on because the player is logged in,
    // while TEMPORAY_OFFLINE marks the network as away.
    EXPECT_TRUE(GlobalConfig::REMOTE) << "so that the network's return opens a session";
    EXPECT_TRUE(GlobalConfig::TEMPORAY_OFFLINE);
    EXPECT_FALSE(manager->answeredOnline());
    auto& p = player();
    EXPECT_EQ(p.hardCurrency(), 7) << "everything comes from the device";
    ASSERT_EQ(p.areaUnblockingProgress().size(), 1u) << "the gates are the device's lBlocking";
    // The empty token is what makes the network's return open a new session instead of refreshing
    // one.
    EXPECT_EQ(GlobalConfig::API_TOKEN, "");
    EXPECT_EQ(store().getPurchasedHC(), 12) << "the offline differences wait for the server";
    EXPECT_EQ(store().getOfflineSCDiff(), -30);
    EXPECT_FALSE(manager->canGetFriendsTested());
}

TEST_F(StartupTest, TheOnlineDecisionFollowsTheFacebookLoginAndTheStoredId) {
    struct Case {
        const char* name;
        bool supported, loggedIn, storedId;
        std::size_t transfers;  // Inits to the server
        bool remote, profileAsked;
    };
    // Going online at once takes both a login and a stored id. A login without the id asks for the
    // profile first, and a stored id without a login counts for nothing.
    const Case cases[] = {
        {"logged in with a stored id", true, true, true, 1, true, false},
        {"logged in without a stored id", true, true, false, 0, false, true},
        {"not logged in", true, false, true, 0, false, false},
        {"no Facebook on the device", false, false, true, 0, false, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // Called before the two setters, so that the flags of the case have the last word.
        logInToFacebook(c.storedId);
        facebook->setSupported(c.supported);
        facebook->setLoggedIn(c.loggedIn);
        startGame();
        // Stops at the remote step and not at the first scene, because a case that goes online
        // still has its Init unanswered. For the case without a stored id the transfer count is
        // read here, before the profile arrives.
        ASSERT_TRUE(runUntil([&] { return stepRun(GameManager::INIT_REMOTE); })) << c.name;
        EXPECT_EQ(sender->count(), c.transfers) << c.name;
        EXPECT_EQ(GlobalConfig::REMOTE, c.remote) << c.name;
        EXPECT_EQ(manager->awaitingProfile(), c.profileAsked) << c.name;
        EXPECT_EQ(facebook->callCount("requestProfile") > 0, c.profileAsked) << c.name;
        if (c.profileAsked) {
            // The profile read, the session opens online with the snapshot.
            ASSERT_TRUE(runUntil([&] { return sender->count() == 1; })) << c.name;
            EXPECT_TRUE(GlobalConfig::REMOTE) << c.name;
            EXPECT_TRUE(lastFields().has("lpm")) << c.name;
        }
        // The two local cases need nothing from the server or from Facebook, so they must reach
        // the first scene unaided.
        if (!c.remote && !c.profileAsked) {
            EXPECT_TRUE(runUntil([&] { return firstSceneOpened(); })) << c.name;
        }
    }
}

TEST_F(StartupTest, ARejectedInitTakesTheErrorPathWithTextsAndItsRefreshStartsTheSessionAgain) {
    // Three replies lack a usable x_countries: an empty result, a null value, no result at all.
    // The fourth has one but carries a non-zero ex, which alone is enough to reject it.
    const char* replies[] = {
        R"({"ex": 0, "res": {}})",
        R"({"ex": 0, "res": {"x_countries": null}})",
        R"({"ex": 0})",
        R"({"ex": 221, "res": {"x_countries": {}}})",
    };
    for (const char* reply : replies) {
        TearDown();
        SetUp();
        logInToFacebook(true);
        // No event names are listed; the commands are recorded all the same, under "cmd " and
        // their name.
        BusRecorder bus({});
        startGame();
        ASSERT_TRUE(runUntil([&] { return sender->count() == 1; })) << reply;
        ASSERT_TRUE(sender->reply(std::string(reply)));
        // The error path also opens a scene, the HUD, so this wait ends although the session
        // failed. The checks below tell the two outcomes apart.
        ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); })) << reply;

        EXPECT_FALSE(stepRun(GameManager::INIT_PAYMENTS)) << reply;
        EXPECT_EQ(sender->count(), 1u) << reply << ": no replay, friend check or other request";
        EXPECT_FALSE(TimingEventsManager::instance().tickerRunning()) << reply;
        EXPECT_EQ(bus.count("cmd updateLivesCommand"), 0u) << reply;
        EXPECT_EQ(bus.last("cmd changeSceneCommand").get("sceneName").asString(), "topHud") << reply;
        // The error popup on the default layer reads as text, not as keys.
        auto popup = shownPopup<quarryDeal::view::ErrorPopup>();
        ASSERT_TRUE(popup) << reply;
        EXPECT_EQ(popup->message(), "The game will now refresh.") << reply;
        EXPECT_TRUE(popup->refreshMode());

        // OK: once the popup has gone, the session starts again.
        turn(90);
        popup->autoOKClick();
        // The refresh sends a second Init within the running game; startGame is not called again.
        ASSERT_TRUE(runUntil([&] { return sender->count() == 2; })) << reply;
        EXPECT_EQ(sender->last().name, "Init") << reply;
        ASSERT_TRUE(sender->reply(envelope(serverInitRes())));
        // A good reply now leads on to the friend check, as in an undisturbed start-up, so the
        // earlier rejection leaves nothing behind that blocks it.
        ASSERT_TRUE(runUntil([&] { return sender->count() == 3; })) << reply;
        EXPECT_EQ(sender->last().name, "GetFBGiftFriends") << reply;
        EXPECT_EQ(GlobalConfig::API_TOKEN, "token-1") << reply;
    }
}

TEST_F(StartupTest, AFacebookProfileThatNeverArrivesFallsBackToTheSessionOfAPlayerNotLoggedIn) {
    // Both ways must end alike: a refusal is reported to the game, while a lost answer can be
    // ended only by the game's own time limit.
    for (const bool fails : {true, false}) {
        TearDown();
        SetUp();
        logInToFacebook(false);
        // The profile request fails, or its answer never comes.
        if (fails) facebook->setGraphResult("me", false, "profile refused");
        else facebook->deferred().setForwarder([](auto) {});
        startGame();
        ASSERT_TRUE(runUntil([&] { return manager->awaitingProfile(); })) << fails;
        if (!fails) {
            // At 60 turns a second this stops half a second short of the limit, where the game
            // must still be waiting.
            turn(int(GameManager::PROFILE_WAIT_SECONDS * 60) - 30);
            EXPECT_TRUE(manager->awaitingProfile()) << "it waits a while first";
        }
        ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }, 120)) << fails;
        EXPECT_FALSE(GlobalConfig::REMOTE);
        EXPECT_EQ(sender->count(), 0u) << "the local store answered";
    }
}

TEST_F(StartupTest, AProfileArrivingAfterStartUpIsALateLoginThatReplacesTheSession) {
    facebook->setSupported(true);
    BusRecorder bus({"resetHud", "RESET_REMOTING"});
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    turn(10);
    EXPECT_FALSE(GlobalConfig::REMOTE);
    // Drops what start-up recorded, so that names() below lists the events of the login alone.
    bus.entries.clear();

    // The player logs in: login, profile, publish permission, then the
    // Facebook link's one "fb_request_reqponse".
    logInToFacebook(false);
    // logInToFacebook sets up the account, and this takes the login itself back, so that login()
    // has a real change to make.
    facebook->setLoggedIn(false);
    quarryDeal::manager::FacebookManager::getInstance().login();
    ASSERT_TRUE(runUntil([&] { return sender->count() == 1; }));
    // The order matters: the loading screen covers the game before the HUD is reset and the
    // connection is switched.
    EXPECT_EQ(bus.names(), (std::vector<std::string>{"cmd managePreloaderCommand", "resetHud", "RESET_REMOTING"}));
    EXPECT_TRUE(bus.entries[0].data.get("show").asBool());
    EXPECT_TRUE(GlobalConfig::REMOTE);
    EXPECT_EQ(sender->last().name, "Init");
    const Value fields = lastFields();
    EXPECT_EQ(fields.get("fb_id").asString(), "100001");
    // With a stored id the first test sends en_GB, so the locale tells the two set-ups apart.
    EXPECT_EQ(fields.get("fb_locale").asString(), "de_DE");
    EXPECT_TRUE(fields.has("lpm")) << "a login carries the snapshot";

    answerInitAndFriends(serverInitRes());
    EXPECT_EQ(GlobalConfig::API_TOKEN, "token-1");
    EXPECT_FALSE(GlobalConfig::canGetFriends);
    EXPECT_EQ(bus.last("cmd changeSceneCommand").get("sceneName").asString(), "topHud");

    // A second profile while online changes nothing.
    quarryDeal::manager::FacebookManager::getInstance().dispatchEventWith("fb_request_reqponse");
    turn(3);
    // The two are still the Init and the friend check of the login; a repeated event must not open
    // another session.
    EXPECT_EQ(sender->count(), 2u);
}

TEST_F(StartupTest, TheNetworkChangingUnderAPendingInitSendsItAgainThroughTheNewBinding) {
    logInToFacebook(true);
    startGame();
    ASSERT_TRUE(runUntil([&] { return sender->count() == 1; }));
    EXPECT_TRUE(manager->initPending());

    // Lost: the Init goes to the local store and start-up ends offline.
    platform::device::DeviceExtension::instance().setReachable(false);
    // The pending Init is answered by the local store instead. Without that, start-up would hang
    // on a reply the lost connection cannot bring.
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    EXPECT_FALSE(manager->answeredOnline());
    EXPECT_TRUE(GlobalConfig::REMOTE);
    // Local requests do not pass through the sender, so the second Init does not raise the count.
    EXPECT_EQ(sender->count(), 1u);
    // The old reply arriving after all is no longer taken.
    sender->reply(envelope(serverInitRes()));
    turn();
    // The late reply carried token-1; an empty token shows that it was dropped. Taking it would
    // mix server data into a session already answered locally.
    EXPECT_EQ(GlobalConfig::API_TOKEN, "");

    // Back: no session token yet, so a new session, then Ping and Merge.
    platform::device::DeviceExtension::instance().setReachable(true);
    ASSERT_EQ(sender->count(), 2u);
    EXPECT_EQ(sender->last().name, "Init");
    // Unlike the Init of a late login, which does carry the snapshot; here the progress follows in
    // the Merge.
    EXPECT_FALSE(lastFields().has("lpm")) << "a new session carries the player fields only";
    Value res = serverInitRes();
    res.set("hC", 0);  // a balance of 0 is a balance
    ASSERT_TRUE(sender->reply(envelope(res)));
    // After start-up an opened session goes on with a Ping, where start-up itself would send the
    // friend check.
    ASSERT_TRUE(runUntil([&] { return sender->count() == 3; }));
    EXPECT_EQ(sender->last().name, "Ping");
    EXPECT_EQ(GlobalConfig::API_TOKEN, "token-1");
}

}  // namespace
}  // namespace startup_test
