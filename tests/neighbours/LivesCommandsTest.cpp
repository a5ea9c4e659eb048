// The lives commands: the refill countdown's end by its rules, the
// full-lives notification, the HUD and the local store; the unlimited-lives
// command's three cases; the HUD's layouts and lives countdown.
#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace neighbours_test {
namespace {

constexpr double PERIOD_MS = 60'000;  // the default refill delay of one minute

class LivesCommands : public NeighboursTest {
protected:
    void setLives(int lives) {
        player().setLives(lives);
        execute("updateLivesCommand", Value::object({{"lives", lives}}));
    }
    double countdownEnd() const {
        auto item = TimingEventsManager::instance().item(TimingEventsManager::TIMING_EVENT_ENERGY);
        return item ? item->finishAt : -1;
    }
};

struct RefillCase {
    const char* name;
    int before;             // lives of a run before (0: none)
    double storedEnd;       // player's next refill before the run, relative to now
    bool running;           // a countdown already runs, ending at now + storedEnd
    int lives;
    double expectedEnd;     // relative to now
};

TEST_F(LivesCommands, TheRefillCountdownEndsByItsRules) {
    const RefillCase cases[] = {
        {"a running countdown keeps its end", 2, 20'000, true, 3, 20'000},
        {"an end in the past becomes one period from now", 0, -5'000, false, 4, PERIOD_MS},
        {"a stored end in the future is kept", 0, 45'000, false, 3, 45'000},
        {"the first life spent from full lives starts anew", 5, 45'000, false, 4, PERIOD_MS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double now = TimingEventsManager::getCurrentTimeMillis();
        if (c.before) setLives(c.before);
        TimingEventsManager::instance().unregisterEvent(TimingEventsManager::TIMING_EVENT_ENERGY);
        if (c.running)
            TimingEventsManager::instance().registerEvent(TimingEventsManager::TIMING_EVENT_ENERGY, now + c.storedEnd,
                                                          PERIOD_MS);
        player().setNextRefillAt(now + c.storedEnd);
        forgetHeard();

        setLives(c.lives);
        EXPECT_DOUBLE_EQ(countdownEnd(), now + c.expectedEnd);
        EXPECT_DOUBLE_EQ(player().nextRefillAt(), now + c.expectedEnd);
        EXPECT_EQ(TimingEventsManager::instance().item(TimingEventsManager::TIMING_EVENT_ENERGY)->repetition, PERIOD_MS);
        // The moment the last missing life comes back, in whole seconds.
        const auto expectedTime = static_cast<std::int64_t>((now + c.expectedEnd) / 1000) + (5 - c.lives - 1) * 60;
        EXPECT_EQ(last("scheduleFullLivesNotification").get("time").asInt(), expectedTime);
        EXPECT_EQ(heardNames("cancel"), std::vector<std::string>{});
    }
}

TEST_F(LivesCommands, FullLivesStopTheCountdownCancelTheNotificationAndRestartOnTheNextLevel) {
    setLives(3);
    ASSERT_TRUE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_ENERGY));
    advance(10);
    setLives(5);
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_ENERGY));
    EXPECT_EQ(heardNames("cancel"), std::vector<std::string>{"cancelFullLivesNotification"});

    // A level started from full lives: one period from now, whatever was stored.
    player().setNextRefillAt(static_cast<double>(START_MS) + 3 * PERIOD_MS);
    setLives(4);
    EXPECT_DOUBLE_EQ(countdownEnd(), static_cast<double>(START_MS) + 10'000 + PERIOD_MS);
    EXPECT_EQ(last("scheduleFullLivesNotification").get("time").asInt(), (START_MS + 10'000 + 60'000) / 1000);
}

TEST_F(LivesCommands, TheLivesReachTheHudAndTheLocalStore) {
    auto bar = barOf(shownHud());
    ASSERT_TRUE(bar->isBuilt());
    const double end = static_cast<double>(START_MS) + 90'500;
    player().setNextRefillAt(end);
    setLives(2);
    EXPECT_EQ(bar->text("lifeCounter"), "2");
    EXPECT_TRUE(bar->partVisible("addLifeButton"));
    // The countdown's ticks write the time left.
    advance(0.5);
    EXPECT_EQ(bar->text("nextLifeCounter"), "01:30");

    const Value stored = storedProgress();
    EXPECT_EQ(stored.get("e").asInt(), 2);
    EXPECT_EQ(stored.get("tTNR").asInt(), static_cast<std::int64_t>(end / 1000));
    EXPECT_EQ(stored.get("uEU").asNumber(), 0);

    setLives(5);
    EXPECT_EQ(bar->text("nextLifeCounter"), quarryDeal::manager::LanguageManager::byKey("hud_life_full"));
    EXPECT_FALSE(bar->partVisible("addLifeButton"));
    EXPECT_EQ(storedProgress().get("e").asInt(), 5);
}

TEST_F(LivesCommands, BeforeTheHudIsShownTheCommandMakesItsControllerWithoutItsView) {
    ASSERT_EQ(controllers.getControllerByID("topHudController", true), nullptr);
    setLives(4);
    auto made = hud();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(barOf(made)->isBuilt());
}

TEST_F(LivesCommands, UnlimitedLivesEndStayForEverOrRunToAnEnd) {
    auto bar = barOf(shownHud());
    const std::string unlimited = TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED;
    const std::string forever = quarryDeal::manager::LanguageManager::byKey("forever_unlimited");

    // An end: a countdown without repetition to that end.
    GlobalConfig::timeUnlimitedEnergy = static_cast<double>(START_MS) + 3'601'000;
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", GlobalConfig::timeUnlimitedEnergy}, {"lives", 5}}));
    auto item = TimingEventsManager::instance().item(unlimited);
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->finishAt, GlobalConfig::timeUnlimitedEnergy);
    EXPECT_EQ(item->repetition, 0);
    EXPECT_EQ(bar->text("nextLifeCounter"), forever);
    EXPECT_FALSE(bar->partVisible("lifeCounter"));
    EXPECT_DOUBLE_EQ(storedProgress().get("uEU").asNumber(), (static_cast<double>(START_MS) + 3'601'000) / 1000);
    advance(0.2);
    EXPECT_EQ(bar->text("nextLifeCounter"), "01:00:00") << "the unlimited countdown's time left";

    // The end: no countdown, no unlimited lives.
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", 0}, {"lives", 5}}));
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(unlimited));
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, 0);
    EXPECT_EQ(storedProgress().get("uEU").asNumber(), 0);

    // For ever: announced once, no countdown.
    GlobalConfig::timeUnlimitedEnergy = -1;
    forgetHeard();
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", -1}, {"lives", 5}}));
    EXPECT_EQ(heardNames("TIMING"), std::vector<std::string>{"TIMING_EVENT_ENERGY_UNLIMITED_UPDATE"});
    EXPECT_EQ(last("TIMING_EVENT_ENERGY_UNLIMITED_UPDATE"), Value::object({{"unlimited", true}}));
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(unlimited));
    EXPECT_EQ(bar->text("nextLifeCounter"), forever);
    EXPECT_EQ(storedProgress().get("uEU").asNumber(), -1);
}

TEST_F(LivesCommands, TheHudSwitchesItsLayoutsAndTakesOneAskedForBeforeItWasBuilt) {
    execute("customizeHudCommand", Value::object({{"sceneName", "minigameScene"}}));
    auto bar = barOf(shownHud());
    EXPECT_TRUE(bar->partVisible("minigameElements"));
    EXPECT_TRUE(bar->partVisible("pauseContainer"));
    EXPECT_FALSE(bar->partVisible("mapElements"));
    EXPECT_FALSE(bar->partVisible("languageContainer"));

    bus().dispatchEventWith("UPDATE_TIP", false, Value(35));
    EXPECT_EQ(bar->text("tipCounter"), "35");
    execute("customizeHudCommand", Value::object({{"sceneName", "mapScene"}}));
    EXPECT_TRUE(bar->partVisible("mapElements"));
    EXPECT_TRUE(bar->partVisible("languageContainer"));
    EXPECT_FALSE(bar->partVisible("pauseContainer"));
    EXPECT_FALSE(bar->partVisible("minigameElements"));
    execute("customizeHudCommand", Value::object({{"sceneName", "minigameScene"}}));
    EXPECT_EQ(bar->text("tipCounter"), "0") << "the level's coins start again";

    // A second init of the HUD (a late login) builds nothing twice and
    // listens once.
    hud()->init(Value::object({{"lives", 3}, {"isFull", false}, {"isUnlimited", 0}}));
    EXPECT_EQ(bar->builds(), 1);
    bus().dispatchEventWith("resetHud", false, Value::object({{"instant", true}}));
    EXPECT_EQ(bar->resets(), 1);
}

TEST_F(LivesCommands, TheBarLandsEveryAnnouncedComboRewardAfterItsFlightOnTheUiClock) {
    shownHud();
    std::vector<quarryDeal::model::ComboThresholdPtr> landed;
    platform::Lifetime listening;
    bus().addEventListener(
        "comboRewardAnimationComplete",
        [&](platform::Event& e) { landed.push_back(e.data().get("reward").as<quarryDeal::model::ComboThreshold>()); },
        listening);
    auto reward = std::make_shared<quarryDeal::model::ComboThreshold>();
    bus().dispatchEventWith("updatecombo", false,
                            Value::object({{"currentProgress", 4},
                                           {"reward", Value::ref<quarryDeal::model::ComboThreshold>(reward)}}));
    bus().dispatchEventWith("updatecombo", false, Value::object({{"currentProgress", 5}}));
    advance(0.4);
    EXPECT_TRUE(landed.empty()) << "still flying";
    advance(0.2);
    ASSERT_EQ(landed.size(), 1u) << "an update without a reward flies nothing";
    EXPECT_EQ(landed[0], reward);
}

}  // namespace
}  // namespace neighbours_test
