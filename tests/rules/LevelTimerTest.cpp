/*
 * Checks the level clock, which samples play time and sends a TIMER_TICK for every 500 ms of it,
 * carrying elapsed and finish time in milliseconds. Tests advance time through play(), or move
 * platform::Time alone to imitate a halted clock. The main distinction is between a pause
 * announced on the bus, which is not counted, and any other halt, which is.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/manager/LevelTimer.h"

using quarryDeal::manager::LevelTimer;

namespace {

class LevelClock : public rules_test::RulesTest {
protected:
    struct Tick {
        int current, target;
    };
    void listen(LevelTimer& timer) {
        timer.addEventListener(
            LevelTimer::TIMER_TICK,
            [this](platform::Event& e) {
                ticks.push_back({static_cast<int>(e.data().get("currentProgress").asInt()),
                                 static_cast<int>(e.data().get("targetProgress").asInt())});
            },
            _owner);
    }
    std::vector<Tick> ticks;

private:
    platform::Lifetime _owner;
};

TEST_F(LevelClock, ReportsEvery500MsOfPlay) {
    LevelTimer timer(60000);
    listen(timer);
    play(1.0);
    EXPECT_TRUE(ticks.empty()) << "nothing before start";
    timer.start();
    play(0.4);
    EXPECT_TRUE(ticks.empty());
    play(0.1);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].current, 500);
    EXPECT_EQ(ticks[0].target, 60000);
    play(1.0);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[2].current, 1500);
}

TEST_F(LevelClock, StopsSamplingAtTheFinishTime) {
    LevelTimer timer(60000);
    listen(timer);
    timer.start();
    play(61.0);
    // 60000 / 500 = 120 reports; the 61st second adds none because sampling ended at the finish.
    ASSERT_EQ(ticks.size(), 120u);
    EXPECT_EQ(ticks.back().current, 60000);
    EXPECT_EQ(ticks.back().target, 60000);
    EXPECT_FALSE(timer.isSampling());

    // The level end's stop() covers everything since the last sample, cut to the finish.
    play(5.0);
    timer.stop();
    // Far more than 500 ms have gathered since the last sample, so stop() owes one more report.
    ASSERT_EQ(ticks.size(), 121u);
    EXPECT_EQ(ticks.back().current, 60000);
}

TEST_F(LevelClock, TimeRewardsMoveTheFinish) {
    LevelTimer timer(60000);
    listen(timer);
    timer.start();
    play(50.0);
    // Rewards are given in seconds: 60000 + 10 * 1000 = 70000.
    timer.addTime(10);
    play(0.5);
    EXPECT_EQ(ticks.back().target, 70000);

    // Taking back more than is left: the next tick is cut to the new finish and sampling stops.
    timer.addTime(-25);
    play(0.5);
    EXPECT_EQ(ticks.back().current, 45000);
    EXPECT_EQ(ticks.back().target, 45000);
    EXPECT_FALSE(timer.isSampling());
}

TEST_F(LevelClock, StandsStillWhilePaused) {
    LevelTimer timer(600000);
    listen(timer);
    timer.start();
    play(1.2);
    bus().dispatchEventWith(quarryDeal::event::EventNames::GAME_PAUSED);
    EXPECT_EQ(timer.elapsedTime(), 1200) << "the pause samples once";
    // The pause popup detaches the clock: five minutes pass, the clock gets none of it.
    platform::Time::advance(5 * 60 * 1000);
    // Resuming must move the reference point of the next sample; otherwise the 300000 ms of the
    // popup would count as play.
    bus().dispatchEventWith(quarryDeal::event::EventNames::GAME_RESUMED);
    play(0.8);
    EXPECT_EQ(timer.elapsedTime(), 2000);
    EXPECT_EQ(ticks.back().current, 2000);
}

TEST_F(LevelClock, DeviceClockChangesDoNotCount) {
    LevelTimer timer(600000);
    listen(timer);
    timer.start();
    play(1.0);
    // One hour back, then two hours forward: either jump exceeds the 600000 ms level, so a timer
    // reading the device clock could not arrive at 3000.
    platform::Time::shiftDeviceClock(-3600 * 1000);
    play(1.0);
    platform::Time::shiftDeviceClock(+7200 * 1000);
    play(1.0);
    EXPECT_EQ(timer.elapsedTime(), 3000);
    EXPECT_EQ(ticks.size(), 6u);
}

TEST_F(LevelClock, OtherHaltsAreCaughtUpAtTheSamplingRate) {
    LevelTimer timer(600000);
    listen(timer);
    timer.start();
    // The clock is detached for 3 s (a tutorial explanation): the time still counts.
    platform::Time::advance(3000);
    play(0.1);
    EXPECT_EQ(timer.elapsedTime(), 3100);
    // 3100 ms are worth six reports, but a sample sends at most one. The next five samples, 0.1 s
    // apart, pay off the rest, hence 6 ticks after another 0.5 s.
    ASSERT_EQ(ticks.size(), 1u) << "one tick per sample";
    EXPECT_EQ(ticks[0].current, 3100);
    play(0.5);
    EXPECT_EQ(ticks.size(), 6u);
}

TEST_F(LevelClock, StopBelowAReportSendsNothing) {
    LevelTimer timer(60000);
    listen(timer);
    timer.start();
    play(0.3);
    timer.stop();
    EXPECT_TRUE(ticks.empty());
    // The 300 ms count as elapsed although they are too few for a report.
    EXPECT_EQ(timer.elapsedTime(), 300);
    // After clean() neither the pause event nor further play makes the timer report.
    timer.clean();
    bus().dispatchEventWith(quarryDeal::event::EventNames::GAME_PAUSED);
    play(1.0);
    EXPECT_TRUE(ticks.empty());
}

}  // namespace
