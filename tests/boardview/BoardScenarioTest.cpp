// A small fixture level played through the level's rules on the real board
// view, by taps on the stage, to the end of its end-of-level show and popup.
#include "BoardViewFixture.h"

namespace boardview_test {

TEST_F(BoardViewTest, FixtureLevelPlaysByTapsToItsEnd) {
    record({IMinigameView::BOARD_READY, IMinigameView::BOARD_CARD_SELECTED,
            IMinigameView::END_GAME_ANIMATION_COMPLETE});
    // Slot 2 lies on the face-down slots 0 and 1; slot 5 is face down and free.
    LevelSpec spec{.slots = {{100, 100, false, true}, {190, 100, false}, {145, 130}, {400, 100},
                             {550, 100, true, true}, {700, 100, false}}};
    const auto none = comboRow({{"time", 0}, {"time", 0}, {"time", 0}, {"time", 0}, {"time", 0}});
    spec.combo = platform::Value::object({{"first", none}, {"second", none}});
    startReal(spec, {R6, R7, R5, R8, R9, R10, R4});
    ASSERT_EQ(count(IMinigameView::BOARD_READY), 1u);
    dealt = controller->board();
    ASSERT_EQ(board->boardCards().size(), 6u);
    EXPECT_TRUE(board->boardViewOf(dealt[0])->isBackVisible());
    EXPECT_TRUE(board->boardViewOf(dealt[2])->isDarkened() == false) << "the top card is not darkened";

    // A tap on a covered card is heard but takes nothing.
    tapAt(centreOf(*board->boardViewOf(dealt[0])));
    run(0.5);
    const std::size_t before = controller->board().size();
    for (std::size_t i : {2u, 0u, 1u, 3u, 4u, 5u}) {
        const auto view = board->boardViewOf(dealt[i]);
        ASSERT_NE(view, nullptr) << "slot " << i;
        tapAt(centreOf(*view));
        run(0.6);
        EXPECT_EQ(board->boardViewOf(dealt[i]), nullptr) << "slot " << i << " went to the hand";
        EXPECT_EQ(board->handCardView()->cardReference(), dealt[i]);
    }
    EXPECT_EQ(before, 6u) << "a covered face-down card stays";
    EXPECT_TRUE(controller->board().empty());
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_TRUE(popups.empty()) << "the popup waits for the end show";
    run(30 * 0.3 + 2.0);  // the deck left: 45 - 6 - 1 cards at most 30 s; plenty
    run(10);
    ASSERT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 1u);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().first, controller->gameWon() ? "minigameOutroPopup" : "failPopup");
}

// A deck tap made while a freed card is still turning shakes that card (it
// was a missed move); the turn still ends and the card takes taps again.
TEST_F(BoardViewTest, AShakeDuringAFlipLeavesTheCardPlayable) {
    record({IMinigameView::BOARD_CARD_SELECTED});
    // Slot 1 (a six) lies on the face-down five of slot 0; the hand is a seven
    // and the deck's first card a four.
    LevelSpec spec{.slots = {{300, 200, false}, {320, 210}, {700, 200}}, .deckCards = 5};
    startReal(spec, {R5, R6, K, R7, R4});
    dealt = controller->board();
    const auto turning = board->boardViewOf(dealt[0]);
    ASSERT_TRUE(turning->isBackVisible());

    tapAt(centreOf(*board->boardViewOf(dealt[1])));
    run(CardView::FLIP_HALF_S + 0.12);  // the taken card has landed; the five is past edge-on
    ASSERT_EQ(board->handCardView()->cardReference(), dealt[1]);
    ASSERT_LT(turning->view()->scaleX(), 1.0) << "still turning";
    tapAt(centreOf(*board->deckButton()));
    ASSERT_EQ(controller->handCard()->cardId, static_cast<unsigned>(R4)) << "the deck was drawn";
    run(0.05);
    ASSERT_LT(turning->view()->scaleX(), 1.0) << "still turning";
    EXPECT_NE(turning->view()->rotation(), dealt[0]->rotation()) << "the missed five is shaken";

    run(1.0);
    EXPECT_FALSE(turning->isBackVisible());
    EXPECT_DOUBLE_EQ(turning->view()->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(turning->view()->rotation(), dealt[0]->rotation());
    EXPECT_TRUE(turning->view()->touchable());
    events.clear();
    tapAt(centreOf(*turning));
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 1u);
    run(0.6);
    EXPECT_EQ(controller->handCard(), dealt[0]) << "the five goes on the four";
}

}  // namespace boardview_test
