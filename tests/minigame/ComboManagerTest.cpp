// The combo run: rewards at the thresholds, the second list after a draw,
// taking counts and draws back, and the default lists.
#include "MinigameFixture.h"

#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace minigame_test {
namespace {

using quarryDeal::manager::ComboManager;
using quarryDeal::model::ComboThreshold;
using quarryDeal::model::ComboThresholdPtr;

// The fixture runs one manager over two known lists and records the rewards given and taken back.
// Lists are compared by shared pointer, so a test sees which list an entry came from, not just an
// equal value.
class Combo : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        for (unsigned i = 0; i < 5; ++i) {
            first.push_back(std::make_shared<ComboThreshold>("points", std::to_string(10 + i), false, i));
            second.push_back(std::make_shared<ComboThreshold>("coins", std::to_string(20 + i), false, i));
        }
        // The listeners are in place before init(), so anything it sends is recorded too.
        combo.addEventListener(
            ComboManager::GIVE_REWARD, [this](platform::Event& e) { given.push_back(e.data().as<ComboThreshold>()); },
            owner);
        combo.addEventListener(
            ComboManager::REMOVE_REWARD,
            [this](platform::Event& e) { removed.push_back(e.data().as<ComboThreshold>()); }, owner);
        listen({"updatecombo"});
        combo.init(first, second);
    }
    void run(int cards) {
        for (int i = 0; i < cards; ++i) combo.add();
    }

    ComboManager combo;
    ComboManager::List first, second, given, removed;
    platform::Lifetime owner;
};

TEST_F(Combo, RewardsComeAtTheThresholdsAndAtEveryCardPastTheLast) {
    run(20);
    // Twenty cards give eight rewards. The fifth entry first comes at card 17 and again at 18, 19
    // and 20.
    EXPECT_EQ(given, (ComboManager::List{first[0], first[1], first[2], first[3], first[4], first[4], first[4], first[4]}));
    EXPECT_EQ(combo.currentComboProgress(), 20);
    EXPECT_EQ(lastHeard("updatecombo")->get("reward").as<ComboThreshold>(), first[4]);
}

TEST_F(Combo, DrawHandsTheReachedThresholdsToTheSecondList) {
    // Three cards fall one short of the first threshold and the draw clears the count, so the next
    // run needs four cards of its own to earn first[0].
    run(3);
    combo.reset();
    run(4);
    EXPECT_EQ(given, (ComboManager::List{first[0]})) << "a run of 3 reached nothing";

    combo.reset();
    run(9);
    combo.reset();
    // Entries are replaced by position. The run of 4 had already handed over entry 0, and the run
    // of 9 reaches two thresholds, so entries 0 and 1 are from the second list and the rest stay.
    EXPECT_EQ(combo.currentCombo(), (ComboManager::List{second[0], second[1], first[2], first[3], first[4]}));
    EXPECT_EQ(lastHeard("updatecombo")->get("currentProgress").asInt(-1), 0);
    EXPECT_EQ(lastHeard("updatecombo")->get("combo").size(), 5u);
}

TEST_F(Combo, UndoTakesBackCountsRewardsAndDraws) {
    run(5);
    combo.reset();
    // Taking back the draw restores the count of 5 and the list together.
    combo.undoReset();
    EXPECT_EQ(combo.currentComboProgress(), 5);
    EXPECT_EQ(lastHeard("updatecombo")->get("start").asInt(), 1);
    EXPECT_EQ(combo.currentCombo(), first) << "the list from before the draw";

    combo.undoAdd();  // the 5th card: no reward
    combo.undoAdd();  // the 4th
    EXPECT_EQ(removed, (ComboManager::List{first[0]}));
    EXPECT_EQ(combo.currentComboProgress(), 3);
    combo.add();
    EXPECT_EQ(given.back(), first[0]) << "the 4th card reaches the reward again";

    // Taking back the 17th card keeps the 16th card's reward in its place.
    run(13);
    // The count goes from 17 to 16. The reward taken back is announced, but the list itself keeps
    // its entries, so the same card earns first[4] again.
    combo.undoAdd();
    EXPECT_EQ(removed.back(), first[4]);
    EXPECT_EQ(combo.currentCombo(), first);
    combo.add();
    EXPECT_EQ(given.back(), first[4]);

    // Nothing to take back stays at 0.
    ComboManager fresh;
    // A new manager has neither cards nor draws behind it, so both calls must leave the count at 0
    // and not below.
    fresh.init(first, second);
    fresh.undoAdd();
    fresh.undoReset();
    EXPECT_EQ(fresh.currentComboProgress(), 0);
}

TEST_F(Combo, ListsOfNothingGetTheDefaultRewards) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed makes the random changes repeatable, and twelve seeds cover different
        // choices.
        platform::Random::instance().seed(seed);
        ComboManager defaults;
        defaults.init({}, {});
        const auto& a = defaults.firstList();
        const auto& b = defaults.secondList();
        ASSERT_EQ(a.size(), 5u);
        ASSERT_EQ(b.size(), 5u);
        EXPECT_EQ(a[0]->bonusType, "points");
        EXPECT_EQ(a[0]->intValue(), 10);
        EXPECT_EQ(a[4]->intValue(), 20);
        int changed = 0;
        // Only the three middle entries may change. Unchanged ones hold 20, 30 and 40 points; a
        // changed one holds 10 coins, or 1 of any other type.
        for (std::size_t i = 1; i <= 3; ++i) {
            if (a[i]->bonusType == "points") {
                EXPECT_EQ(a[i]->intValue(), static_cast<int>(10 * (i + 1)));
                continue;
            }
            ++changed;
            EXPECT_EQ(a[i]->intValue(), a[i]->bonusType == "coins" ? 10 : 1) << a[i]->bonusType;
        }
        EXPECT_GE(changed, 1) << "one or two changes, both may fall on one entry";
        EXPECT_LE(changed, 2);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(b[i]->bonusType, "points");
            // The second list has no random part: 20, 30, 40, 50 and then 30 again.
            EXPECT_EQ(b[i]->intValue(), i < 4 ? static_cast<int>(20 + 10 * i) : 30);
        }
    }
}

}  // namespace
}  // namespace minigame_test
