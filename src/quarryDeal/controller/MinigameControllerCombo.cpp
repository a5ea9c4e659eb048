// Where combo rewards, the steered mode, the automatic player and the level
// cheats meet the moves. Each step below does what the moves rely on today;
// the rule it stands for replaces its body.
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


// ------------------------------------------------------------ combo rewards

void MinigameController::onGiveRewardHandler(const ComboThresholdPtr& reward) {
    if (reward) _waitingRewardsQueue.push_back(reward);
}

void MinigameController::onRemoveRewardHandler(const ComboThresholdPtr& reward) {
    if (!reward) return;
    const auto queued = std::find(_waitingRewardsQueue.begin(), _waitingRewardsQueue.end(), reward);
    if (queued != _waitingRewardsQueue.end())
        _waitingRewardsQueue.erase(queued);
    else
        removeReward(reward);
    showEndGameButtonsByCondition();
}

void MinigameController::onComboRewardAnimationComplete(const ComboThresholdPtr& reward) {
    const auto queued = std::find(_waitingRewardsQueue.begin(), _waitingRewardsQueue.end(), reward);
    if (!reward || queued == _waitingRewardsQueue.end() || _levelEnded) return;
    _waitingRewardsQueue.erase(queued);
    giveReward(reward);
    showEndGameButtonsByCondition();
}

void MinigameController::giveReward(const ComboThresholdPtr& reward) {
    notBuiltYet("combo rewards (" + reward->bonusType + ") are");
}

void MinigameController::removeReward(const ComboThresholdPtr& reward) {
    notBuiltYet("taking combo rewards (" + reward->bonusType + ") back is");
}

// ------------------------------------------------------------ steered mode

std::vector<unsigned> MinigameController::getForceFailCardsToAvoid() const { return {}; }

void MinigameController::fixCardForFail(const CardPtr& /*card*/) {
    if (forceFail) notBuiltYet("the steered mode is");
}

// ------------------------------------------------------------ automatic player and cheats

void MinigameController::updateAutoPlayStats() {}

void MinigameController::startCheatListeners() {
    bus().addEventListener(
        EventNames::CHEAT_END_GAME, [this](platform::Event& e) { onCheatCommandEndGameHandler(e.data()); }, _lifetime);
    bus().addEventListener(
        EventNames::CHEAT_ADD_POINTS, [this](platform::Event& e) { onCheatAddPointsHandler(e.data()); }, _lifetime);
}

void MinigameController::onCheatCommandEndGameHandler(const Value& /*data*/) {
    notBuiltYet("the cheat end of a level is");
}

void MinigameController::onCheatAddPointsHandler(const Value& data) {
    addPoints(static_cast<int>(std::clamp<std::int64_t>(data.asInt(), INT32_MIN, INT32_MAX)));
}

}  // namespace quarryDeal::controller
