// The map controller (over the headless map view): the area it opens on, its entry popups and
// their order, the level's choice and start, the page turns and the
// automatic player's choice of a level.
#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/model/AreaGateProgress.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/testing/AutoPlay.h"

namespace neighbours_test {
namespace {

using quarryDeal::model::LevelDefinition;

// These tests enter the map controller with scene data and read what it did from the popups
// opened, the commands heard and the global flags it consumed. Entry picks an area, waits for the
// view's clips, builds the page and queues the popups; choosing a level then opens the intro,
// whose result starts the level. Much of the state is global, so a test sets its flags before
// entering. A second visit needs the controller cleaned first.
class MapEntry : public NeighboursTest {
protected:
    void SetUp() override {
        NeighboursTest::SetUp();
        useSmallMap();
        // Switched off so that the popups of a first visit stay away unless a test asks for them.
        GlobalConfig::firstTimeMap = false;
    }
    // One call makes a whole visit: with a view that does not hold its clips, the map is built and
    // its popups are open on return.
    std::shared_ptr<MapController> enter(const Value& data) {
        auto map = controllers.getController<MapController>("mapController");
        map->init(data);
        return map;
    }
    // Area gates on, with area1 and area2 open.
    static void gatesUpToArea2() {
        // area3 is left out of the progress data, and an area without an entry counts as closed.
        GameSettings::DO_AREA_BLOCKING = true;
        player().setAreaBlockingProgressData(Value::array(
            {Value::object({{"areaID", "area1"}, {"locked", 0}}), Value::object({{"areaID", "area2"}, {"locked", 0}})}));
    }
    // Gives the first popup of that name, or null. The pointer goes into the popups list, so it
    // must not be kept across a clear or another opening.
    OpenedPopup* popup(const std::string& name) {
        for (auto& p : popups)
            if (p.name == name) return &p;
        return nullptr;
    }
};

struct AreaCase {
    const char* name;
    Value data;
    // Copied into the global flags before the visit, except gates, which turns area blocking on.
    bool switchToLatest, retry, gates;
    const char* shown;
    // The index of the closed area, not of the one shown: 2 stands for area3 while the map stays
    // on area2.
    int gated;  // -1: no gate popup
};

TEST_F(MapEntry, TheAreaShownFollowsTheDataTheFlagsAndTheGates) {
    // The furthest area reached is area2 (its level 1 holds a star).
    ASSERT_EQ(GlobalConfig::mapData->maxPlayerCountry(), 1);
    // A retry outranks the switch to the latest area, and start-up outranks the area named. An
    // unknown name falls back to the furthest area. With gates, asking for area3 shows area2 and
    // offers to unlock area3.
    const AreaCase cases[] = {
        {"the area named", Value::object({{"currentCountry", "area1"}}), false, false, false, "area1", -1},
        {"start-up opens on the furthest area", Value::object({{"currentCountry", "area1"}, {"isInit", true}}), false,
         false, false, "area2", -1},
        {"a new area reached", Value::object({{"currentCountry", "area1"}}), true, false, false, "area2", -1},
        {"a retry keeps the named area", Value::object({{"currentCountry", "area1"}}), true, true, false, "area1", -1},
        {"an unknown area", Value::object({{"currentCountry", "area12"}}), false, false, false, "area2", -1},
        {"a closed gate", Value::object({{"currentCountry", "area3"}}), false, false, true, "area2", 2},
        {"an open gate", Value::object({{"currentCountry", "area2"}}), false, false, true, "area2", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case, since gatesUpToArea2 turns it on and nothing in the loop would
        // turn it off again.
        GameSettings::DO_AREA_BLOCKING = false;
        if (c.gates) gatesUpToArea2();
        GlobalConfig::switchToLatestCountry = c.switchToLatest;
        GlobalConfig::retryLastLevel = c.retry;
        // Gives the retry case a level to return to.
        GlobalConfig::lastLevelStarted = 1;
        popups.clear();
        auto map = enter(c.data);
        EXPECT_EQ(map->shownArea(), c.shown);
        // The static id has to agree with the page shown, also when the area asked for was
        // replaced by another.
        EXPECT_EQ(MapController::currentCountryID(), GlobalConfig::mapData->getCountryIndex(c.shown));
        // The switch is used up by the visit that follows it. The retry case, where it is not
        // followed, is left out of this check.
        if (c.switchToLatest && !c.retry) {
            EXPECT_FALSE(GlobalConfig::switchToLatestCountry);
        }
        OpenedPopup* gate = popup("unlockAreaPopup");
        // Checked both ways, so a gate popup that should not be there fails as well as one that is
        // missing.
        ASSERT_EQ(gate != nullptr, c.gated >= 0);
        if (gate) {
            // For gated 2 the popup must name "area3" and carry countryId 2: the name counts from
            // 1, the index from 0.
            EXPECT_EQ(gate->data.get("areaID").asString(), "area" + std::to_string(c.gated + 1));
            EXPECT_EQ(gate->data.get("countryId").asInt(), c.gated);
            EXPECT_TRUE(gate->data.get("triggerFunction").isFunction());
        }
        // Without this the next case would meet the controller of this visit instead of starting a
        // new one.
        controllers.cleanControllerByName("mapController");
    }
}

TEST_F(MapEntry, TheEntryPopupsQueueInTheirOrderAndEachShowsOnce) {
    // Everything at once: a friend passed, a daily reward with a prize, the
    // Facebook offer asked for, the first visit, a closed gate, a lost level.
    GlobalConfig::mapData->setPreviousPlayerGlobalLevel(2);
    ASSERT_EQ(GlobalConfig::mapData->maxPlayerGlobalLevel(), 5) << "area2 level 2, after area2 level 1 with a friend";
    auto daily = std::make_shared<quarryDeal::model::DailyRaffle>(2);
    // The raffle has both a price and a cat reward, and two popups come of it: the board and then
    // the raffle itself.
    daily->setReward(quarryDeal::model::Price(50, quarryDeal::model::Price::SOFT_CURRENCY));
    daily->setCatReward(std::string("heart"));
    GlobalConfig::dailyRaffle = daily;
    GlobalConfig::askFBConnect = true;
    GlobalConfig::firstTimeMap = true;
    GlobalConfig::canGetFriends = true;
    GlobalConfig::retryLastLevel = true;
    GlobalConfig::lastLevelStarted = 2;
    // Closes area3, the area entered below, which adds the unlock popup to the queue.
    gatesUpToArea2();
    facebook->setSupported(true);

    // Offered Facebook while not logged in; the send-lives popup needs a login.
    auto map = enter(Value::object({{"currentCountry", "area3"}}));
    // The list is compared as a whole, so a popup out of place, missing or doubled fails here.
    EXPECT_EQ(popupNames(), (std::vector<std::string>{"passedFriendPopup", "dailyRaffleBoardPopup",
                                                      "dailyRafflePopup", "connectPopup", "unlockAreaPopup",
                                                      "minigameIntroPopup"}));
    const auto passed = popup("passedFriendPopup")->data.get("friend").as<quarryDeal::model::Player>();
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(passed->fbId(), "88");
    // The popup holds the very same raffle object, while the global pointer is cleared. That is
    // what keeps the next visit from showing it again.
    EXPECT_EQ(popup("dailyRaffleBoardPopup")->data.get("daily").as<quarryDeal::model::DailyRaffle>(), daily);
    EXPECT_EQ(GlobalConfig::dailyRaffle, nullptr);
    EXPECT_FALSE(GlobalConfig::askFBConnect);
    EXPECT_FALSE(GlobalConfig::firstTimeMap);
    // The retried level: level 2 of the area of the last level chosen (area1).
    auto retried = popup("minigameIntroPopup")->data.get("levelDefinition").as<LevelDefinition>();
    ASSERT_NE(retried, nullptr);
    EXPECT_EQ(retried->countryName(), "area1");
    EXPECT_EQ(retried->levelNumber(), 2);
    EXPECT_FALSE(GlobalConfig::retryLastLevel);

    // Around them: the loading screen goes first, the star totals follow.
    const auto names = heardNames();
    // Gives the position of the first match, or the length of the list when the name was not
    // heard.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("cmd customizeHudCommand"), at("cmd managePreloaderCommand"));
    EXPECT_EQ(last("cmd managePreloaderCommand").get("show"), Value(false));
    EXPECT_EQ(last("UPDATE_STARS_AMOUNT"), Value::object({{"currentAmount", 7}, {"totalAmount", 27}}));

    // The next visit, logged in, at start-up: none of them again.
    controllers.cleanControllerByName("mapController");
    popups.clear();
    // Asked for again on purpose: being logged in must be enough to suppress the offer. The other
    // flags stay as the first visit left them, used up.
    GlobalConfig::askFBConnect = true;
    facebook->setLoggedIn(true);
    GameSettings::DO_AREA_BLOCKING = false;
    enter(Value::object({{"currentCountry", "area2"}, {"isInit", true}}));
    EXPECT_EQ(popupNames(), std::vector<std::string>{}) << "no passed friend at start-up, nothing shown twice";
}

TEST_F(MapEntry, TheFirstVisitOfALoggedInPlayerOffersToSendLives) {
    facebook->setSupported(true);
    facebook->setLoggedIn(true);
    GlobalConfig::firstTimeMap = true;
    GlobalConfig::canGetFriends = true;
    // The offer to connect is asked for too, but a logged-in player gets the send-lives popup in
    // its place.
    GlobalConfig::askFBConnect = true;
    enter(Value::object({{"currentCountry", "area1"}}));
    EXPECT_EQ(popupNames(), std::vector<std::string>{"sendLives"});
}

TEST_F(MapEntry, ARetryWithoutALevelChosenOnTheMapRetriesTheFirstLevel) {
    // A new player's first level was started by the start-up itself.
    GlobalConfig::retryLastLevel = true;
    // 0 means no level was chosen on the map, and the retry then takes level 1. Its area is area1,
    // that of the last level chosen, although the visit opens on area2.
    GlobalConfig::lastLevelStarted = 0;
    enter(Value::object({{"currentCountry", "area2"}}));
    ASSERT_EQ(popupNames(), std::vector<std::string>{"minigameIntroPopup"});
    auto retried = popups[0].data.get("levelDefinition").as<LevelDefinition>();
    ASSERT_NE(retried, nullptr);
    EXPECT_EQ(retried->countryName(), "area1");
    EXPECT_EQ(retried->levelNumber(), 1);
    EXPECT_FALSE(GlobalConfig::retryLastLevel);
}

TEST_F(MapEntry, TheMapIsBuiltWhenTheClipsAreReadyAndNeverAfterItsClean) {
    auto view = std::make_shared<quarryDeal::testing::HeadlessMapView>();
    // Holding the clips splits entry in two, so the state before they are ready can be looked at.
    view->holdAnimations();
    // The factory hands out a view the test also keeps, which lets it finish the clips and read
    // the pages later.
    MapController::services().makeView = [view] { return view; };
    auto map = enter(Value::object({{"currentCountry", "area1"}}));
    EXPECT_FALSE(map->isBuilt());
    // The loading screen must stay up until the page is built, or the player would see an empty
    // map.
    EXPECT_EQ(heardNames("cmd managePreloader"), std::vector<std::string>{});
    view->finishAnimations();
    EXPECT_TRUE(map->isBuilt());
    EXPECT_EQ(view->pages, std::vector<std::string>{"area1"});
    EXPECT_EQ(heardNames("cmd managePreloader"), std::vector<std::string>{"cmd managePreloaderCommand"});

    // A second visit cleaned before its clips are ready, with a gate trigger
    // of the first visit still held by a popup.
    gatesUpToArea2();
    // area3 now counts as reached but its gate is closed, so this visit would open an unlock popup
    // if it were ever built.
    GlobalConfig::mapData->setMaxPlayerCountry(2);
    controllers.cleanControllerByName("mapController");
    auto second = std::make_shared<quarryDeal::testing::HeadlessMapView>();
    second->holdAnimations();
    MapController::services().makeView = [second] { return second; };
    auto again = enter(Value::object({{"currentCountry", "area3"}}));
    // Cleaned while the clips are still pending. The test keeps both view and controller alive, so
    // the late callbacks below have something to reach.
    controllers.cleanControllerByName("mapController");
    // Done after the clean, so what is heard from here on can come from nothing but the late clips
    // and the tap.
    forgetHeard();
    popups.clear();
    second->finishAnimations();
    second->tapLevel(1);
    EXPECT_FALSE(again->isBuilt());
    EXPECT_EQ(heardNames(), std::vector<std::string>{});
    EXPECT_EQ(popupNames(), std::vector<std::string>{});
}

TEST_F(MapEntry, LeavingTheMapTakesAnOpenIntroOffItsLayer) {
    // The popups go onto the default layer, as the real factory puts them.
    quarryDeal::view::PopupFactory::instance().setOpener([this](const std::string& name, const Value& data, const std::string&) {
        auto popup = std::make_shared<ScriptedPopup>(data);
        popups.push_back({name, data, popup});
        platform::ui::PopUpManager::addPopUp(popup);
        return popup;
    });
    auto map = enter(Value::object({{"currentCountry", "area1"}}));
    // Opens the intro, and the next check makes sure it is on the layer. Without that, its absence
    // at the end would prove nothing.
    ASSERT_TRUE(map->chooseLevel(1));
    ASSERT_TRUE(platform::ui::PopUpManager::isPopUp(popups.back().popup.get()));
    // A late login rebuilds the map under the open intro.
    controllers.cleanControllerByName("mapController");
    EXPECT_TRUE(popups.back().popup->isEnding()) << "asked to leave: it refunds what was paid in it";
    // Leaving is not immediate: the popup first ends, and it is off the layer after time has
    // passed and a turn has run.
    advance(1);
    runTurn();
    EXPECT_FALSE(platform::ui::PopUpManager::isPopUp(popups.back().popup.get()));
    EXPECT_EQ(heardNames("cmd changeScene"), std::vector<std::string>{}) << "nothing starts";
    // The manager's state is static and would carry over into the next test.
    platform::ui::PopUpManager::resetForTests();
}

TEST_F(MapEntry, WithoutAProgressModelNothingIsBuiltAndTheLoadingScreenStays) {
    GlobalConfig::mapData = nullptr;
    // A raffle is waiting, so the empty popup list shows that the missing model holds back the
    // popups too.
    GlobalConfig::dailyRaffle = std::make_shared<quarryDeal::model::DailyRaffle>(1);
    auto map = enter(Value::object({{"currentCountry", "area1"}, {"isInit", true}}));
    EXPECT_EQ(heardNames("cmd managePreloader"), std::vector<std::string>{});
    EXPECT_EQ(popupNames(), std::vector<std::string>{});
    EXPECT_EQ(map->chooseLevel(1), false);
}

// Each test starts on area2 with five lives, 640 soft currency and four soft boosters. The entry
// opens no popup, so the intro a test opens is found at popups[0].
class LevelStart : public MapEntry {
protected:
    void SetUp() override {
        MapEntry::SetUp();
        store = std::make_shared<server_link_test::FakeLocalStore>();
        quarryDeal::manager::SaveProgressManager::LocalStore hooks;
        // The pointer is copied into the hook, which therefore does not reach back into the
        // fixture.
        hooks.instance = [s = store] { return s; };
        quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
        // Four boosters match the four flags the intro returns. Flag i stands for booster i, whose
        // database id is "db" followed by i.
        for (int i = 0; i < 4; ++i) {
            auto booster = std::make_shared<quarryDeal::model::Booster>("soft_booster_" + std::to_string(i));
            booster->setDbID("db" + std::to_string(i));
            GlobalConfig::softBoostersDefinition.push_back(booster);
        }
        player().setLives(5);
        player().setSoftCurrency(640);
        map = enter(Value::object({{"currentCountry", "area2"}}));
        // Drops what the entry itself sent, so the tests can compare the complete list of what a
        // start sends.
        forgetHeard();
    }
    std::shared_ptr<server_link_test::FakeLocalStore> store;
    std::shared_ptr<MapController> map;
};

TEST_F(LevelStart, PlayInTheIntroSpendsALifeTellsTheServerAndChangesToTheLevel) {
    ASSERT_TRUE(map->chooseLevel(2));
    // Noted when the level is chosen, before Play, so a later retry knows the level even if the
    // intro is closed.
    EXPECT_EQ(GlobalConfig::lastLevelStarted, 2);
    ASSERT_EQ(popupNames(), std::vector<std::string>{"minigameIntroPopup"});
    EXPECT_EQ(popups[0].data.get("lives").asInt(), 5);
    auto level = popups[0].data.get("levelDefinition").as<LevelDefinition>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelName(), "level_2");
    EXPECT_EQ(level->countryID(), 1);
    // area1 has three levels, so level 2 of area2 is 3 + 2 = 5.
    EXPECT_EQ(level->globalLevelNumber(), 5);

    const Value flags = Value::array({true, false, false, true});
    // Ending the popup with "ok" is what starts the level. The result and its flags run straight
    // through to the scene change, so no turn is needed.
    popups[0].popup->end("ok", Value::object({{"boosters", flags}}));
    EXPECT_EQ(player().lives(), 4);
    // The exact order is checked: the life is spent first, and the loading screen is up before the
    // scene changes.
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"cmd updateLivesCommand", "scheduleFullLivesNotification",
                                                      "resetHud", "cmd managePreloaderCommand",
                                                      "cmd changeSceneCommand"}));
    EXPECT_EQ(last("cmd updateLivesCommand").get("lives").asInt(), 4);
    EXPECT_EQ(store->calls, std::vector<std::string>{"getData StartLevel"});
    // The flags are turned into ids for the store: true at 0 and 3 gives "db0" and "db3".
    EXPECT_EQ(store->lastParams, Value::object({{"country_id", "area2"},
                                                {"level_id", "level_2"},
                                                {"boosters", Value::array({"db0", "db3"})}}));
    // The start also saves progress, with the soft currency as the player now has it.
    EXPECT_EQ(storedProgress().get("sC").asInt(), 640);
    EXPECT_EQ(GlobalConfig::mapData->currentCountryId(), 1);
    EXPECT_EQ(last("cmd managePreloaderCommand").get("show"), Value(true));
    const Value scene = last("cmd changeSceneCommand");
    EXPECT_EQ(scene.get("sceneName").asString(), "minigameScene");
    EXPECT_EQ(scene.get("additionalScenesToPreload"), Value::array({"area2Minigame"}));
    // sameAs goes further than equality: the scene must get the array the intro returned, not a
    // rebuilt one. The level definition below is likewise the same object.
    EXPECT_TRUE(scene.get("softBoosters").sameAs(flags)) << "the intro's own flags";
    EXPECT_EQ(scene.get("levelDefinition").as<LevelDefinition>(), level);
}

TEST_F(LevelStart, ClosingTheIntroStartsNothing) {
    ASSERT_TRUE(map->chooseLevel(3));
    // Any choice made stays without effect: no life is spent and the store hears nothing.
    popups[0].popup->end("close");
    EXPECT_EQ(heardNames(), std::vector<std::string>{});
    EXPECT_EQ(store->calls, std::vector<std::string>{});
    EXPECT_EQ(player().lives(), 5);
    EXPECT_EQ(GlobalConfig::lastLevelStarted, 3);
    // Level 4 is refused, and the caller learns it from the return value.
    EXPECT_FALSE(map->chooseLevel(4)) << "the area has three levels";
}

TEST_F(LevelStart, PlayWithNoBoosterFlaggedSendsAnEmptyList) {
    ASSERT_TRUE(map->chooseLevel(1));
    popups[0].popup->end("ok", Value::object({{"boosters", Value::array({false, false, false, false})}}));
    // Flags that are all false send no ids, yet the scene still gets four flags. The two forms
    // must not be mixed up.
    EXPECT_EQ(store->lastParams.get("boosters"), Value::array());
    EXPECT_EQ(last("cmd changeSceneCommand").get("softBoosters"), Value::array({false, false, false, false}));
}

TEST_F(LevelStart, ADirectStartWithoutBoostersSendsAnEmptyList) {
    // Skips the intro, so no flags come from a popup and four false ones are filled in.
    ASSERT_TRUE(map->startLevelDirectly(1));
    EXPECT_EQ(popupNames(), std::vector<std::string>{});
    EXPECT_EQ(store->lastParams.get("boosters"), Value::array());
    EXPECT_EQ(last("cmd changeSceneCommand").get("softBoosters"), Value::array({false, false, false, false}));
}

TEST_F(LevelStart, PagesTurnWithinTheAreasReachedAndAClosedGateStopsTheTurn) {
    // The return value says whether the page turned. area2 is the upper end here and area1 the
    // lower, so each end refuses one direction.
    EXPECT_FALSE(map->nextMap()) << "area2 is the furthest reached";
    EXPECT_TRUE(map->prevMap());
    EXPECT_EQ(map->shownArea(), "area1");
    EXPECT_FALSE(map->prevMap());
    EXPECT_TRUE(map->nextMap());
    EXPECT_EQ(map->shownArea(), "area2");
    EXPECT_EQ(heardNames("UPDATE_STARS"), std::vector<std::string>{}) << "a turn sends no star totals";

    // area3 now counts as reached, so the gate is the one thing left that can stop the turn. The
    // map is entered again under the new limits.
    GlobalConfig::mapData->setMaxPlayerCountry(2);
    controllers.cleanControllerByName("mapController");
    gatesUpToArea2();
    map = enter(Value::object({{"currentCountry", "area2"}}));
    // Entering area2 meets an open gate, but clearing makes sure the popup found at index 0 comes
    // from the turn.
    popups.clear();
    EXPECT_FALSE(map->nextMap());
    ASSERT_EQ(popupNames(), std::vector<std::string>{"unlockAreaPopup"});
    EXPECT_EQ(map->shownArea(), "area2");
    // The gate opens: its trigger turns the page.
    player().unblockAreaByID("area3");
    // The area has to be unblocked before the trigger runs, in the order a real unlock would take.
    // The trigger then completes the turn that nextMap refused.
    popups[0].data.get("triggerFunction").call();
    EXPECT_EQ(map->shownArea(), "area3");
}

TEST_F(LevelStart, TheAutomaticPlayerIsHandedTheMapAndStartsTheLevelItChose) {
    quarryDeal::testing::AutoPlay::Switches on;
    on.doAutoPlay = true;
    on.autoLevelSelect = true;
    auto autoPlay = std::make_shared<quarryDeal::testing::AutoPlay>(on);
    // The level controller and the map share one automatic player, so what it picks on the map is
    // what it holds when the level runs.
    quarryDeal::controller::MinigameController::services().autoPlay = autoPlay;
    MapController::services().autoPlayer = autoPlay;
    // The fixture has already entered the map without an automatic player. It is handed over on
    // entry, so a new visit is needed.
    controllers.cleanControllerByName("mapController");
    popups.clear();
    map = enter(Value::object({{"currentCountry", "area1"}}));
    // Every level of area1 holds stars and none is followed by a locked one:
    // on to the next area, where level 2 is the first not played.
    EXPECT_EQ(map->shownArea(), "area2");
    EXPECT_EQ(autoPlay->nextLevel, 2);
    // The global number of area2 level 2, again 3 + 2. The choice goes through the ordinary intro
    // popup, as a player's tap would.
    EXPECT_EQ(autoPlay->globaLevel, 5);
    EXPECT_EQ(autoPlay->levelTarget, 200) << "entry 2 of the level's objectives";
    ASSERT_EQ(popupNames(), std::vector<std::string>{"minigameIntroPopup"});
    EXPECT_EQ(popups[0].data.get("levelDefinition").as<LevelDefinition>()->levelName(), "level_2");
}

}  // namespace
}  // namespace neighbours_test
