// The lives commands: the refill countdown's end by its rules, the
// full-lives notification (its time on the device clock, its cancels), the
// HUD and the local store; the unlimited-lives command's cases, a new period
// while one runs and for ever over a timed one; the HUD controller's
// layouts, listeners and buttons over the headless bar.
#include "neighbours/NeighboursFixture.h"
#include "platform/device/DeviceExtension.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/NotificationsManager.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/model/UnlimitedLivesPeriod.h"

namespace neighbours_test {
namespace {

// Runs the lives commands by name and checks the places where their effects land: the countdowns
// in TimingEventsManager, the player's next refill, the full-lives notification, the HUD bar and
// the stored progress. The refill countdown and the unlimited-lives countdown have separate names,
// and the end of unlimited lives is also held in GlobalConfig::timeUnlimitedEnergy, in game-clock
// milliseconds, with 0 for none and a negative value for ever. Time moves by advance(), given in
// seconds. forgetHeard() drops earlier events, so that a check sees only what the step under test
// announced.
constexpr double PERIOD_MS = 60'000;  // the default refill delay of one minute

class LivesCommands : public NeighboursTest {
protected:
    // Changes the player first and then passes the same number to the command, so the two agree
    // when the command runs.
    void setLives(int lives) {
        player().setLives(lives);
        execute("updateLivesCommand", Value::object({{"lives", lives}}));
    }
    // -1 means that no countdown is running. None of the expected ends equals it, so a missing
    // countdown fails the comparison instead of being read through a null item.
    double countdownEnd() const {
        auto item = TimingEventsManager::instance().item(TimingEventsManager::TIMING_EVENT_ENERGY);
        return item ? item->finishAt : -1;
    }
};

// The ends are offsets in milliseconds, turned into absolute times against the game clock when a
// case starts. A negative storedEnd is a refill that is already overdue.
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
        // This earlier run lets the command know the previous number of lives, which is how 5
        // followed by 4 is told from a plain 4.
        if (c.before) setLives(c.before);
        // The run above may have started a countdown and stored a refill time, so the case's own
        // state is set up after it. A countdown still running would also keep its old finish when
        // registered again.
        TimingEventsManager::instance().unregisterEvent(TimingEventsManager::TIMING_EVENT_ENERGY);
        if (c.running)
            TimingEventsManager::instance().registerEvent(TimingEventsManager::TIMING_EVENT_ENERGY, now + c.storedEnd,
                                                          PERIOD_MS);
        player().setNextRefillAt(now + c.storedEnd);
        forgetHeard();

        setLives(c.lives);
        EXPECT_DOUBLE_EQ(countdownEnd(), now + c.expectedEnd);
        // The end that was chosen is written back to the player, so the stored refill and the
        // countdown agree.
        EXPECT_DOUBLE_EQ(player().nextRefillAt(), now + c.expectedEnd);
        EXPECT_EQ(TimingEventsManager::instance().item(TimingEventsManager::TIMING_EVENT_ENERGY)->repetition, PERIOD_MS);
        // The moment the last missing life comes back, in whole seconds.
        const auto expectedTime = static_cast<std::int64_t>((now + c.expectedEnd) / 1000) + (5 - c.lives - 1) * 60;
        // For example, with 3 lives and an end 20 s ahead, one life comes back then and the other
        // 60 s later, so full lives are due 80 s from now.
        EXPECT_EQ(last("scheduleFullLivesNotification").get("time").asInt(), expectedTime);
        EXPECT_EQ(heardNames("cancel"), std::vector<std::string>{});
    }
}

TEST_F(LivesCommands, FullLivesStopTheCountdownCancelTheNotificationAndRestartOnTheNextLevel) {
    setLives(3);
    ASSERT_TRUE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_ENERGY));
    advance(10);
    setLives(5);
    // With 5 lives nothing is left to refill, so both the countdown and the pending notification
    // have to go.
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_ENERGY));
    EXPECT_EQ(heardNames("cancel"), std::vector<std::string>{"cancelFullLivesNotification"});

    // A level started from full lives: one period from now, whatever was stored.
    player().setNextRefillAt(static_cast<double>(START_MS) + 3 * PERIOD_MS);
    // The stored end, three minutes after the start, is still ahead and would otherwise be kept.
    // The step from 5 to 4 overrides it: 10 s have passed, so the new end is 70 s after the start.
    setLives(4);
    EXPECT_DOUBLE_EQ(countdownEnd(), static_cast<double>(START_MS) + 10'000 + PERIOD_MS);
    // Only one life is missing, so the notification is due at the countdown's own end, given in
    // seconds.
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
    // Half a second has gone from the 90.5, which leaves 90 s.
    EXPECT_EQ(bar->text("nextLifeCounter"), "01:30");

    const Value stored = storedProgress();
    EXPECT_EQ(stored.get("e").asInt(), 2);
    // Stored progress holds the end in whole seconds, while the player holds milliseconds; the
    // cast drops any fraction.
    EXPECT_EQ(stored.get("tTNR").asInt(), static_cast<std::int64_t>(end / 1000));
    EXPECT_EQ(stored.get("uEU").asNumber(), 0);

    setLives(5);
    // Full lives replace the time left with a fixed text, which can stand because the countdown
    // that wrote the time is stopped.
    EXPECT_EQ(bar->text("nextLifeCounter"), quarryDeal::manager::LanguageManager::byKey("hud_life_full"));
    EXPECT_FALSE(bar->partVisible("addLifeButton"));
    EXPECT_EQ(storedProgress().get("e").asInt(), 5);
}

TEST_F(LivesCommands, BeforeTheHudIsShownTheCommandMakesItsControllerWithoutItsView) {
    // Checked beforehand, because finding a controller after setLives proves nothing if one was
    // there already.
    ASSERT_EQ(controllers.getControllerByID("topHudController", true), nullptr);
    setLives(4);
    auto made = hud();
    ASSERT_NE(made, nullptr);
    // The command may create the controller early, but building the bar is left to the moment the
    // HUD is shown.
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
    // No repetition, because the finish is the end of the period and not one of a series.
    EXPECT_EQ(item->repetition, 0);
    // Until the first tick the counter shows the for-ever text for a timed period too. The ticks
    // then write the time left: after 0.2 s of 3601 s, 3600.8 s remain, shown as 01:00:00.
    EXPECT_EQ(bar->text("nextLifeCounter"), forever);
    EXPECT_FALSE(bar->partVisible("lifeCounter"));
    // Progress stores the end in seconds, so the millisecond value is divided by 1000. The
    // for-ever value is stored as a plain -1 further down.
    EXPECT_DOUBLE_EQ(storedProgress().get("uEU").asNumber(), (static_cast<double>(START_MS) + 3'601'000) / 1000);
    advance(0.2);
    EXPECT_EQ(bar->text("nextLifeCounter"), "01:00:00") << "the unlimited countdown's time left";

    // The end: no countdown, no unlimited lives.
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", 0}, {"lives", 5}}));
    // A timeToEnd of 0 stops a period still under way. The test leaves the old end in
    // GlobalConfig, so it is the command that clears it.
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(unlimited));
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, 0);
    EXPECT_EQ(storedProgress().get("uEU").asNumber(), 0);

    // For ever: announced once, no countdown.
    GlobalConfig::timeUnlimitedEnergy = -1;
    forgetHeard();
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", -1}, {"lives", 5}}));
    // No countdown runs for ever-lasting lives, so no tick would tell the listeners; the command
    // sends the update event itself, with a flag in place of progress figures.
    EXPECT_EQ(heardNames("TIMING"), std::vector<std::string>{"TIMING_EVENT_ENERGY_UNLIMITED_UPDATE"});
    EXPECT_EQ(last("TIMING_EVENT_ENERGY_UNLIMITED_UPDATE"), Value::object({{"unlimited", true}}));
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(unlimited));
    EXPECT_EQ(bar->text("nextLifeCounter"), forever);
    EXPECT_EQ(storedProgress().get("uEU").asNumber(), -1);
}

TEST_F(LivesCommands, MoreTimeBoughtWhileAPeriodRunsMovesItsCountdownsEnd) {
    auto bar = barOf(shownHud());
    const std::string unlimited = TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED;
    int completions = 0;
    platform::Lifetime listening;
    bus().addEventListener(unlimited + TimingEventsManager::COMPLETE_SUFFIX, [&](platform::Event&) { ++completions; },
                           listening);
    // Follows the order of a purchase: work out the new end from the running one, store it in
    // GlobalConfig, then pass it to the command. Current end, now and duration must share one
    // unit, here milliseconds.
    auto buy = [this](double durationMs) {
        GlobalConfig::timeUnlimitedEnergy = quarryDeal::model::extendUnlimitedLives(
            GlobalConfig::timeUnlimitedEnergy, TimingEventsManager::getCurrentTimeMillis(), durationMs);
        execute("updateUnlimitedLivesCommand",
                Value::object({{"timeToEnd", GlobalConfig::timeUnlimitedEnergy}, {"lives", 5}}));
    };
    const double now = static_cast<double>(START_MS);
    buy(60'000);
    ASSERT_DOUBLE_EQ(TimingEventsManager::instance().item(unlimited)->finishAt, now + 60'000);
    advance(10);
    // Bought 10 s into a period of 60 s, the 120 s are added to the old end, giving 180 s after
    // the start. Counting from now would give 130 and lose the 50 s still left.
    buy(120'000);
    EXPECT_DOUBLE_EQ(GlobalConfig::timeUnlimitedEnergy, now + 180'000) << "on from the running end";
    // Registering a running name keeps its old finish, so the command has to replace the countdown
    // for the end to move.
    EXPECT_DOUBLE_EQ(TimingEventsManager::instance().item(unlimited)->finishAt, now + 180'000);

    // Past the old end the period goes on.
    advance(60);
    // The clock is now 70 s after the start, so a countdown left at the first end of 60 s would
    // have completed by now.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(TimingEventsManager::instance().isRegistered(unlimited));
    EXPECT_DOUBLE_EQ(GlobalConfig::timeUnlimitedEnergy, now + 180'000);
    // 180 s less the 70 s gone leaves 110 s.
    EXPECT_EQ(bar->text("nextLifeCounter"), "01:50");
    EXPECT_EQ(bar->heartTexture(), "map_heart_hourglass");
    // Brings the clock to 179.8 s, just short of the new end; the next step of 0.4 s crosses it.
    advance(109.8);
    EXPECT_EQ(completions, 0);
    advance(0.4);
    // At least one and not exactly one, because a countdown with repetition 0 completes on each
    // tick until it is unregistered.
    EXPECT_GT(completions, 0) << "at the new end";
}

TEST_F(LivesCommands, ForEverStopsATimedPeriodAndATimedEndDoesNotCutItShort) {
    auto bar = barOf(shownHud());
    const std::string unlimited = TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED;
    const std::string forever = quarryDeal::manager::LanguageManager::byKey("forever_unlimited");
    GlobalConfig::timeUnlimitedEnergy = static_cast<double>(START_MS) + 30'000;
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", GlobalConfig::timeUnlimitedEnergy}, {"lives", 5}}));
    advance(1);

    GlobalConfig::timeUnlimitedEnergy = quarryDeal::model::extendUnlimitedLives(
        GlobalConfig::timeUnlimitedEnergy, TimingEventsManager::getCurrentTimeMillis(),
        quarryDeal::model::UNLIMITED_LIVES_FOREVER);
    execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", GlobalConfig::timeUnlimitedEnergy}, {"lives", 5}}));
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(unlimited));
    // Reaches 41 s after the start, past the timed end at 30 s, so a countdown still running would
    // have written over the text by now.
    advance(40);
    EXPECT_EQ(bar->text("nextLifeCounter"), forever) << "no tick writes over it";
    EXPECT_EQ(bar->heartTexture(), "map_heart_infinite");
    EXPECT_LT(GlobalConfig::timeUnlimitedEnergy, 0);

    // A timed end arriving now leaves the lives unlimited for ever.
    execute("updateUnlimitedLivesCommand",
            Value::object({{"timeToEnd", static_cast<double>(START_MS) + 900'000}, {"lives", 5}}));
    // The command has to weigh the state in force and not only its argument: timeToEnd is a valid
    // end 900 s after the start, yet no countdown is registered and the stored value stays for
    // ever.
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(unlimited));
    EXPECT_LT(GlobalConfig::timeUnlimitedEnergy, 0);
    EXPECT_EQ(bar->heartTexture(), "map_heart_infinite");
    EXPECT_EQ(storedProgress().get("uEU").asNumber(), -1);
}

TEST_F(LivesCommands, TheEndOfUnlimitedLivesShowsFullOnlyWhenTheLivesAreFull) {
    auto bar = barOf(shownHud());
    for (const int lives : {3, 5}) {
        SCOPED_TRACE(lives);
        // Each round begins from unlimited lives, so that the second command has a state to end.
        GlobalConfig::timeUnlimitedEnergy = -1;
        execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", -1}, {"lives", 5}}));
        // The lives passed here decide the look afterwards: 3 brings back the add button without
        // the full text, 5 the full text without the button.
        execute("updateUnlimitedLivesCommand", Value::object({{"timeToEnd", 0}, {"lives", lives}}));
        EXPECT_EQ(bar->text("nextLifeCounter") == quarryDeal::manager::LanguageManager::byKey("hud_life_full"), lives == 5);
        EXPECT_EQ(bar->partVisible("addLifeButton"), lives < 5);
        EXPECT_EQ(bar->heartTexture(), "map_heart");
    }
}

TEST_F(LivesCommands, TheFullLivesNotificationIsSetOnTheDeviceClockForTheLastMissingLife) {
    // The game clock runs an hour behind the device's.
    const double offset = 3'600'000;
    // An end reckoned on the game clock has to be shifted to the device clock before it is
    // scheduled; unshifted, it would lie an hour in the past.
    TimingEventsManager::instance().initServerTime(static_cast<double>(START_MS) - offset);
    auto& notifications = platform::device::DeviceExtension::instance().notifications();
    // Comes before the first setLives, so that the manager is ready when the command asks for a
    // notification.
    quarryDeal::manager::NotificationsManager::instance().init();
    struct Case {
        int lives;
        double nextRefillIn;  // ms after now on the game clock
        double expectedIn;    // device ms after the device's now
    };
    // The next refill brings one life, and each further missing life adds a period. With no lives
    // four more follow, so 45 s becomes 285 s.
    const Case cases[] = {
        {4, 30'000, 30'000},
        {3, 30'000, 90'000},
        {0, 45'000, 45'000 + 4 * PERIOD_MS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        // The countdown of the previous round would keep its end, and the refill time stored next
        // would then be ignored.
        TimingEventsManager::instance().unregisterEvent(TimingEventsManager::TIMING_EVENT_ENERGY);
        player().setNextRefillAt(TimingEventsManager::getCurrentTimeMillis() + c.nextRefillIn);
        setLives(c.lives);
        const auto scheduled = notifications.find(quarryDeal::manager::NotificationsManager::LIVES_FULL_NOTIFICATION_ID);
        ASSERT_TRUE(scheduled.has_value());
        EXPECT_EQ(scheduled->fireAtMs, platform::Time::deviceNowMs() + static_cast<std::int64_t>(c.expectedIn));
        EXPECT_EQ(scheduled->title, "FullLives");
        EXPECT_EQ(scheduled->message, "You have full lives");
        // The id is the same in each round, so scheduling again must replace the pending
        // notification and not add another.
        EXPECT_EQ(notifications.scheduled().size(), 1u) << "one pending, for the latest time";
    }

    setLives(5);
    EXPECT_FALSE(notifications.find(1000).has_value()) << "full lives cancel it";
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "opened from the notification" : "arrived while the game runs");
        // Going from 5 to 4 counts as the first life spent, so the notification is set one period
        // ahead.
        setLives(4);
        ASSERT_TRUE(notifications.find(1000).has_value());
        if (selected) notifications.select(1000);
        else {
            // Two periods on, the notification is overdue, and update() delivers it.
            platform::Time::advance(2 * PERIOD_MS);
            notifications.update();
        }
        EXPECT_FALSE(notifications.find(1000).has_value());
        // Back to full lives, so the next round again begins with the first life spent.
        setLives(5);
    }
    // An id that the lives commands did not schedule shows that cancelAllNotifications clears the
    // whole device list.
    notifications.schedule(7, platform::Time::deviceNowMs() + 1000, "other", "other");
    quarryDeal::manager::NotificationsManager::instance().cancelAllNotifications();
    EXPECT_TRUE(notifications.scheduled().empty());
}

TEST_F(LivesCommands, TheHudControllersButtonsAndARepeatedInitListenOnce) {
    auto controller = shownHud();
    // The controller has been shown already, so listeners added a second time would open two
    // popups for one press.
    controller->init(Value::object({{"lives", 5}, {"isFull", true}, {"isUnlimited", 0}}));
    auto bar = barOf(controller);
    bar->raise("showGifts");
    bar->raise("buySoftCurrency");
    bar->raise("buyHardCurrency");
    EXPECT_EQ(popupNames(), (std::vector<std::string>{"giftsPopup", "shopPopup", "shopPopup"}));
    // Both buttons open the same popup; the currency in its data is what tells them apart.
    EXPECT_EQ(popups[1].data.get("currency").asString(), "soft_currency");
    EXPECT_EQ(popups[2].data.get("currency").asString(), "hard_currency");
    forgetHeard();
    bar->raise("pauseGame");
    EXPECT_EQ(heardNames("cmd pause"), std::vector<std::string>{"cmd pauseGameCommand"});
    bus().dispatchEventWith("resetHud");
    // One event must give one reset, which checks the bus listeners as the popups check those on
    // the bar.
    EXPECT_EQ(bar->resets(), 1);
}

TEST_F(LivesCommands, TheHudSwitchesItsLayoutsAndTakesOneAskedForBeforeItWasBuilt) {
    // The layout is asked for before the bar exists, so it has to be remembered and applied when
    // the bar is built.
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
    // Entering the minigame layout again also clears the 35 left from the previous level.
    execute("customizeHudCommand", Value::object({{"sceneName", "minigameScene"}}));
    EXPECT_EQ(bar->text("tipCounter"), "0") << "the level's coins start again";

    // A second init of the HUD (a late login) builds nothing twice and
    // listens once.
    hud()->init(Value::object({{"lives", 3}, {"isFull", false}, {"isUnlimited", 0}}));
    // The bar's parts are made once however often init runs; the single reset below shows the same
    // for the listeners.
    EXPECT_EQ(bar->builds(), 1);
    bus().dispatchEventWith("resetHud", false, Value::object({{"instant", true}}));
    EXPECT_EQ(bar->resets(), 1);
}

TEST_F(LivesCommands, TheBarLandsEveryAnnouncedComboRewardAfterItsFlightOnTheLevelsClock) {
    shownHud();
    auto& clocks = quarryDeal::manager::JugglerManager::instance();
    // The flights run on the minigame clock, which passes time only while it is attached.
    clocks.attach(clocks.minigame());
    std::vector<quarryDeal::model::ComboThresholdPtr> landed;
    platform::Lifetime listening;
    bus().addEventListener(
        "comboRewardAnimationComplete",
        [&](platform::Event& e) { landed.push_back(e.data().get("reward").as<quarryDeal::model::ComboThreshold>()); },
        listening);
    // The reward travels in the event as a reference, so the object that lands can be compared by
    // pointer with the one sent.
    auto reach = [](const quarryDeal::model::ComboThresholdPtr& reward, int run) {
        bus().dispatchEventWith("updatecombo", false,
                                Value::object({{"currentProgress", run},
                                               {"reward", Value::ref<quarryDeal::model::ComboThreshold>(reward)}}));
    };
    auto reward = std::make_shared<quarryDeal::model::ComboThreshold>("coins", "5", false, 0);
    reach(reward, 4);
    // The same event without a reward is a plain progress update and must not start a second
    // flight.
    bus().dispatchEventWith("updatecombo", false, Value::object({{"currentProgress", 5}}));
    advance(1.0);
    clocks.detach(clocks.minigame());  // the pause popup
    advance(3.0);
    clocks.attach(clocks.minigame());
    advance(1.2);
    // Only the 1.0 s and 1.2 s with the clock attached count. Had the 3 s of the pause counted as
    // well, the flight would be long over.
    EXPECT_TRUE(landed.empty()) << "still flying: 2.2 s of the level's time";
    // Brings the level's time to 2.3 s, so the landing falls between 2.2 s and 2.3 s.
    advance(0.1);
    ASSERT_EQ(landed.size(), 1u) << "an update without a reward flies nothing";
    EXPECT_EQ(landed[0], reward);

    // The end of the level drops what still flies; a reward without a
    // flight lands at once.
    reach(std::make_shared<quarryDeal::model::ComboThreshold>("card", "1", false, 1), 8);
    // The card has only just started its flight, so this reset has something to drop.
    bus().dispatchEventWith("resetHud", false, Value::object({{"instant", true}}));
    auto powerup = std::make_shared<quarryDeal::model::ComboThreshold>("powerup", "1", false, 2);
    reach(powerup, 12);
    advance(3.0);
    // The two are the coins and the powerup. The 3 s before this would have been long enough for
    // the card to land had its flight survived the reset.
    ASSERT_EQ(landed.size(), 2u);
    EXPECT_EQ(landed[1], powerup);
}

}  // namespace
}  // namespace neighbours_test
