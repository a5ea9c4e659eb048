// Where the other rules of a level meet the moves: special cards, in-level
// boosters, and the end of the level with its report and the quit. Each step
// below does what the moves rely on today; the rule it stands for replaces
// its body.
#include <algorithm>
#include <set>

#include "platform/core/Log.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/utils/LevelTimer.h"

namespace quarryDeal::controller {

using event::EventNames;
using interfaces::CardViewPtr;
using model::BoosterNames;
using model::CardPtr;
using model::ComboThresholdPtr;
using model::SpecialTypes;
using platform::Value;

using minigame_detail::bus;
using minigame_detail::notBuiltYet;


// ------------------------------------------------------------ special cards

bool MinigameController::handleSpecialCard(const CardViewPtr& view) {
    const CardPtr card = view->cardReference();
    if (onBoard(card) && !card->carriesSpecial(SpecialTypes::SPECIAL_CARD_DIRTY) &&
        !card->carriesSpecial(SpecialTypes::SPECIAL_CARD_FLY)) {
        // Burning and sponge cards are taken like plain cards for now; the
        // landing unlocks the input.
        notBuiltYet("the rules of burning and sponge cards are");
        handleGenericCard(view);
        return true;
    }
    if (onBoard(card)) {
        // Dirty and fly-covered cards cannot be played while they carry their special.
        _currentView->shakeNotMachedCard(card);
        playSound("cardNotMatch_01");
    }
    enableControls(true);
    unlockInterface();
    return false;
}

unsigned MinigameController::cleanupDirtyCards() {
    if (getSpecialCards(SpecialTypes::SPECIAL_CARD_DIRTY).empty()) return 0;
    notBuiltYet("the cleaning of dirty cards is");
    return 0;
}

// ------------------------------------------------------------ in-level boosters

void MinigameController::boosterEnabledHandler(const std::string& name) {
    if (BoosterNames::indexOf(name) < 0) return;
    const auto booster = findBooster(name);
    if (!booster || booster->value() == 0) return;
    _activatedBooster = name;
    const bool firesAtOnce = name == BoosterNames::UNDO_BOOSTER || name == BoosterNames::SHUFFLE_BOOSTER ||
                             (BoosterNames::SWITCH_REMOVE_ALL_FOR_SHUFFLE && name == BoosterNames::REMOVE_ALL_BOOSTER);
    if (firesAtOnce) useBooster(nullptr);
}

void MinigameController::boosterDisabledHandler(const std::string& name) {
    if (BoosterNames::indexOf(name) < 0) return;
    _activatedBooster.clear();
    _currentView->removeHighlightFromCards();
}

void MinigameController::useBooster(const CardViewPtr& /*view*/) {
    const std::string name = _activatedBooster;
    utils::Analytics::reportEvent(utils::Analytics::USEDINGAMEBOOSTER, Value::object({{"item", name}}));
    _activatedBooster.clear();
    // Every target is refused for now: the booster is not spent and its slot
    // deselects.
    notBuiltYet("in-level boosters are");
    sendBoosterCount(name);
    if (!cardsLeftOnBoard())
        endGame();
    else
        showEndGameButtonsByCondition();
}

// ------------------------------------------------------------ end of the level

void MinigameController::endGame() {
    if (_levelEnded || _cleaned) return;
    _levelEnded = true;
    _gameInprogress = false;
    // Rewards still flying on the HUD are given now, the last queued first.
    while (!_waitingRewardsQueue.empty()) {
        const ComboThresholdPtr reward = _waitingRewardsQueue.back();
        _waitingRewardsQueue.pop_back();
        giveReward(reward);
    }
    bus().dispatchEventWith(EventNames::REMOVE_HINT);
    if (_tutorial) _tutorial->update(_levelDefinition.countryName(), _levelDefinition.levelNumber());
    if (_points) _points->addFinishPoints(_jockers.size(), _deck.size());
    if (_levelTimer) _levelTimer->stop();
    // Locked for good: nothing unlocks it again in this level.
    _currentView->setTouchable(false);
    bus().dispatchEventWith(DISABLE_BOOSTER_VIEW);
    reportLevelEnd();
}

void MinigameController::reportLevelEnd() { notBuiltYet("the result, report and popups of a level are"); }

void MinigameController::onExitGame() { notBuiltYet("quitting a level is"); }

void MinigameController::onLevelFinishedReply(const Value& /*reply*/) {
    notBuiltYet("the reply to the end of a level is");
}

}  // namespace quarryDeal::controller
