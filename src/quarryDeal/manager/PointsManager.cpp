/*
 * Keeps the running total of one level within 32 bits and passes each added amount on to the
 * objectives. Amounts from settings go through the booster percentage first, then reach the total
 * through addPoints, which applies no bonus itself. The finish points read the objectives, so they
 * must be counted before clean() drops them, or the seconds left give nothing.
 */
#include "quarryDeal/manager/PointsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/LevelDataFields.h"
#include "quarryDeal/model/ObjectiveNames.h"

namespace quarryDeal::manager {

using config::GameSettings;

namespace {
// A setting of 32 bits read as a signed amount (an unsigned setting that
// wrapped from a negative value reads negative again).
std::int32_t amount(std::uint32_t setting) { return static_cast<std::int32_t>(setting); }

using model::fields::clampToInt32;
}  // namespace

PointsManager::PointsManager(std::shared_ptr<ObjectiveManager> objectives, bool softBoosterPoints)
    : _objectives(std::move(objectives)), _softBoosterPoints(softBoosterPoints) {}

// The product is taken in 64 bits, so it cannot overflow before the clamp. With a setting of 15,
// 50 points give 50 + 750 / 100 = 57.
int PointsManager::getPointsWithBonus(int points) const {
    if (!_softBoosterPoints) return points;
    const std::int64_t p = points;
    return clampToInt32(p + GameSettings::SOFT_BOOSTER_POINTS_ADD * p / 100);
}

int PointsManager::cardPoints(const model::Card& card) const {
    const std::uint32_t points = card.isLevelObjective() ? GameSettings::OBJECTIVE_CARD_TAKEN_POINTS
                                                         : GameSettings::BOARD_CARD_TAKEN_POINTS;
    return getPointsWithBonus(amount(points));
}

int PointsManager::obstaclePoints() const { return getPointsWithBonus(amount(GameSettings::REMOVED_OBSTACLE)); }

void PointsManager::addPoints(int points) {
    _currentPoints = clampToInt32(static_cast<std::int64_t>(_currentPoints) + points);
    // The objectives get the added amount, not the new total, and get it uncut even when the total
    // was clamped.
    if (_objectives) _objectives->update(model::Objective::POINTS_ADDED, points);
}

void PointsManager::timerTick(const platform::Value& tick) {
    if (_objectives) _objectives->update(model::Objective::TIME_TICK, tick);
}

// The bonus is cut per piece before multiplying: at 15 percent, three jokers of 50 give 3 * 57 =
// 171, not 172.
double PointsManager::calculateFinishPoints(std::size_t jokersLeft, std::size_t deckCardsLeft) const {
    double total = 0;
    total += static_cast<double>(jokersLeft) * getPointsWithBonus(amount(GameSettings::JOCKER_LEFT_POINTS));
    total += static_cast<double>(deckCardsLeft) * getPointsWithBonus(amount(GameSettings::DECK_LEFT_POINTS));
    if (_objectives && _objectives->isWinGameObjectiveFulfilled()) {
        const auto time = _objectives->getObjectiveByName(model::ObjectiveNames::OBJECTIVE_FINISH_IN_TIME);
        if (time && time->isCompleted()) {
            // Progress is in milliseconds: a target of 60000 with 42500 elapsed leaves 17 whole
            // seconds. The booster bonus is not applied to them.
            const double secondsLeft = std::trunc((time->targetProgress() - time->currentProgress()) / 1000.0);
            total += secondsLeft * GameSettings::POINTS_PER_SECOND;
        }
    }
    return total;
}

double PointsManager::addFinishPoints(std::size_t jokersLeft, std::size_t deckCardsLeft) {
    _finishPoints = calculateFinishPoints(jokersLeft, deckCardsLeft);
    // Limited while still a double, because converting an out-of-range double to an integer is
    // undefined. The kept and returned value stays unlimited. Each call adds to the total again.
    addPoints(clampToInt32(static_cast<std::int64_t>(std::clamp(_finishPoints, -2e9, 2e9))));
    return _finishPoints;
}

}  // namespace quarryDeal::manager
