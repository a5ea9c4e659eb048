// The move rules through the board view: the match rule on a tap, freeing
// the cards below a taken card, the hint and the unlocked cards, deck draws
// and the combo run, jokers and the end-button condition.
#include "MinigameFixture.h"

#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace minigame_test {
namespace {

using quarryDeal::interfaces::IMinigameView;

// Two face-up cards far apart: nothing covers anything.
LevelSpec twoApart() { return {.slots = {{0, 0}, {400, 0}}}; }

// ---------------------------------------------------------------- match rule

struct MatchCase {
    // Rank of the hand card, then rank of the tapped board card; the order counts for the two
    // joker rows, which try the joker on either side.
    unsigned hand;
    unsigned card;
    bool matches;
};

class MatchRule : public MinigameTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchRule, TapPlaysOrRefusesTheCard) {
    const MatchCase c = GetParam();
    listen({"restartHint"});
    // The shoe deals slot 0, slot 1 and then the hand, so the case's ranks land on the tapped card
    // and the hand, with a 7 as bystander on slot 1.
    start(twoApart(), {c.card, R7, c.hand});
    rememberDeal();
    // Kept as a pointer, so the refused case can show that the very same card is still in the hand
    // and not just one of equal rank.
    const CardPtr hand = controller->handCard();
    ASSERT_EQ(hand->cardId, c.hand);

    ASSERT_TRUE(tap(slot(0)));
    // A tap on a free face-up card restarts the hint whether it matches or not, so this stands
    // before the two branches.
    EXPECT_EQ(heardCount("restartHint"), 1u);
    if (c.matches) {
        // The card object itself moves from the board to the hand; nothing is copied, so pointers
        // taken from the deal stay valid for comparison.
        EXPECT_EQ(controller->handCard(), slot(0));
        EXPECT_EQ(controller->board().size(), 1u);
        EXPECT_EQ(view->handView()->cardReference(), slot(0)) << "the flown view became the hand view";
        EXPECT_EQ(mixer->count("cardMatch1_01"), 1);
        EXPECT_EQ(mixer->plays.back().volume, MinigameController::MATCH_SOUND_VOLUME);
        EXPECT_EQ(view->callCount("shakeNotMachedCard"), 0u);
    } else {
        EXPECT_EQ(controller->handCard(), hand);
        EXPECT_EQ(controller->board().size(), 2u);
        ASSERT_NE(view->lastCall("shakeNotMachedCard"), nullptr);
        EXPECT_EQ(view->lastCall("shakeNotMachedCard")->args.as<Card>(), slot(0));
        EXPECT_EQ(mixer->count("cardNotMatch_01"), 1);
        EXPECT_EQ(controller->lastAction(), nullptr) << "a refused tap is not recorded";
        EXPECT_TRUE(view->touchable()) << "a refused tap never locks the input";
    }
}

// Neighbouring ranks match and the row closes into a ring, so ace (0) and king (12) match both
// ways. A gap of two fails also across the seam, as with ace on queen, and so do equal ranks. A
// joker matches from either side.
INSTANTIATE_TEST_SUITE_P(Ranks, MatchRule,
                         ::testing::Values(MatchCase{A, R2, true}, MatchCase{A, K, true}, MatchCase{A, Q, false},
                                           MatchCase{K, Q, true}, MatchCase{K, A, true}, MatchCase{K, R2, false},
                                           MatchCase{R5, R4, true}, MatchCase{R5, R6, true}, MatchCase{R5, R7, false},
                                           MatchCase{R5, R5, false}, MatchCase{JOKER, R9, true},
                                           MatchCase{R9, JOKER, true}));

TEST_F(MinigameTest, TapsOnFaceDownOrCoveredCardsDoNothing) {
    listen({"restartHint"});
    // Slot 1 lies on slot 0; slot 2 is face down and free.
    start({.slots = {{0, 0}, {20, 20}, {400, 0, false}}}, {R5, R9, R5, R4});
    rememberDeal();
    // Checks the layout the test rests on: slot 1 at (20, 20) really overlaps slot 0, so the tap
    // below is turned away because of the cover and not because of the rank.
    ASSERT_FALSE(view->isCardOnTop(slot(0)));

    tap(slot(0));  // a matching 5, but covered
    tap(slot(2));  // a matching 5, but face down
    // This is where a blocked card differs from a mismatch: a mismatch restarts the hint and
    // shakes the card, a blocked card does neither.
    EXPECT_EQ(heardCount("restartHint"), 0u);
    EXPECT_EQ(view->callCount("shakeNotMachedCard"), 0u);
    EXPECT_EQ(controller->board().size(), 3u);
    EXPECT_TRUE(mixer->plays.size() == 1 && mixer->plays[0].looped) << "only the music plays";
}

// ---------------------------------------------------------------- freeing cards

TEST_F(MinigameTest, TakingACardTurnsUpAndLightensEveryCardLeftUncovered) {
    // T (slot 2) lies on a face-down card (0) and a face-up one (1); slot 3
    // is face down and free, slot 4 face up and free.
    start({.slots = {{0, 0, false}, {90, 0}, {45, 30}, {400, 0, false}, {700, 0}}}, {R9, R10, R5, J, Q, R4});
    rememberDeal();
    ASSERT_FALSE(view->isCardOnTop(slot(0)));
    ASSERT_FALSE(view->isCardOnTop(slot(1)));
    EXPECT_TRUE(view->boardViewOf(slot(1))->darkened) << "covered face-up cards are darkened at the start";
    EXPECT_FALSE(view->boardViewOf(slot(0))->darkened);

    // Taps through the view without moving the clock, because the next checks need the moment just
    // after the move, when the model has changed and the flips have not run.
    ASSERT_TRUE(view->tapBoardCard(slot(2)));
    const auto action = controller->lastAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->boardCad, slot(2));
    EXPECT_EQ(action->flippedCards, (CardList{slot(0), slot(1), slot(3), slot(4)}))
        << "every card uncovered after the move, in board order";
    // The model turns a card at once: isActive is already true here while the view still shows the
    // back.
    EXPECT_TRUE(slot(0)->isActive);
    EXPECT_TRUE(slot(3)->isActive);
    EXPECT_FALSE(view->boardViewOf(slot(1))->darkened);
    // The turned cards still show their backs: their flip has just begun.
    EXPECT_TRUE(view->boardViewOf(slot(0))->backVisible);
    EXPECT_TRUE(view->boardViewOf(slot(3))->backVisible);
    // One call for each of the four cards in flippedCards, slots 1 and 4 included, although these
    // were face up before the move.
    EXPECT_EQ(view->callCount("flipCardView"), 4u);
    // The back gives way to the face halfway through the flip, so waiting a little longer than the
    // half time is enough.
    advance(HeadlessMinigameView::FLIP_HALF_S + 0.05);
    EXPECT_FALSE(view->boardViewOf(slot(0))->backVisible);
    EXPECT_FALSE(view->boardViewOf(slot(3))->backVisible);
    EXPECT_GE(view->boardViewOf(slot(0))->refreshCount, 1) << "the face was drawn before the turn";
}

// ---------------------------------------------------------------- board queries

TEST_F(MinigameTest, HintAndUnlockedCardsFollowFaceCoverAndSpecials) {
    // hand 7: slot 0 (6) lies under slot 1 (2); slot 2 (8) is face down;
    // slot 3 (6) is dirty; slot 4 (8) is free.
    start({.slots = {{0, 0}, {20, 20}, {400, 0, false}, {700, 0, true, false, "DIRTY"}, {1000, 0}}},
          {R6, R2, R8, R6, R8, R7});
    rememberDeal();
    // Cover plays no part in this list: slot 0 lies under slot 1 and is still in it. What keeps a
    // card out is a hidden face (slot 2) or the DIRTY special (slot 3), and passing true lets the
    // latter in.
    EXPECT_EQ(controller->getUnlockedCards(), (CardList{slot(0), slot(1), slot(4)}));
    EXPECT_EQ(controller->getUnlockedCards(true), (CardList{slot(0), slot(1), slot(3), slot(4)}));
    // Four of the five cards are a 6, 8, 6 and 8 that would fit the 7 by rank. Slot 0 is covered,
    // slot 2 face down and slot 3 dirty, which leaves slot 4.
    EXPECT_EQ(controller->getHintCard(), slot(4));

    tap(slot(4));  // 8 on 7; the face-down 8 turns up
    EXPECT_TRUE(slot(2)->isActive);
    // An 8 needs a 7 or a 9, and the cards left are 6, 2, 8 and 6. The second 8, now face up, does
    // not help because equal ranks do not match.
    EXPECT_EQ(controller->getHintCard(), nullptr) << "hand 8: no free card matches";
}

// ---------------------------------------------------------------- deck draws

TEST_F(MinigameTest, DeckDrawEndsTheRunAndShakesTheMissedMoves) {
    listen({"updatecombo", "restartHint"});
    // hand 4: slots 0 and 1 (5, 6) make a run; slot 2 (7) is free, slot 3 (7)
    // lies under slot 4 (K). The first deck card is an 8.
    start({.slots = {{0, 0}, {300, 0}, {600, 0}, {900, 0}, {920, 20}}}, {R5, R6, R7, R7, K, R4, R8});
    rememberDeal();
    tap(slot(0));
    tap(slot(1));
    EXPECT_EQ(controller->comboCount(), 2);
    EXPECT_EQ(mixer->count("cardMatch1_02"), 1);
    const std::size_t deckBefore = controller->deck().size();
    // Forgets the calls made by the deal and the two taps, so the shake count below belongs to the
    // draw alone.
    view->clearCalls();

    ASSERT_TRUE(tapDeck());
    EXPECT_EQ(controller->handCard()->cardId, R8);
    EXPECT_EQ(controller->deck().size(), deckBefore - 1);
    EXPECT_EQ(controller->comboCount(), 0);
    const platform::Value* update = lastHeard("updatecombo");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->get("currentProgress").asInt(-1), 0);
    EXPECT_TRUE(update->get("combo").isArray());
    EXPECT_EQ(controller->lastAction()->deckCard, controller->handCard());
    // The free 7 matched the 6 the hand held; the covered 7 is not shown.
    ASSERT_EQ(view->callCount("shakeNotMachedCard"), 1u);
    EXPECT_EQ(view->lastCall("shakeNotMachedCard")->args.as<Card>(), slot(2));
    EXPECT_EQ(view->lastCall("updateDeckView")->args.asInt(), static_cast<int>(deckBefore - 1));
    // Two matches and one draw: each of the three moves restarts the hint once.
    EXPECT_EQ(heardCount("restartHint"), 3u);

    tap(slot(2));  // 7 on 8 starts a new run
    EXPECT_EQ(controller->comboCount(), 1);
    // The sound number follows the length of the run. The first tap played number 1, the second
    // number 2, and the run restarted by the draw plays number 1 again.
    EXPECT_EQ(mixer->count("cardMatch1_01"), 2);
}

TEST_F(MinigameTest, ArmedBoosterKeepsTheDeckAndTheJokerStill) {
    start({.slots = {{0, 0}, {400, 0}}, .jokers = 1}, {R5, R9, R4});
    bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, "booster_0");
    ASSERT_EQ(controller->activatedBooster(), "booster_0");
    view->clearCalls();
    const std::size_t deck = controller->deck().size();

    // True means that the view passed the tap on. The controller then ignores it because of the
    // armed booster, which the unchanged deck size shows.
    EXPECT_TRUE(tapDeck());
    EXPECT_EQ(controller->deck().size(), deck);
    EXPECT_EQ(view->callCount("updateDeckView"), 0u) << "not even the counter changes";
    EXPECT_TRUE(view->tapJocker());
    EXPECT_EQ(controller->jockers().size(), 1u);
    EXPECT_EQ(view->lastCall("enableBoard")->args.asBool(), true);

    // A booster the player has none of is not armed.
    bus().dispatchEventWith(MinigameController::DISABLE_BOOSTER, false, "booster_0");
    // The first booster was disarmed just above; otherwise activatedBooster() could not be empty
    // at the end, whatever happened to booster_1.
    player()->boosters()[1]->initValue(0);
    bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, "booster_1");
    EXPECT_EQ(controller->activatedBooster(), "");
}

// ---------------------------------------------------------------- jokers

TEST_F(MinigameTest, JokerBecomesTheHandCardAndMatchesAnything) {
    listen({"JOCKER_SELECTED", "restartHint", "ENABLE_BOOSTER_VIEW", "updatecombo"});
    start({.slots = {{0, 0}, {400, 0}}, .jokers = 2}, {R9, Q, R2});
    rememberDeal();
    const CardPtr first = controller->jockers().at(0);
    const CardPtr second = controller->jockers().at(1);
    // Drops what was heard during the set-up, so the counts below start with the joker tap.
    heard.clear();

    // No time passes after the tap, so the input lock that holds during the flight can still be
    // seen further down.
    ASSERT_TRUE(view->tapJocker());
    EXPECT_EQ(controller->handCard(), first);
    EXPECT_EQ(controller->jockers(), (CardList{second}));
    EXPECT_EQ(heardCount("JOCKER_SELECTED"), 1u);
    EXPECT_EQ(heardCount("restartHint"), 0u);
    EXPECT_EQ(heardCount("updatecombo"), 0u) << "a joker neither ends nor raises the run";
    EXPECT_EQ(controller->lastAction()->jockerCard, first);
    // Jokers are used from the front of the list, and the slot then shows the one that moved up.
    EXPECT_EQ(view->lastCall("updateJockerView")->args.as<Card>(), second);
    EXPECT_EQ(view->lastCall("updateJockersCount")->args.asInt(), 1);
    EXPECT_EQ(mixer->count("jockerUse_02"), 1);
    EXPECT_FALSE(view->touchable()) << "locked until the joker has landed";
    advance(HeadlessMinigameView::JOCKER_TO_HAND_S + 0.05);
    EXPECT_TRUE(view->touchable());
    EXPECT_EQ(heardCount("ENABLE_BOOSTER_VIEW"), 1u);

    tap(slot(1));  // a queen on the joker
    EXPECT_EQ(controller->handCard(), slot(1));
}

TEST_F(MinigameTest, EmptyJokerSlotNeverDraws) {
    start({.slots = {{0, 0}, {400, 0}}}, {R9, Q, R2});
    const std::size_t deck = controller->deck().size();
    view->tapJocker();
    advance(0.6);
    EXPECT_EQ(controller->deck().size(), deck);
    // The hand card is checked as well as the deck, so a tap on the empty slot can neither draw a
    // card nor change the hand.
    EXPECT_EQ(controller->handCard()->cardId, R2);
}

// ---------------------------------------------------------------- end buttons

// Draws the whole deck (the last card drawn is `fill`).
void drawAll(MinigameController& c) {
    while (!c.deck().empty()) c.onDeckSelectedHandler();
}

TEST_F(MinigameTest, EndButtonsShowOnlyWithEmptyDeckNoMoveAndNoReward) {
    // After the draws the hand is a 2: the run 3-4-5-6 reaches a reward, and
    // the 10 is never playable.
    const std::vector<unsigned> ranks = {R3, R4, R5, R6, R10, K};
    start({.slots = {{0, 0}, {300, 0}, {600, 0}, {900, 0}, {1200, 0}}, .jokers = 1}, ranks, R2);
    rememberDeal();
    // Calls the handler directly, which passes by the view's input lock, so the deck empties
    // without waiting for the flights. The hand then holds a 2, the fill rank.
    drawAll(*controller);
    advance(0.5);
    EXPECT_FALSE(view->endButtonsShown()) << "the 3 is playable";

    // Plays 3, 4, 5 and 6 on the 2. The fourth match in a row fills the combo and puts a reward in
    // the queue.
    for (std::size_t i = 0; i < 4; ++i) tap(slot(i));
    ASSERT_EQ(controller->waitingRewardsQueue().size(), 1u);
    EXPECT_FALSE(controller->checkShowEndGameButtonConditions());
    EXPECT_FALSE(view->endButtonsShown()) << "a reward still flies on the HUD";

    // Keeps its own pointer to the reward, since the event that carries it also takes it out of
    // the queue.
    const auto reward = controller->waitingRewardsQueue().front();
    bus().dispatchEventWith(MinigameController::COMBO_REWARD_ANIMATION_COMPLETE, false,
                            platform::Value::object({{"reward", platform::Value::ref(reward)}}));
    EXPECT_TRUE(controller->waitingRewardsQueue().empty());
    EXPECT_TRUE(view->endButtonsShown()) << "jokers held do not count";

    // Using the joker hides them; a joker makes the 10 playable.
    ASSERT_TRUE(view->tapJocker());
    // Hand and board changed places in importance here: the deck is still empty, but with a joker
    // in the hand the last card, a 10, can be played, so a move exists again.
    EXPECT_FALSE(view->endButtonsShown());
}

TEST_F(MinigameTest, TappingTheEmptyDeckOnlyRefreshesCounterAndButtons) {
    start({.slots = {{0, 0}, {300, 0}}}, {R10, R10, K}, R2);
    drawAll(*controller);
    advance(0.5);
    ASSERT_TRUE(view->endButtonsShown());
    view->clearCalls();
    // Goes straight to the handler with the deck already at 0. The counter is sent again as 0 and
    // no card flight is started.
    controller->onDeckSelectedHandler();
    EXPECT_EQ(view->lastCall("updateDeckView")->args.asInt(-1), 0);
    EXPECT_EQ(view->lastCall("showEndGameButtons")->args.asBool(), true);
    EXPECT_EQ(view->callCount("moveCardFromDeckToHand"), 0u);
}

// ---------------------------------------------------------------- hover

TEST_F(MinigameTest, HoverHighlightsUncoveredCardsAndTheArmedSuit) {
    // Suits follow the shoe position: slots 0 and 4 are ACORN.
    start({.slots = {{0, 0}, {400, 0}, {800, 0}, {1200, 0}, {1220, 20}, {1600, 0}}}, {R2, R3, R4, R5, R6, R7, R8});
    rememberDeal();
    // Guards the two facts the test rests on, here the shared suit of shoe positions 0 and 4, so a
    // change in the card source shows up at this line and not as a puzzling highlight.
    ASSERT_EQ(slot(0)->cardSuit, slot(4)->cardSuit);
    ASSERT_FALSE(view->isCardOnTop(slot(3)));

    view->hoverBoardCard(slot(3));
    // The click sound is set on hover even for a covered card, while the highlight is held back.
    EXPECT_EQ(view->boardViewOf(slot(3))->clickSoundGroup, "Minigame");
    EXPECT_FALSE(view->boardViewOf(slot(3))->highlighted) << "covered";
    view->hoverBoardCard(slot(1));
    EXPECT_TRUE(view->boardViewOf(slot(1))->highlighted);
    view->releaseBoardCard(slot(1));
    EXPECT_FALSE(view->boardViewOf(slot(1))->highlighted);

    // With booster_2 armed, hovering one card lights the other free cards of its suit too. Slot 1
    // has another suit and stays plain.
    bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, "booster_2");
    view->hoverBoardCard(slot(0));
    EXPECT_TRUE(view->boardViewOf(slot(0))->highlighted);
    EXPECT_TRUE(view->boardViewOf(slot(4))->highlighted);
    EXPECT_FALSE(view->boardViewOf(slot(1))->highlighted);
    view->releaseBoardCard(slot(0));
    EXPECT_FALSE(view->boardViewOf(slot(4))->highlighted) << "released: every highlight goes";
}

}  // namespace
}  // namespace minigame_test
