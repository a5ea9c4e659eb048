// The combo run and its rewards: which reward a run reaches and which list
// is in force after draws and undos, reward lists that are short or missing,
// and rewards queued until the HUD has flown them, given by kind and taken
// back by undo.
#include "ComboFixture.h"

#include "platform/core/Log.h"
#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/testing/ComboRewardFlights.h"

namespace minigame_test {
namespace {

using qd::manager::ComboManager;

// ---------------------------------------------------------------- the run

// A script of the run: '+' a card, 'd' a draw, 'u' a card taken back, 'r' a
// draw taken back. Rewards are named by list and entry: a0..a4, b0..b4.
struct RunCase {
    const char* name;
    const char* script;
    // Compared entry by entry, so both order and repeats count: the 20-card script expects a4 four
    // times in a row.
    std::vector<std::string> given;
    std::vector<std::string> removed;
    int count;
    std::vector<std::string> inForce;
};

// Drives a ComboManager of its own with no level started, so a failure here concerns the rules of
// the run alone.
class ComboRun : public ComboTest {
protected:
    // Finds a reward by pointer, not by kind or value, so it shows which object the manager handed
    // out. Both lists must hold five entries by the time it is called; a reward from neither list
    // is named "?".
    std::string nameOf(const ComboThresholdPtr& r) const {
        for (std::size_t i = 0; i < 5; ++i) {
            if (r == manager.firstList()[i]) return "a" + std::to_string(i);
            if (r == manager.secondList()[i]) return "b" + std::to_string(i);
        }
        return "?";
    }
    ComboManager manager;
    platform::Lifetime owner;
};

TEST_F(ComboRun, ScriptsReachAndTakeBackTheRightRewards) {
    const std::vector<std::string> first = {"a0", "a1", "a2", "a3", "a4"};
    // Read together, the rows fix the steps. By the 16th card entries 0 to 3 have been reached,
    // the 17th reaches entry 4, and each later card reaches entry 4 again, so 20 cards give a0 to
    // a3 and then a4 for cards 17, 18, 19 and 20. A draw swaps only the entries already reached
    // for those of the second list.
    const RunCase cases[] = {
        {"3, a draw, then 4", "+++d++++", {"a0"}, {}, 4, first},
        {"9 then a draw: the reached thresholds come from the second list", "+++++++++d", {"a0", "a1"}, {}, 0,
         {"b0", "b1", "a2", "a3", "a4"}},
        {"20: the last four all entry 4", "++++++++++++++++++++",
         {"a0", "a1", "a2", "a3", "a4", "a4", "a4", "a4"}, {}, 20, first},
        {"the 4th card taken back", "++++u", {"a0"}, {"a0"}, 3, first},
        {"the 17th card taken back keeps the 16th's reward in place", "+++++++++++++++++u",
         {"a0", "a1", "a2", "a3", "a4"}, {"a4"}, 16, first},
        {"a draw after 5 taken back", "+++++dr", {"a0"}, {}, 5, first},
        {"two draws taken back restore the first list", "++++d++++druuuuruuuu", {"a0", "b0"}, {"b0", "a0"}, 0,
         first},
        {"nothing to take back", "ur", {}, {}, 0, first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComboManager::List a, b;
        for (unsigned i = 0; i < 5; ++i) {
            a.push_back(std::make_shared<ComboThreshold>("points", std::to_string(10 + i), false, i));
            b.push_back(std::make_shared<ComboThreshold>("coins", std::to_string(20 + i), false, i));
        }
        // One manager serves all the cases. The listeners added below capture vectors local to
        // this pass of the loop by reference, so they must not be called once the pass is over.
        manager.clean();
        std::vector<std::string> given, removed;
        manager.addEventListener(
            ComboManager::GIVE_REWARD,
            [&](platform::Event& e) { given.push_back(nameOf(e.data().as<ComboThreshold>())); }, owner);
        manager.addEventListener(
            ComboManager::REMOVE_REWARD,
            [&](platform::Event& e) { removed.push_back(nameOf(e.data().as<ComboThreshold>())); }, owner);
        manager.init(a, b);
        // Undo letters run in the reverse order of the moves. After "++++d++++d" the tail
        // "ruuuuruuuu" takes back the second draw, four cards, the first draw and four cards,
        // which is why b0 is removed before a0.
        for (const char* s = c.script; *s; ++s) {
            if (*s == '+') manager.add();
            if (*s == 'd') manager.reset();
            if (*s == 'u') manager.undoAdd();
            if (*s == 'r') manager.undoReset();
        }
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(manager.currentComboProgress(), c.count);
        // The list in force can mix both lists, as in b0, b1, a2, a3, a4, so each entry is looked
        // up by itself.
        std::vector<std::string> inForce;
        for (const auto& r : manager.currentCombo()) inForce.push_back(nameOf(r));
        EXPECT_EQ(inForce, c.inForce);
    }
}

// ---------------------------------------------------------------- lists the level gives

struct ListCase {
    const char* name;
    platform::Value combo;  // the level's "combo" object, or null
    std::vector<std::string> first, second;  // kind:value per entry
    bool warned;
};

// Writes each entry as kind:value@index, for example "coins:5@0". The index is included because an
// entry filled in from the defaults must carry its own place in the list.
std::vector<std::string> describe(const ComboManager::List& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->bonusType + ":" + std::to_string(r->intValue()) + "@" +
                                             std::to_string(r->index));
    return out;
}

TEST_F(ComboTest, ShortOrMissingListsAreCompletedWithTheDefaultRewards) {
    // Two entries leave places 2, 3 and 4 to fill. The defaults are taken from those same places,
    // not from the start of the default list: the second list goes on with points:40@2, not
    // points:20.
    const auto two = comboRow({{"coins", 5}, {"card", 1}});
    const auto full = comboRow({{"time", 3}, {"time", 4}, {"time", 5}, {"time", 6}, {"time", 7}});
    // The sixth entry has a kind and value found nowhere else in the list, so it would stand out
    // if it were read.
    const auto sixth = comboRow({{"time", 3}, {"time", 4}, {"time", 5}, {"time", 6}, {"time", 7}, {"coins", 99}});
    const std::vector<std::string> defaultSecond = {"points:20@0", "points:30@1", "points:40@2", "points:50@3",
                                                    "points:30@4"};
    const std::vector<std::string> fullList = {"time:3@0", "time:4@1", "time:5@2", "time:6@3", "time:7@4"};
    const ListCase cases[] = {
        {"a short first list, no second list", platform::Value::object({{"first", two}}),
         {"coins:5@0", "card:1@1", "points:30@2", "points:40@3", "points:20@4"}, defaultSecond, true},
        {"a full first list, a short second list", platform::Value::object({{"first", full}, {"second", two}}),
         fullList, {"coins:5@0", "card:1@1", "points:40@2", "points:50@3", "points:30@4"}, true},
        {"entries past the fifth are not read", platform::Value::object({{"first", sixth}, {"second", full}}),
         fullList, fullList, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, in place before the level is made, so a warning from an
        // earlier case cannot satisfy this one.
        platform::LogCapture log;
        auto level = makeLevel({.slots = row(1), .combo = c.combo});
        ComboManager manager;
        manager.init(level->combo1(), level->combo2());
        EXPECT_EQ(describe(manager.firstList()), c.first);
        EXPECT_EQ(describe(manager.secondList()), c.second);
        // Checked in both directions: completing a list must log a warning, and a list that is
        // merely too long must not.
        EXPECT_EQ(log.contains("combo list"), c.warned);
    }

    // No lists at all: the default rewards, without touching the level's own.
    auto level = makeLevel({.slots = row(1)});
    ComboManager manager;
    manager.init(level->combo1(), level->combo2());
    EXPECT_EQ(manager.firstList().size(), 5u);
    EXPECT_EQ(describe(manager.secondList()), defaultSecond);
    // The defaults live in the manager. The level's own list is still empty after init(), so the
    // level definition has not been written to.
    EXPECT_TRUE(level->combo1().empty());
}

// ---------------------------------------------------------------- given and taken back

// Four free cards 8, 9, 10, J on a 7 reach the first threshold; a fifth, a
// 2, keeps the level going.
const std::vector<unsigned> RUN_OF_FOUR = {R8, R9, R10, J, R2, R7};

struct RewardCase {
    const char* kind;
    int value;
    // What the reward changes, read from the level.
    const char* what;
    // In the unit read() returns for that quantity: a "time" reward of 5 is expected to move the
    // finish time by 5000.
    double change;
};

class RewardKinds : public ComboTest, public ::testing::WithParamInterface<RewardCase> {
protected:
    // Turns every quantity into a double, so that one test body can compare all kinds of reward.
    // "finish" needs a level timer, which playRun() provides by setting levelTime.
    double read(const std::string& what) const {
        if (what == "points") return controller->currentPoints();
        if (what == "tip") return controller->tip();
        if (what == "deck") return static_cast<double>(controller->deck().size());
        if (what == "jokers") return static_cast<double>(controller->jockers().size());
        if (what == "booster_1") return player()->boosters()[1]->value();
        if (what == "finish") return controller->levelTimer()->finishTime();
        return 0;
    }
    // Stops one card short of the first threshold, so the tests can read the state before the card
    // that earns the reward. It returns void because the ASSERT macros leave a function with a
    // plain return.
    void playRun() {
        start({.slots = row(5), .levelTime = 60, .combo = firstRewardOnly(GetParam().kind, GetParam().value)},
              RUN_OF_FOUR);
        rememberDeal();
        for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(tapIdle(slot(i)));
        ASSERT_TRUE(flying.empty());
    }
};

// For "points" with 25 the readings are before, before + 1 when the 4th card lands, before + 26
// when the reward lands, and before again after the undo. The kinds that change nothing still fly
// and wait in the queue like the others.
TEST_P(RewardKinds, IsGivenOnlyOnceFlownAndTakenBackByUndo) {
    const RewardCase c = GetParam();
    playRun();
    const double before = read(c.what);
    // The 4th card scores a point of its own, which shows up only when the quantity read is the
    // points.
    const double cardPoint = std::string(c.what) == "points" ? 1 : 0;

    ASSERT_TRUE(tapIdle(slot(3)));
    ASSERT_EQ(flying.size(), 1u);
    ASSERT_EQ(controller->waitingRewardsQueue().size(), 1u);
    EXPECT_EQ(read(c.what), before + cardPoint) << "nothing is given while the reward flies";

    landRewards();
    EXPECT_TRUE(controller->waitingRewardsQueue().empty());
    EXPECT_EQ(read(c.what), before + cardPoint + c.change);
    landRewards();  // a second report of the same flight gives nothing
    EXPECT_EQ(read(c.what), before + cardPoint + c.change);

    undo();
    EXPECT_EQ(controller->comboCount(), 3);
    EXPECT_EQ(read(c.what), before) << "the 4th card and its reward are taken back";
}

// Here the undo comes between reaching the reward and its landing. The card's own point goes back
// as well, so the reading equals the one after three cards.
TEST_P(RewardKinds, StillFlyingWhenTakenBackIsNeverGiven) {
    const RewardCase c = GetParam();
    playRun();
    const double before = read(c.what);
    ASSERT_TRUE(tapIdle(slot(3)));
    undo();
    EXPECT_TRUE(controller->waitingRewardsQueue().empty());
    // undo() leaves the fixture's list of flying rewards alone, so this still reports the landing
    // of a reward that is no longer queued.
    landRewards();
    EXPECT_EQ(read(c.what), before);
    EXPECT_EQ(controller->comboCount(), 3);
}

// The value means something different for each kind: an amount for points, coins, cards and
// jokers, seconds for time, and the booster's index for "powerup". The last four rows expect no
// change: indices 7 and -1, "none", and a kind the game does not know.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardKinds,
    ::testing::Values(RewardCase{"points", 25, "points", 25}, RewardCase{"coins", 10, "tip", 10},
                      RewardCase{"card", 2, "deck", 2}, RewardCase{"jocker", 2, "jokers", 2},
                      RewardCase{"powerup", 1, "booster_1", 1}, RewardCase{"time", 5, "finish", 5000},
                      RewardCase{"powerup", 7, "booster_1", 0}, RewardCase{"powerup", -1, "booster_1", 0},
                      RewardCase{"none", 9, "points", 0}, RewardCase{"confetti", 9, "points", 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. The minus sign therefore becomes a letter: "powerup" with -1 is named
        // powerup_m1, distinct from powerup_1.
        std::string name = std::string(info.param.kind) + "_" + std::to_string(info.param.value);
        for (auto& ch : name)
            if (ch == '-') ch = 'm';
        return name;
    });

TEST_F(ComboTest, GivenRewardsShowOnTheBoardAndTheHud) {
    // A joker into an empty slot shows it; cards go on top of the deck from
    // the reserve; a booster's new count goes to the HUD.
    listen({"updatebooster_2", "UPDATE_TIP"});
    const auto list = comboRow({{"jocker", 1}, {"card", 1}, {"powerup", 2}, {"coins", 4}, {"none", 0}});
    // Sixteen cards in one run, from 8 up through the king, ace and 2 to a second 10, pass four
    // thresholds without a draw. The 17th slot is never tapped and keeps the level going.
    start({.slots = row(17), .combo = platform::Value::object({{"first", list}, {"second", list}})},
          {R8, R9, R10, J, Q, K, A, R2, R3, R4, R5, R6, R7, R8, R9, R10, R2, R7});
    rememberDeal();
    ASSERT_TRUE(view->jockerSlotEmpty());
    // A copy, so that the deck can later be compared with what it held before the reward.
    const CardList deckBefore = controller->deck();
    for (std::size_t i = 0; i < 16; ++i) {
        ASSERT_TRUE(tapIdle(slot(i)));
        landRewards();
    }
    EXPECT_FALSE(view->jockerSlotEmpty());
    EXPECT_EQ(view->jockerView()->cardReference(), controller->jockers().front());
    ASSERT_EQ(controller->deck().size(), deckBefore.size() + 1);
    EXPECT_EQ(std::count(deckBefore.begin(), deckBefore.end(), controller->deck().back()), 0)
        << "a new card from the reserve on top of the deck";
    EXPECT_EQ(view->deckCount(), controller->deck().size());
    ASSERT_NE(lastHeard("updatebooster_2"), nullptr);
    EXPECT_EQ(lastHeard("updatebooster_2")->get("value").asInt(), 2);
    ASSERT_NE(lastHeard("UPDATE_TIP"), nullptr);
    EXPECT_EQ(lastHeard("UPDATE_TIP")->asNumber(), 4);

}

TEST_F(ComboTest, CardRewardIntoAnEmptyDeckStaysWhenTakenBack) {
    start({.slots = row(5), .combo = firstRewardOnly("card", 1)}, RUN_OF_FOUR);
    rememberDeal();
    while (!controller->deck().empty()) ASSERT_TRUE(drawIdle());
    // The run comes after the last draw, since a draw in between would set the combo count back to
    // 0.
    for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(tapIdle(slot(i)));
    landRewards();
    ASSERT_EQ(controller->deck().size(), 1u);
    undo();
    EXPECT_EQ(controller->comboCount(), 3);
    // Undo is not a full reversal here: the 4th card is taken back and the count drops to 3, but
    // the rewarded card remains because it is the only one in the deck.
    EXPECT_EQ(controller->deck().size(), 1u) << "the deck's last card stays";
}

}  // namespace
// With the top bar's timing: the reward reached by the 4th card is given
// when its flight ends, 2.25 s of level time later, and the pause popup
// (the level's clock detached) holds it back.
TEST_F(ComboTest, ARewardIsGivenWhenTheBarsFlightEndsOnTheLevelsClock) {
    quarryDeal::testing::ComboRewardFlights bar;
    start({.slots = row(5), .levelTime = 60, .combo = firstRewardOnly("coins", 10)}, RUN_OF_FOUR);
    rememberDeal();
    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(tapIdle(slot(i)));
    auto& clocks = qd::manager::JugglerManager::instance();
    // Moves the platform time, in milliseconds, and the display tree, in seconds, by the same
    // tenth. Adding 0.5 before the cast rounds the number of ticks, so 1.2 gives 12 even if the
    // product falls just below it.
    auto step = [this](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            platform::Time::advance(100.0);
            root->advanceTime(0.1);
        }
    };
    // Tapped directly, because tapIdle() would run the clock on and use up part of the flight that
    // is measured below.
    ASSERT_TRUE(view->tapBoardCard(slot(3)));
    ASSERT_EQ(controller->waitingRewardsQueue().size(), 1u);
    step(1.0);
    // While the clock is detached, the 3.0 s that pass must not count. The flight sees 1.0 + 1.2 =
    // 2.2 s, and one more tick makes 2.3 s, past the 2.25 s it lasts.
    clocks.detach(clocks.minigame());
    step(3.0);
    clocks.attach(clocks.minigame());
    step(1.2);
    EXPECT_EQ(controller->waitingRewardsQueue().size(), 1u) << "2.2 s of the level's time: still flying";
    step(0.1);
    EXPECT_TRUE(controller->waitingRewardsQueue().empty());
    EXPECT_EQ(controller->tip(), 10);
}

}  // namespace minigame_test
