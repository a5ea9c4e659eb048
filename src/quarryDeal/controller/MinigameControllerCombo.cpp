// Combo rewards (queued until the HUD has flown them, then given, or taken
// back by undo), the steered mode of drawn and freed ranks, the automatic
// player's hooks, and the two level cheats.
#include <algorithm>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LevelTimer.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::controller {

using config::GameSettings;
using config::GlobalConfig;
using event::EventNames;
using model::BoosterNames;
using model::CardPtr;
using model::ComboThreshold;
using model::ComboThresholdPtr;
using model::Objective;
using model::ObjectiveNames;
using platform::Value;

using minigame_detail::bus;
using minigame_detail::LOG;

// ------------------------------------------------------------ combo rewards

void MinigameController::onGiveRewardHandler(const ComboThresholdPtr& reward) {
    // Only queued here. The same pointer has to come back through onComboRewardAnimationComplete
    // before anything is given; a null reward is dropped.
    if (reward) _waitingRewardsQueue.push_back(reward);
}

// Takes back a reward in whichever state it is in. The search compares pointers, not contents, and
// erases one entry at most, so a threshold queued twice loses a single copy per call.
void MinigameController::onRemoveRewardHandler(const ComboThresholdPtr& reward) {
    if (!reward) return;
    const auto queued = std::find(_waitingRewardsQueue.begin(), _waitingRewardsQueue.end(), reward);
    if (queued != _waitingRewardsQueue.end())
        _waitingRewardsQueue.erase(queued);  // still flying: it was never given
    else
        removeReward(reward);
    // Needed for the erase branch, which refreshes nothing itself; removeReward has already made
    // this call on the other path.
    if (!_levelEnded) showEndGameButtonsByCondition();
}

// Membership in the queue is the permission to give. A flight that ends after its reward was
// undone, or a second completion for the same single entry, finds nothing and gives nothing. Once
// the level has ended the entry stays in the queue.
void MinigameController::onComboRewardAnimationComplete(const ComboThresholdPtr& reward) {
    const auto queued = std::find(_waitingRewardsQueue.begin(), _waitingRewardsQueue.end(), reward);
    if (!reward || queued == _waitingRewardsQueue.end() || _levelEnded) return;
    // Out of the queue before it is given, so from here on an undo takes the removeReward path
    // instead of erasing an entry whose effect is already applied.
    _waitingRewardsQueue.erase(queued);
    giveReward(reward);
}

namespace {
// The booster a "powerup" reward names, or null (logged) when its value is
// not an index of the booster list.
std::shared_ptr<model::Booster> rewardBooster(const std::vector<std::shared_ptr<model::Booster>>& boosters,
                                              const ComboThreshold& reward) {
    // The value serves as an index into both the name list and the level's boosters, so it must
    // lie inside both and the slot must be filled; callers have to test for null.
    const int index = reward.intValue();
    if (index < 0 || index >= static_cast<int>(BoosterNames::BOOSERS.size()) ||
        index >= static_cast<int>(boosters.size()) || !boosters[static_cast<std::size_t>(index)]) {
        platform::Log::warn(LOG, "combo reward \"powerup\" names booster " + reward.bonusValue +
                                     ", which is not one of the level's boosters; skipped");
        return nullptr;
    }
    return boosters[static_cast<std::size_t>(index)];
}
}  // namespace

// Applies one reward at once, by its kind. An unknown kind changes nothing but still refreshes the
// buttons. removeReward mirrors these branches, so a kind added here needs its counterpart there.
void MinigameController::giveReward(const ComboThresholdPtr& reward) {
    if (!reward) return;
    const std::string& kind = reward->bonusType;
    const int v = reward->intValue();
    if (kind == ComboThreshold::BONUS_TYPE_CARD) {
        // Fewer than v cards may arrive, because a null from getNextCard is skipped. They go to
        // the back of the deck, the end removeReward takes from.
        for (int i = 0; i < v; ++i)
            if (CardPtr card = getNextCard()) _deck.push_back(card);
        _currentView->updateDeckView(static_cast<unsigned>(_deck.size()));
    } else if (kind == ComboThreshold::BONUS_TYPE_COINS) {
        // The event carries the new total, not the increment.
        _tip += v;
        bus().dispatchEventWith(UPDATE_TIP, false, _tip);
    } else if (kind == ComboThreshold::BONUS_TYPE_JOCKER) {
        // Read before the loop: new jokers join at the back, so the shown front one changes only
        // when there was none.
        const bool slotWasEmpty = _jockers.empty();
        for (int i = 0; i < v; ++i)
            if (CardPtr jocker = _cardProvider->getNewJocker()) _jockers.push_back(jocker);
        _currentView->updateJockersCount(static_cast<unsigned>(_jockers.size()));
        if (slotWasEmpty && !_jockers.empty()) _currentView->updateJockerView(_jockers.front());
    } else if (kind == ComboThreshold::BONUS_TYPE_POINTS) {
        addPoints(v);
    } else if (kind == ComboThreshold::BONUS_TYPE_POWERUP) {
        if (auto booster = rewardBooster(_boosters, *reward)) {
            booster->addBooster();
            sendBoosterCount(booster->boosterIngameType());
        }
    } else if (kind == ComboThreshold::BONUS_TYPE_TIME) {
        // On a level without a timer the time reward has no effect, here and when it is taken
        // back.
        if (_levelTimer) _levelTimer->addTime(v);
    }
    // The end of the level gives the rewards still flying; its buttons stay away.
    if (!_levelEnded) showEndGameButtonsByCondition();
}

// Undoes giveReward as far as the present state allows. Cards, jokers and boosters may have been
// used since, so less can be taken back than was given: with 3 cards in the deck and v = 5, two go
// and one stays.
void MinigameController::removeReward(const ComboThresholdPtr& reward) {
    if (!reward) return;
    const std::string& kind = reward->bonusType;
    const int v = reward->intValue();
    if (kind == ComboThreshold::BONUS_TYPE_CARD) {
        // The deck's last card stays; a card taken back is the reserve's next.
        for (int i = 0; i < v && _deck.size() > 1; ++i) {
            // Taking from the back one by one restores the drawing order. From a deck of A, B, C
            // with v = 2, C is put back first and B on top of it, so B is drawn again before C.
            _reservedDeck.push_back(_deck.back());
            _deck.pop_back();
        }
        _currentView->updateDeckView(static_cast<unsigned>(_deck.size()));
    } else if (kind == ComboThreshold::BONUS_TYPE_COINS) {
        _tip -= v;
        bus().dispatchEventWith(UPDATE_TIP, false, _tip);
    } else if (kind == ComboThreshold::BONUS_TYPE_JOCKER) {
        // Popped from the back, so the front joker on display is the last to go; a null view is
        // passed once none is left.
        for (int i = 0; i < v && !_jockers.empty(); ++i) _jockers.pop_back();
        _currentView->updateJockersCount(static_cast<unsigned>(_jockers.size()));
        _currentView->updateJockerView(_jockers.empty() ? nullptr : _jockers.front());
    } else if (kind == ComboThreshold::BONUS_TYPE_POINTS) {
        addPoints(-v);
    } else if (kind == ComboThreshold::BONUS_TYPE_POWERUP) {
        // A booster the player has already spent cannot be taken back. The count is lowered
        // directly rather than through updateUseBooster, which would also send the USE_BOOSTER
        // request for a use that never happened.
        if (auto booster = rewardBooster(_boosters, *reward); booster && booster->value() > 0) {
            booster->useBooster();
            sendBoosterCount(booster->boosterIngameType());
        }
    } else if (kind == ComboThreshold::BONUS_TYPE_TIME) {
        if (_levelTimer) _levelTimer->addTime(-v);
    }
    if (!_levelEnded) showEndGameButtonsByCondition();
}

// ------------------------------------------------------------ steered mode

namespace {
// The steered mode acts while this many goal cards or fewer are on the board.
constexpr std::size_t STEERED_GOAL_LIMIT = 3;
}  // namespace

// Collects the ranks that would match a goal card now open on the board. An empty result means no
// steering. A rank can appear twice when two open goals share a neighbour, which does not matter
// to a plain search.
std::vector<unsigned> MinigameController::getForceFailCardsToAvoid() const {
    std::vector<unsigned> avoid;
    if (!forceFail) return avoid;
    std::size_t goals = 0;
    std::vector<unsigned> faceUpGoals;
    for (const auto& card : _board) {
        if (!card->isLevelObjective()) continue;
        ++goals;
        if (isUnlocked(*card)) faceUpGoals.push_back(card->cardId);
    }
    // The limit counts covered goal cards too: with four goals on the board and one of them open,
    // nothing is avoided yet.
    if (goals > STEERED_GOAL_LIMIT) return avoid;
    for (unsigned rank : faceUpGoals) {
        if (rank > model::CardMap::KING) continue;  // a joker has no neighbours to avoid
        for (unsigned neighbour : model::Card::matchingRanks(rank)) avoid.push_back(neighbour);
    }
    return avoid;
}

// Moves the card's rank by one, in place, if it would match an open goal card. Goal cards keep
// their rank, and with forceFail off the avoid list is empty, so the card is left alone.
void MinigameController::fixCardForFail(const CardPtr& card) {
    if (!card || card->isLevelObjective()) return;
    const std::vector<unsigned> avoid = getForceFailCardsToAvoid();
    if (std::find(avoid.begin(), avoid.end(), card->cardId) == avoid.end()) return;
    // One shift, never tested again.
    const bool up = platform::Random::instance().next() > 0.5;
    // The ends never wrap: a king drawn upwards falls to the second branch and goes down, an ace
    // drawn downwards reaches the last one and goes up. The new rank may be unwanted as well: with
    // goals of ranks 5 and 6 open, a 4 moved up becomes a 5, a neighbour of the 6.
    if (up && card->cardId < model::CardMap::KING)
        card->setRank(card->cardId + 1);
    else if (card->cardId > model::CardMap::ACE)
        card->setRank(card->cardId - 1);
    else
        card->setRank(card->cardId + 1);
}

// ------------------------------------------------------------ automatic player

void MinigameController::updateAutoPlayStats() {
    if (!_autoPlay || !_autoPlay->switchedOn()) return;
    interfaces::ILevelAutoPlayer::LevelStats a;
    a.globaLevel = _levelDefinition.globalLevelNumber();
    a.levelTarget = _levelDefinition.objectiveEntry(2);
    a.levelScore = currentPoints();
    const auto stars = _objectiveManager ? _objectiveManager->objeciveArrayRsult() : std::vector<int>{};
    // Only results equal to 1 count as stars.
    a.levelStars = static_cast<int>(std::count(stars.begin(), stars.end(), 1));
    a.allCards = _board.empty() ? 1 : 0;
    // An empty board sets this flag as well as allCards, since none_of holds for an empty range.
    a.allGoalCards =
        std::none_of(_board.begin(), _board.end(), [](const CardPtr& c) { return c->isLevelObjective(); }) ? 1 : 0;
    _autoPlay->recordLevelStats(a);
}

// The token goes along because the reference alone does not keep the controller alive.
void MinigameController::autoPlayAdvance() {
    if (_autoPlay) _autoPlay->advanceLevel(*this, _lifetime.token());
}

// The stats are recorded first, so the player already holds this level's figures when it is told
// of the win.
void MinigameController::autoPlayLevelWon() {
    if (!_autoPlay || !_autoPlay->switchedOn()) return;
    updateAutoPlayStats();
    _autoPlay->levelWon();
}

// A negative batch count, also used when there is no automatic player, means no override. Zero is
// a real override and yields no cards, whatever extraCards says.
int MinigameController::autoPlayExtraCards(int extraCards) const {
    const int batches = _autoPlay ? _autoPlay->extraCardBatches() : -1;
    if (batches < 0) return extraCards;
    return GameSettings::SOFT_BOOSTER_CARDS_ADD_AMOUNT * batches;
}

// ------------------------------------------------------------ level cheats

void MinigameController::startCheatListeners() {
    // Both handlers capture this, so the subscriptions are registered with _lifetime to tie them
    // to the controller.
    bus().addEventListener(
        EventNames::CHEAT_END_GAME, [this](platform::Event& e) { onCheatCommandEndGameHandler(e.data()); }, _lifetime);
    bus().addEventListener(
        EventNames::CHEAT_ADD_POINTS, [this](platform::Event& e) { onCheatAddPointsHandler(e.data()); }, _lifetime);
}

void MinigameController::onCheatAddPointsHandler(const Value& data) {
    // Clamped before the narrowing cast, so 3000000000 becomes 2147483647 instead of wrapping to a
    // negative score.
    addPoints(static_cast<int>(std::clamp<std::int64_t>(data.asInt(), INT32_MIN, INT32_MAX)));
}

// Ends the level from a payload with "result" and "stars". The objectives are pushed to the
// requested state first and the outcome is read from them afterwards, so the steps below must keep
// their order.
void MinigameController::onCheatCommandEndGameHandler(const Value& data) {
    if (_levelEnded || _cleaned || !_objectiveManager) return;
    // Nothing plays on after the cheat: no move, and no second end of the level.
    _levelEnded = true;
    _currentView->enableBoard(false);
    bus().dispatchEventWith(EventNames::END_GAME);
    if (_levelTimer) _levelTimer->stop();

    auto& objectives = *_objectiveManager;
    // Any of the four may be null when the level lacks that objective, hence the test before each
    // use.
    const auto points = objectives.getObjectiveByName(ObjectiveNames::OBJECTIVE_GAIN_POINTS);
    const auto goals = objectives.getObjectiveByName(ObjectiveNames::OBJECTIVE_COLLECT_MARKED);
    const auto time = objectives.getObjectiveByName(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME);
    const auto all = objectives.getObjectiveByName(ObjectiveNames::OBJECTIVE_COLLECT_ALL);
    // Reports a made-up time against the objective's own target. With a target of 60, a loss sends
    // 70 and the third star sends 50.
    auto timeTick = [&](double current) {
        if (time)
            time->update(Objective::TIME_TICK, Value::object({{"currentProgress", current},
                                                               {"targetProgress", time->targetProgress()}}));
    };
    auto fillPoints = [&] {
        if (points) points->update(Objective::POINTS_ADDED, points->targetProgress());
    };

    const std::string result = data.get("result").asString();
    const bool won = result == "win" || result == "won";
    if (won) {
        fillPoints();
        if (goals) goals->update(Objective::CHEAT_FINISH, {});
        playSound("levelWon_01");
    } else if (!result.empty()) {
        timeTick(time ? time->targetProgress() + 10 : 0);
        playSound("levelLost_01");
    }

    // A payload without "stars" counts as one star; an explicit 0 runs none of the steps below.
    const Value& starsValue = data.get("stars");
    const std::int64_t stars = starsValue.isNull() ? 1 : starsValue.asInt(1);
    // The steps add up: 2 stars fill the points and finish the marked goals, 3 also do the time
    // and the whole board. Larger numbers stop at 3.
    for (std::int64_t k = 1; k <= std::min<std::int64_t>(stars, 3); ++k) {
        if (k == 1) fillPoints();
        if (k == 2 && goals) goals->update(Objective::CHEAT_FINISH, {});
        if (k == 3) {
            timeTick(time ? time->targetProgress() - 10 : 0);
            // Walks a copy, so a listener that changes _board during an update cannot invalidate
            // the loop.
            if (all)
                for (const auto& card : model::CardList(_board))
                    objectives.update(Objective::BOARD_CARD_COLLECTED, Value::ref<model::Card>(card));
        }
    }

    // The 1000 stands in when there is no points objective, or when stars is below 1 and no win
    // was named; it counts only if the level turns out won.
    const bool lookedUp = won || stars >= 1;
    const double resultPoints = lookedUp && points ? points->currentProgress() : 1000;
    // Any other non-empty result is a loss, even if the star steps fulfilled every objective. Only
    // an empty result leaves the decision to them.
    const bool gameWon = won || (result.empty() && objectives.isWinGameObjectiveFulfilled());
    finishCheatLevel(gameWon, gameWon ? resultPoints : 0);
}

// Publishes the outcome: result, lives, report, then popup. The members are all set before the
// popup opens, because a failed opening may free the controller.
void MinigameController::finishCheatLevel(bool won, double points) {
    _gameWon = won;
    auto result = std::make_shared<model::MinigameResult>();
    result->gameWon = won;
    result->objectives = _objectiveManager->objecitves();
    result->levelNumber = _levelDefinition.levelNumber();
    result->levelName = _levelDefinition.levelName();
    result->globalLevelNumber = _levelDefinition.globalLevelNumber();
    result->country = _levelDefinition.countryName();
    result->points = points;
    result->tip = _tip;
    _result = result;

    auto& player = GlobalConfig::player;
    // The subtraction is done in signed 64 bits. The command below reads the lives after this
    // change, or sends 0 without a player.
    if (won && player) player->setLives(static_cast<std::int64_t>(player->lives()) - GameSettings::ENERGY_LOST);
    bus().execute(config::CommandNames::UPDATE_LIVES_COMMAND,
                  Value::object({{"lives", player ? player->lives() : 0}}));

    // The report carries the cheat's points, not the level's.
    Value report = Value::object({{"country_id", result->country}, {"level_id", result->levelName}});
    // A lost level's report has no "stars" entry at all.
    if (won) {
        Value stars = Value::array();
        for (int s : _objectiveManager->objeciveArrayRsult()) stars.push(s);
        report.set("stars", stars);
    }
    report.set("points", points);
    report.set("tip", _tip);
    _levelReport = report;
    if (_endGameProgressManager) _endGameProgressManager->getData(config::RequestNames::LEVEL_FINISHED, "POST", report);

    // The popup's closing leads back to the map as after any end of a level.
    // A popup that cannot be built leads there at once, which frees this
    // controller: the sound goes first and nothing follows a failed opening.
    playSound(won ? "levelWon_01" : "levelLost_01");
    bool opened = false;
    if (won) {
        // The hook is optional. Converting a double outside the int32 range is undefined, so the
        // points are first held within 2e9 either way, which fits.
        if (const auto& keep = services().updateUserPosition)
            keep(result->levelName, result->country, static_cast<std::int32_t>(std::clamp(points, -2e9, 2e9)));
        opened = openEndPopup(config::PopupNames::MINIGAME_OUTRO_POPUP,
                              Value::object({{"result", Value::ref<model::MinigameResult>(result)}, {"toRemoteData", report}}));
    } else {
        opened = openEndPopup(config::PopupNames::MINIGAME_FAIL_POPUP, Value::object({{"toRemoteData", report}}));
    }
    if (!opened) return;

    bus().execute(config::CommandNames::CUSTOMIZE_HUD_COMMAND,
                  Value::object({{"sceneName", config::SceneNames::MAP_SCENE}}));
    bus().dispatchEventWith(EventNames::RESET_HUD, false, Value::object({{"instant", true}}));
}

}  // namespace quarryDeal::controller
