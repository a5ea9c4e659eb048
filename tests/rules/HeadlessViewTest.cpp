#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RulesFixture.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/testing/HeadlessMinigameView.h"

using quarryDeal::interfaces::CardViewPtr;
using quarryDeal::interfaces::IMinigameView;
using quarryDeal::model::CardList;
using quarryDeal::model::CardPtr;
using quarryDeal::testing::HeadlessCardView;
using quarryDeal::testing::HeadlessMinigameView;
using rules_test::boardCard;

namespace {

class HeadlessView : public rules_test::RulesTest {
protected:
    // Declared before the view because members are built in this order and the view takes the
    // clock in its initializer.
    std::shared_ptr<platform::anim::Juggler> clock = std::make_shared<platform::anim::Juggler>();
    HeadlessMinigameView view{clock};
    std::vector<std::string> heard;
    std::vector<CardViewPtr> heardViews;
    // Being the last member, it is destroyed first, before the view and the vectors that the
    // listener writes to.
    platform::Lifetime owner;

    void SetUp() override {
        RulesTest::SetUp();
        for (const char* name : {IMinigameView::BOARD_READY, IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED,
                                 IMinigameView::UNLOCK_INTERFACE, IMinigameView::END_GAME_ANIMATION_COMPLETE})
            view.events().addEventListener(
                name,
                [this](platform::Event& e) {
                    heard.push_back(e.type());
                    // Pushed for every event, with or without a card, so that heardViews[i]
                    // belongs to heard[i].
                    heardViews.push_back(IMinigameView::viewOf(e.data()));
                },
                owner);
    }
    void advance(double seconds) {
        // Steps of 0.01 s let staggered and chained animations start at their own times instead of
        // in one jump. The 1e-9 absorbs rounding in the summed t: if 30 steps add up to slightly
        // less than 0.3, no 31st step is run.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) clock->advanceTime(0.01);
    }
    std::size_t count(const std::string& name) const { return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), name)); }
    // Three overlapping face-up cards, then a joker.
    CardList deal() {
        CardList board = {boardCard(100, 100, 0, 1), boardCard(110, 100, 0, 3), boardCard(120, 100, 0, 5)};
        view.initCardsView(board, rules_test::card(4), rules_test::card(13));
        return board;
    }
};

TEST_F(HeadlessView, DealEndsWithBoardReadyAfterTheDealTime) {
    CardList board = deal();
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 0u) << "never inside the call";
    EXPECT_EQ(board[0]->specialType, quarryDeal::model::SpecialTypes::SPECIAL_TYPE_NONE);
    // The last card waits for its stagger, so its view exists but stays hidden right after the
    // call; by 0.45 s it is in flight and visible.
    EXPECT_FALSE(view.boardViewOf(board[2])->visible);
    advance(0.45);  // two staggers and one flight: 0.46 s
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 0u);
    EXPECT_TRUE(view.boardViewOf(board[2])->visible);
    advance(0.02);
    EXPECT_EQ(count(IMinigameView::BOARD_READY), 1u);
    // card(4) bears the name "5": ids count from 0, so the name is one ahead of the id here.
    EXPECT_EQ(view.handView()->cardReference()->cardName, "5");
    EXPECT_FALSE(view.jockerSlotEmpty());

    // An empty board is ready on the next advance.
    HeadlessMinigameView empty(clock);
    int ready = 0;
    empty.events().addEventListener(IMinigameView::BOARD_READY, [&](platform::Event&) { ++ready; }, owner);
    // With nothing to fly the event still waits for the clock, so a caller gets the same order of
    // events for an empty board as for a full one.
    empty.initCardsView({}, rules_test::card(1), nullptr);
    EXPECT_EQ(ready, 0);
    clock->advanceTime(0.01);
    EXPECT_EQ(ready, 1);
}

TEST_F(HeadlessView, FlightsReportAfterTheirTimes) {
    CardList board = deal();
    // Lets the 0.46 s deal run out, so that its BOARD_READY is wiped below and cannot mix with the
    // flight events.
    advance(0.5);
    heard.clear();
    heardViews.clear();

    CardViewPtr top = view.boardCards().back();
    EXPECT_FALSE(view.isCardOnTop(board[1]));
    view.animateFlyingCardFromBoardToHand(top);
    // The local board list still holds three cards; the view keeps its own. Because the flying
    // card leaves that one at the start, board[1] counts as uncovered 0.3 s before the landing is
    // reported.
    EXPECT_EQ(view.boardCards().size(), 2u) << "leaves the board list at once";
    EXPECT_TRUE(view.isCardOnTop(board[1]));
    EXPECT_TRUE(heard.empty());
    advance(0.29);
    EXPECT_TRUE(heard.empty());
    advance(0.02);
    ASSERT_EQ(heard, (std::vector<std::string>{IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED}));
    EXPECT_EQ(heardViews[0], top);

    CardViewPtr jocker = view.jockerView();
    view.animateFlyingCardFromJockerToHand(jocker);
    // A joker's flight takes 0.5 s, against 0.3 s for a board card, and ends with UNLOCK_INTERFACE
    // instead of a landing event of its own.
    advance(0.49);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 0u);
    advance(0.02);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 1u);
    EXPECT_EQ(view.handView(), jocker);
    EXPECT_TRUE(view.boardEnabled());

    // A special overlay fades for 1 s; a card without one raises nothing.
    board[0]->isSpecialCard = true;
    board[0]->specialType = quarryDeal::model::SpecialTypes::SPECIAL_CARD_DIRTY;
    view.takeOffSpecialFromCard(board[0], "DIRTY");
    view.takeOffSpecialFromCard(board[1], "DIRTY");
    advance(0.99);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 1u);
    advance(0.02);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 2u);
    // Another full second passes, enough for a second fade, so the unchanged count shows that
    // board[1] started none.
    advance(1.0);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 2u);
}

TEST_F(HeadlessView, DrawnCardIsFaceDownUntilItLands) {
    deal();
    CardPtr drawn = rules_test::card(9);
    view.moveCardFromDeckToHand(drawn);
    EXPECT_FALSE(drawn->isActive);
    // The whole view refuses touches during the 0.3 s flight, and both the touch state and the
    // card's face change back on landing.
    EXPECT_FALSE(view.touchable());
    advance(0.31);
    EXPECT_TRUE(drawn->isActive);
    EXPECT_TRUE(view.touchable());
    EXPECT_EQ(view.handView()->cardReference(), drawn);
}

TEST_F(HeadlessView, TouchesReachTheRulesOnlyWhileTheirControlTakesThem) {
    CardList board = deal();
    std::vector<std::string> taps;
    for (const char* name : {IMinigameView::DECK_SELECTED, IMinigameView::BOARD_CARD_SELECTED,
                             IMinigameView::JOCKER_SELECTED, IMinigameView::BUY_JOCKER})
        view.events().addEventListener(name, [&](platform::Event& e) { taps.push_back(e.type()); }, owner);
    // Gives the deck cards to draw, so the refusal below is due to the touch state and not to an
    // empty deck.
    view.updateDeckView(5);
    EXPECT_FALSE(view.tapDeck()) << "the deal leaves the deck untouchable";
    EXPECT_FALSE(view.tapBoardCard(board[0]));
    // The deal is still running here; the controls open because they are enabled by hand, not
    // because time has passed.
    view.enableDeck(true);
    view.enableBoard(true);
    view.enableJocker(true);
    EXPECT_TRUE(view.tapDeck());
    EXPECT_TRUE(view.tapBoardCard(board[0]));
    EXPECT_FALSE(view.tapBoardCard(rules_test::card(2))) << "not on the board";
    EXPECT_FALSE(view.tapBuyJocker()) << "hidden while a joker shows";
    EXPECT_TRUE(view.tapJocker());

    view.moveCardFromDeckToHand(rules_test::card(8));
    EXPECT_FALSE(view.tapDeck()) << "no touches while the drawn card moves";
    advance(0.31);
    EXPECT_TRUE(view.tapDeck());
    // Four accepted taps give four events. The refused ones left no trace, so a tap's return value
    // and its event agree.
    EXPECT_EQ(taps, (std::vector<std::string>{IMinigameView::DECK_SELECTED, IMinigameView::BOARD_CARD_SELECTED,
                                              IMinigameView::JOCKER_SELECTED, IMinigameView::DECK_SELECTED}));
}

TEST_F(HeadlessView, EndShowRunsDeckThenJokers) {
    deal();
    // With no deck cards and no jokers both phases are empty, yet completion still waits for the
    // next advance.
    view.showEndGameAnimation({}, {}, 0);
    EXPECT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 0u) << "not inside the call";
    clock->advanceTime(0.01);
    EXPECT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 1u);

    heard.clear();
    // Sets the count shown on the deck, which the show then lowers by one per card: at about 0.01,
    // 0.31 and 0.61 s.
    view.updateDeckView(3);
    CardList deck = {rules_test::card(1), rules_test::card(2), rules_test::card(3)};
    view.showEndGameAnimation(deck, {rules_test::card(13), rules_test::card(13)}, 10);
    clock->advanceTime(0.01);
    EXPECT_EQ(view.deckCount(), 2u);
    advance(0.3);
    EXPECT_EQ(view.deckCount(), 1u);
    advance(0.3);
    EXPECT_EQ(view.deckCount(), 0u);
    EXPECT_FALSE(view.deckVisible());
    // The clock now stands at 0.01 + 0.3 + 0.3 + 1.72 = 2.33 s, just past the deck phase, and the
    // first of the two jokers has left its slot.
    advance(1.72);  // the deck phase ends at 2.3 s
    EXPECT_TRUE(view.jockerSlotEmpty());
    EXPECT_EQ(view.jockersCount(), 1u);
    // This reaches 4.23 s, still short of 2.3 + 2.0 = 4.3 s; the next 0.15 s crosses it.
    advance(1.9);
    EXPECT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 0u);
    advance(0.15);  // 2.0 s after the deck phase
    EXPECT_EQ(count(IMinigameView::END_GAME_ANIMATION_COMPLETE), 1u);
}

TEST_F(HeadlessView, EndButtonsSlideOnceAndTakeTouchesWhenIn) {
    view.showEndGameButtons(true);
    advance(0.3);
    // Asking again halfway must not restart the slide. It ends at 0.7 s; a restart would move the
    // end to 1.0 s and fail the check at 0.75 s.
    view.showEndGameButtons(true);
    EXPECT_TRUE(view.endButtonsShown());
    advance(0.35);
    EXPECT_FALSE(view.endButtonsTouchable()) << "0.7 s after the first call";
    advance(0.1);
    EXPECT_TRUE(view.endButtonsTouchable());

    bool stepped = false;
    view.hideEndGameButtonsAnim([&] { stepped = true; });
    // Touches stop at the start of the slide out, while the callback waits for its end at 0.7 s.
    EXPECT_FALSE(view.endButtonsTouchable());
    advance(0.69);
    EXPECT_FALSE(stepped);
    advance(0.02);
    EXPECT_TRUE(stepped);
    EXPECT_TRUE(view.endButtonsShown()) << "they count as shown until hidden";
    view.showEndGameButtons(false);
    EXPECT_FALSE(view.endButtonsShown());
}

TEST_F(HeadlessView, UndoPutsTheCardBackAtItsStackingPlace) {
    // The card goes in by its index: 4 lands between 3 and 5, at position 2. A tie depends on
    // where it falls: 5 goes above the 5 that ends {1, 3, 5}, but below the 5 in the middle of {1,
    // 5, 7}.
    struct Case {
        std::vector<unsigned> board;
        unsigned back;
        std::size_t at;
    } cases[] = {{{1, 3, 5}, 0, 0}, {{1, 3, 5}, 6, 3}, {{1, 3, 5}, 4, 2}, {{1, 3, 5}, 5, 3},
                 {{1, 5, 7}, 5, 1}, {{}, 2, 0}};
    for (const auto& c : cases) {
        HeadlessMinigameView v(clock);
        CardList board;
        for (unsigned i : c.board) board.push_back(boardCard(100.0 * i, 0, 0, i));
        CardPtr back = boardCard(50, 50, 0, c.back);
        // The card to be put back starts as the hand card, as it would after being played;
        // pudBoardCardBack returns it to the board and shows newHand in its place.
        v.initCardsView(board, back, nullptr);
        CardPtr newHand = rules_test::card(7);
        CardViewPtr put = v.pudBoardCardBack(back, newHand);
        ASSERT_EQ(v.boardCards().size(), c.board.size() + 1);
        EXPECT_EQ(v.boardCards()[c.at], put) << "index " << c.back;
        EXPECT_EQ(put->cardReference(), back);
        EXPECT_EQ(v.handView()->cardReference(), newHand);
    }
}

TEST_F(HeadlessView, ShuffleMovesOnlyRanksAndSuits) {
    CardList board;
    for (unsigned i = 0; i < 6; ++i) {
        board.push_back(boardCard(50.0 * i, 10, 0.1, i));
        board.back()->setRank(i);
    }
    board[2]->isSpecialCard = true;
    board[2]->specialType = "FLY";
    view.initCardsView(board, rules_test::card(1), nullptr);
    view.shuffleBoard();
    std::multiset<unsigned> ranks;
    for (unsigned i = 0; i < 6; ++i) {
        ranks.insert(board[i]->cardId);
        EXPECT_EQ(board[i]->cardPositionX, 50.0 * i);
        EXPECT_EQ(board[i]->cardName, quarryDeal::model::CardMap::rankName(board[i]->cardId));
    }
    // A multiset comparison proves that no rank was lost or doubled, without demanding a new
    // order, since a shuffle may return the old one.
    EXPECT_EQ(ranks, (std::multiset<unsigned>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(board[2]->isSpecialCard);
    EXPECT_EQ(view.callCount("shuffleBoard"), 1u);

    HeadlessMinigameView single(clock);
    CardPtr only = boardCard(0, 0);
    only->setRank(8);
    single.initCardsView({only}, rules_test::card(1), nullptr);
    // A lone card has nothing to trade ranks with and must keep its own.
    single.shuffleBoard();
    EXPECT_EQ(only->cardId, 8u);
}

TEST_F(HeadlessView, LooksUpViewsAndDarkensCoveredFaceUpCards) {
    CardList board = {boardCard(100, 100, 0, 0), boardCard(100, 100, 0, 1, false), boardCard(110, 100, 0, 2),
                      boardCard(400, 100, 0, 3)};
    CardPtr hand = rules_test::card(4);
    CardPtr jocker = rules_test::card(13);
    view.initCardsView(board, hand, jocker);
    EXPECT_EQ(view.getCardViewForCard(jocker), view.jockerView());
    EXPECT_EQ(view.getCardViewForCard(hand), view.handView());
    EXPECT_EQ(view.getCardViewForCard(board[3]), view.boardCards()[3]);
    EXPECT_EQ(view.getCardViewForCard(rules_test::card(2)), nullptr);

    view.darkenBoardCards();
    // Darkening needs both a cover and an upward face: card 0 has both, card 1 is covered by card
    // 2 but face down, and cards 2 and 3 are uncovered.
    EXPECT_TRUE(view.boardViewOf(board[0])->darkened);
    EXPECT_FALSE(view.boardViewOf(board[1])->darkened) << "face down";
    EXPECT_FALSE(view.boardViewOf(board[2])->darkened) << "on top";
    EXPECT_FALSE(view.boardViewOf(board[3])->darkened);

    auto below = view.getCardsBelowCard(view.boardCards()[2]);
    // As in the cover rule, the list holds what is free once card 2 is gone: card 1, and the
    // distant card 3. Card 0 stays out because card 1 still covers it.
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(below[0], view.boardCards()[1]);
    EXPECT_EQ(view.countBlockingCards(board[0]), 2);
    EXPECT_TRUE(view.isCardBlockedBythisCard(board[0], board[2]));
    ASSERT_NE(view.lastCall("initCardsView"), nullptr);
    // The call log keeps the size of the board, 4 cards, under "board".
    EXPECT_EQ(view.lastCall("initCardsView")->args.get("board").asInt(), 4);
}

}  // namespace
