// In-level boosters, armed and disarmed by the HUD over the bus: the rank
// change, the single and the suit removal wait for a board tap; the undo
// and the shuffle fire at once. A used booster is spent (one fewer, the HUD
// told, "UseBooster" sent); a refused target spends nothing.
#include <algorithm>

#include "platform/core/Random.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/UndoManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/LevelDataFields.h"
#include "quarryDeal/model/Objective.h"
#include "quarryDeal/utils/Analytics.h"

namespace quarryDeal::controller {

using interfaces::CardViewPtr;
using model::BoosterNames;
using model::CardPtr;
using platform::Value;

namespace {
bool firesAtOnce(const std::string& name) {
    return name == BoosterNames::UNDO_BOOSTER || name == BoosterNames::SHUFFLE_BOOSTER ||
           (BoosterNames::SWITCH_REMOVE_ALL_FOR_SHUFFLE && name == BoosterNames::REMOVE_ALL_BOOSTER);
}
}  // namespace

// ------------------------------------------------------------ arming

void MinigameController::boosterEnabledHandler(const std::string& name) {
    // Boosters act only while the level is played.
    if (!_boardReady || _levelEnded || _cleaned) return;
    if (BoosterNames::indexOf(name) < 0) return;
    const auto booster = findBooster(name);
    if (!booster || booster->value() == 0) return;
    _activatedBooster = name;
    if (firesAtOnce(name)) useBooster(nullptr);
}

void MinigameController::boosterDisabledHandler(const std::string& name) {
    if (BoosterNames::indexOf(name) < 0) return;
    _activatedBooster.clear();
    _currentView->removeHighlightFromCards();
}

// ------------------------------------------------------------ spending

void MinigameController::updateUseBooster(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= BoosterNames::BOOSERS.size()) return;
    const std::string name = BoosterNames::BOOSERS[static_cast<std::size_t>(index)];
    const auto booster = findBooster(name);
    if (!booster) return;
    booster->useBooster();
    sendBoosterCount(name);
    if (_progressManager)
        _progressManager->getData(config::RequestNames::USE_BOOSTER, "POST",
                                  Value::object({{"booster_id", booster->dbID()}}));
}

void MinigameController::refuseBooster(const std::string& name) {
    // Not spent; the unchanged count deselects the HUD slot.
    sendBoosterCount(name);
}

// ------------------------------------------------------------ using

void MinigameController::useBooster(const CardViewPtr& view) {
    const std::string name = _activatedBooster;
    if (name.empty() || _levelEnded) return;
    utils::Analytics::reportEvent(utils::Analytics::USEDINGAMEBOOSTER, Value::object({{"item", name}}));
    _activatedBooster.clear();

    if (name == BoosterNames::UNDO_BOOSTER)
        useUndoBooster(name);
    else if (firesAtOnce(name))
        useShuffleBooster(name);
    else if (name == BoosterNames::UP_DOWN_BOOSTER)
        useUpDownBooster(name, view);
    else if (name == BoosterNames::REMOVE_ONE_BOOSTER) {
        if (!useRemoveOneBooster(name, view)) return;
    } else
        useRemoveAllBooster(name, view);

    if (_levelEnded) return;
    if (!cardsLeftOnBoard())
        endGame();
    else
        showEndGameButtonsByCondition();
}

void MinigameController::useUndoBooster(const std::string& name) {
    const auto action = _undoManager ? _undoManager->getLastAction(true) : nullptr;
    // Nothing to take back: nothing is spent.
    if (!action) return;
    updateUseBooster(BoosterNames::indexOf(name));
    undoAction(action);
    playSound("undo_02");
}

void MinigameController::useShuffleBooster(const std::string& name) {
    _currentView->shuffleBoard();
    updateUseBooster(BoosterNames::indexOf(name));
    playSound("colorRemoved_03");
}

void MinigameController::useUpDownBooster(const std::string& name, const CardViewPtr& view) {
    const CardPtr card = view ? view->cardReference() : nullptr;
    const CardPtr hand = handCard();
    if (!card || !hand || !onBoard(card) || !card->isActive || !_currentView->isCardOnTop(card)) {
        refuseBooster(name);
        return;
    }
    int rank = static_cast<int>(hand->cardId) + (platform::Random::instance().next() >= 0.5 ? 1 : -1);
    // Around the corner: the king below the ace, the ace above the king (or the joker).
    if (rank < 0) rank = 12;
    if (rank > 12) rank = 0;
    card->setRank(static_cast<unsigned>(rank));
    _currentView->refreshCrdView(card);
    _currentView->removeHighlightFromCards();
    _currentView->showPuffAnimationForCard(card, false);
    playSound("cardAdjustment_02");
    updateUseBooster(BoosterNames::indexOf(name));
}

bool MinigameController::useRemoveOneBooster(const std::string& name, const CardViewPtr& view) {
    const CardPtr card = view ? view->cardReference() : nullptr;
    if (!card || !_currentView->isCardOnTop(card)) {
        refuseBooster(name);
        return false;
    }
    if (!onBoard(card)) return false;
    updateUseBooster(BoosterNames::indexOf(name));
    removeCardWithBooster(card, view, true, "cardRemoved_01");
    _currentView->removeHighlightFromCards();
    // Only the end of the overlay fades unlocks what a cleaning locks here.
    if (cleanupDirtyCards() > 0) unlockAfterFades();
    return true;
}

void MinigameController::useRemoveAllBooster(const std::string& name, const CardViewPtr& view) {
    const CardPtr target = view ? view->cardReference() : nullptr;
    if (!target || !onBoard(target) || !target->isActive || !_currentView->isCardOnTop(target)) {
        refuseBooster(name);
        return;
    }
    updateUseBooster(BoosterNames::indexOf(name));
    // In board order, each card tested at its turn: a card lying under an
    // earlier one of the suit is still covered when its turn comes.
    for (const auto& card : getSuitsCards(target->cardSuit)) {
        if (!onBoard(card) || !_currentView->isCardOnTop(card)) continue;
        removeCardWithBooster(card, _currentView->getCardViewForCard(card), false, "colorRemoved_03");
    }
    _currentView->removeHighlightFromCards();
    if (cleanupDirtyCards() > 0) unlockAfterFades();
}

void MinigameController::removeCardWithBooster(const CardPtr& card, const CardViewPtr& view, bool freeFirst,
                                               const std::string& sound) {
    _currentView->showPuffAnimationForCard(card, false);
    _objectiveManager->update(model::Objective::BOARD_CARD_COLLECTED, Value::ref<model::Card>(card));
    addPoints(model::fields::clampToInt32(static_cast<std::int64_t>(_points->cardPoints(*card)) +
                                          (card->isSpecialCard ? _points->obstaclePoints() : 0)));
    // A card lying face down goes like any other: scored once, it leaves the board.
    removeFromBoard(card);
    if (freeFirst) {
        if (view) flipCArdsUnlockedBelowCard(view);
        handleRemoveSpecialCardWithBooster(card);
    } else {
        handleRemoveSpecialCardWithBooster(card);
        if (view) flipCArdsUnlockedBelowCard(view);
    }
    if (view) _currentView->animateRemovingCard(view);
    playSound(sound);
}

}  // namespace quarryDeal::controller
