// The board's motions on the "minigame" clock: every completion event comes
// from the clock after the motion's time, never inside the call; the board
// list and the drawing order follow takes and undos.
#include "BoardViewFixture.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/view/minigame/FinishGameAnimation.h"

namespace boardview_test {

using platform::display::Point;

namespace {
// One step of a 60 Hz clock in seconds, used both as the shortest run and as the unit of tolerance
// for event times.
constexpr double FRAME = 1.0 / 60.0;
}

// Card i starts at i * 0.08 s and flies for 0.3 s, so the last of thirty starts at 2.32 s and
// lands at 2.62 s. The runs below stop just before and just after that time.
TEST_F(BoardViewTest, TheDealShowsEachCardAsItStartsAndIsReadyAfterTheLastLands) {
    record({IMinigameView::BOARD_READY});
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i < 30; ++i) places.push_back({100.0 + 20 * i, 200.0 + 5 * i});
    const auto cards = cardsAt(places);
    board->createView();
    board->initCardsView(cards, std::make_shared<Card>(K, 0), nullptr);
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 0u) << "never inside the call";
    run(0.1);
    EXPECT_TRUE(board->boardViewOf(cards[0])->view()->visible());
    EXPECT_FALSE(board->boardViewOf(cards[5])->view()->visible()) << "starts at 0.4 s";
    // Brings the clock to about 2.55 s, with the last card still in flight; the next run passes
    // 2.62 s.
    run(2.45);
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 0u);
    run(0.1);
    ASSERT_EQ(count(IMinigameView::BOARD_READY), 1u);
    EXPECT_NEAR(first(IMinigameView::BOARD_READY)->at, 29 * 0.08 + 0.3, 2 * FRAME);
    const auto& last = *board->boardViewOf(cards[29]);
    // Card positions and view coordinates differ by the factor 1.28, so a card position of 100
    // lies at 128 in the view.
    EXPECT_NEAR(last.view()->x(), cards[29]->cardPositionX * 1.28, 1e-6);
    EXPECT_NEAR(last.view()->y(), cards[29]->cardPositionY * 1.28, 1e-6);
    // The child index decides what is drawn on top, so it must match the dealing order even though
    // the cards appeared one after another.
    for (std::size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(board->boardsContainer()->getChildIndex(board->boardViewOf(cards[i])->view().get()),
                  static_cast<int>(i));

    // An empty board is ready on the clock too.
    board->clean();
    // The first deal's event is dropped, or the zero count below would fail.
    events.clear();
    board->createView();
    board->initCardsView({}, std::make_shared<Card>(K, 0), nullptr);
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 0u);
    run(FRAME);
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 1u);
}

// Covers three ways a card reaches the hand: from the board, from the deck and from the joker
// place. In each, the state changes at once or on the clock, and the runs stop on either side of
// the landing.
TEST_F(BoardViewTest, CardsReachTheHandFromTheClockAndLeaveTheCoverAtOnce) {
    record({IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED, IMinigameView::UNLOCK_INTERFACE});
    // Card 1 covers card 0.
    const auto cards = cardsAt({{300, 200}, {320, 210}});
    const auto jocker = std::make_shared<Card>(JOKER, 0);
    deal(cards, std::make_shared<Card>(K, 1), jocker);
    ASSERT_FALSE(board->isCardOnTop(cards[0]));

    // The board list drops the card when its flight begins, so this pointer is what the later
    // checks use to reach it.
    auto taken = board->boardViewOf(cards[1]);
    board->animateFlyingCardFromBoardToHand(taken);
    EXPECT_TRUE(board->isCardOnTop(cards[0])) << "a card in flight covers nothing";
    EXPECT_EQ(board->boardCards().size(), 1u);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED), 0u);
    run(0.25);
    EXPECT_EQ(count(IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED), 0u);
    run(0.1);
    ASSERT_EQ(count(IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED), 1u);
    EXPECT_EQ(IMinigameView::viewOf(first(IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED)->data), taken);
    const Point hand = board->handNode()->localToGlobal({0, 0});
    // The card's middle is compared in global coordinates because during the flight it need not
    // share a parent with the hand point.
    const Point arrived = taken->view()->localToGlobal({taken->width() / 2, taken->height() / 2});
    EXPECT_NEAR(arrived.x, hand.x, 1e-6);
    EXPECT_NEAR(arrived.y, hand.y, 1e-6);
    // The finished flight from the board only reports itself; the test hands the view over, after
    // which the card can be looked up again although it is no longer in the board list.
    board->updateHand(taken);
    EXPECT_EQ(board->getCardViewForCard(cards[1]), taken);

    // The deck draw: no touches for 0.3 s, then the card lies centred on the hand point.
    const auto drawn = std::make_shared<Card>(R4, 2);
    board->moveCardFromDeckToHand(drawn);
    EXPECT_FALSE(board->takesTouches());
    run(0.25);
    EXPECT_FALSE(board->takesTouches());
    run(0.1);
    EXPECT_TRUE(board->takesTouches());
    ASSERT_EQ(board->handCardView()->cardReference(), drawn);
    const Point centre = centreOf(*board->handCardView());
    EXPECT_NEAR(centre.x, hand.x, 1e-6);
    EXPECT_NEAR(centre.y, hand.y, 1e-6);
    // The CardView object still exists through the local pointer; only its display view has been
    // released.
    EXPECT_EQ(taken->view(), nullptr) << "the hand card it replaced is freed";

    // The joker flies for 0.5 s and then unlocks.
    auto flying = board->jockerCardView();
    ASSERT_EQ(flying->cardReference(), jocker);
    board->animateFlyingCardFromJockerToHand(flying);
    // Emptying the joker place right after the flight begins shows the buy button while the joker
    // is still in the air, so the flying view must not depend on that place.
    board->updateJockerView(nullptr);
    EXPECT_TRUE(board->buyJockerButton()->visible());
    run(0.45);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 0u);
    run(0.1);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 1u);
    // Unlike the flight from the board, this one puts the card into the hand without a call to
    // updateHand.
    EXPECT_EQ(board->handCardView(), flying);
    EXPECT_EQ(flying->view()->parent(), board->handNode().get());
}

TEST_F(BoardViewTest, UndoPutsACardBackAtItsStackingPlaceInListAndDrawingOrder) {
    struct Case {
        std::vector<unsigned> board;
        unsigned putBack;
        std::size_t expected;
    };
    // Each case gives the stacking indexes on the board, the index put back and the expected
    // place. Index 4 goes between 3 and 5 of {1, 3, 5}, at place 2. A tie depends on where it
    // falls: 5 goes after the 5 that ends {1, 3, 5}, at place 3, but before the 5 inside {1, 5,
    // 7}, at place 1.
    const Case cases[] = {{{1, 3, 5}, 0, 0}, {{1, 3, 5}, 6, 3}, {{1, 3, 5}, 4, 2},
                          {{1, 3, 5}, 5, 3}, {{1, 5, 7}, 5, 1}, {{}, 4, 0}};
    for (const auto& c : cases) {
        std::vector<std::pair<double, double>> places;
        std::vector<unsigned> indexes = c.board;
        // The loop runs one past the board's size to make a place for the returning card, which is
        // taken off the list again before the deal.
        for (std::size_t i = 0; i <= c.board.size(); ++i) places.push_back({150.0 + 150 * i, 200});
        indexes.push_back(c.putBack);
        auto cards = cardsAt(places, true, indexes);
        const auto back = cards.back();
        cards.pop_back();
        deal(cards);
        // The undo takes its view from the hand, so the returning card has to lie there first.
        board->updateHand(CardView::make(back));
        const auto handView = board->handCardView();
        const auto newHand = std::make_shared<Card>(Q, 3);

        const auto put = board->pudBoardCardBack(back, newHand);
        EXPECT_EQ(put, handView) << "the same view goes back";
        const auto& list = board->boardCards();
        ASSERT_EQ(list.size(), c.board.size() + 1);
        EXPECT_EQ(list[c.expected], put) << "index " << c.putBack;
        // List order and drawing order are separate records, and inserting into one without the
        // other would leave covered cards drawn on top.
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(board->boardsContainer()->getChildIndex(std::static_pointer_cast<CardView>(list[i])->view().get()),
                      static_cast<int>(i));
        // No time has been run since the undo, so the card must be placed at once and not flown
        // back.
        EXPECT_NEAR(handView->view()->x(), back->cardPositionX * 1.28, 1e-6);
        EXPECT_EQ(board->handCardView()->cardReference(), newHand);
        board->clean();
    }
}

// Three deck cards start 0.3 s apart, the jokers follow when the deck phase ends at 2.3 s, and the
// whole show ends at 4.3 s.
TEST_F(BoardViewTest, EndShowThrowsDeckThenJokersCountingDownAndEndsFromTheClock) {
    record({IMinigameView::END_GAME_ANIMATION_COMPLETE});
    deal(cardsAt({{300, 200}}), nullptr, std::make_shared<Card>(JOKER, 0));
    board->updateDeckView(3);
    CardList deck, jockers;
    for (unsigned i = 0; i < 3; ++i) deck.push_back(std::make_shared<Card>(i, 1));
    for (unsigned i = 0; i < 2; ++i) jockers.push_back(std::make_shared<Card>(JOKER, i));

    const double start = now;
    board->showEndGameAnimation(deck, jockers, 10);
    std::vector<std::string> counts;
    auto note = [&] { counts.push_back(board->deckCounter()->text()); };
    run(FRAME);
    // The counter falls when a card starts, not when it lands, so it already reads 2 after a
    // single frame.
    note();
    run(0.3);
    note();
    run(0.3);
    note();
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_FALSE(board->deckContainer()->visible()) << "the last card's start empties the deck";
    EXPECT_FALSE(board->buyJockerButton()->visible());
    run(1.75);  // the deck phase ends at 2.3 s
    EXPECT_TRUE(board->buyJockerButton()->visible()) << "the first joker has started";
    // The show writes a landing place into each card; the test checks only that it lies within the
    // bounds, not where exactly.
    for (const auto& landed : deck) {
        EXPECT_GE(landed->cardPositionX, 128);
        EXPECT_LE(landed->cardPositionX, 895);
        EXPECT_GE(landed->cardPositionY, 128);
        EXPECT_LE(landed->cardPositionY, 575);
    }
    // Reaches about 4.27 s, just short of the end; the next run goes past 4.3 s.
    run(1.9);
    EXPECT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 0u);
    run(0.2);
    ASSERT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 1u);
    EXPECT_NEAR(first(IMinigameView::END_GAME_ANIMATION_COMPLETE)->at - start, 4.3, 3 * FRAME);
    EXPECT_EQ(board->jockerCounter()->text(), "0");

    // Labels read the bonus the rules add: +33 and +110 with the booster.
    using quarryDeal::view::FinishGameAnimation;
    // The second argument is a percentage on top of the points: 30 with 10 gives 33, and with 0 it
    // stays 30.
    EXPECT_EQ(FinishGameAnimation::bonus(quarryDeal::config::GameSettings::DECK_LEFT_POINTS, 10), 33u);
    EXPECT_EQ(FinishGameAnimation::bonus(quarryDeal::config::GameSettings::JOCKER_LEFT_POINTS, 10), 110u);
    EXPECT_EQ(FinishGameAnimation::bonus(quarryDeal::config::GameSettings::DECK_LEFT_POINTS, 0), 30u);

    // Nothing to throw: the end still comes from the clock.
    events.clear();
    board->showEndGameAnimation({}, {}, 0);
    EXPECT_TRUE(events.empty());
    // With no cards the completion takes one frame, so a caller still gets its event after the
    // call has returned.
    run(FRAME);
    EXPECT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 1u);
}

TEST_F(BoardViewTest, EndButtonsSlideInOnceAndTakeTouchesWhenEndGameHasArrived) {
    record({IMinigameView::END_GAME, IMinigameView::BUY_CARDS});
    deal(cardsAt({{300, 200}}));
    const auto& endGame = board->endGameButton();
    const auto& buy = board->buyCardsButton();
    EXPECT_FALSE(endGame->visible());
    board->showEndGameButtons(true);
    run(0.3);
    // If this call restarted the slide at 0.3 s, the buttons would not have arrived at 0.75 s and
    // the touch check below would fail.
    board->showEndGameButtons(true);  // a second call changes nothing
    EXPECT_TRUE(endGame->visible());
    EXPECT_FALSE(endGame->touchable());
    run(0.35);
    EXPECT_FALSE(endGame->touchable());
    run(0.1);
    EXPECT_TRUE(endGame->touchable());
    EXPECT_TRUE(buy->touchable());
    tapAt(centreOf(*endGame));
    tapAt(centreOf(*buy));
    EXPECT_EQ(count(IMinigameView::END_GAME), 1u);
    EXPECT_EQ(count(IMinigameView::BUY_CARDS), 1u);

    bool stepped = false;
    // Touches stop as soon as the hiding begins, while the callback waits for the slide out to
    // end, between 0.65 and 0.75 s.
    board->hideEndGameButtonsAnim([&] { stepped = true; });
    EXPECT_FALSE(endGame->touchable());
    run(0.65);
    EXPECT_FALSE(stepped);
    run(0.1);
    EXPECT_TRUE(stepped);
    board->showEndGameButtons(true);
    EXPECT_FALSE(endGame->touchable()) << "still counted as shown: nothing happens";
    run(1.0);
    EXPECT_FALSE(endGame->touchable());
    // Only this call resets the shown state. After the animated hide alone, another request to
    // show is ignored, so it has to come before the buttons can slide in again.
    board->showEndGameButtons(false);
    EXPECT_FALSE(endGame->visible());
    board->showEndGameButtons(true);
    run(0.75);
    EXPECT_TRUE(endGame->touchable());
}

}  // namespace boardview_test
