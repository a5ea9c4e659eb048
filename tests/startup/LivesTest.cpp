// The lives: the catch-up tables, the announcement, the refill through the
// local-only facade with its retry, and the end of unlimited lives.
#include <cmath>

#include "quarryDeal/manager/TimingEventsManager.h"
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

using quarryDeal::manager::SaveProgressManager;
using quarryDeal::manager::TimingEventsManager;

// A plain test without the game. The settings are static, so they are put back to their defaults
// before the table and again after it, or the last row would leak into later tests.
TEST(LivesCatchUp, RunsOnePassPerEndedRefillPeriodUpToTheMaximum) {
    GlobalConfig::resetToDefaults();
    GameSettings::resetToDefaults();
    struct Case {
        const char* name;
        int max, delayMinutes, amount, lives;
        double nextRefillAt, reference;  // ms
        bool unlimited;
        int passes, livesAfter;
        double nextAfter;
    };
    const double next = 1'000'000;
    const double nan = std::nan("");
    // First row: a refill was due at `next`, and 150 s later two more have come due, at 60 s and
    // 120 s. That makes three passes, 2 lives become 5, and the next refill is at 180 s. In the
    // third row the passes are bounded by the 3 missing lives: two passes of 2 would fill the
    // player up, yet three are counted and the time moves by three periods, while the lives stop
    // at 5.
    const Case cases[] = {
        {"150 s late", 5, 1, 1, 2, next, next + 150000, false, 3, 5, next + 180000},
        {"30 s late", 5, 1, 1, 2, next, next + 30000, false, 1, 3, next + 60000},
        {"two a refill: passes are counted, not lives", 5, 1, 2, 2, next, next + 600000, false, 3, 5, next + 180000},
        {"already full", 5, 1, 1, 5, next, next + 600000, false, 0, 5, next},
        {"unlimited lives", 5, 1, 1, 2, next, next + 600000, true, 0, 5, next},
        {"refill still ahead", 5, 1, 1, 2, next, next - 1, false, 0, 2, next},
        {"due right now", 5, 1, 1, 2, next, next, false, 1, 3, next + 60000},
        {"no stored refill time", 5, 1, 1, 2, nan, next, false, 0, 2, nan},
    };
    for (const auto& c : cases) {
        GameSettings::ENERGY_MAX = c.max;
        GameSettings::ENERGY_REFILL_DELAY = c.delayMinutes;
        GameSettings::ENERGY_REFILL_AMOUNT = c.amount;
        // An end in milliseconds far beyond the reference times of the table; 0 means no unlimited
        // lives.
        GlobalConfig::timeUnlimitedEnergy = c.unlimited ? 5e12 : 0;
        quarryDeal::model::Player p;
        p.setLives(c.lives);
        p.setNextRefillAt(c.nextRefillAt);
        EXPECT_EQ(GameManager::catchUpLives(p, c.reference), c.passes) << c.name;
        EXPECT_EQ(p.lives(), c.livesAfter) << c.name;
        // NaN is not equal to itself, so the row without a refill time cannot be compared with
        // EXPECT_EQ.
        if (std::isnan(c.nextAfter)) EXPECT_TRUE(std::isnan(p.nextRefillAt())) << c.name;
        else EXPECT_EQ(p.nextRefillAt(), c.nextAfter) << c.name;
    }
    GlobalConfig::resetToDefaults();
    GameSettings::resetToDefaults();
}

class LivesTest : public StartupTest {
protected:
    // A returning player with `lives` lives, the next refill `lateSeconds` ago.
    void startWithLives(int lives, int lateSeconds, double unlimitedEnd = 0) {
        Value progress = smallSeed();
        progress.set("x_is_new", false);
        progress.set("e", lives);
        // The store keeps seconds, while the player model uses milliseconds. A negative
        // `lateSeconds` puts the refill ahead: -30 means it is due in 30 s.
        progress.set("tTNR", START_MS / 1000 - lateSeconds);
        progress.set("uEU", unlimitedEnd);
        writeStore(OfflineProgressManager::GAME_PROGRESS, progress);
        startGame();
        ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    }
    static void raise(const std::string& name) {
        quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith(name);
    }
};

TEST_F(LivesTest, StartUpCatchesTheLivesUpAndAnnouncesThemToBothCommands) {
    BusRecorder bus({});
    startWithLives(2, 150);
    EXPECT_EQ(player().lives(), 5);
    // The refill was due 150 s before the start and three passes of 60 s move it on by 180 s, so
    // the next one comes 30 s after the start.
    EXPECT_EQ(player().nextRefillAt(), double(START_MS - 150000 + 180000));
    std::vector<Value> announced;
    // The recorder also notes the other commands of the start-up, so the two lives commands are
    // picked out, with their order kept.
    for (const auto& e : bus.entries)
        if (e.what == "cmd updateLivesCommand" || e.what == "cmd updateUnlimitedLivesCommand") announced.push_back(e.data);
    ASSERT_GE(announced.size(), 2u);
    EXPECT_EQ(announced[0].get("command").asString(), "updateLivesCommand");
    EXPECT_EQ(announced[0].get("lives").asInt(), 5);
    EXPECT_EQ(announced[1].get("command").asString(), "updateUnlimitedLivesCommand");
    EXPECT_EQ(announced[1].get("timeToEnd").asNumber(), 0);
    EXPECT_EQ(announced[1].get("lives").asInt(), 5);
}

TEST_F(LivesTest, TheEndOfARefillPeriodRefillsThroughTheLocalStoreAlsoOnline) {
    startWithLives(4, -30);  // the next life in 30 s
    // Online, the session facade goes to the server; the refill never does,
    // and it still hears its reply after the rebinding dropped its listener.
    GlobalConfig::REMOTE = true;
    // Makes the manager bind its facades again, which is when the changed `REMOTE` takes effect.
    quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith("RESET_REMOTING");
    ASSERT_TRUE(manager->sessionFacade()->isOnline());
    EXPECT_FALSE(manager->refillFacade()->isOnline());
    BusRecorder bus({});

    raise("TIMING_EVENT_ENERGY_COMPLETE");
    // No turn of the main loop is needed before these checks: the local store answers within the
    // call that asks.
    EXPECT_EQ(sender->count(), 0u);
    EXPECT_EQ(player().lives(), 5);
    // One refill delay of 60 s after the start, cut to whole seconds because the store keeps no
    // milliseconds.
    EXPECT_EQ(player().nextRefillAt(), double(START_MS / 1000 + 60) * 1000);
    EXPECT_EQ(bus.last("cmd updateLivesCommand").get("lives").asInt(), 5);
    EXPECT_EQ(store().gameProgress().get("e").asInt(), 5);
}

TEST_F(LivesTest, AFailedRefillIsAskedAgainFiveSecondsLaterOnTheRootClock) {
    startWithLives(3, -30);
    // A store behind the refill facade that fails twice, then refills.
    struct FlakyStore : server_link_test::FakeLocalStore {
        int failures = 2;
        void getData(const std::string& name, const std::string& m, const Value& p, bool r) override {
            // The base class notes the call in `calls`, which the test counts; the reply is made
            // up below.
            FakeLocalStore::getData(name, m, p, r);
            // The count drops with each request: 2 and 1 give a failure, 0 and below a refill. The
            // third request is thus the first to succeed.
            const Value reply = failures-- > 0 ? Value::object({{"ex", 1}})
                                               : Value::object({{"ex", 0}, {"res", Value::object({{"e", 4}, {"tTNR", 77}})}});
            dispatchEventWith(GameManager::REFILL_RESPONSE, false, reply);
        }
    };
    auto flaky = std::make_shared<FlakyStore>();
    SaveProgressManager::LocalStore hooks;
    hooks.instance = [flaky] { return flaky; };
    SaveProgressManager::setLocalStore(hooks);
    quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith("RESET_REMOTING");  // rebinds
    BusRecorder bus({});

    raise("TIMING_EVENT_ENERGY_COMPLETE");
    EXPECT_EQ(flaky->calls, (std::vector<std::string>{"getData TryEnergyRefill"}));
    // 60 turns make a second, so this stops 6 turns short of the retry and the 12 turns below
    // carry it 6 past. The margin on both sides keeps the test free of rounding in the clock.
    turn(int(GameManager::REFILL_RETRY_SECONDS * 60) - 6);
    EXPECT_EQ(flaky->calls.size(), 1u) << "not before 5 s";
    turn(12);
    EXPECT_EQ(flaky->calls.size(), 2u);
    turn(int(GameManager::REFILL_RETRY_SECONDS * 60) + 6);
    EXPECT_EQ(flaky->calls.size(), 3u);
    // The lives come from the reply, but its refill time of 77 s must not reach the player.
    EXPECT_EQ(player().lives(), 4);
    // The lives command keeps the running countdown's end over the reply's own time.
    EXPECT_EQ(player().nextRefillAt(),
              TimingEventsManager::instance().item(TimingEventsManager::TIMING_EVENT_ENERGY)->finishAt);
    // The two failures announce nothing; the one command belongs to the refill that succeeded.
    EXPECT_EQ(bus.count("cmd updateLivesCommand"), 1u);
    // Ten more seconds, twice the retry delay: after a success no further request may follow.
    turn(600);
    EXPECT_EQ(flaky->calls.size(), 3u);
}

TEST_F(LivesTest, TheEndOfUnlimitedLivesStopsThemAndTellsTheSessionOnce) {
    startWithLives(5, 0, START_MS / 1000 + 3600);
    // Stored in seconds, kept in milliseconds: an hour after the start.
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, double(START_MS + 3600000));
    auto recording = std::make_shared<server_link_test::FakeLocalStore>();
    SaveProgressManager::LocalStore hooks;
    hooks.instance = [recording] { return recording; };
    SaveProgressManager::setLocalStore(hooks);
    // The session facade has to be bound again before it uses the recording store.
    quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith("RESET_REMOTING");
    BusRecorder bus({});

    raise("TIMING_EVENT_ENERGY_UNLIMITED_COMPLETE");
    // The whole list is compared, so a second announcement or another order would fail: first the
    // end of unlimited lives, then the ordinary lives.
    ASSERT_EQ(bus.names(), (std::vector<std::string>{"cmd updateUnlimitedLivesCommand", "cmd updateLivesCommand"}));
    EXPECT_EQ(bus.entries[0].data.get("timeToEnd").asInt(), 0);
    // Exactly one request, so the session is not told again by the lives command that follows.
    EXPECT_EQ(recording->calls, (std::vector<std::string>{"getData TryStopUnlimitedEnergy"}));
}

}  // namespace
}  // namespace startup_test
