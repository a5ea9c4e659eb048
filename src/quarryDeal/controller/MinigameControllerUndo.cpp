// Undo: takes back one recorded move (a burning card played onto, a joker, a
// deck draw, a board card taken) with everything the move changed: piles,
// faces, specials, the dirt of every dirty card, points, objectives and the
// combo run.
#include <algorithm>

#include "platform/core/Log.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/Objective.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace quarryDeal::controller {

using model::CardList;
using model::CardPtr;
using model::SpecialTypes;
using platform::Value;

namespace {
// Takes the card out of the hand list: the hand card it should be, or, for
// a list out of step, wherever it lies.
void takeFromHand(CardList& hand, const CardPtr& card) {
    if (!hand.empty() && hand.front() == card) {
        hand.erase(hand.begin());
        return;
    }
    const auto at = std::find(hand.begin(), hand.end(), card);
    if (at == hand.end()) {
        platform::Log::error(minigame_detail::LOG, "undo: the card to take back is not in the hand");
        return;
    }
    platform::Log::error(minigame_detail::LOG, "undo: the card to take back is not the hand card");
    hand.erase(at);
}
}  // namespace

void MinigameController::undoAction(const model::MinigameActionPtr& action) {
    if (!action || _levelEnded || _cleaned) return;
    const model::MinigameAction& a = *action;
    addPoints(-a.points);

    if (!a.special.empty() && a.boardCad && a.handCard) {
        // The burnt hand card comes back (a card the reserve gave for an
        // empty hand stays under it); the burning card burns again.
        putOnHand(a.handCard);
        _currentView->putHandCardBack(a.handCard);
        _currentView->showPuffAnimationOnTopForHand(true);
        a.boardCad->isSpecialCard = true;
        _currentView->revertSpecialForCard(a.boardCad, a.special, true);
        _currentView->showPuffAnimationForCard(a.boardCad, false);
    } else if (a.jockerCard) {
        _jockers.insert(_jockers.begin(), a.jockerCard);
        takeFromHand(_hand, a.jockerCard);
        _currentView->putJockerBack(a.jockerCard, handCard());
        _currentView->updateJockersCount(static_cast<unsigned>(_jockers.size()));
        _currentView->showPuffAnimationOnTopForHand(true);
    } else if (a.deckCard) {
        // Back on top of the deck with the rank it was drawn with.
        _deck.push_back(a.deckCard);
        takeFromHand(_hand, a.deckCard);
        _currentView->putDeckCardBack(a.deckCard, handCard());
        _currentView->updateDeckView(static_cast<unsigned>(_deck.size()));
        _currentView->showEndGameButtons(false);
        _currentView->showPuffAnimationOnTopForHand(true);
        _comboManager->undoReset();
    } else if (a.boardCad) {
        undoBoardCard(a);
    }

    _currentView->removeHighlightFromCards();
    showEndGameButtonsByCondition();
    _currentView->darkenBoardCards();
}

void MinigameController::undoBoardCard(const model::MinigameAction& a) {
    const CardPtr card = a.boardCad;
    takeFromHand(_hand, card);
    // Back at its place in the stacking order, where the board view puts it
    // too, so that board order after an undo is the order before the move.
    const auto at = std::find_if(_board.begin(), _board.end(),
                                 [&](const CardPtr& c) { return c->index() > card->index(); });
    _board.insert(at, card);
    const interfaces::CardViewPtr putBack = _currentView->pudBoardCardBack(card, handCard());
    _currentView->showPuffAnimationForCard(card, true);
    _objectiveManager->update(model::Objective::BOARD_CARD_RESTORED, Value::ref<model::Card>(card));

    // The cards it covers again get their dealt face back, and dirt its special.
    CardList dirtBack;
    bool coversDirt = false;
    if (putBack)
        for (const auto& below : _currentView->getCardsBelowCard(putBack)) {
            const CardPtr c = below->cardReference();
            if (!c || _currentView->isCardOnTop(c)) continue;
            c->isActive = c->startActive();
            if (c->specialType == SpecialTypes::SPECIAL_CARD_DIRTY) {
                coversDirt = true;
                if (!c->isSpecialCard) dirtBack.push_back(c);
                c->isSpecialCard = true;
            }
            _currentView->refreshCrdView(c);
        }
    // Dirt is cleaned all together, so it comes back all together: when the
    // card covers a dirty card again, and when its landing did the cleaning.
    if (coversDirt || !a.cleanedDirt.empty()) {
        for (const auto& c : _board) {
            if (c->specialType != SpecialTypes::SPECIAL_CARD_DIRTY || c->isSpecialCard) continue;
            c->isSpecialCard = true;
            dirtBack.push_back(c);
            _currentView->revertSpecialForCard(c, SpecialTypes::SPECIAL_CARD_DIRTY, c->isActive);
        }
        if (!dirtBack.empty()) addPoints(-_points->obstaclePoints() * static_cast<int>(dirtBack.size()));
    }

    _comboManager->undoAdd();

    // A sponge card with the fly-covered card it cleaned: both carry their specials again.
    const CardPtr& fly = a.connectedSpecialCard;
    if (fly && onBoard(fly)) {
        fly->isSpecialCard = true;
        _currentView->revertSpecialForCard(fly, SpecialTypes::SPECIAL_CARD_FLY, fly->isActive);
        card->isSpecialCard = true;
        _currentView->revertSpecialForCard(card, SpecialTypes::SPECIAL_CARD_FLY_FLAP, card->isActive);
    }
}

}  // namespace quarryDeal::controller
