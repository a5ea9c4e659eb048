// The top bar's level parts on screen: the booster slots and what their taps
// send, the combo bar's fill, icon row and reward flights on the "minigame"
// clock, and the objective stars' fill, hops, sound and burst.
#include <cmath>

#include "HudSupport.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/hud/ComboBar.h"

namespace hud_test {
namespace {

using quarryDeal::model::ComboThreshold;
using quarryDeal::model::ComboThresholdPtr;
using quarryDeal::view::hud::BoosterView;
using quarryDeal::view::hud::ComboBar;
using quarryDeal::view::hud::ComboBarAnimation;
using quarryDeal::view::hud::TopHudView;

// Builds thresholds whose last argument is their position, so a list of "time" and "points" gets
// the indices 0 and 1. Tests that make a stray reward pass that number by hand.
std::vector<ComboThresholdPtr> rewardList(std::initializer_list<const char*> kinds) {
    std::vector<ComboThresholdPtr> list;
    unsigned i = 0;
    for (const char* kind : kinds) list.push_back(std::make_shared<ComboThreshold>(kind, "5", false, i++));
    return list;
}

// Wraps the pointers themselves, not copies, so a test can compare an icon's reward() or a landed
// reward with list[i] by identity.
Value listValue(const std::vector<ComboThresholdPtr>& list) {
    Value out = Value::array();
    for (const auto& r : list) out.push(Value::ref<ComboThreshold>(r));
    return out;
}

// Drives the bar from outside, as a level would: events go in over the bus, taps through the
// stage, and what comes back is kept in sent and landed. SetUp builds the bar last, with clock,
// sounds, boosters and listeners already in place.
class LevelParts : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        auto& clocks = quarryDeal::manager::JugglerManager::instance();
        // Reward flights run on this clock, so without it attached advance() would not move them.
        clocks.attach(clocks.minigame());
        auto& effects = platform::sound::SoundManager::instance().group("sounds").group("Minigame");
        for (const char* name : {"objectiveCompleted_01", "comboBarAwardGained_01"})
            effects.addSound(name, qdtest::RecordingMixer::namedSound(name));
        std::vector<std::shared_ptr<quarryDeal::model::Booster>> boosters;
        for (const char* name : {"booster_0", "booster_1", "booster_2", "booster_3", "booster_4"})
            boosters.push_back(
                std::make_shared<quarryDeal::model::Booster>(name, quarryDeal::model::Price(7, "hard_currency")));
        quarryDeal::config::GlobalConfig::player->setBoosters(boosters);
        // An entry joins event and booster id, such as "enableBooster booster_1", so one list
        // shows both what was sent and in which order.
        for (const char* name : {"enableBooster", "DISABLE_BOOSTER", "PURCHASE_BOOSTER"})
            bus().addEventListener(
                name, [this, name](platform::Event& e) { sent.push_back(std::string(name) + " " + e.data().asString()); },
                listening);
        bus().addEventListener(
            "comboRewardAnimationComplete",
            [this](platform::Event& e) {
                landed.push_back(e.data().get("reward").as<ComboThreshold>());
                // This is the fixture's time, which runs on while the minigame clock is detached,
                // so a landing time includes the pauses before it.
                landedAt.push_back(clock);
            },
            listening);
        shown = bar("minigameScene");
    }
    void TearDown() override {
        // The listeners capture this fixture, so they are dropped first, and nothing that clean()
        // may send is recorded.
        listening.reset();
        if (shown) shown->clean();
        shown.reset();
        HudTest::TearDown();
    }

    void counts(std::initializer_list<int> values) {
        int n = 0;
        // Values are matched to slots by position: counts({1, 0}) sends updatebooster_0 with 1 and
        // updatebooster_1 with 0, and sends nothing for the other slots.
        for (int v : values)
            bus().dispatchEventWith("updatebooster_" + std::to_string(n++), false, Value::object({{"value", v}}));
    }
    BoosterView& slot(int n) { return *shown->boosterSlot(n); }
    int selectedSlot() {
        // -1 stands for no selection. The loop goes on after a hit, so that a second selected slot
        // fails the test.
        int found = -1;
        for (int n = 0; n < 5; ++n)
            if (slot(n).selected()) {
                EXPECT_EQ(found, -1) << "one slot at most";
                found = n;
            }
        return found;
    }
    ComboBar& combo() { return *shown->comboBar(); }
    // The target of 16 is four rewards of four runs, so a run of 4 stands for a quarter of the
    // bar.
    void initCombo(const std::vector<ComboThresholdPtr>& list) {
        bus().dispatchEventWith("initcombo", false,
                                Value::object({{"targetProgress", 16}, {"combo", listValue(list)}}));
    }
    // Sends no list, so the row is not set up anew. When the run reaches no reward, the key is
    // left out of the data, not sent as null.
    void run(int progress, const ComboThresholdPtr& reward = nullptr) {
        auto data = Value::object({{"currentProgress", progress}});
        if (reward) data.set("reward", Value::ref<ComboThreshold>(reward));
        bus().dispatchEventWith("updatecombo", false, data);
    }
    void pause(bool paused) {
        auto& clocks = quarryDeal::manager::JugglerManager::instance();
        if (paused)
            clocks.detach(clocks.minigame());
        else
            clocks.attach(clocks.minigame());
    }

    std::shared_ptr<TopHudView> shown;
    std::vector<std::string> sent;
    std::vector<ComboThresholdPtr> landed;
    std::vector<double> landedAt;
    platform::Lifetime listening;
};

// ------------------------------------------------------------ booster slots

TEST_F(LevelParts, SlotTapSequences) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "tap N", "ribbon N", "buy N", "lock", "unlock"
        std::vector<std::string> sent;
        int selected;
    };
    // The sent list is compared as a whole, so silence is tested too: when slot 0 takes over from
    // slot 1, no DISABLE_BOOSTER goes out for booster_1, and the tap and the purchase under the
    // lock leave no entry.
    const Case cases[] = {
        {"another card booster takes over", {"tap 1", "tap 0"}, {"enableBooster booster_1", "enableBooster booster_0"}, 0},
        {"a second tap disarms", {"tap 0", "tap 0"}, {"enableBooster booster_0", "DISABLE_BOOSTER booster_0"}, -1},
        {"the red ribbon disarms", {"tap 0", "ribbon 0"}, {"enableBooster booster_0", "DISABLE_BOOSTER booster_0"}, -1},
        {"a one-shot booster is used, the armed one let go",
         {"tap 2", "tap 3"},
         {"enableBooster booster_2", "enableBooster booster_3"},
         -1},
        {"an empty slot sends nothing, its ribbon buys", {"tap 4", "buy 4"}, {"PURCHASE_BOOSTER booster_4"}, -1},
        {"locked input: only the red ribbon answers",
         {"tap 0", "lock", "tap 1", "buy 4", "ribbon 0", "unlock", "tap 1"},
         {"enableBooster booster_0", "DISABLE_BOOSTER booster_0", "enableBooster booster_1"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one bar, so each starts from an instant reset and fresh counts. The list
        // is cleared after both, which leaves a case with just its own messages.
        shown->resetHud(true);
        counts({2, 2, 2, 2, 0});
        sent.clear();
        for (const auto& step : c.steps) {
            // The slot number is the last character, so "tap 4" gives 4. For "lock" this is 'k' -
            // '0' = 59, which does no harm because the two lock branches do not use n.
            const int n = step.back() - '0';
            if (step == "lock")
                bus().dispatchEventWith("DISABLE_BOOSTER_VIEW");
            else if (step == "unlock")
                bus().dispatchEventWith("ENABLE_BOOSTER_VIEW");
            else if (step.starts_with("tap"))
                tap(*slot(n).boosterButton());
            else if (step.starts_with("ribbon"))
                tap(*slot(n).deselectButton());
            else if (step.starts_with("buy"))
                tap(*slot(n).buyButton());
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(selectedSlot(), c.selected);
    }
}

TEST_F(LevelParts, ACountShowsAndDeselectsEvenInsideTheTapThatArmedTheSlot) {
    counts({1, 0, 3, 1, 1});
    EXPECT_EQ(slot(0).countText()->text(), "1");
    EXPECT_TRUE(slot(1).buyButton()->visible());
    EXPECT_FALSE(slot(0).buyButton()->visible());

    // The rules refuse at once, answering with the unchanged count.
    bus().addEventListener(
        "enableBooster",
        [](platform::Event& e) {
            // The id completes the event name: "booster_0" becomes "updatebooster_0". The answer
            // goes out inside the tap's own event, before that dispatch has returned.
            bus().dispatchEventWith("update" + e.data().asString(), false, Value::object({{"value", 1}}));
        },
        listening);
    tap(*slot(0).boosterButton());
    EXPECT_EQ(selectedSlot(), -1) << "selected before the event went out, so the answer deselects it";

    // Slot 1 began with a count of 0 and its purchase ribbon showing; a count of 2 must hide the
    // ribbon and let the slot arm.
    bus().dispatchEventWith("updatebooster_1", false, Value::object({{"value", 2}}));
    EXPECT_FALSE(slot(1).buyButton()->visible());
    sent.clear();
    tap(*slot(1).boosterButton());
    EXPECT_EQ(sent, std::vector<std::string>{"enableBooster booster_1"}) << "bought boosters can be armed";
}

TEST_F(LevelParts, APurchaseLocksItsRibbonUntilTheAnswer) {
    counts({1, 1, 0, 1, 1});
    tap(*slot(2).buyButton());
    // The test plays the purchase's handler here: it shuts the slot after the first tap, so the
    // second tap on the same ribbon must add no entry to sent.
    shown->enableBooster("booster_2", false);
    EXPECT_FALSE(shown->boosterEnabled("booster_2"));
    tap(*slot(2).buyButton());
    EXPECT_EQ(sent, std::vector<std::string>{"PURCHASE_BOOSTER booster_2"}) << "one purchase at a time";

    bus().dispatchEventWith("updatebooster_2", false, Value::object({{"value", 3}}));
    shown->enableBooster("booster_2", true);
    EXPECT_TRUE(shown->boosterEnabled("booster_2"));
    EXPECT_EQ(slot(2).countText()->text(), "3");
    EXPECT_FALSE(slot(2).buyButton()->visible());
}

TEST_F(LevelParts, ALongPressShowsATooltipForThreeSecondsAndArmsNothing) {
    counts({1, 1, 1, 1, 0});
    // Slot 0 has a booster and slot 4 has none, so both kinds of button are held. The braced list
    // needs one element type, hence the cast to Button*.
    for (platform::ui::Button* pressed : {static_cast<platform::ui::Button*>(slot(0).boosterButton().get()), slot(4).buyButton().get()}) {
        auto r = pressed->getBounds(nullptr);
        touch(platform::display::TouchPhase::Began, r.x + 5, r.y + 5);
        // Held for 0.6 s, the touch must count as a long press and its release must not count as a
        // tap. The 3.1 s below end just past the tooltip's three seconds.
        advance(0.6);
        touch(platform::display::TouchPhase::Ended, r.x + 5, r.y + 5);
        EXPECT_NE(quarryDeal::view::ButtonCallout::openCallout(), nullptr);
        advance(3.1);
        EXPECT_EQ(quarryDeal::view::ButtonCallout::openCallout(), nullptr);
    }
    EXPECT_TRUE(sent.empty());
}

// ------------------------------------------------------------ combo bar

TEST_F(LevelParts, TheIconRowIsSetUpFromTheListWithTheRunsStart) {
    // Five rewards for four places, so the fifth has none at first. The two lists hold different
    // objects, and an icon left over from the first cannot pass for one of the second.
    const auto first = rewardList({"time", "points", "coins", "card", "jocker"});
    const auto second = rewardList({"card", "coins", "points", "time", "coins"});
    struct Case {
        int start;
        std::vector<ComboThresholdPtr> shown;  // per place, null for empty
    };
    // The start counts the rewards already passed. At 2, places 0 and 1 are empty; at 4 the first
    // four are used up and place 3 holds the fifth reward, second[4].
    const Case cases[] = {
        {0, {second[0], second[1], second[2], second[3]}},
        {2, {nullptr, nullptr, second[2], second[3]}},
        {4, {nullptr, nullptr, nullptr, second[4]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        shown->resetHud(true);
        initCombo(first);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(combo().places()[i]->reward(), first[i]);
        // The progress fits the start, one run past the last reward reached: a start of 2 gives 4
        // * 2 + 1 = 9.
        bus().dispatchEventWith("updatecombo", false,
                                Value::object({{"currentProgress", 4 * c.start + 1},
                                               {"combo", listValue(second)},
                                               {"start", c.start}}));
        for (int i = 0; i < 4; ++i) {
            const auto& icon = combo().places()[i];
            EXPECT_EQ(icon ? icon->reward() : nullptr, c.shown[i]) << "place " << i;
            if (icon) {
                EXPECT_EQ(icon->parent(), shown.get());
            }
        }
    }
}

TEST_F(LevelParts, ARunOfFourFillsTheBarAndLandsItsRewardAfterTheFlightPausedWithTheLevel) {
    const auto list = rewardList({"points", "coins", "card", "time", "jocker"});
    initCombo(list);
    // Runs 1 to 3 carry no reward, the fourth carries list[0]. No frame passes before the checks,
    // so the icon must leave its place within the dispatch itself.
    for (int n = 1; n <= 4; ++n) run(n, n == 4 ? list[0] : nullptr);
    EXPECT_EQ(combo().counter()->text(), "4");
    ASSERT_EQ(combo().flying().size(), 1u);
    EXPECT_EQ(combo().places()[0], nullptr) << "the icon left its place";
    EXPECT_EQ(mixer->count("comboBarAwardGained_01"), 1);
    const double start = clock;

    advance(0.5);
    // 4 of 16 is 25 %, cut to a whole number: a full width of 250 would give 62, not 62.5.
    EXPECT_DOUBLE_EQ(combo().clipWidth(), std::trunc(combo().fullWidth() * 25 / 100));
    EXPECT_TRUE(combo().glow()->visible());
    advance(0.5);
    pause(true);
    advance(3.0);
    EXPECT_TRUE(landed.empty()) << "frozen while the level is paused";
    pause(false);
    // The level's time is now 0.5 + 0.5 + 1.2 = 2.2 s, just short of the 2.25 s flight; the next
    // 0.1 s takes it past.
    advance(1.2);
    EXPECT_TRUE(landed.empty()) << "2.2 s of the level's time";
    advance(0.1);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0], list[0]) << "the very reward reached";
    // The fixture's clock counted the pause, so the flight of 2.25 s took 5.25 s. The tolerance of
    // 0.02 leaves room for one frame of 1/60 s.
    EXPECT_NEAR(landedAt[0] - start, 2.25 + 3.0, 0.02);
    EXPECT_TRUE(combo().flying().empty());

    // A deck draw: the bar slides back and the row shows the list again.
    bus().dispatchEventWith("updatecombo", false, Value::object({{"currentProgress", 0}, {"combo", listValue(list)}}));
    advance(0.55);
    EXPECT_NEAR(combo().clipWidth(), 0, 1e-9);
    EXPECT_FALSE(combo().glow()->visible());
    EXPECT_EQ(combo().places()[0]->reward(), list[0]);
}

TEST_F(LevelParts, AResetMidFlightCompletesNothing) {
    const auto list = rewardList({"card", "coins", "card", "time", "jocker"});
    initCombo(list);
    for (int n = 1; n <= 4; ++n) run(n, n == 4 ? list[0] : nullptr);
    advance(1.0);
    // This copy of the pointer keeps the icon alive once the reset has emptied the flying list, so
    // that its missing parent can be checked.
    const auto icon = combo().flying().at(0);
    shown->resetHud(true);
    EXPECT_TRUE(combo().flying().empty());
    EXPECT_EQ(icon->parent(), nullptr);
    for (const auto& place : combo().places()) EXPECT_EQ(place, nullptr);
    EXPECT_DOUBLE_EQ(combo().clipWidth(), 0) << "emptied at once";
    advance(3.0);
    EXPECT_TRUE(landed.empty());

    // Without instant the bar slides back in 0.5 s.
    initCombo(list);
    run(8);
    // Run 8 of 16 stands for half the bar. After the reset, 0.2 s into the slide some width must
    // be left, and at 0.6 s none.
    advance(0.5);
    shown->resetHud(false);
    advance(0.2);
    EXPECT_GT(combo().clipWidth(), 0);
    advance(0.4);
    EXPECT_NEAR(combo().clipWidth(), 0, 1e-9);
}

TEST_F(LevelParts, RunsPastSixteenRepeatTheLastRewardFromPlaceThree) {
    const auto list = rewardList({"coins", "card", "time", "points", "jocker"});
    initCombo(list);
    std::vector<ComboThresholdPtr> reached;
    for (int n = 1; n <= 19; ++n) {
        // Runs 4, 8, 12 and 16 reach list[0] to list[3]; 17, 18 and 19 reach list[4] each time,
        // which makes seven rewards in all.
        ComboThresholdPtr reward = n % 4 == 0 && n <= 16 ? list[n / 4 - 1] : n > 16 ? list[4] : nullptr;
        if (reward) reached.push_back(reward);
        run(n, reward);
        if (n >= 16) {
            const auto& place3 = combo().places()[3];
            ASSERT_NE(place3, nullptr) << "run " << n;
            EXPECT_EQ(place3->reward(), list[4]) << "the repeating reward waits at place 3";
            // The icon that left last is at the back of the flying list. A lower child index is
            // drawn first, so the new icon at place 3 lies under it.
            const auto& flyingIcon = combo().flying().back();
            EXPECT_LT(shown->getChildIndex(place3.get()), shown->getChildIndex(flyingIcon.get()))
                << "beneath the icon that left";
        }
        advance(0.1);
    }
    // The first reward leaves at run 4 and 16 steps of 0.1 s follow, so it has flown 1.6 s of its
    // 2.25 s. The last left at run 19, and the 2.5 s below are enough for it too.
    EXPECT_EQ(combo().flying().size(), 7u) << "none has landed yet";
    advance(2.5);
    EXPECT_EQ(landed, reached) << "every reward once, in order";
    EXPECT_DOUBLE_EQ(combo().clipWidth(), std::trunc(combo().fullWidth())) << "full past the target";
}

TEST_F(LevelParts, RewardsWithoutAFlightLandAtOnceAndNothingIsReadPastTheRow) {
    // Before any list: no target, no icons.
    const auto stray = std::make_shared<ComboThreshold>("points", "5", false, 2);
    run(3, stray);
    EXPECT_EQ(landed, std::vector<ComboThresholdPtr>{stray}) << "an empty place lands the reward at once";
    advance(0.5);
    EXPECT_DOUBLE_EQ(combo().clipWidth(), 0) << "no target: nothing to fill";

    const auto list = rewardList({"none", "powerup", "coins"});  // a short list
    initCombo(list);
    EXPECT_EQ(combo().places()[0]->image(), nullptr) << "\"none\" has no picture";
    EXPECT_EQ(combo().places()[3], nullptr) << "nothing past the list";
    landed.clear();
    run(4, list[0]);
    // No frame passes between these runs and the check, so neither reward may wait for a flight.
    run(8, list[1]);
    EXPECT_EQ(landed, (std::vector<ComboThresholdPtr>{list[0], list[1]}));
    // By its index this is a fifth reward, which would wait at place 3; the list of three left
    // that place empty, so it must land within the dispatch.
    const auto past = std::make_shared<ComboThreshold>("coins", "1", false, 4);
    run(17, past);
    EXPECT_EQ(landed.back(), past);
}

TEST_F(LevelParts, TheTrailPointsAwayFromItsTargetEvenLevelWithTheStart) {
    struct Case {
        platform::display::Point from, to;
        double degrees;
    };
    // The angle is that of the way back from target to start, with y growing downwards: a flight
    // straight down trails upwards, at 270. A flight to the left gives 360 and not 0, which
    // EXPECT_NEAR would tell apart.
    const Case cases[] = {
        {{100, 100}, {100, 600}, 270},  // straight down
        {{100, 100}, {600, 600}, 225},
        {{100, 100}, {600, 100}, 180},  // level: no height to divide by
        {{600, 100}, {100, 100}, 360},
    };
    for (const auto& c : cases) EXPECT_NEAR(ComboBarAnimation::trailAngleDegrees(c.from, c.to), c.degrees, 1e-9);
}

// ------------------------------------------------------------ objective stars

TEST_F(LevelParts, TheGoalStarFillsHopsAndSoundsOncePerObjective) {
    auto& star = *shown->objectiveStar(0);
    bus().dispatchEventWith("initOBJECTIVE_COLLECT_MARKED", false, Value::object({{"targetProgress", 5}}));
    advance(0.3);
    EXPECT_EQ(star.topText()->text(), "0");
    EXPECT_EQ(star.bottomText()->text(), "5");
    EXPECT_DOUBLE_EQ(star.fillHeight(), 0);
    const double full = star.fullHeight();
    ASSERT_GT(full, 0);

    struct Step {
        int progress;
        double share;
        int sounds;
        bool hops;
    };
    // 2 of 5 is 0.4 and 4 of 5 is 0.8. Falling back to 4 and reaching 5 again repeats the hops but
    // not the sound, whose count stays at 1 until the next init.
    for (const Step& s : {Step{2, 0.4, 0, false}, Step{5, 1, 1, true}, Step{4, 0.8, 1, false}, Step{5, 1, 1, true}}) {
        SCOPED_TRACE(s.progress);
        bus().dispatchEventWith("updateOBJECTIVE_COLLECT_MARKED", false, Value::object({{"currentProgress", s.progress}}));
        EXPECT_EQ(star.topText()->text(), std::to_string(s.progress));
        advance(0.1);
        // A y smaller than restY means the star is above its place, so 0.1 s after the update this
        // tells a hopping star from one at rest.
        EXPECT_EQ(star.star()->y() < star.restY(), s.hops);
        advance(0.9);
        EXPECT_DOUBLE_EQ(star.fillHeight(), std::trunc(full * s.share)) << "from the bottom up";
        EXPECT_DOUBLE_EQ(star.star()->y(), star.restY()) << "three hops in 0.9 s";
        EXPECT_EQ(mixer->count("objectiveCompleted_01"), s.sounds);
    }

    // The next level's objective sounds again.
    bus().dispatchEventWith("initOBJECTIVE_COLLECT_MARKED", false, Value::object({{"targetProgress", 3}}));
    bus().dispatchEventWith("updateOBJECTIVE_COLLECT_MARKED", false, Value::object({{"currentProgress", 3}}));
    EXPECT_EQ(mixer->count("objectiveCompleted_01"), 2);
}

TEST_F(LevelParts, TheTimeStarCountsDownAndKeepsItsTextAtTheEndOfAWonLevel) {
    auto& star = *shown->objectiveStar(2);
    bus().dispatchEventWith("initOBJECTIVE_FINISH_IN_TIME", false, Value::object({{"targetProgress", 90000}}));
    EXPECT_EQ(star.topText()->text(), "01:30");
    EXPECT_EQ(star.bottomText()->text(), "01:30");
    // Both numbers are milliseconds and the upper text shows what is left: 90000 - 30500 = 59500
    // is cut to 00:59, and 100000 - 31000 = 69000 gives 01:09.
    auto tick = [](double played, double limit, bool force = false) {
        auto data = Value::object({{"currentProgress", played}, {"targetProgress", limit}});
        if (force) data.set("force", true);
        bus().dispatchEventWith("updateOBJECTIVE_FINISH_IN_TIME", false, data);
    };
    tick(30500, 90000);
    EXPECT_EQ(star.topText()->text(), "00:59");
    tick(31000, 100000);  // a time reward of 10 s
    EXPECT_EQ(star.bottomText()->text(), "01:40");
    EXPECT_EQ(star.topText()->text(), "01:09");
    advance(0.5);
    EXPECT_DOUBLE_EQ(star.fillHeight(), 0) << "no fill while the clock runs";

    // As a plain update, 0 played of 100000 would put 01:40 in the upper text. Forced, it
    // completes the objective, with fill and sound, and leaves 01:09.
    tick(0, 100000, true);
    EXPECT_EQ(star.topText()->text(), "01:09") << "the forced update leaves the time as it stood";
    EXPECT_EQ(star.bottomText()->text(), "01:40");
    advance(0.5);
    EXPECT_DOUBLE_EQ(star.fillHeight(), std::trunc(star.fullHeight()));
    EXPECT_EQ(mixer->count("objectiveCompleted_01"), 1);
    EXPECT_EQ(star.burst(), nullptr) << "no burst for the time star";
}

TEST_F(LevelParts, ThePointsStarBurstsForAPointsRewardAndATargetOfZeroCompletesNothing) {
    auto& star = *shown->objectiveStar(1);
    // No init has come yet, so the target is zero, and 40 points must not count as having reached
    // it.
    bus().dispatchEventWith("updateOBJECTIVE_GAIN_POINTS", false, Value::object({{"currentProgress", 40}}));
    advance(0.3);
    EXPECT_DOUBLE_EQ(star.fillHeight(), 0);
    EXPECT_EQ(mixer->count("objectiveCompleted_01"), 0);

    bus().dispatchEventWith("initOBJECTIVE_GAIN_POINTS", false, Value::object({{"targetProgress", 5000}}));
    const auto list = rewardList({"points", "coins", "card", "time", "jocker"});
    initCombo(list);
    for (int n = 1; n <= 4; ++n) run(n, n == 4 ? list[0] : nullptr);
    // 2.3 s is just past the 2.25 s flight. No progress was sent to the star since its init, so
    // the burst must come from the landed reward.
    advance(2.3);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_NE(star.burst(), nullptr) << "far from the target, it bursts all the same";
    keepPicture("level_points_burst");
    advance(2.0);
    EXPECT_EQ(star.burst(), nullptr) << "the burst removes itself";
}

TEST_F(LevelParts, PictureMidCombo) {
    counts({2, 0, 1, 3, 1});
    tap(*slot(0).boosterButton());
    bus().dispatchEventWith("initOBJECTIVE_COLLECT_MARKED", false, Value::object({{"targetProgress", 5}}));
    bus().dispatchEventWith("updateOBJECTIVE_COLLECT_MARKED", false, Value::object({{"currentProgress", 3}}));
    const auto list = rewardList({"card", "coins", "time", "points", "jocker"});
    initCombo(list);
    for (int n = 1; n <= 5; ++n) run(n, n == 4 ? list[0] : nullptr);
    // 1.4 s of the 2.25 s flight have passed, so the picture catches the reward in the air. The
    // fifth run adds progress past the first reward, and the tap above leaves slot 0 armed.
    advance(1.4);
    ASSERT_EQ(combo().flying().size(), 1u);
    keepPicture("level_mid_combo");
}

}  // namespace
}  // namespace hud_test
