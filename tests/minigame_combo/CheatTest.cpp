// The two level cheats of the debug console: the end of a level with a
// chosen result and number of stars (objectives, points, report, popup and
// the way back to the map), and points added or taken away.
#include "minigame_end/EndFixture.h"

#include "ComboFixture.h"

#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/model/MinigameResult.h"

namespace minigame_test {
namespace {

using qd::event::EventNames;

// Both cheats are sent as events on the bus, so the tests also cover the controller's listening to
// them.
class Cheat : public EndTest {
protected:
    void cheatEnd(const platform::Value& data) { bus().dispatchEventWith(EventNames::CHEAT_END_GAME, false, data); }
    // One flag for each objective the level has, in the order goal cards, all cards, points,
    // clock; objectives that are not set take no place.
    std::vector<int> stars() const { return controller->objectiveManager()->objeciveArrayRsult(); }
    // The index counts the objectives present, so the same number can mean different ones: 0 is
    // the all-cards objective in a level without goal cards. An index past the end throws.
    double progress(std::size_t i) const {
        return controller->objectiveManager()->objecitves().at(i)->currentProgress();
    }
};

// A goal card (slot 0) and two more; objectives goal cards, points (200)
// and a 60 s clock.
LevelSpec timedLevel() {
    // The four objective values stand for goal cards, all cards, points and clock. All cards is
    // off here, so the flags read goal, points, clock.
    return {.slots = {{0, 0, true, true}, {400, 0}, {800, 0}}, .levelTime = 60, .objectives = {1, 0, 200, 1}};
}

TEST_F(Cheat, EndOfALevelFollowsTheResultAndTheStars) {
    struct Case {
        const char* name;
        platform::Value data;
        bool won;
        std::vector<int> stars;
        double points;  // reported
    };
    const auto end = [](const char* result, int stars) {
        return platform::Value::object({{"result", result}, {"stars", stars}});
    };
    // One card taken before the cheat: 1 point.
    const Case cases[] = {
        {"win with 3 stars: all lit, the points target twice more", end("win", 3), true, {1, 1, 1}, 401},
        {"won without stars counts one", platform::Value::object({{"result", "won"}}), true, {1, 1, 1}, 401},
        {"win with 0 stars", end("win", 0), true, {1, 1, 1}, 201},
        {"lose with 0 stars: no step, the time star lost", end("lose", 0), false, {0, 0, 0}, 0},
        {"any other result loses", end("draw", 2), false, {1, 1, 0}, 0},
        {"no result: the objectives say, here the goal card is left", end("", 1), false, {0, 1, 1}, 0},
        {"no result and 2 stars: the goal objective too", end("", 2), true, {1, 1, 1}, 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up and torn down for every case, so the counts of requests, commands
        // and popups below belong to one ending.
        SetUp();
        listen({"endGame", "resetHud"});
        listenToCommands();
        // Read before the level starts: a loss must leave this number unchanged and a win must
        // raise it by one.
        const int lives = player()->lives();
        startAt("area1", 1, timedLevel(), {R9, R8, R2, R7});
        rememberDeal();
        // The 8 goes on the 7, and the 9 on the goal slot stays, so the goal star can come from
        // nothing but the cheat.
        ASSERT_TRUE(tap(slot(1)));
        cheatEnd(c.data);

        EXPECT_TRUE(controller->levelEnded());
        EXPECT_FALSE(view->boardEnabled());
        EXPECT_EQ(heardCount("endGame"), 1u);
        EXPECT_FALSE(controller->levelTimer()->isSampling());
        EXPECT_EQ(stars(), c.stars);
        ASSERT_NE(controller->result(), nullptr);
        EXPECT_EQ(controller->result()->gameWon, c.won);
        EXPECT_EQ(controller->result()->points, c.points);
        const auto sent = requestsNamed("LevelFinished");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].parameters.get("points").asNumber(), c.points);
        // After a loss the parameter is absent altogether, not sent as 0.
        EXPECT_EQ(sent[0].parameters.has("stars"), c.won);
        EXPECT_EQ(player()->lives(), c.won ? lives + 1 : lives) << "a win gives the life back";
        EXPECT_EQ(commandsNamed("updateLivesCommand").size(), 1u);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, c.won ? "minigameOutroPopup" : "failPopup");
        EXPECT_GE(mixer->count(c.won ? "levelWon_01" : "levelLost_01"), 1);
        EXPECT_EQ(commandsNamed("customizeHudCommand").back().get("sceneName").asString(), "mapScene");
        EXPECT_TRUE(lastHeard("resetHud")->get("instant").asBool());
        EXPECT_EQ(controller->tip(), 0);

        // Nothing more ends it; the popup's closing leads back to the map.
        cheatEnd(c.data);
        // Neither a second cheat nor the end button may report the level again; a second request
        // would count the result twice.
        view->tapEndGame();
        EXPECT_EQ(requestsNamed("LevelFinished").size(), 1u);
        closePopup(opened[0].name);
        EXPECT_EQ(commandsNamed("refreshMapProgressa").size(), 1u);
        TearDown();
    }
}

TEST_F(Cheat, ThirdStarCollectsTheBoardForTheAllCardsObjective) {
    // No card is taken before the cheat, so the progress of 3 comes entirely from the cards it
    // collects.
    startAt("area1", 1, {.slots = row(3), .objectives = {0, 1, 10, 0}}, {R2, R3, R4, R7});
    cheatEnd(platform::Value::object({{"result", "win"}, {"stars", 3}}));
    EXPECT_EQ(progress(0), 3) << "every card still on the board counted";
    EXPECT_EQ(stars(), (std::vector<int>{1, 1}));
    // Starts from 0 points, so the target of 10 counted twice gives exactly 20.
    EXPECT_EQ(controller->result()->points, 20) << "the points objective's progress: its target twice";
    EXPECT_TRUE(controller->result()->gameWon);
}

// The third objective value is 0, so there is no target to derive a score from and a fixed one is
// used.
TEST_F(Cheat, WithoutAPointsObjectiveTheResultScores1000) {
    startAt("area1", 1, {.slots = row(2), .objectives = {1, 1, 0, 0}}, {R2, R3, R7});
    cheatEnd(platform::Value::object({{"result", "win"}, {"stars", 1}}));
    EXPECT_EQ(controller->result()->points, 1000);
}

TEST_F(Cheat, AddedPointsCountForTheScoreAndTheObjectiveNeverBelowZero) {
    startAt("area1", 1, {.slots = row(2)}, {R8, R2, R7}, R7);
    rememberDeal();
    bus().dispatchEventWith(EventNames::CHEAT_ADD_POINTS, false, 30.7);
    EXPECT_EQ(controller->currentPoints(), 30) << "cut to a whole number";
    EXPECT_EQ(progress(2), 30);
    // The score may go negative, 30 - 50 = -20, while the objective's progress stops at 0.
    bus().dispatchEventWith(EventNames::CHEAT_ADD_POINTS, false, -50);
    EXPECT_EQ(controller->currentPoints(), -20);
    EXPECT_EQ(progress(2), 0);
    bus().dispatchEventWith(EventNames::CHEAT_ADD_POINTS, false, "x");
    EXPECT_EQ(controller->currentPoints(), -20) << "no number adds nothing";
}

TEST_F(Cheat, CheatsWaitForTheDealToEnd) {
    // The last argument leaves the deal still running, which is the state under test.
    start({.slots = row(4)}, {R2, R3, R4, R5, R7}, R7, {false, false, false, false}, false);
    bus().dispatchEventWith(EventNames::CHEAT_ADD_POINTS, false, 40);
    cheatEnd(platform::Value::object({{"result", "win"}}));
    EXPECT_EQ(controller->currentPoints(), 0);
    EXPECT_FALSE(controller->levelEnded());
    advance(2.0);
    bus().dispatchEventWith(EventNames::CHEAT_ADD_POINTS, false, 40);
    // The total is 40 and not 80: a cheat sent during the deal is dropped, not kept until the deal
    // is over.
    EXPECT_EQ(controller->currentPoints(), 40);
}

}  // namespace
}  // namespace minigame_test
