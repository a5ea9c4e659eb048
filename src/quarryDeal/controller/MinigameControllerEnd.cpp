// The end of a level: the win test, the life given back and the coins paid
// on a win, the "LevelFinished" report, the end show, the outro or fail
// popup with an interstitial after some losses, and the way back to the map
// (a new area, a closed gate, the completion popup). Also the quit through
// the pause popup and the reply to the report.
#include <algorithm>
#include <cmath>

#include "platform/ads/AdvertisingService.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/manager/LevelTimer.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::controller {

using config::CommandNames;
using config::GameSettings;
using config::GlobalConfig;
using event::EventNames;
using interfaces::IMinigameView;
using model::ComboThresholdPtr;
using platform::Value;

using minigame_detail::bus;
using minigame_detail::LOG;

namespace {
Value levelEvent(const model::LevelDefinition& level) {
    return Value::object({{"level", level.globalLevelNumber()}});
}

model::LevelDataPtr levelRecord(const model::LevelDefinition& level) {
    if (!GlobalConfig::mapData) return nullptr;
    const auto area = GlobalConfig::mapData->getCountryDataByName(level.countryName());
    return area ? area->getLevel(level.levelNumber()) : nullptr;
}

// Whole coins of an amount that may carry a fraction.
std::int64_t wholeCoins(double amount) {
    return std::isfinite(amount) ? static_cast<std::int64_t>(std::llround(std::clamp(amount, -9e15, 9e15))) : 0;
}

void refreshMap(const std::string& area, bool changeScene = true) {
    Value data = Value::object({{"currentCountry", area}});
    if (!changeScene) data.set("changeScene", false);
    bus().execute(CommandNames::REFRESH_MAP_PROGRESS, data);
}

// The HUD back on its map layout and the loading screen up until the map is back.
void leaveLevelScreens() {
    bus().execute(CommandNames::CUSTOMIZE_HUD_COMMAND, Value::object({{"sceneName", config::SceneNames::MAP_SCENE}}));
    bus().dispatchEventWith(EventNames::RESET_HUD, false, Value::object({{"instant", true}}));
    bus().execute(CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", true}}));
}

void updateLives() {
    const int lives = GlobalConfig::player ? GlobalConfig::player->lives() : 0;
    bus().execute(CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", lives}}));
}
}  // namespace

// ------------------------------------------------------------ the end

void MinigameController::endGame() {
    if (_levelEnded || _cleaned) return;
    // A purchase waiting for its reply would spend its coins for nothing.
    if (_pendingPurchases > 0) {
        _endGameWaiting = true;
        platform::Log::info(LOG, "the end of the level waits for a purchase to be answered");
        return;
    }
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
    lockInterface();
    reportLevelEnd();

    _currentView->events().addEventListener(
        IMinigameView::END_GAME_ANIMATION_COMPLETE, [this](platform::Event&) { onEndGameAnimationComplete(); },
        _lifetime);
    _currentView->showEndGameAnimation(_deck, _jockers, _softBoosterPoints ? GameSettings::SOFT_BOOSTER_POINTS_ADD : 0);
}

void MinigameController::reportLevelEnd() {
    _gameWon = !_objectiveManager || _objectiveManager->isWinGameObjectiveFulfilled();
    if (_gameWon) {
        // The life spent on the level comes back.
        if (auto& player = GlobalConfig::player)
            player->setLives(static_cast<std::int64_t>(player->lives()) - GameSettings::ENERGY_LOST);
        sendLevelFinished(true);
        payWonLevel();
        utils::Analytics::reportEvent(utils::Analytics::LEVELCOMPLETED, levelEvent(_levelDefinition));
    } else {
        sendLevelFinished(false);
        utils::Analytics::reportEvent(utils::Analytics::LEVELFAILED, levelEvent(_levelDefinition));
    }
}

void MinigameController::sendLevelFinished(bool won) {
    Value report = Value::object(
        {{"country_id", _levelDefinition.countryName()}, {"level_id", _levelDefinition.levelName()}});
    if (won) {
        Value stars = Value::array();
        if (_objectiveManager)
            for (int star : _objectiveManager->objeciveArrayRsult()) stars.push(star);
        report.set("stars", stars);
        report.set("points", currentPoints());
    } else {
        report.set("points", 0);
    }
    report.set("tip", _tip);
    _levelReport = report;
    if (_endGameProgressManager)
        _endGameProgressManager->getData(config::RequestNames::LEVEL_FINISHED, "POST", report);
}

void MinigameController::payWonLevel() {
    const auto record = levelRecord(_levelDefinition);
    const auto area = GlobalConfig::mapData ? GlobalConfig::mapData->getCountryDataByName(_levelDefinition.countryName())
                                            : nullptr;
    const unsigned number = static_cast<unsigned>(std::max(_levelDefinition.levelNumber(), 0));
    // This play is not counted yet.
    const double perStar = area ? GameSettings::getCoinsPerStar(*area, number, false)
                                : GameSettings::getCoinsPerStar(_levelDefinition.countryName(), number, 0, false);
    std::int64_t coins = 0;
    for (std::size_t i = 0; i < model::LevelData::lastPointsAwarded.size(); ++i) {
        const auto objective = _objectiveManager ? _objectiveManager->objectiveAt(i) : nullptr;
        const bool held = record && record->stars()[i];
        const auto award = static_cast<std::int32_t>(
            objective && objective->isCompleted() && !held ? std::clamp(wholeCoins(perStar), std::int64_t{0},
                                                                        std::int64_t{INT32_MAX})
                                                           : 0);
        model::LevelData::lastPointsAwarded[i] = award;
        if (objective) objective->setAward(award);
        coins += award;
    }
    coins += wholeCoins(_tip);
    if (auto& player = GlobalConfig::player) player->setSoftCurrency(player->softCurrency() + coins);
    model::LocalStoreLink::saveOfflineSCDiff(coins);
    model::LocalStoreLink::getData(config::RequestNames::SAVE_LEVEL_FINISHED, Value::object());
    if (record) record->setTimesPlayed(record->timesPlayed() + 1);
}

// ------------------------------------------------------------ the result

void MinigameController::onEndGameAnimationComplete() {
    if (_endShown || _cleaned) return;
    _endShown = true;
    if (_gameWon && _objectiveManager) {
        const auto time = _objectiveManager->getObjectiveByName(model::ObjectiveNames::OBJECTIVE_FINISH_IN_TIME);
        if (time && time->isCompleted())
            bus().dispatchEventWith(std::string(EventNames::UPDATE) + model::ObjectiveNames::OBJECTIVE_FINISH_IN_TIME,
                                    false,
                                    Value::object({{"currentProgress", 0},
                                                   {"targetProgress", time->targetProgress()},
                                                   {"force", true}}));
    }
    showEndgameResult();
}

void MinigameController::showEndgameResult() {
    auto result = std::make_shared<model::MinigameResult>();
    result->gameWon = _gameWon;
    result->levelNumber = _levelDefinition.levelNumber();
    result->levelName = _levelDefinition.levelName();
    result->country = _levelDefinition.countryName();
    result->points = _gameWon ? currentPoints() : 0;
    result->tip = _tip;
    result->globalLevelNumber = _levelDefinition.globalLevelNumber();
    if (_objectiveManager) result->objectives = _objectiveManager->objecitves();
    _result = result;

    if (_gameWon) autoPlayLevelWon();
    updateLives();
    if (_gameWon) {
        if (const auto& keep = services().updateUserPosition)
            keep(_levelDefinition.levelName(), _levelDefinition.countryName(), currentPoints());
        // The sound first: a popup that cannot be built leads to the map,
        // which frees this controller.
        playSound("levelWon_01");
        openEndPopup(config::PopupNames::MINIGAME_OUTRO_POPUP,
                     Value::object({{"result", Value::ref<model::MinigameResult>(result)}, {"toRemoteData", _levelReport}}));
        return;
    }
    playSound("levelLost_01");
    if (!openEndPopup(config::PopupNames::MINIGAME_FAIL_POPUP, Value::object({{"toRemoteData", _levelReport}})))
        return;
    // An interstitial after the 1st lost level of the run and after every third.
    ++adsCounter;
    if (adsCounter == 1 || adsCounter % 3 == 0)
        platform::ads::AdvertisingService::instance().showInterstitial(platform::ads::AdvertisingService::LEVEL_COMPLETE);
}

bool MinigameController::openEndPopup(const std::string& name, const Value& data) {
    _endPopup = view::PopupFactory::instance().openPopup(name, data);
    if (!_endPopup) {
        // Without the popup nothing would ever lead back to the map. The way
        // there frees this controller and its board view, so it starts on the
        // next turn, when neither is on the stack (the end may come from the
        // board view's own event).
        platform::Log::error(LOG, "the popup \"" + name + "\" could not be opened; back to the map at once");
        platform::app::Application::instance().callLater([this] { onEndGamePopupHiddenHandler(); }, _lifetime);
        return false;
    }
    _endPopup->addEventListener(
        view::BasePopup::POPUP_HIDDEN, [this](platform::Event&) { onEndGamePopupHiddenHandler(); }, _endPopupListener);
    return true;
}

void MinigameController::onLevelFinishedReply(const Value& reply) {
    const Value& res = reply.get("res");
    if (!res.isObject()) return;
    _resultData = Value::object({{"lastUnlockedCountry", res.get("lUL").clone()}});
    const Value& best = res.get("x_best_score");
    SHARE_BEST_SCORE = (best.isBool() && best.asBool()) || (best.isNumber() && best.asNumber() == 1);
}

// ------------------------------------------------------------ back to the map

void MinigameController::onEndGamePopupHiddenHandler() {
    if (_backToMap || _cleaned) return;
    _backToMap = true;
    _endPopupListener.reset();
    _endPopup.reset();
    leaveLevelScreens();

    const std::string area = _levelDefinition.countryName();
    std::string next = _resultData.get("lastUnlockedCountry").asString("");
    const auto& map = GlobalConfig::mapData;
    const auto& player = GlobalConfig::player;

    // The last level of the game, won: the gate beyond the last area opens
    // and the completion popup follows.
    if (_gameWon && map && player && !map->countries().empty() && map->countries().front()) {
        const std::size_t areas = map->countries().size();
        const std::size_t levelsPerArea = map->countries().front()->levels().size();
        if (player->areaUnblockingProgress().size() >= areas &&
            static_cast<std::size_t>(std::max(_levelDefinition.globalLevelNumber(), 0)) == areas * levelsPerArea) {
            const std::string beyond = "area" + std::to_string(areas + 1);
            player->addBlockedAreaToList(beyond);
            player->unblockAreaByID(beyond);
            view::PopupFactory::instance().openPopup(config::PopupNames::COMPLETED_POPUP);
        }
    }

    // A new area reached from the last level of an area.
    const auto current = map ? map->getCountry(map->currentCountryId()) : nullptr;
    const bool lastOfArea = current && _levelDefinition.levelNumber() > 0 &&
                            static_cast<std::size_t>(_levelDefinition.levelNumber()) == current->levels().size();
    if (!next.empty() && next != area && lastOfArea) {
        // The later area by order; on a tie the known one stays.
        if (map->getCountryId(next) > map->getCountryId(GlobalConfig::lastUnlockedCountry))
            GlobalConfig::lastUnlockedCountry = next;
        if (player) {
            player->addBlockedAreaToList(next);
            if (player->isAreaBlocked(next)) {
                next = player->getLastUnblockedCountry();
                GlobalConfig::lastUnlockedCountry = next;
                GlobalConfig::switchToLatestCountry = true;
            }
        }
        refreshMap(area, false);
        refreshMap(next);
        return;
    }
    refreshMap(area);
}

// ------------------------------------------------------------ quitting

void MinigameController::onExitGame() {
    // Once quit or ended, the level has nothing more to report.
    if (_levelEnded || _cleaned) return;
    _levelEnded = true;
    _levelQuit = true;
    _gameInprogress = false;
    utils::Analytics::reportEvent(utils::Analytics::LEVELQUIT, levelEvent(_levelDefinition));
    // The life spent at the start stays spent.
    updateLives();
    sendLevelFinished(false);
    leaveLevelScreens();
    refreshMap(_levelDefinition.countryName());
}

// ------------------------------------------------------------ purchases during the end

void MinigameController::onPurchaseSettled() {
    if (_pendingPurchases > 0) --_pendingPurchases;
    if (_pendingPurchases > 0 || !_endGameWaiting) return;
    _endGameWaiting = false;
    // Bought deck cards keep a level with board cards going.
    if (cardsLeftOnBoard() && !_deck.empty()) return;
    endGame();
}

}  // namespace quarryDeal::controller
