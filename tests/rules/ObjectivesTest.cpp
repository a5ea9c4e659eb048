/*
 * Checks how a level's objective list becomes objective objects and how game events move their
 * progress. init() reads four positions in a fixed order: goal cards, all cards, points and time.
 * It announces each objective it creates on the bus, after which update() passes an event to the
 * objectives it concerns and they announce their new state. Card and point objectives are met by
 * reaching a target, the time objective by staying below it. The remaining cases cover short
 * lists, levels without goal cards and cleaned objectives.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/ObjectiveNames.h"

using namespace quarryDeal::model;
using quarryDeal::manager::ObjectiveManager;
using platform::Value;

namespace {

class Objectives : public rules_test::RulesTest {
protected:
    // A level of `slots` slots, the first `goals` of them goal cards.
    static LevelDefinition level(std::vector<int> objectives, unsigned slots = 5, unsigned goals = 2,
                                 int levelTime = 60) {
        Value cards = Value::array();
        for (unsigned i = 0; i < slots; ++i)
            cards.push(Value::object({{"childIndex", i}, {"isObjective", i < goals}}));
        Value list = Value::array();
        for (int o : objectives) list.push(o);
        // levelTime is in seconds, while the time objective works in milliseconds: the default 60
        // gives a target of 60000.
        return LevelDefinition(cards, Value::object({{"levelTime", levelTime}, {"objectives", list}}));
    }
    static Value ref(const std::shared_ptr<Card>& c) { return Value::ref<Card>(c); }
    static std::vector<std::string> names(const ObjectiveManager& m) {
        std::vector<std::string> out;
        for (const auto& o : m.objecitves()) out.push_back(o->name());
        return out;
    }
};

TEST_F(Objectives, CreatedInKindOrderAndAnnouncedOnTheBus) {
    // Must exist before init(), which sends these events while it runs.
    rules_test::BusRecorder bus({"initOBJECTIVE_COLLECT_MARKED", "initOBJECTIVE_COLLECT_ALL",
                                 "initOBJECTIVE_GAIN_POINTS", "initOBJECTIVE_FINISH_IN_TIME"});
    ObjectiveManager a;
    // A zero entry creates nothing, so {1, 0, 500, 1} yields three objectives. The goal target is
    // the number of goal cards (2), not the entry; for points the entry is itself the target
    // (500).
    a.init(level({1, 0, 500, 1}), std::nullopt);
    EXPECT_EQ(names(a), (std::vector<std::string>{"OBJECTIVE_COLLECT_MARKED", "OBJECTIVE_GAIN_POINTS",
                                                  "OBJECTIVE_FINISH_IN_TIME"}));
    ASSERT_EQ(bus.events.size(), 3u);
    EXPECT_EQ(bus.events[0].data.get("targetProgress").asInt(), 2);
    EXPECT_EQ(bus.events[1].data.get("targetProgress").asInt(), 500);
    EXPECT_EQ(bus.events[2].data.get("targetProgress").asInt(), 60000);

    ObjectiveManager b;
    b.init(level({1, 1, 800, 0}), std::nullopt);
    EXPECT_EQ(names(b), (std::vector<std::string>{"OBJECTIVE_COLLECT_MARKED", "OBJECTIVE_COLLECT_ALL",
                                                  "OBJECTIVE_GAIN_POINTS"}));
    // The target is the number of slots in the level, goal cards included.
    EXPECT_EQ(b.getObjectiveByName("OBJECTIVE_COLLECT_ALL")->targetProgress(), 5);
    EXPECT_EQ(b.getObjectiveByName("OBJECTIVE_FINISH_IN_TIME"), nullptr);
}

TEST_F(Objectives, CardObjectivesCountCollectedLessRestored) {
    ObjectiveManager m;
    m.init(level({1, 1, 0, 0}), std::nullopt);
    auto goals = m.getObjectiveByName(ObjectiveNames::OBJECTIVE_COLLECT_MARKED);
    auto all = m.getObjectiveByName(ObjectiveNames::OBJECTIVE_COLLECT_ALL);
    rules_test::BusRecorder bus({"updateOBJECTIVE_COLLECT_MARKED", "updateOBJECTIVE_COLLECT_ALL"});

    // An undo with nothing collected is dropped, not carried as a debt: the plain card collected
    // next still brings the all-cards count to 1.
    m.update(Objective::BOARD_CARD_RESTORED, ref(rules_test::goalCard()));
    EXPECT_EQ(goals->currentProgress(), 0) << "never below 0";
    m.update(Objective::BOARD_CARD_COLLECTED, ref(rules_test::card(4)));
    EXPECT_EQ(goals->currentProgress(), 0) << "a plain card is no goal card";
    EXPECT_EQ(all->currentProgress(), 1);
    m.update(Objective::BOARD_CARD_COLLECTED, ref(rules_test::goalCard()));
    m.update(Objective::BOARD_CARD_COLLECTED, ref(rules_test::goalCard()));
    EXPECT_TRUE(goals->isCompleted());
    // The win depends on the goal cards alone here: the all-cards objective stands at 3 of 5.
    EXPECT_TRUE(m.isWinGameObjectiveFulfilled());
    m.update(Objective::BOARD_CARD_RESTORED, ref(rules_test::goalCard()));
    EXPECT_FALSE(goals->isCompleted());
    // Three cards collected less the one put back; the first restore did not count.
    EXPECT_EQ(all->currentProgress(), 2);

    // The plain card updates only the all-cards star.
    size_t goalUpdates = 0;
    for (const auto& e : bus.events) goalUpdates += e.name == "updateOBJECTIVE_COLLECT_MARKED";
    EXPECT_EQ(goalUpdates, 4u);
    // Goal cards were restored or collected four times, giving 4 goal and 4 all-cards updates, and
    // the plain card adds one: 9. The first restore is announced although the progress stayed at
    // 0.
    EXPECT_EQ(bus.events.size(), 9u);

    m.update(Objective::CHEAT_FINISH);
    EXPECT_TRUE(goals->isCompleted());
    // The cheat fulfils the goal objective but leaves the all-cards one at 2 of 5, so the result
    // array reads 1, 0.
    EXPECT_EQ(m.objeciveArrayRsult(), (std::vector<int>{1, 0}));
}

TEST_F(Objectives, GoalObjectiveWithoutGoalCardsIsMetFromTheStart) {
    ObjectiveManager m;
    // With no goal cards the target is 0, and a progress of 0 already reaches it.
    m.init(level({1, 1, 100, 0}, 5, 0), std::nullopt);
    EXPECT_TRUE(m.isWinGameObjectiveFulfilled());
}

TEST_F(Objectives, PointsProgressIsHeldAtZero) {
    ObjectiveManager m;
    m.init(level({1, 0, 500, 1}), std::nullopt);
    auto points = m.getObjectiveByName(ObjectiveNames::OBJECTIVE_GAIN_POINTS);
    m.update(Objective::POINTS_ADDED, 30);
    // Progress stops at 0 after every step: 30, then 0, then 20. Holding only the final sum would
    // give 30 - 50 + 20 = 0.
    m.update(Objective::POINTS_ADDED, -50);
    m.update(Objective::POINTS_ADDED, 20);
    EXPECT_EQ(points->currentProgress(), 20);
    // 20 + 480 = 500, and reaching the target exactly is enough.
    m.update(Objective::POINTS_ADDED, 480);
    EXPECT_TRUE(points->isCompleted());
}

TEST_F(Objectives, TimeTargetAndCompletion) {
    // The fourth booster flag adds 10 seconds, 60 to 70 or 0 to 10. A missing or shorter list
    // counts as no booster. Completion means progress below the target, so it holds from the
    // start, except with a target of 0, where 0 is not below 0.
    struct Case {
        int levelTime;
        std::optional<std::vector<bool>> boosters;
        double target;
        bool completedAtStart;
    } cases[] = {
        {60, std::vector<bool>{false, false, false, true}, 70000, true},
        {60, std::vector<bool>{true, true, true, false}, 60000, true},
        {60, std::nullopt, 60000, true},  // the intro popup's list: no booster
        {0, std::nullopt, 0, false},      // no clock: never completed
        {0, std::vector<bool>{false, false, false, true}, 10000, true},
        {60, std::vector<bool>{false, false}, 60000, true},  // a short flag list
    };
    for (const auto& c : cases) {
        ObjectiveManager m;
        m.init(level({1, 0, 500, 1}, 5, 2, c.levelTime), c.boosters);
        auto time = m.getObjectiveByName(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME);
        EXPECT_EQ(time->targetProgress(), c.target) << c.levelTime;
        EXPECT_EQ(time->isCompleted(), c.completedAtStart) << c.levelTime;
    }

    ObjectiveManager m;
    m.init(level({1, 0, 500, 1}), std::nullopt);
    auto time = m.getObjectiveByName(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME);
    rules_test::BusRecorder bus({"updateOBJECTIVE_FINISH_IN_TIME"});
    // The tick replaces the target as well as the progress, so time added during play reaches the
    // objective without another init().
    m.update(Objective::TIME_TICK, Value::object({{"currentProgress", 69500}, {"targetProgress", 70000}}));
    EXPECT_TRUE(time->isCompleted());
    EXPECT_EQ(time->targetProgress(), 70000) << "the target follows the clock";
    m.update(Objective::TIME_TICK, Value::object({{"currentProgress", 70000}, {"targetProgress", 70000}}));
    EXPECT_FALSE(time->isCompleted()) << "reaching the finish time loses the star";
    ASSERT_EQ(bus.events.size(), 2u);
    EXPECT_EQ(bus.events[1].data.get("targetProgress").asInt(), 70000);
}

TEST_F(Objectives, ShortOrEmptyObjectiveListsAreSafe) {
    ObjectiveManager m;
    // Positions beyond the end of the list count as switched off, so only the all-cards objective
    // is created. objectiveAt() indexes the created objectives, not the kinds, which leaves index
    // 1 empty.
    m.init(level({0, 1}), std::nullopt);
    EXPECT_EQ(m.objecitves().size(), 1u);
    EXPECT_EQ(m.objectiveAt(1), nullptr);

    ObjectiveManager none;
    none.init(level({}), std::nullopt);
    EXPECT_TRUE(none.objecitves().empty());
    EXPECT_TRUE(none.isWinGameObjectiveFulfilled()) << "nothing to meet";
    EXPECT_TRUE(none.objeciveArrayRsult().empty());
}

TEST_F(Objectives, CleanedObjectivesReactToNothing) {
    ObjectiveManager m;
    m.init(level({1, 1, 100, 0}), std::nullopt);
    m.clean();
    rules_test::BusRecorder bus({"updateOBJECTIVE_COLLECT_ALL"});
    m.update(Objective::BOARD_CARD_COLLECTED, ref(rules_test::card(1)));
    // The objective can still be looked up after clean(); it just no longer changes or announces
    // anything.
    EXPECT_EQ(m.getObjectiveByName(ObjectiveNames::OBJECTIVE_COLLECT_ALL)->currentProgress(), 0);
    EXPECT_TRUE(bus.events.empty());
}

}  // namespace
