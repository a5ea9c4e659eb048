/*
 * Checks how card, obstacle and finish points are worked out, with and without the booster, and
 * how they reach the objectives. The tests build an ObjectiveManager from a one-slot level, hand
 * it to a PointsManager and compare totals and progress. Where only amounts are asked for, the
 * PointsManager gets a null ObjectiveManager. On timed levels the win goes to the objectives and
 * the time to the PointsManager through timerTick, both before the finish points are read.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/ObjectiveNames.h"

using namespace quarryDeal::model;
using quarryDeal::manager::ObjectiveManager;
using quarryDeal::manager::PointsManager;
using platform::Value;

namespace {

class Points : public rules_test::RulesTest {
protected:
    // A level with one goal slot and the given objective entries.
    static std::shared_ptr<ObjectiveManager> objectives(std::vector<int> entries) {
        Value list = Value::array();
        for (int e : entries) list.push(e);
        LevelDefinition level(Value::array({Value::object({{"isObjective", true}})}),
                              Value::object({{"levelTime", 60}, {"objectives", list}}));
        auto m = std::make_shared<ObjectiveManager>();
        m->init(level, std::nullopt);
        return m;
    }
};

TEST_F(Points, BonusOfThePointsBooster) {
    PointsManager with(nullptr, true), without(nullptr, false);
    struct Case {
        // The booster adds a tenth and the result stays whole: 1 gives 1.1 and is held at 1, 30
        // gives 33. A loss grows alike, from -50 to -55.
        int points, withBonus;
    } cases[] = {{1, 1}, {30, 33}, {50, 55}, {100, 110}, {-50, -55}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(with.getPointsWithBonus(c.points), c.withBonus) << c.points;
        EXPECT_EQ(without.getPointsWithBonus(c.points), c.points) << c.points;
    }
}

TEST_F(Points, AmountsOfEachSource) {
    PointsManager plain(nullptr, false), boosted(nullptr, true);
    EXPECT_EQ(plain.cardPoints(*rules_test::card(4)), 1);
    EXPECT_EQ(plain.cardPoints(*rules_test::goalCard()), 100);
    EXPECT_EQ(plain.obstaclePoints(), 50);
    EXPECT_EQ(plain.obstaclePoints() * 3, 150) << "three dirty cards cleaned together";
    EXPECT_EQ(boosted.cardPoints(*rules_test::card(4)), 1);
    EXPECT_EQ(boosted.cardPoints(*rules_test::goalCard()), 110);
    EXPECT_EQ(boosted.obstaclePoints(), 55);
}

TEST_F(Points, EveryChangeReachesTheObjectives) {
    auto obj = objectives({1, 0, 500, 0});
    PointsManager points(obj, false);
    auto gain = obj->getObjectiveByName(ObjectiveNames::OBJECTIVE_GAIN_POINTS);
    points.addPoints(30);
    // The total may fall below zero while the objective's progress stops at 0: 30 - 50 leaves -20
    // in the total and 0 in the progress. The 20 added later therefore brings the total to 0 and
    // the progress to 20.
    points.addPoints(-50);
    EXPECT_EQ(points.currentPoints(), -20);
    EXPECT_EQ(gain->currentProgress(), 0);
    points.addPoints(0);
    points.addPoints(20);
    EXPECT_EQ(points.currentPoints(), 0);
    EXPECT_EQ(gain->currentProgress(), 20);

    // A goal card taken and taken back leaves the total where it was.
    PointsManager boosted(obj, true);
    const int p = boosted.cardPoints(*rules_test::goalCard());
    boosted.addPoints(p);
    boosted.addPoints(-p);
    EXPECT_EQ(boosted.currentPoints(), 0);
}

TEST_F(Points, FinishPointsForJokersAndDeck) {
    PointsManager without(objectives({1, 1, 0, 0}), false), with(objectives({1, 1, 0, 0}), true);
    // Two jokers at 100 and five deck cards at 30 make 200 + 150 = 350; the booster adds 35.
    EXPECT_EQ(without.calculateFinishPoints(2, 5), 350);
    EXPECT_EQ(with.calculateFinishPoints(2, 5), 385);
}

TEST_F(Points, FinishPointsCountWholeSecondsLeftOnAWonTimedLevel) {
    for (bool booster : {false, true}) {
        auto obj = objectives({1, 0, 100, 1});
        PointsManager points(obj, booster);
        obj->update(Objective::BOARD_CARD_COLLECTED, Value::ref<Card>(rules_test::goalCard()));
        points.timerTick(Value::object({{"currentProgress", 47100}, {"targetProgress", 60000}}));
        // 60000 - 47100 leaves 12900 ms, cut to 12 whole seconds at 10 points. Both rounds of the
        // loop expect 120, so the booster does not raise the points for time.
        EXPECT_EQ(points.calculateFinishPoints(0, 0), 120) << "12.9 s left";
        // Calculating leaves the total alone; addFinishPoints adds the amount once, keeps it for
        // finishPoints and returns it.
        EXPECT_EQ(points.addFinishPoints(0, 0), 120);
        EXPECT_EQ(points.finishPoints(), 120);
        EXPECT_EQ(points.currentPoints(), 120);
    }

    // Not won, or the time star lost: no seconds.
    auto lost = objectives({1, 0, 100, 1});
    PointsManager notWon(lost, false);
    // 59 seconds are left, yet they count for nothing because no goal card was collected.
    notWon.timerTick(Value::object({{"currentProgress", 1000}, {"targetProgress", 60000}}));
    EXPECT_EQ(notWon.calculateFinishPoints(0, 0), 0);
    auto late = objectives({1, 0, 100, 1});
    PointsManager lateWin(late, false);
    late->update(Objective::BOARD_CARD_COLLECTED, Value::ref<Card>(rules_test::goalCard()));
    lateWin.timerTick(Value::object({{"currentProgress", 60000}, {"targetProgress", 60000}}));
    EXPECT_EQ(lateWin.calculateFinishPoints(1, 0), 100);
}

}  // namespace
