// The steered mode: the ranks kept away from the hand while few goal cards
// are left, the one-step shift of a drawn card and of a card turned face up,
// and goal cards that are never changed.
#include "ComboFixture.h"

#include <algorithm>
#include <set>

#include "quarryDeal/model/CardMap.h"

namespace minigame_test {
namespace {

struct Goal {
    unsigned rank;
    bool faceUp = true;
    const char* special = "NONE";
};

// The goal cards side by side, then a free card that keeps the level going;
// the hand card is a 2 and the deck's first card `drawn`.
LevelSpec goalsLevel(const std::vector<Goal>& goals) {
    LevelSpec spec;
    for (std::size_t i = 0; i < goals.size(); ++i)
        spec.slots.push_back({300.0 * static_cast<double>(i), 0, goals[i].faceUp, true, goals[i].special});
    spec.slots.push_back({300.0 * static_cast<double>(goals.size()), 0});
    return spec;
}

std::vector<unsigned> ranksOf(const std::vector<Goal>& goals, unsigned drawn) {
    std::vector<unsigned> ranks;
    for (const auto& g : goals) ranks.push_back(g.rank);
    ranks.push_back(JOKER);  // the free card matches nothing that is drawn
    ranks.push_back(R2);     // the hand card
    ranks.push_back(drawn);
    return ranks;
}

class Steered : public ComboTest {
protected:
    // Deals the goals with the steered mode on (or off) and draws once.
    unsigned drawWith(const std::vector<Goal>& goals, unsigned drawn, bool steered = true) {
        if (controller) controller->clean();
        start(goalsLevel(goals), ranksOf(goals, drawn));
        controller->forceFail = steered;
        EXPECT_TRUE(drawIdle());
        return controller->handCard()->cardId;
    }
};

TEST_F(Steered, RanksToAvoidFollowTheFaceUpGoalsWhileThreeOrFewerAreLeft) {
    struct Case {
        const char* name;
        std::vector<Goal> goals;
        std::multiset<unsigned> avoid;
    };
    const Case cases[] = {
        {"a face-up 7 and a face-down 9", {{R7}, {R9, false}}, {R6, R8}},
        {"a king: queens and aces", {{K}, {R3, false}, {R3, false}}, {Q, A}},
        {"an ace: kings and twos", {{A}}, {K, R2}},
        {"a 5 and an 8", {{R5}, {R8}}, {R4, R6, R7, R9}},
        {"two 7s: each counts", {{R7}, {R7}}, {R6, R6, R8, R8}},
        {"four goals left: nothing", {{R7}, {R9, false}, {R9, false}, {R9, false}}, {}},
        {"a dirty goal is not unlocked", {{R7, true, "DIRTY"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (controller) controller->clean();
        start(goalsLevel(c.goals), ranksOf(c.goals, R3));
        EXPECT_TRUE(controller->getForceFailCardsToAvoid().empty()) << "off unless switched on";
        controller->forceFail = true;
        const auto avoid = controller->getForceFailCardsToAvoid();
        EXPECT_EQ(std::multiset<unsigned>(avoid.begin(), avoid.end()), c.avoid);
    }
}

TEST_F(Steered, DrawnCardOfAnAvoidedRankMovesOneStep) {
    struct Case {
        const char* name;
        std::vector<Goal> goals;
        unsigned drawn;
        std::set<unsigned> become;
    };
    const Case cases[] = {
        {"goal 7: a 6", {{R7}, {R9, false}}, R6, {R5, R7}},
        {"goal 7: an 8", {{R7}, {R9, false}}, R8, {R7, R9}},
        {"goal 7: a 3 stays", {{R7}, {R9, false}}, R3, {R3}},
        {"goal king: an ace always becomes a two", {{K}, {R3, false}, {R3, false}}, A, {R2}},
        {"goal king: a queen", {{K}, {R3, false}, {R3, false}}, Q, {J, K}},
        {"goal ace: a king always becomes a queen", {{A}}, K, {Q}},
        {"goal ace: a two", {{A}}, R2, {A, R3}},
        {"goals 5 and 8: a 6 is shifted once, even onto a 7", {{R5}, {R8}}, R6, {R5, R7}},
        {"four goals: unchanged", {{R7}, {R9, false}, {R9, false}, {R9, false}}, R6, {R6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<unsigned> became;
        for (std::uint64_t seed = 1; seed <= 16; ++seed) {
            platform::Random::instance().seed(seed);
            became.insert(drawWith(c.goals, c.drawn));
        }
        EXPECT_EQ(became, c.become);
        const CardPtr hand = controller->handCard();
        EXPECT_EQ(hand->cardName, quarryDeal::model::CardMap::rankName(hand->cardId))
            << "the rank name follows the rank";
    }
    EXPECT_EQ(drawWith({{R7}}, R6, false), R6) << "the mode off changes nothing";
}

TEST_F(Steered, CardsTurnedFaceUpAreShiftedInTurnButGoalsNever) {
    // T (slot 2, a 3 on the hand's 2) lies on a face-down goal 9 (slot 0)
    // and a face-down 8 (slot 1); a face-down goal 10 lies under slot 4.
    // Turning the goal 9 first makes the 8 one to avoid.
    const LevelSpec spec{.slots = {{0, 0, false, true}, {90, 0, false}, {45, 30}, {600, 0, false, true}, {620, 20}}};
    std::set<unsigned> eights;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        if (controller) controller->clean();
        platform::Random::instance().seed(seed);
        start(spec, {R9, R8, R3, R10, K, R2});
        rememberDeal();
        controller->forceFail = true;
        ASSERT_TRUE(controller->getForceFailCardsToAvoid().empty()) << "no goal is face up yet";
        ASSERT_TRUE(tapIdle(slot(2)));
        EXPECT_EQ(slot(0)->cardId, R9) << "a goal card is never changed";
        eights.insert(slot(1)->cardId);
    }
    EXPECT_EQ(eights, (std::set<unsigned>{R7, R9}));
}

}  // namespace
}  // namespace minigame_test
