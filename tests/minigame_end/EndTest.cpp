// The end of a level through the level controller and the headless board
// view: what a win pays and reports, what a loss and a quit report, the end
// show and the popups, the interstitial counter, the way back to the map,
// the completion popup, and the end that must happen only once.
#include "EndFixture.h"

#include "platform/app/Application.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/model/Objective.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"

namespace minigame_test {
namespace {

using quarryDeal::interfaces::IMinigameView;
using quarryDeal::model::MinigameResult;

// Long enough for the end show of a full deck.
constexpr double END_SHOW_S = 20.0;

// Four free cards 8, 9, 10, J (the first a goal card) on a 7; four cards in
// a row reach a combo reward of 7 coins.
LevelSpec fourInARow(int pointsTarget) {
    // A points target of 1 is reached with the first card, while 100000 stays out of reach, so the
    // argument decides whether the third star is earned.
    LevelSpec spec{.slots = {{0, 0, true, true}, {400, 0}, {800, 0}, {1200, 0}}, .objectives = {1, 1, pointsTarget, 0}};
    const auto coins = comboRow({{"coins", 7}, {"none", 0}, {"none", 0}, {"none", 0}, {"none", 0}});
    // Both combo rows are the same, so the reward does not depend on which of them is in use.
    spec.combo = platform::Value::object({{"first", coins}, {"second", coins}});
    return spec;
}
// In slot order, with the hand card last. Each card goes on the one before it: 8 on 7, 9 on 8, 10
// on 9, J on 10.
const std::vector<unsigned> FOUR_IN_A_ROW = {R8, R9, R10, J, R7};

// ---------------------------------------------------------------- a win

struct WinCase {
    const char* name;
    // With 4 the board is empty and the level ends by itself. With fewer the test ends it.
    int cardsTaken;
    int pointsTarget;
    // Stars already held before this play. They are reached again but pay nothing.
    std::array<bool, 3> held;
    std::uint32_t timesPlayed;
    // Coins expected for each star, in the order of the objectives.
    std::array<int, 3> awards;
    // The combo coins, which are paid whether or not any star is new.
    double tip;
};

TEST_F(EndTest, WinPaysNewStarsAndTipGivesTheLifeBackAndCountsThePlay) {
    const WinCase cases[] = {
        {"one star", 1, 100000, {false, false, false}, 0, {20, 0, 0}, 0},
        {"two stars and the tip", 4, 100000, {false, false, false}, 0, {20, 20, 0}, 7},
        {"three stars and the tip", 4, 1, {false, false, false}, 0, {20, 20, 20}, 7},
        {"all stars held: only the tip", 4, 1, {true, true, true}, 0, {0, 0, 0}, 7},
        {"stars 0 and 2, star 0 held", 1, 1, {true, false, false}, 0, {0, 0, 20}, 0},
        {"a later win pays the later tier", 4, 1, {false, false, false}, 1, {10, 10, 10}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives, coins, the level's record and the recorded lists all start over for each case.
        SetUp();
        listenToCommands();
        std::vector<std::string> kept;
        MinigameController::services().updateUserPosition = [&](const std::string& level, const std::string& area,
                                                                 std::int32_t points) {
            // One text per call, so a single comparison checks the level, the area, the points and
            // the number of calls.
            kept.push_back(level + ":" + area + ":" + std::to_string(points));
        };
        auto rec = record("area1", 1);
        // The record is filled before the level starts, so that these stars and plays count as
        // earlier ones.
        rec->setStars(quarryDeal::model::LevelData::Stars{c.held[0], c.held[1], c.held[2]});
        rec->setTimesPlayed(c.timesPlayed);
        startAt("area1", 1, fourInARow(c.pointsTarget), FOUR_IN_A_ROW);
        rememberDeal();
        for (int i = 0; i < c.cardsTaken; ++i) ASSERT_TRUE(tap(slot(static_cast<std::size_t>(i))));
        // Taking all four cards has ended the level already. After one card the goal is met but
        // three cards are left, so END GAME is needed to collect the win.
        if (!controller->levelEnded()) controller->endGame();
        ASSERT_TRUE(controller->gameWon());

        // With three new stars and the tip this is 20 + 20 + 20 + 7 = 67. A later win gives 10 +
        // 10 + 10 + 7 = 37.
        const int coins = c.awards[0] + c.awards[1] + c.awards[2] + static_cast<int>(c.tip);
        EXPECT_EQ(player()->lives(), 5) << "the life spent comes back";
        EXPECT_EQ(player()->softCurrency(), 1000 + coins);
        // Stars and tip are recorded as one sum. Two entries would mean the coins were recorded in
        // parts or twice.
        EXPECT_EQ(silverDiffs, (std::vector<std::int64_t>{coins})) << "recorded for the merge";
        EXPECT_EQ(localCount("SAVE_LEVEL_FINISHED"), 1u);
        EXPECT_EQ(rec->timesPlayed(), c.timesPlayed + 1);
        // The award is kept in two places, and both must agree: the static list and the objective
        // itself.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(quarryDeal::model::LevelData::lastPointsAwarded[i], c.awards[i]) << "slot " << i;
            EXPECT_EQ(controller->objectiveManager()->objectiveAt(i)->award(), c.awards[i]) << "slot " << i;
        }

        const auto sent = requestsNamed("LevelFinished");
        ASSERT_EQ(sent.size(), 1u);
        const platform::Value& p = sent[0].parameters;
        EXPECT_EQ(p.get("country_id").asString(), "area1");
        EXPECT_EQ(p.get("level_id").asString(), "level_1");
        // The request lists the stars reached in this play, not the new ones. With star 0 already
        // held and one card taken it still sends 1, 0, 1. The first is 1 in every case because the
        // first card taken is the goal card.
        const int all = c.cardsTaken == 4 ? 1 : 0;
        EXPECT_EQ(p.get("stars").toJsonText(),
                  platform::Value::array({1, all, c.pointsTarget == 1 ? 1 : 0}).toJsonText());
        EXPECT_EQ(p.get("points").asInt(), controller->currentPoints());
        EXPECT_EQ(p.get("tip").asNumber(), c.tip);

        // The coins and the request are done by now, before any time has passed. The popup is what
        // comes later.
        EXPECT_TRUE(opened.empty()) << "the popup waits for the end show";
        advance(END_SHOW_S);
        const auto* outro = popupNamed("minigameOutroPopup");
        ASSERT_NE(outro, nullptr);
        const auto result = outro->data.get("result").as<MinigameResult>();
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->gameWon);
        EXPECT_EQ(result->points, controller->currentPoints());
        EXPECT_EQ(result->tip, c.tip);
        EXPECT_EQ(result->levelName, "level_1");
        // The result holds the controller's own objectives, so the popup sees the awards set
        // above.
        EXPECT_EQ(result->objectives, controller->objectiveManager()->objecitves());
        EXPECT_EQ(outro->data.get("toRemoteData").get("level_id").asString(), "level_1");
        const auto lives = commandsNamed("updateLivesCommand");
        // The lives are announced once, with the returned life already counted.
        ASSERT_EQ(lives.size(), 1u);
        EXPECT_EQ(lives[0].get("lives").asInt(), 5);
        EXPECT_EQ(mixer->count("levelWon_01"), 1);
        EXPECT_EQ(ads->callCount("showInterstitial"), 0u);
        EXPECT_EQ(kept, (std::vector<std::string>{"level_1:area1:" + std::to_string(controller->currentPoints())}))
            << "the level's leaderboard keeps the points";
        TearDown();
    }
}

TEST_F(EndTest, LossAndQuitPayNothingAndReportPointsZero) {
    listenToCommands();
    // The points target of 1 is in easy reach here, which shows that points alone do not win a
    // level whose goal card is left.
    startAt("area1", 1, fourInARow(1), FOUR_IN_A_ROW);
    controller->endGame();  // the goal card is still on the board
    EXPECT_FALSE(controller->gameWon());
    EXPECT_GT(controller->currentPoints(), 0) << "the deck left counts, but is not reported";
    EXPECT_EQ(player()->lives(), 4);
    EXPECT_EQ(player()->softCurrency(), 1000);
    EXPECT_TRUE(silverDiffs.empty());
    EXPECT_EQ(localCount("SAVE_LEVEL_FINISHED"), 0u);
    EXPECT_EQ(record("area1", 1)->timesPlayed(), 0u);
    auto sent = requestsNamed("LevelFinished");
    ASSERT_EQ(sent.size(), 1u);
    // The whole text is compared, which also shows that a loss sends no "stars" field.
    EXPECT_EQ(sent[0].parameters.toJsonText(),
              R"({"country_id":"area1","level_id":"level_1","points":0,"tip":0})");
    advance(END_SHOW_S);
    ASSERT_NE(popupNamed("failPopup"), nullptr);
    EXPECT_EQ(popupNamed("minigameOutroPopup"), nullptr);
    EXPECT_EQ(controller->result()->points, 0);
    EXPECT_EQ(mixer->count("levelLost_01"), 1);
    // The second half starts another level in the same test without a new SetUp, so the first one
    // is put away here and the recorded lists are cleared below.
    controller->clean();

    // A quit: the level's report and the way to the map, nothing else.
    store->requests.clear();
    opened.clear();
    listen({"resetHud"});
    startAt("area1", 2, fourInARow(1), FOUR_IN_A_ROW);
    rememberDeal();
    // Starting a level may send commands too. Cleared here, the list holds just what the quit
    // sends.
    commands.clear();
    // The loss above was a first loss and has shown an interstitial already, so the quit is
    // checked against the count from before it.
    const std::size_t adsBefore = ads->callCount("showInterstitial");
    ASSERT_TRUE(view->tapBoardCard(slot(0)));  // still flying at the quit
    bus().dispatchEventWith("exitGame");
    EXPECT_FALSE(controller->gameInprogress()) << "the pause popup no longer opens";
    EXPECT_TRUE(controller->levelQuit());
    sent = requestsNamed("LevelFinished");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].parameters.toJsonText(),
              R"({"country_id":"area1","level_id":"level_2","points":0,"tip":0})");
    // The order is part of the check, and the lines below pick the commands by their place in it.
    EXPECT_EQ(commandNames(), (std::vector<std::string>{"updateLivesCommand", "customizeHudCommand",
                                                        "managePreloaderCommand", "refreshMapProgressa"}));
    EXPECT_EQ(commands[1].second.get("sceneName").asString(), "mapScene");
    EXPECT_TRUE(commands[2].second.get("show").asBool());
    EXPECT_EQ(commands[3].second.get("currentCountry").asString(), "area1");
    EXPECT_TRUE(lastHeard("resetHud")->get("instant").asBool());
    EXPECT_EQ(player()->lives(), 4) << "the life spent stays spent";

    // Neither a second quit nor the landing of the flying card reports it again.
    bus().dispatchEventWith("exitGame");
    // Time enough for the flying card to land and for an end show to run, if the quit had wrongly
    // left one to come.
    advance(END_SHOW_S);
    EXPECT_EQ(requestsNamed("LevelFinished").size(), 1u);
    EXPECT_FALSE(controller->levelEnded() && controller->result()) << "no end show, no result";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(player()->softCurrency(), 1000);
    EXPECT_EQ(ads->callCount("showInterstitial"), adsBefore);
}

// The counter is static and goes on from level to level. The levels are started in one test
// without a new SetUp, so nothing resets it in between.
TEST_F(EndTest, InterstitialFollowsTheFirstAndEveryThirdLostLevel) {
    // Losses 1 to 6 with a quit between the 2nd and the 3rd.
    std::vector<std::size_t> shownAfter;
    int losses = 0;
    // Seven runs with the quit at run 2 make six losses: runs 0 and 1 are losses 1 and 2, and runs
    // 3 to 6 are losses 3 to 6.
    for (int run = 0; run < 7; ++run) {
        startAt("area1", 1, fourInARow(1), FOUR_IN_A_ROW);
        const std::size_t before = ads->callCount("showInterstitial");
        if (run == 2) {
            bus().dispatchEventWith("exitGame");
        } else {
            // The goal card is still on the board, so ending the level here is a loss.
            controller->endGame();
            advance(END_SHOW_S);
            ++losses;
            // Notes the number of the loss and not of the run, so a quit that counted as a loss
            // would shift the list.
            if (ads->callCount("showInterstitial") > before) shownAfter.push_back(static_cast<std::size_t>(losses));
        }
        controller->clean();
    }
    // The first loss shows one, and after that every loss whose number divides by three.
    EXPECT_EQ(shownAfter, (std::vector<std::size_t>{1, 3, 6}));
    // Six and not seven: the quit left the counter alone.
    EXPECT_EQ(MinigameController::adsCounter, 6);
    EXPECT_EQ(ads->calls().back().args.get("location").asString(), "Level Complete");
}

TEST_F(EndTest, TimeObjectiveStarFillsBeforeTheOutroOpens) {
    // The objective's update event may also come during play. Only updates with "force" set are
    // collected, since those mark the filling of the star.
    std::vector<platform::Value> fills;
    bus().addEventListener(
        "updateOBJECTIVE_FINISH_IN_TIME",
        [&](platform::Event& e) {
            if (e.data().get("force").asBool()) fills.push_back(e.data());
        },
        busOwner);
    // One goal card and a level of 60 seconds, so a single tap ends the level with time left on
    // the clock.
    LevelSpec spec{.slots = {{0, 0, true, true}}, .levelTime = 60, .objectives = {1, 0, 1, 1}};
    startAt("area1", 1, spec, {R8, R7});
    rememberDeal();
    // Lets some of the time run, so the progress of 0 expected below can't simply be an untouched
    // clock.
    advance(2.0);
    ASSERT_TRUE(tap(slot(0)));
    ASSERT_TRUE(controller->levelEnded());
    EXPECT_TRUE(fills.empty()) << "after the end show";
    // Added once the level has ended, so it checks the order for every update from here on: the
    // outro must not be open yet when one arrives.
    bus().addEventListener(
        "updateOBJECTIVE_FINISH_IN_TIME",
        [&](platform::Event&) { EXPECT_EQ(popupNamed("minigameOutroPopup"), nullptr) << "before the outro"; },
        busOwner);
    advance(END_SHOW_S);
    ASSERT_EQ(fills.size(), 1u);
    // The default of -1 tells a missing field from a real 0.
    EXPECT_EQ(fills[0].get("currentProgress").asInt(-1), 0);
    // The level's 60 seconds in milliseconds.
    EXPECT_EQ(fills[0].get("targetProgress").asInt(), 60000);
    EXPECT_NE(popupNamed("minigameOutroPopup"), nullptr);
}

// ---------------------------------------------------------------- the reply and the map

struct MapCase {
    // One way back to the map: the level won, what the store answered, whether the next area's
    // gate is open, and the map refreshes and settings that must follow.
    const char* name;
    int level;               // of area1 (3 levels)
    const char* unlocked;    // the reply's lUL, or none
    bool gateOpen;           // of area2
    std::vector<std::pair<std::string, bool>> refreshes;  // {currentCountry, changeScene}
    std::string lastUnlocked;
    bool switchToLatest;
};

TEST_F(EndTest, WayBackToTheMapFollowsTheReplyAndTheGates) {
    const MapCase cases[] = {
        {"no reply", 3, nullptr, true, {{"area1", true}}, "", false},
        {"not the last level", 2, "area2", true, {{"area1", true}}, "", false},
        {"a new area, gate open", 3, "area2", true, {{"area1", false}, {"area2", true}}, "area2", false},
        {"a new area, gate closed", 3, "area2", false, {{"area1", false}, {"area1", true}}, "area1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set again in each turn, because TearDown puts the game settings back to their defaults.
        quarryDeal::config::GameSettings::AREA_UNLOCK_DELAY = 100000;
        if (c.gateOpen) {
            // An area has to be on the blocked list before it can be unblocked. In the other cases
            // area2 gets no entry here.
            player()->addBlockedAreaToList("area2");
            player()->unblockAreaByID("area2");
        }
        listenToCommands();
        startAt("area1", c.level, {.slots = {{0, 0, true, true}}}, {R8, R7});
        controller->forceFail = false;
        rememberDeal();
        ASSERT_TRUE(tap(slot(0)));
        // The reply comes after the win and before the popup is closed, which is the moment the
        // way to the map is chosen. A reply that comes later is tested in
        // LateReplyOnlyKeepsItsData.
        if (c.unlocked) replyLevelFinished(platform::Value::object({{"lUL", c.unlocked}, {"x_best_score", 1}}));
        advance(END_SHOW_S);
        // Drops the commands of the end show, so what follows comes from closing the popup.
        commands.clear();
        closePopup("minigameOutroPopup");

        const auto refreshes = commandsNamed("refreshMapProgressa");
        // A refresh without "changeScene" is read as true, so leaving the field out means that the
        // scene changes.
        std::vector<std::pair<std::string, bool>> got;
        for (const auto& r : refreshes)
            got.emplace_back(r.get("currentCountry").asString(), r.get("changeScene").asBool(true));
        // A new area takes two refreshes: area1 first without a scene change, then the one that
        // does change the scene. That goes to area2 if its gate is open and back to area1 if not.
        // An area named in the reply to a level that isn't the last makes no difference.
        EXPECT_EQ(got, c.refreshes);
        EXPECT_EQ(commandNames().front(), "customizeHudCommand");
        EXPECT_EQ(quarryDeal::config::GlobalConfig::lastUnlockedCountry, c.lastUnlocked);
        EXPECT_EQ(quarryDeal::config::GlobalConfig::switchToLatestCountry, c.switchToLatest);
        // Both replies with an area and the flag set it. Without a reply it keeps the value false.
        EXPECT_EQ(MinigameController::SHARE_BEST_SCORE, c.unlocked != nullptr);
        // A second close changes nothing.
        commands.clear();
        closePopup("minigameOutroPopup");
        EXPECT_TRUE(commands.empty());
        TearDown();
    }
}

// Level 3 of area2 is the last one on the fixture's map. Both runs differ in the outcome alone, so
// the completion popup and the opened gate can be put down to the win.
TEST_F(EndTest, CompletionPopupFollowsOnlyAWonLastLevelOfTheGame) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "lost");
        SetUp();
        // A gate entry for every area.
        player()->setAreaUnblockingProgress(
            std::vector<quarryDeal::model::AreaGateProgress>{quarryDeal::model::AreaGateProgress::defaultEntry()});
        player()->addBlockedAreaToList("area2");
        // The only card is the goal card and goes on the 7, so one tap wins and ending at once
        // loses.
        startAt("area2", 3, {.slots = {{0, 0, true, true}}}, {R8, R7});
        controller->forceFail = false;
        rememberDeal();
        if (win)
            ASSERT_TRUE(tap(slot(0)));
        else
            controller->endGame();
        advance(END_SHOW_S);
        const char* popup = win ? "minigameOutroPopup" : "failPopup";
        ASSERT_NE(popupNamed(popup), nullptr);
        EXPECT_EQ(popupNamed("completedPopup"), nullptr) << "not before the popup has closed";
        // The completion popup is opened from inside this call, as a result of the first popup
        // closing.
        closePopup(popup);
        EXPECT_EQ(popupNamed("completedPopup") != nullptr, win);
        // The map ends at area2, so area3 stands for whatever may be added after the last area. A
        // win of the last level leaves its gate open already.
        const auto* beyond = player()->getAreaProgressByID("area3");
        EXPECT_EQ(beyond != nullptr && beyond->isOpen(), win);
        TearDown();
    }
}

TEST_F(EndTest, LateReplyOnlyKeepsItsData) {
    listenToCommands();
    startAt("area1", 3, {.slots = {{0, 0, true, true}}}, {R8, R7});
    controller->forceFail = false;
    rememberDeal();
    ASSERT_TRUE(tap(slot(0)));
    advance(END_SHOW_S);
    closePopup("minigameOutroPopup");
    // The commands of the way to the map have been sent by now. Anything heard after this comes
    // from the late reply.
    commands.clear();
    replyLevelFinished(platform::Value::object({{"lUL", "area2"}, {"x_best_score", true}}));
    EXPECT_TRUE(MinigameController::SHARE_BEST_SCORE);
    EXPECT_TRUE(commands.empty()) << "the map is on its way already";
    // The flag is true from the reply before, so this also shows that each reply writes it anew.
    replyLevelFinished(platform::Value::object({{"lUL", "area2"}, {"x_best_score", "yes"}}));
    EXPECT_FALSE(MinigameController::SHARE_BEST_SCORE) << "only true or 1";
}

// ------------------------------------------------ an end popup that cannot be built

// Without its popup the level goes straight to the map, and the scene
// change frees the controller and its board view (done here by the map
// command): nothing may run on them afterwards, neither the end sound nor
// the HUD's reset, nor the board view's dispatch of the end show's event
// (under ASan a use of the freed view or controller fails the run).
TEST_F(EndTest, WithoutItsPopupTheEndLeadsToTheMapAndNothingRunsAfterIt) {
    // A level can be ended by play or by the cheat event, and be won or lost. Each of the four
    // goes through the end without a popup.
    struct Case {
        const char* name;
        bool cheat;
        bool win;
    };
    const Case cases[] = {
        {"a win", false, true}, {"a loss", false, false}, {"a cheat win", true, true}, {"a cheat loss", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Replaces the opener that SetUp has just installed, so it has to come after it. Returning
        // null is how a popup that can't be built looks to the controller.
        qd::view::PopupFactory::instance().setOpener(
            [](const std::string&, const platform::Value&, const std::string&) { return nullptr; });
        startAt("area1", 1, {.slots = {{0, 0, true, true}}}, {R8, R7});
        controller->forceFail = false;
        rememberDeal();
        std::size_t commandsAtMap = 0, soundsAtMap = 0;
        bus().addEventListener(
            qd::event::GameEventDispatcher::UPDATE_GAME_MANAGER,
            [&](platform::Event& e) {
                // Records the commands here in place of listenToCommands, because the same
                // listener also has to free the controller at the right moment. The command is
                // stored before the check, so the map command is counted too.
                commands.push_back({e.data().get("command").asString(), e.data()});
                if (commands.back().first != "refreshMapProgressa") return;
                // This runs inside the event's dispatch, as the scene change would, while the
                // callers further up may still belong to the controller or the view. The
                // controller is cleaned while it still has its view, and then both are dropped.
                controller->clean();
                controller.reset();
                view.reset();
                // The sizes at the moment of the scene change. The lists must not have grown by
                // the end of the test.
                commandsAtMap = commands.size();
                soundsAtMap = mixer->plays.size();
            },
            busOwner);
        if (c.cheat) {
            bus().dispatchEventWith(qd::event::EventNames::CHEAT_END_GAME, false,
                                    platform::Value::object({{"result", c.win ? "win" : "lose"}, {"stars", 1}}));
        } else if (c.win) {
            ASSERT_TRUE(tap(slot(0)));
        } else {
            controller->endGame();
        }
        advance(END_SHOW_S);
        // The way to the map starts from the main loop's next turn.
        platform::app::Application::instance().runTasks();

        // Only the map command resets the controller, so a null pointer proves that the way was
        // gone to its end.
        ASSERT_EQ(controller, nullptr) << "the map was reached";
        EXPECT_EQ(commands.size(), commandsAtMap) << "a command after the scene change: " << commands.back().first;
        EXPECT_EQ(mixer->plays.size(), soundsAtMap) << "a sound after the scene change";
        // The sound count taken at the map can't tell whether the end sound was played at all, so
        // that is checked here.
        EXPECT_GE(mixer->count(c.win ? "levelWon_01" : "levelLost_01"), 1) << "the end sound, before the map";
        // The listener captures this turn's locals by reference, so its owner is let go before
        // TearDown and before those locals are gone.
        busOwner.reset();
        TearDown();
    }
}

// ---------------------------------------------------------------- once only

TEST_F(EndTest, LevelEndsOnceWhenTheBoardEmptiesWhileASpongeFlies) {
    // The sponge card unlocks the input while it flies; a deck tap or a
    // removal booster empties the board; then the sponge lands and END GAME
    // comes too.
    for (bool byBooster : {false, true}) {
        SCOPED_TRACE(byBooster ? "a removal booster" : "a deck tap");
        SetUp();
        // A lone sponge card that is also the goal. With the booster a second goal card is added,
        // which gives the booster something to take.
        std::vector<Slot> slots = {{0, 0, true, true, "FLY_FLAP"}};
        if (byBooster) slots.push_back({400, 0, true, true});
        // The king goes on neither the 8 nor the 7, so the second card can leave the board only by
        // the booster.
        startAt("area1", 1, {.slots = slots}, byBooster ? std::vector<unsigned>{R8, K, R7} : std::vector<unsigned>{R8, R7});
        rememberDeal();
        // Tapped through the view, with no time advanced after it, so the sponge is still in the
        // air for the steps below.
        ASSERT_TRUE(view->tapBoardCard(slot(0)));
        ASSERT_TRUE(view->touchable()) << "unlocked while the sponge flies";
        // The wait is 0 so that the booster empties the board before the sponge lands.
        if (byBooster)
            useOn("booster_1", slot(1), 0.0);
        else
            ASSERT_TRUE(view->tapDeck());
        ASSERT_TRUE(controller->board().empty());
        ASSERT_TRUE(controller->levelEnded());
        // The sponge lands during this time and finds the board empty, which is the second cause
        // to end the level.
        advance(END_SHOW_S);
        // The third and fourth causes: the view's END GAME event and a direct call, both after the
        // end show is over.
        view->events().dispatchEventWith(IMinigameView::END_GAME);
        controller->endGame();
        advance(END_SHOW_S);
        EXPECT_EQ(requestsNamed("LevelFinished").size(), 1u);
        EXPECT_EQ(localCount("SAVE_LEVEL_FINISHED"), 1u);
        // One life back on top of 4. A second end would show here as 6, and below as a second
        // entry or play.
        EXPECT_EQ(player()->lives(), 5);
        EXPECT_EQ(silverDiffs.size(), 1u);
        EXPECT_EQ(record("area1", 1)->timesPlayed(), 1u);
        EXPECT_EQ(view->callCount("showEndGameAnimation"), 1u);
        EXPECT_EQ(opened.size(), 1u);
        TearDown();
    }
}

// The extra cards of a purchase still waiting for its answer when END GAME is pressed.
class PendingPurchase : public EndTest {
protected:
    // Keeps the two outcomes of a purchase without running either, so the purchase stays open
    // until the test calls `success` or `fail`.
    struct Purchases : quarryDeal::controller::ILevelPurchases {
        Step success, fail;
        // Whatever the player owns, the purchase goes ahead, so the tests depend on the answer
        // alone.
        bool canAfford(const quarryDeal::model::Price&, int) override { return true; }
        void purchaseRemote(const std::string&, const std::string&, const quarryDeal::model::Price&, int, bool,
                            Step onSuccess, Step onFail) override {
            success = std::move(onSuccess);
            fail = std::move(onFail);
        }
    };
    // Leaves each test at the same point: the deck is played out, a purchase of cards is under
    // way, and END GAME has been pressed while its answer is still due.
    void SetUp() override {
        EndTest::SetUp();
        auto shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
        // Five cards for a price of 20. The 5 is the deck size expected after a successful
        // purchase.
        auto item = std::make_shared<quarryDeal::model::ShopItemDescription>(
            quarryDeal::model::Price(20), 5, quarryDeal::model::ShopItemDescription::TYPE_CARDS_SHOP_ITEM);
        item->setDbId("cards");
        shop->addItem(item);
        quarryDeal::config::GlobalConfig::shop = shop;
        // The service and the shop are in place before the level starts, so the controller finds
        // both.
        MinigameController::services().purchases = purchases;
        startAt("area1", 1, {.slots = {{0, 0, true, true}, {400, 0}}}, {R10, R10, K}, R2);
        while (!controller->deck().empty()) controller->onDeckSelectedHandler();
        // Lets the cards from the deck settle before the view is tapped again.
        advance(1.0);
        ASSERT_TRUE(view->tapBuyCards());
        ASSERT_TRUE(view->tapEndGame());
    }
    // Made with the fixture and shared with the controller's services, so a test can answer the
    // purchase through this pointer.
    std::shared_ptr<Purchases> purchases = std::make_shared<Purchases>();
};

TEST_F(PendingPurchase, EndGameWaitsAndEndsWhenThePurchaseFails) {
    EXPECT_FALSE(controller->levelEnded()) << "END GAME waits for the answer";
    EXPECT_TRUE(requestsNamed("LevelFinished").empty());
    // The END GAME press from SetUp is carried out now. The player doesn't have to press again.
    purchases->fail();
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_EQ(requestsNamed("LevelFinished").size(), 1u);
}

// The other answer to the same state: the purchase succeeds, and the END GAME press that was
// waiting is dropped.
TEST_F(PendingPurchase, BoughtCardsKeepTheLevelGoing) {
    purchases->success();
    EXPECT_FALSE(controller->levelEnded()) << "the coins bought cards to play";
    // The deck was empty before, so these five are the cards of the shop item.
    EXPECT_EQ(controller->deck().size(), 5u);
    advance(1.0);
    EXPECT_TRUE(tapDeck()) << "the bought cards are played";
    // The dropped press does not block a later one: a new END GAME ends the level, with a single
    // report.
    controller->endGame();
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_EQ(requestsNamed("LevelFinished").size(), 1u);
}

}  // namespace
}  // namespace minigame_test
