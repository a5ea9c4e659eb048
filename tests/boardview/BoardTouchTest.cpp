// Touches on the board through the stage, as a finger gives them: a board
// card reaches the rules only for a touch that began and ended on it; the
// deck only while it is shown and enabled.
#include "BoardViewFixture.h"

namespace boardview_test {

using platform::display::Point;
using platform::display::TouchPhase;

TEST_F(BoardViewTest, ABoardCardIsSelectedOnlyByATouchThatBeganAndEndedOnIt) {
    record({IMinigameView::BOARD_CARD_SELECTED, IMinigameView::BOARD_CARD_UP});
    // The second card lies half over the first.
    const auto cards = cardsAt({{300, 200}, {340, 200}, {700, 200}});
    deal(cards);
    auto lower = board->boardViewOf(cards[0]), upper = board->boardViewOf(cards[1]);
    const Point onUpper = centreOf(*upper);
    const Point onlyLower = centreOf(*lower) - Point(30, 0);
    const Point away = centreOf(*board->boardViewOf(cards[2])) + Point(200, 0);

    tapAt(onUpper);
    ASSERT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 1u);
    EXPECT_EQ(IMinigameView::viewOf(events.back().data), upper) << "the card drawn on top takes the touch";
    tapAt(onlyLower);
    ASSERT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 2u);
    EXPECT_EQ(IMinigameView::viewOf(events.back().data), lower);

    events.clear();
    // Began on the card, left it, ended elsewhere: no selection, only up.
    touch(TouchPhase::Began, onUpper);
    touch(TouchPhase::Moved, away);
    touch(TouchPhase::Ended, away);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 0u);
    EXPECT_GE(count(IMinigameView::BOARD_CARD_UP), 1u);
    // Began elsewhere, ended on the card: nothing.
    touch(TouchPhase::Began, away);
    touch(TouchPhase::Ended, onUpper);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 0u);
    // Left and came back before the end: selected.
    touch(TouchPhase::Began, onUpper);
    touch(TouchPhase::Moved, away);
    touch(TouchPhase::Moved, onUpper);
    touch(TouchPhase::Ended, onUpper);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 1u);

    // A board that takes no touches, or a view that takes none, hears nothing.
    events.clear();
    board->enableBoard(false);
    tapAt(onUpper);
    board->enableBoard(true);
    board->setTouchable(false);
    tapAt(onUpper);
    EXPECT_TRUE(events.empty());
    board->setTouchable(true);
    tapAt(onUpper);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 1u);
}

TEST_F(BoardViewTest, TheDeckTakesTapsOnlyWhileItHoldsCardsAndIsEnabled) {
    record({IMinigameView::DECK_SELECTED});
    deal(cardsAt({{300, 200}}));
    const Point onDeck = centreOf(*board->deckButton());

    board->updateDeckView(0);
    for (const auto& part : {board->deckContainer(), platform::display::DisplayObjectPtr(board->deckCounter())})
        EXPECT_FALSE(part->visible());
    EXPECT_FALSE(board->sceneContainer()->getChildByName(MinigameView::COUNTER_BACKGROUND)->visible());
    EXPECT_FALSE(board->sceneContainer()->getChildByName(MinigameView::SHADOW_DECK)->visible());
    tapAt(onDeck);
    EXPECT_EQ(count(IMinigameView::DECK_SELECTED), 0u);

    board->updateDeckView(1);
    EXPECT_EQ(board->deckCounter()->text(), "1");
    EXPECT_TRUE(board->deckContainer()->visible());
    EXPECT_TRUE(board->sceneContainer()->getChildByName(MinigameView::SHADOW_DECK)->visible());
    tapAt(onDeck);
    EXPECT_EQ(count(IMinigameView::DECK_SELECTED), 1u);

    board->enableDeck(false);
    tapAt(onDeck);
    EXPECT_EQ(count(IMinigameView::DECK_SELECTED), 1u) << "a tap needs both a count and enableDeck";

    board->updateJockersCount(0);
    EXPECT_EQ(board->jockerCounter()->text(), "0");
    EXPECT_TRUE(board->jockerCounter()->visible());
}

// A taken card lets go of its hover and up events on its way to the hand; put
// back by an undo it hears all of its touches again, each once.
TEST_F(BoardViewTest, AnUndoneCardTakesItsTouchesAgain) {
    record({IMinigameView::BOARD_CARD_SELECTED, IMinigameView::BOARD_CARD_HOVERED, IMinigameView::BOARD_CARD_UP});
    const auto cards = cardsAt({{300, 200}, {700, 200}});
    deal(cards);
    auto taken = board->boardViewOf(cards[0]);
    const Point at = centreOf(*taken);
    board->animateFlyingCardFromBoardToHand(taken);
    run(0.4);
    board->updateHand(taken);
    ASSERT_EQ(board->pudBoardCardBack(cards[0], std::make_shared<Card>(Q, 3)), taken);
    events.clear();

    touch(TouchPhase::Hover, at, 0);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_HOVERED), 1u);
    touch(TouchPhase::Hover, at + Point(400, 300), 0);
    events.clear();
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Moved, at + Point(0, 300));
    touch(TouchPhase::Ended, at + Point(0, 300));
    EXPECT_GE(count(IMinigameView::BOARD_CARD_UP), 1u);
    tapAt(at);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_SELECTED), 1u);
}

}  // namespace boardview_test
