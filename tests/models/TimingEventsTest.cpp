// Countdowns on the game clock, ticked on a virtual root clock.
#include <cmath>

#include "ModelsFixture.h"
#include "quarryDeal/model/RequestTimer.h"

namespace models_test {
namespace {

using quarryDeal::manager::TimingEventsManager;

// Runs TimingEventsManager on a virtual root clock and records what its countdowns announce on the
// event bus. startGameClockAt sets the game time in seconds, and ticks(n) moves the clock on by n
// steps of 100 ms. On a tick a running countdown sends its _UPDATE event, followed by _COMPLETE
// once its finish is reached, after which the finish moves on by the repetition. Listeners may
// change the set of countdowns in the middle of a tick, and several cases depend on exactly when
// such a change takes effect. The last case ticks RequestTimer on the same root clock.
constexpr double MINUTE = 60000;
const std::string NAME = TimingEventsManager::TIMING_EVENT_ENERGY;
// The bus events are the countdown's registered name plus a suffix, so a listener needs nothing
// but the name.
const std::string UPDATE = NAME + "_UPDATE";
const std::string COMPLETE = NAME + "_COMPLETE";

class TimingEvents : public ModelsTest {};

TEST_F(TimingEvents, GameClockFollowsTheReferenceTimeAndOneTickerRuns) {
    // NaN marks that no reference time has been given yet; 0 would read as a clock that agrees
    // with the reference.
    EXPECT_TRUE(std::isnan(TimingEventsManager::serverOffset()));
    startGameClockAt(1000);
    EXPECT_DOUBLE_EQ(TimingEventsManager::getCurrentTime(), 1000);
    ticks(5);
    // Five ticks of 100 ms after 1000 s. This getter gives milliseconds, getCurrentTime() seconds.
    EXPECT_DOUBLE_EQ(TimingEventsManager::getCurrentTimeMillis(), 1000500);

    // A second start shifts the clock at once and keeps one ticker.
    startGameClockAt(50);
    EXPECT_DOUBLE_EQ(TimingEventsManager::getCurrentTime(), 50);
    timing().registerEvent(NAME, 50000 + MINUTE, MINUTE);
    BusRecorder rec({UPDATE});
    ticks(3);
    // A second ticker left over from the first start would make this six.
    EXPECT_EQ(rec.count(UPDATE), 3u);
}

TEST_F(TimingEvents, RegistrationRules) {
    startGameClockAt(100);
    const double now = TimingEventsManager::getCurrentTimeMillis();
    struct Case {
        const char* what;
        double finish, repetition;
        bool fromNow;
        double expected;
    } cases[] = {
        {"a finish ahead stays", now + 5000, MINUTE, false, now + 5000},
        {"a finish in the past becomes now + repetition", now - 5000, MINUTE, false, now + MINUTE},
        {"a finish at now counts as past", now, MINUTE, false, now + MINUTE},
        {"from now ignores the finish", now + 5000, MINUTE, true, now + MINUTE},
        {"a past finish with repetition 0 is now", now - 1, 0, false, now},
        {"a negative repetition counts as 0", now - 1, -MINUTE, false, now},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is the finish in force, which can differ from the one asked for: a finish 5 s
        // in the past with a repetition of one minute gives now + 60 s, counted from now and not
        // from the old finish. Every row registers under its own text, because a name already
        // running would ignore the new values.
        EXPECT_DOUBLE_EQ(timing().registerEvent(c.what, c.finish, c.repetition, true, 5, c.fromNow), c.expected);
    }

    // A running name keeps its finish and repetition whatever is asked.
    EXPECT_DOUBLE_EQ(timing().registerEvent(cases[0].what, now + 99999, 1, true, 5, true), now + 5000);
    // Registering again cannot move a running countdown; it has to be unregistered first.
    EXPECT_DOUBLE_EQ(timing().item(cases[0].what)->repetition, MINUTE);

    timing().unregisterEvent("not running");
    EXPECT_TRUE(timing().isRegistered(cases[0].what));
    timing().unregisterEvent(cases[0].what);
    EXPECT_FALSE(timing().isRegistered(cases[0].what));
}

TEST_F(TimingEvents, CompletionCarriesTheReachedFinishAndRestartsTotal) {
    startGameClockAt(0);
    // The finish falls between the second and the third tick, so it is noticed at 300 ms, 50 ms
    // late.
    timing().registerEvent(NAME, 250, 1000);
    BusRecorder rec({UPDATE, COMPLETE});
    ticks(3);  // game clock 300 ms
    ASSERT_EQ(rec.count(COMPLETE), 1u);
    // The last entry is the completion, because the update of the same tick goes out before it.
    const auto& complete = rec.entries.back();
    EXPECT_EQ(complete.type, COMPLETE);
    EXPECT_DOUBLE_EQ(complete.data.get("targetProgress").asNumber(), 250);
    EXPECT_DOUBLE_EQ(complete.data.get("currentProgress").asNumber(), 300);
    // total is the time since the registration or the last completion: 300 ms here, and 100 ms in
    // the update one tick after the next completion.
    EXPECT_DOUBLE_EQ(complete.data.get("total").asNumber(), 300);

    // A completion listener that registers the name again (as the lives
    // refill does) is given the next finish, not the one just reached.
    double inForce = 0;
    platform::Lifetime owner;
    bus().addEventListener(
        COMPLETE, [&](platform::Event&) { inForce = timing().registerEvent(NAME, 0, 1000); }, owner);
    ticks(10);  // game clock 1300 ms
    // The second finish, 1250, is noticed at 1300. By the time the listener runs, the countdown
    // already stands at 2250, so asking for a finish of 0 returns that.
    EXPECT_DOUBLE_EQ(inForce, 2250);

    rec.entries.clear();
    ticks(1);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.entries[0].data.get("total").asNumber(), 100);
    EXPECT_DOUBLE_EQ(rec.entries[0].data.get("targetProgress").asNumber(), 2250);
}

TEST_F(TimingEvents, CountdownFarBehindCompletesOncePerTickUntilCaughtUp) {
    startGameClockAt(0);
    const double start = TimingEventsManager::getCurrentTimeMillis();
    timing().registerEvent(NAME, start + 1, 30 * MINUTE);
    // 65 minutes in the background: the ticker stands still.
    jumpClock(65 * MINUTE);
    BusRecorder rec({COMPLETE});
    ticks(5);
    // The overdue finishes lie at 1 ms, 30 minutes and 60 minutes after the start. Each takes a
    // tick of its own, so the first three ticks complete one and the last two find the next
    // finish, at 90 minutes, still ahead.
    ASSERT_EQ(rec.count(COMPLETE), 3u);
    EXPECT_DOUBLE_EQ(rec.entries[0].data.get("targetProgress").asNumber(), start + 1);
    EXPECT_DOUBLE_EQ(rec.entries[1].data.get("targetProgress").asNumber(), start + 1 + 30 * MINUTE);
    EXPECT_DOUBLE_EQ(rec.entries[2].data.get("targetProgress").asNumber(), start + 1 + 60 * MINUTE);
    // Now about 25 minutes ahead of the clock.
    const double ahead = timing().item(NAME)->finishAt - TimingEventsManager::getCurrentTimeMillis();
    // The ticks after the jump add about half a second to the 65 minutes, which the tolerance of
    // 1000 ms covers.
    EXPECT_NEAR(ahead, 25 * MINUTE, 1000);
}

TEST_F(TimingEvents, RepetitionZeroCompletesEveryTickUntilUnregistered) {
    startGameClockAt(10);
    // Counting from now with repetition 0 puts the finish at the present moment, and adding 0 on
    // completion leaves it there, so the next tick finds it reached again.
    timing().registerEvent(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY, 0, 0, false, 5, true);
    const std::string complete = std::string(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY) + "_COMPLETE";
    BusRecorder rec({complete});
    ticks(4);
    EXPECT_EQ(rec.count(complete), 4u);
    timing().unregisterEvent(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY);
    ticks(4);
    EXPECT_EQ(rec.count(complete), 4u);
}

TEST_F(TimingEvents, ListenersMayRegisterAndUnregisterDuringATick) {
    startGameClockAt(10);
    const double now = TimingEventsManager::getCurrentTimeMillis();
    timing().registerEvent("A", now, 0, true, 5, true);
    timing().registerEvent("B", now + MINUTE, MINUTE);
    std::vector<std::string> heard;
    platform::Lifetime owner;
    for (const char* type : {"A_UPDATE", "A_COMPLETE", "B_UPDATE", "C_UPDATE"})
        bus().addEventListener(type, [&heard, type](platform::Event&) { heard.push_back(type); }, owner);
    // A's completion drops A and B and adds C.
    bus().addEventListener(
        "A_COMPLETE",
        [&](platform::Event&) {
            timing().unregisterEvent("A");
            timing().unregisterEvent("B");
            timing().registerEvent("C", now + MINUTE, MINUTE);
        },
        owner);
    ticks(1);
    // A's completion removes B before B's turn in the same tick, so B_UPDATE is not heard. C,
    // added in mid tick, waits for the next one.
    EXPECT_EQ(heard, (std::vector<std::string>{"A_UPDATE", "A_COMPLETE"}));
    heard.clear();
    ticks(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"C_UPDATE"}));

    // An update listener that unregisters its own countdown stops its completion.
    timing().registerEvent("D", 0, 0, true, 5, true);
    int completions = 0;
    bus().addEventListener("D_UPDATE", [&](platform::Event&) { timing().unregisterEvent("D"); }, owner);
    bus().addEventListener("D_COMPLETE", [&](platform::Event&) { ++completions; }, owner);
    // D is due at once, so this tick would send both events if the manager did not check, after
    // the update, that the countdown is still registered.
    ticks(1);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimingEvents, NoTickerWithoutRootClockUntilOneExists) {
    quarryDeal::manager::JugglerManager::resetForTests();
    startGameClockAt(0);
    EXPECT_FALSE(timing().tickerRunning());
    quarryDeal::manager::JugglerManager::instance().init(_root);
    // The first start found no root clock to tick on, so the game clock is started again once
    // there is one.
    startGameClockAt(0);
    EXPECT_TRUE(timing().tickerRunning());
}

}  // namespace
}  // namespace models_test

namespace models_test {
namespace {

using quarryDeal::model::RequestTimer;

TEST_F(TimingEvents, RequestTimerCountsSecondsOnTheRootClockOnce) {
    RequestTimer timer;
    timer.setTimeStamp(1700000000);
    // A missing clock is refused, and the refusal does not stop a later start from working.
    EXPECT_FALSE(timer.start(nullptr));
    EXPECT_TRUE(timer.start(_root));
    EXPECT_TRUE(timer.start(_root));  // a running timer keeps running, once
    ticks(25);
    // 25 ticks are 2.5 s, counted as two whole seconds. If the second start had put the timer on
    // the clock twice, the count would be higher.
    EXPECT_EQ(timer.currentCount(), 2);
    timer.stop();
    ticks(20);
    EXPECT_EQ(timer.currentCount(), 2);
    EXPECT_DOUBLE_EQ(timer.timeStamp(), 1700000000);
}

}  // namespace
}  // namespace models_test
