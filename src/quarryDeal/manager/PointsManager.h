// The points of one level: the running total, the amounts of every source
// with the bonus of the points booster chosen before the level, and the
// finish points counted when the level ends. Every change of the total is
// told to the objectives.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Value.h"

namespace quarryDeal::model {
class Card;
}

namespace quarryDeal::manager {

class ObjectiveManager;

class PointsManager {
public:
    // `objectives` hears every change of the points and every clock tick.
    PointsManager(std::shared_ptr<ObjectiveManager> objectives, bool softBoosterPoints);

    // p plus the booster's percentage of p (cut toward zero) when the points
    // booster was chosen; p otherwise.
    int getPointsWithBonus(int points) const;
    // The amount a board card gives, with bonus: goal cards give more.
    int cardPoints(const model::Card& card) const;
    // The amount for one special taken off a card, with bonus.
    int obstaclePoints() const;

    // Adds to the total and tells the objectives, also for 0 or less.
    void addPoints(int points);
    // Hands a level-clock tick {currentProgress, targetProgress} on to the
    // objectives.
    void timerTick(const platform::Value& tick);

    // Leftover jokers and deck cards with bonus, plus the whole seconds left
    // when the first objective and the time objective are both completed.
    double calculateFinishPoints(std::size_t jokersLeft, std::size_t deckCardsLeft) const;
    // Computes the finish points once, keeps them and adds them.
    double addFinishPoints(std::size_t jokersLeft, std::size_t deckCardsLeft);

    std::int32_t currentPoints() const { return _currentPoints; }
    double finishPoints() const { return _finishPoints; }
    bool softBoosterPoints() const { return _softBoosterPoints; }
    void clean() { _objectives.reset(); }

private:
    std::shared_ptr<ObjectiveManager> _objectives;
    bool _softBoosterPoints;
    std::int32_t _currentPoints = 0;
    double _finishPoints = 0;
};

}  // namespace quarryDeal::manager
