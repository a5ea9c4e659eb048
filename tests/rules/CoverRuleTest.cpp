/*
 * Checks when one card image hides another, and how that geometry answers questions about a whole
 * board. The first cases hand bare placements to covers(); the board queries then add the order of
 * the card list, in which a later card lies above an earlier one. The last case compares a rule
 * that has precomputed its answers with one that has not, so the plain geometry serves as the
 * reference. Board cards are given in board units and scaled to a resting placement before they
 * are measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RulesFixture.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/CoverRule.h"

using quarryDeal::model::CardList;
using quarryDeal::view::CoverRule;
using rules_test::boardCard;

namespace {

constexpr double PI = std::numbers::pi;

class Cover : public rules_test::RulesTest {};

TEST_F(Cover, WorkedExampleOnAnImageOf80By120) {
    const CoverRule rule(80, 120);
    // Both images are 80 by 120, so an upper one shifted 74 sideways overlaps by 80 - 74 = 6
    // units, and one shifted 114 down by 120 - 114 = 6. The limit for a straight shift lies
    // between 5 and 6 units. The last two rows show that an overlap of exactly 6 by 6 depends on
    // which corner it falls in.
    const CoverRule::Placement lower{100, 100, 0};
    struct Case {
        CoverRule::Placement upper;
        bool covered;
        const char* what;
    } cases[] = {
        {{170, 100, 0}, true, "10 units of overlap"},
        {{174, 100, 0}, true, "6 units: the left edge counts"},
        {{175, 100, 0}, false, "5 units: no probe hits"},
        {{180, 100, 0}, false, "the boxes only touch"},
        {{100, 214, 0}, true, "6 units below"},
        {{100, 215, 0}, false, "5 units below"},
        {{100, 100, PI / 2}, true, "turned by 90 degrees: its centre lies inside"},
        {{100, 100, 0}, true, "the same place"},
        {{173, 100, 0}, true, "7 units"},
        {{26, 100, 0}, true, "6 units on the left"},
        {{174, 214, 0}, true, "6 by 6 units down and right"},
        {{26, 214, 0}, false, "6 by 6 units down and left: the half-open edges decide"},
    };
    for (const auto& c : cases) EXPECT_EQ(rule.covers(c.upper, lower), c.covered) << c.what;
}

TEST_F(Cover, RotatedCardsAreMeasuredInTheirOwnFrames) {
    const CoverRule rule(80, 120);
    // At 45 degrees, 82 units along the card's own x axis are only about 58 in x and 58 in y, so
    // upright boxes around the images would overlap although a gap of 82 - 80 = 2 remains.
    const double a = PI / 4, c = std::cos(a), s = std::sin(a);
    const CoverRule::Placement lower{300, 300, a};
    // Along the turned x axis: 2 units apart, the boxes overlap widely but the images do not.
    const CoverRule::Placement apart{300 + 82 * c, 300 + 82 * s, a};
    EXPECT_FALSE(rule.covers(apart, lower));
    // 80 - 72 leaves 8 units of overlap along the turned axis, above the limit of 6.
    const CoverRule::Placement overlapping{300 + 72 * c, 300 + 72 * s, a};
    EXPECT_TRUE(rule.covers(overlapping, lower));
}

TEST_F(Cover, RestingPlaceIsTheBoardPlaceScaledWithTheCardsRotation) {
    auto card = boardCard(100, 50, 0.5236);
    // 100 becomes 128 and 50 becomes 64, a factor of 1.28 on both axes. The angle 0.5236 comes
    // back with two decimals.
    const CoverRule::Placement p = CoverRule::restingPlacement(*card);
    EXPECT_DOUBLE_EQ(p.x, 128);
    EXPECT_DOUBLE_EQ(p.y, 64);
    EXPECT_DOUBLE_EQ(p.rotation, 0.52);
    // A card mid-move keeps covering from its resting place.
    const CoverRule rule;
    EXPECT_EQ(rule.imageWidth(), quarryDeal::config::CARD_TEXTURE_WIDTH);
    EXPECT_EQ(rule.imageHeight(), quarryDeal::config::CARD_TEXTURE_HEIGHT);
}

TEST_F(Cover, QueriesFollowTheBoardOrder) {
    const CoverRule rule;
    // a under b (same place); c apart; d face down over c.
    auto a = boardCard(100, 100), b = boardCard(100, 100), c = boardCard(400, 100), d = boardCard(420, 110, 0, 0, false);
    const CardList board = {a, b, c, d};

    EXPECT_FALSE(rule.isCardOnTop(board, *a));
    EXPECT_TRUE(rule.isCardOnTop(board, *b));
    EXPECT_FALSE(rule.isCardOnTop(board, *c)) << "a face-down card covers like any other";
    EXPECT_TRUE(rule.isCardOnTop(board, *d)) << "the last card is always on top";

    auto outside = boardCard(100, 100);
    // A card missing from the list has no place in the order, so nothing counts as above it,
    // although it shares its position with a and b.
    EXPECT_TRUE(rule.isCardOnTop(board, *outside));
    EXPECT_EQ(rule.countBlockingCards(board, *outside), 0);
    EXPECT_FALSE(rule.isCardBlockedBythisCard(board, *outside, *b));

    EXPECT_TRUE(rule.isCardBlockedBythisCard(board, *a, *b));
    EXPECT_FALSE(rule.isCardBlockedBythisCard(board, *b, *a)) << "an earlier card never covers a later one";
    EXPECT_FALSE(rule.isCardBlockedBythisCard(board, *a, *d));

    // Without b, a is uncovered; b itself is never in its own result.
    EXPECT_EQ(rule.getCardsBelowCard(board, 1), (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(rule.getCardsBelowCard(board, 3), (std::vector<std::size_t>{1, 2}));
    // Index 4 is one past the last card; it yields an empty list, not an error.
    EXPECT_TRUE(rule.getCardsBelowCard(board, 4).empty());
    EXPECT_TRUE(rule.getCardsBelowCard({a}, 0).empty());
}

TEST_F(Cover, CountingBlockersOfOneSpecialKind) {
    const CoverRule rule;
    auto sponge = boardCard(200, 200), fly1 = boardCard(210, 200), plain = boardCard(200, 210), fly2 = boardCard(190, 195);
    fly1->isSpecialCard = fly2->isSpecialCard = true;
    fly1->specialType = fly2->specialType = quarryDeal::model::SpecialTypes::SPECIAL_CARD_FLY;
    const CardList board = {sponge, fly1, plain, fly2};
    EXPECT_EQ(rule.countBlockingCards(board, *sponge), 3);
    EXPECT_EQ(rule.countBlockingCards(board, *sponge, "FLY"), 2);
    // Only the flag is cleared and specialType still names the fly, so a blocker counts for a kind
    // only while isSpecialCard is set too.
    fly2->isSpecialCard = false;  // its fly was cleaned
    EXPECT_EQ(rule.countBlockingCards(board, *sponge, "FLY"), 1);
    EXPECT_EQ(rule.countBlockingCards(board, *sponge, "DIRTY"), 0);
}

TEST_F(Cover, PrecomputedCoverAgreesWithTheGeometry) {
    auto& random = platform::Random::instance();
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        random.seed(seed);
        CardList board;
        for (unsigned i = 0; i < 40; ++i)
            board.push_back(boardCard(random.next() * 500, random.next() * 350, (random.next() - 0.5) * 1.4, i));
        CoverRule geometric, precomputed;
        precomputed.precompute(board);
        ASSERT_TRUE(precomputed.hasPrecomputed());
        int covering = 0;
        for (const auto& u : board)
            for (const auto& l : board) {
                if (u == l) continue;
                const bool g = geometric.covers(CoverRule::restingPlacement(*u), CoverRule::restingPlacement(*l));
                ASSERT_EQ(precomputed.covers(*u, *l), g) << "seed " << seed;
                covering += g;
            }
        // Without a single overlap the two rules would agree on "no" for every pair and the
        // comparison would prove nothing.
        EXPECT_GT(covering, 0) << "the layout has overlaps";
        for (std::size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(precomputed.isCardOnTop(board, *board[i]), geometric.isCardOnTop(board, *board[i]));
            EXPECT_EQ(precomputed.getCardsBelowCard(board, i), geometric.getCardsBelowCard(board, i));
        }
        // A card that moves after the deal is measured again.
        board[0]->cardPositionX = board[1]->cardPositionX;
        board[0]->cardPositionY = board[1]->cardPositionY;
        // The two centres now coincide, so the answer must be yes whatever the angles; one kept
        // from precompute() could still be no.
        EXPECT_TRUE(precomputed.covers(*board[1], *board[0]));
        // So is one that the board queries, asked again about the same
        // board, have seen: the top card moved off every other card.
        board.back()->cardPositionX = 5000;
        // Every index is asked again because removing a cover also changes the answers for the
        // cards that lay under it.
        for (std::size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(precomputed.isCardOnTop(board, *board[i]), geometric.isCardOnTop(board, *board[i])) << i;
            EXPECT_EQ(precomputed.getCardsBelowCard(board, i), geometric.getCardsBelowCard(board, i)) << i;
        }
    }
}

}  // namespace
