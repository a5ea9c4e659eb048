// The moves of a level: playing a board card onto the hand card, turning
// the cards a taken card frees, deck draws, jokers, and the board queries
// (unlocked cards, available moves, hint, end buttons).
#include <algorithm>

#include "platform/core/Log.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/manager/UndoManager.h"
#include "quarryDeal/model/CardDeal.h"
#include "quarryDeal/model/Objective.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/utils/Analytics.h"

namespace quarryDeal::controller {

using event::EventNames;
using interfaces::CardViewPtr;
using model::Card;
using model::CardList;
using model::CardPtr;
using model::SpecialTypes;
using platform::Value;

using minigame_detail::bus;

// ------------------------------------------------------------ the match rule

bool MinigameController::canPutCardOnHand(const Card& hand, const Card& card) { return Card::matches(hand, card); }

// An inactive card is locked whatever the flag says. An active one is held back by dirt or a fly
// unless specialsLetThrough is true. Whether another card lies on it is not looked at here;
// isPlayable adds that test.
bool MinigameController::isUnlocked(const Card& card, bool specialsLetThrough) const {
    if (!card.isActive) return false;
    if (specialsLetThrough) return true;
    return !card.carriesSpecial(SpecialTypes::SPECIAL_CARD_DIRTY) && !card.carriesSpecial(SpecialTypes::SPECIAL_CARD_FLY);
}

// Keeps the order of _board, which decides the card getHintCard picks when several would fit.
CardList MinigameController::getUnlockedCards(bool specialsLetThrough) const {
    CardList unlocked;
    for (const auto& card : _board)
        if (isUnlocked(*card, specialsLetThrough)) unlocked.push_back(card);
    return unlocked;
}

// A missing hand card gives false before it is dereferenced; card itself must not be null. Active
// state and specials are not tested, so callers pass cards that came through getUnlockedCards.
bool MinigameController::isPlayable(const CardPtr& card) const {
    const CardPtr hand = handCard();
    return hand && canPutCardOnHand(*hand, *card) && _currentView->isCardOnTop(card);
}

// Cards under dirt or a fly do not count as moves here, and an empty board gives false.
bool MinigameController::checkAvailableMoves() const {
    const CardList unlocked = getUnlockedCards();
    return std::any_of(unlocked.begin(), unlocked.end(), [this](const CardPtr& c) { return isPlayable(c); });
}

// Applies the same two tests as checkAvailableMoves, so it returns nullptr exactly when that one
// finds no move.
CardPtr MinigameController::getHintCard() const {
    for (const auto& card : getUnlockedCards())
        if (isPlayable(card)) return card;
    return nullptr;
}

CardList MinigameController::getSuitsCards(const std::string& suit) const {
    CardList cards;
    for (const auto& card : _board)
        if (card->cardSuit == suit) cards.push_back(card);
    return cards;
}

// Searches the whole board, so locked and inactive cards are returned too.
CardList MinigameController::getSpecialCards(const std::string& kind) const {
    CardList cards;
    for (const auto& card : _board)
        if (card->carriesSpecial(kind)) cards.push_back(card);
    return cards;
}

// Not a pure query: each call also runs updateAutoPlayStats. A reward still in
// _waitingRewardsQueue keeps the buttons away even with an empty deck and no move left.
bool MinigameController::checkShowEndGameButtonConditions() {
    updateAutoPlayStats();
    return checkDeckIsEmpty() && !checkAvailableMoves() && _waitingRewardsQueue.empty();
}

void MinigameController::showEndGameButtonsByCondition() {
    _currentView->showEndGameButtons(checkShowEndGameButtonConditions());
}

// ------------------------------------------------------------ the piles

bool MinigameController::onBoard(const CardPtr& card) const {
    return std::find(_board.begin(), _board.end(), card) != _board.end();
}

// A card that is not on the board leaves the list as it was.
void MinigameController::removeFromBoard(const CardPtr& card) {
    _board.erase(std::remove(_board.begin(), _board.end(), card), _board.end());
}

// The front of _hand is the hand card; older cards lie behind it, and undo takes a card back from
// the front.
void MinigameController::putOnHand(const CardPtr& card) { _hand.insert(_hand.begin(), card); }

// Without an undo manager the record is dropped and the move itself goes on as usual.
void MinigameController::addActionToUndoManager(model::MinigameActionPtr action) {
    if (_undoManager) _undoManager->addAction(std::move(action));
}

CardPtr MinigameController::getNextCard() { return model::CardDeal::getNextCard(_reservedDeck, *_cardProvider); }

// ------------------------------------------------------------ a board tap

void MinigameController::takeCardFromBoard(const CardViewPtr& view) {
    if (!view || _levelEnded) return;
    const CardPtr card = view->cardReference();
    const CardPtr hand = handCard();
    if (!card || !hand || !onBoard(card)) return;
    // A card that is inactive or covered is ignored silently; only a reachable card that does not
    // match gets the sound and the shake below.
    if (!card->isActive || !_currentView->isCardOnTop(card)) return;

    bus().dispatchEventWith(EventNames::RESTART_HINT);
    if (!canPutCardOnHand(*hand, *card)) {
        playSound("cardNotMatch_01");
        _currentView->shakeNotMachedCard(card);
        return;
    }

    // For a generic card, onBoardCardToHandAnimationCompletedHandler gives the input back once the
    // card has landed.
    enableControls(false);
    lockInterface();
    // The run this card makes (or keeps, for a card that is not counted).
    const int run = std::min(comboCount() + 1, MATCH_SOUNDS);
    bool matched = true;
    if (card->isSpecialCard)
        matched = handleSpecialCard(view);
    else
        handleGenericCard(view);
    // With comboCount() at 2 before the tap, run is 3 and "cardMatch1_3" plays, as long as
    // MATCH_SOUNDS is at least 3; longer runs repeat the last sound. The run was read before the
    // handlers because handleGenericCard adds to the combo.
    if (matched) playSound("cardMatch1_" + std::to_string(run), MATCH_SOUND_VOLUME);
}

// The lists change at once and the view follows: the card is already in _hand while its view still
// flies, so board queries made meanwhile no longer count it.
void MinigameController::handleGenericCard(const CardViewPtr& view) {
    const CardPtr card = view->cardReference();
    // Without this check a card already gone from the board would be put on the hand a second
    // time.
    if (!onBoard(card)) return;
    if (card->isLevelObjective()) playSound("objectiveCardCollected_01");
    _comboManager->add();
    removeFromBoard(card);
    putOnHand(card);
    // The taken card's view is still in the board view's list here.
    CardList freed = flipCArdsUnlockedBelowCard(view);
    // One number serves the record, the label on the board and the score, so undoAction subtracts
    // exactly what this move passed to addPoints.
    const int points = _points->cardPoints(*card);

    // Recorded before the flight starts, because the landing handler looks for this record to add
    // the dirt it cleaned.
    auto action = std::make_shared<model::MinigameAction>();
    action->boardCad = card;
    action->flippedCards = freed;
    action->points = points;
    addActionToUndoManager(action);

    _currentView->showPuffAnimationForCard(card, false);
    // The label takes an unsigned number, and a negative one would wrap to a huge value, so it is
    // cut to 0; addPoints still gets the uncut points.
    _currentView->showPointsForCard(card, static_cast<unsigned>(std::max(points, 0)));
    _currentView->animateFlyingCardFromBoardToHand(view);
    _currentView->removeHighlightFromCard(view);
    _objectiveManager->update(model::Objective::BOARD_CARD_COLLECTED, Value::ref<Card>(card));
    addPoints(points);
}

// Makes the cards that the board view reports below the taken one playable and returns them for
// the undo record.
CardList MinigameController::flipCArdsUnlockedBelowCard(const CardViewPtr& view) {
    CardList freed;
    for (const auto& below : _currentView->getCardsBelowCard(view)) {
        const CardPtr card = below->cardReference();
        if (!card) continue;
        if (below->isBackVisible()) {
            // Still face down: the steered mode may change the rank, and the
            // face is drawn under the back so that the flip turns it up.
            fixCardForFail(card);
            below->refreshView();
        }
        // Done for cards already face up as well, since isUnlocked and takeCardFromBoard both
        // refuse an inactive card.
        card->isActive = true;
        _currentView->flipCardView(below);
        below->unDarken();
        freed.push_back(card);
    }
    return freed;
}

// Finishes the move that handleGenericCard began. The hand view is brought up to date even after
// the level has ended; all the rest is then skipped.
void MinigameController::onBoardCardToHandAnimationCompletedHandler(const CardViewPtr& view) {
    if (view) _currentView->updateHand(view);
    if (_levelEnded) return;
    // The last card goes straight to endGame, and this handler leaves the input locked.
    if (!cardsLeftOnBoard()) {
        endGame();
        return;
    }
    // The dirt this landing cleans comes back when the move is taken back.
    const CardList dirt = getDirtyCardsToUnlock();
    cleanupDirtyCards();
    // The dirt is added only if the newest record belongs to the landed card; otherwise undoing
    // some other move would bring it back.
    if (const auto action = lastAction(); !dirt.empty() && action && view && action->boardCad == view->cardReference())
        action->cleanedDirt = dirt;
    // Comes after the cleanup, since a card freed from dirt may be the move that keeps the end
    // buttons hidden.
    showEndGameButtonsByCondition();
    enableControls(true);
    unlockInterface();
    autoPlayAdvance();
}

// ------------------------------------------------------------ the deck

void MinigameController::onDeckSelectedHandler() {
    if (!_activatedBooster.empty() || _levelEnded) return;
    // A tap on an empty deck draws nothing and records nothing, but still refreshes the deck view
    // and the end buttons below.
    if (!_deck.empty()) {
        bus().dispatchEventWith(EventNames::RESTART_HINT);
        // Read before putOnHand replaces it. The missed moves are judged against this card, which
        // is why that loop does not use isPlayable: it would compare with the drawn card.
        const CardPtr previous = handCard();
        // The back of _deck is its top; undo pushes the card back there.
        const CardPtr drawn = _deck.back();
        _deck.pop_back();
        // May change the rank, so it runs before the card reaches the hand and its view.
        fixCardForFail(drawn);
        putOnHand(drawn);
        _currentView->moveCardFromDeckToHand(drawn);

        auto action = std::make_shared<model::MinigameAction>();
        action->deckCard = drawn;
        addActionToUndoManager(action);
        // A draw ends the combo run; undoing the draw calls undoReset to restore it.
        _comboManager->reset();

        // The moves the player missed.
        if (previous)
            for (const auto& card : getUnlockedCards())
                if (canPutCardOnHand(*previous, *card) && _currentView->isCardOnTop(card))
                    _currentView->shakeNotMachedCard(card);
    }
    _currentView->updateDeckView(static_cast<unsigned>(_deck.size()));
    if (!cardsLeftOnBoard())
        endGame();
    else
        showEndGameButtonsByCondition();
}

// ------------------------------------------------------------ jokers

void MinigameController::onJockerSelectedHandler(const CardViewPtr& view) {
    if (_levelEnded) return;
    // The paths here that neither use a joker nor show the end buttons turn the board back on.
    if (!_activatedBooster.empty()) {
        _currentView->enableBoard(true);
        return;
    }
    // With no joker but cards in the deck, useJocker only enables the board again. The end buttons
    // come into question when both piles are empty.
    if (!_jockers.empty() || !_deck.empty()) {
        useJocker(view);
        return;
    }
    const bool show = checkShowEndGameButtonConditions();
    _currentView->showEndGameButtons(show);
    if (!show) _currentView->enableBoard(true);
}

// Puts the first joker on the hand with no match test and, unlike a deck draw, leaves the combo
// run alone.
void MinigameController::useJocker(const CardViewPtr& view) {
    if (_levelEnded) return;
    if (_jockers.empty()) {
        _currentView->enableBoard(true);
        return;
    }
    lockInterface();
    // Jokers are used from the front, and undo inserts the joker there again.
    const CardPtr jocker = _jockers.front();
    _jockers.erase(_jockers.begin());
    // The slot shows the first joker; fly the view that shows it.
    CardViewPtr flying = view && view->cardReference() == jocker ? view : _currentView->getCardViewForCard(jocker);
    putOnHand(jocker);
    if (flying) {
        _currentView->animateFlyingCardFromJockerToHand(flying);
    } else {
        // Nothing will land to unlock the input.
        platform::Log::error(minigame_detail::LOG, "no view shows the joker being used");
        unlockInterface();
    }
    // The slot moves on to the next joker, or to none, only after the flying view has been looked
    // up.
    _currentView->updateJockerView(_jockers.empty() ? nullptr : _jockers.front());
    _currentView->updateJockersCount(static_cast<unsigned>(_jockers.size()));
    _currentView->showEndGameButtons(false);

    auto action = std::make_shared<model::MinigameAction>();
    action->jockerCard = jocker;
    addActionToUndoManager(action);

    bus().dispatchEventWith(interfaces::IMinigameView::JOCKER_SELECTED);
    playSound("jockerUse_02");
    utils::Analytics::reportEvent(utils::Analytics::USEJOKER);
}

}  // namespace quarryDeal::controller
