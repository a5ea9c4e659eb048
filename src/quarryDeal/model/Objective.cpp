/*
 * Tracks progress towards the goals of a level and announces it through the game event dispatcher.
 * init works out the target and start publishes it with an INIT event; after that, update drops
 * actions the objective does not listen to, changes the progress and sends an UPDATE event. Event
 * names end in the objective's own name, so listeners can tell the kinds apart. init must come
 * before the updates, because start sets the progress back to 0.
 */
#include "quarryDeal/model/Objective.h"

#include <algorithm>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/ObjectiveNames.h"

namespace quarryDeal::model {

using platform::Value;

namespace {
// Gives the concrete types one common function signature, so that a table can hold their
// factories.
template <class T>
ObjectivePtr make() {
    return std::make_shared<T>();
}

// +1 for a collected card, -1 (not below 0) for one put back.
double countCard(double progress, const std::string& action) {
    // Whatever is not a collection counts as a card put back, so callers must filter the action
    // first.
    if (action == Objective::BOARD_CARD_COLLECTED) return progress + 1;
    return std::max(0.0, progress - 1);
}
}  // namespace

// The position in this table is the objective kind and lines up with the level's objective
// entries, so a reordered row would be paired with another entry.
const std::array<ObjectiveNames::Factory, 4> ObjectiveNames::OBJETIVE_FACTORY = {
    &make<CollectMarkedObjective>, &make<CollectAllObjective>, &make<GainPointsObjective>,
    &make<FinishInTimeObjective>};

bool Objective::reactsTo(const std::string& action) const {
    return std::find(_actions.begin(), _actions.end(), action) != _actions.end();
}

void Objective::start(double target) {
    _currentProgress = 0;
    _targetProgress = target;
    // Sent after both fields are set, so a listener that reads the objective sees the new values.
    send(event::EventNames::INIT, Value::object({{"targetProgress", _targetProgress}}));
}

void Objective::announceProgress() const {
    send(event::EventNames::UPDATE, Value::object({{"currentProgress", _currentProgress}}));
}

void Objective::send(const std::string& prefix, Value data) const {
    event::GameEventDispatcher::instance().dispatchEventWith(prefix + _name, false, std::move(data));
}

// ------------------------------------------------------------ goal cards

CollectMarkedObjective::CollectMarkedObjective()
    : Objective(ObjectiveNames::OBJECTIVE_COLLECT_MARKED, {BOARD_CARD_COLLECTED, BOARD_CARD_RESTORED, CHEAT_FINISH}) {}

// The target comes from the layout and not from the objective entries: 4 marked slots among 30
// give a target of 4.
void CollectMarkedObjective::init(unsigned, const LevelDefinition& level, const std::optional<std::vector<bool>>&) {
    const auto& pool = level.cardsPool();
    start(static_cast<double>(
        std::count_if(pool.begin(), pool.end(), [](const CardDefinition& d) { return d.isLevelObjective; })));
}

void CollectMarkedObjective::update(const std::string& action, const Value& data) {
    if (!reactsTo(action)) return;
    // Handled before data is read as a card, since finishing by cheat needs none.
    if (action == CHEAT_FINISH) {
        _currentProgress = _targetProgress;
    } else {
        const auto card = data.as<Card>();
        // Unmarked cards are ignored when collected and when restored alike, so undoing such a
        // move leaves the progress as it was.
        if (!card || !card->isLevelObjective()) return;
        _currentProgress = countCard(_currentProgress, action);
    }
    announceProgress();
}

// ------------------------------------------------------------- all cards

CollectAllObjective::CollectAllObjective()
    : Objective(ObjectiveNames::OBJECTIVE_COLLECT_ALL, {BOARD_CARD_COLLECTED, BOARD_CARD_RESTORED}) {}

void CollectAllObjective::init(unsigned, const LevelDefinition& level, const std::optional<std::vector<bool>>&) {
    start(static_cast<double>(level.cardsPool().size()));
}

// CHEAT_FINISH is not among this kind's actions, so it changes nothing here.
void CollectAllObjective::update(const std::string& action, const Value& data) {
    if (!reactsTo(action) || !data.as<Card>()) return;
    _currentProgress = countCard(_currentProgress, action);
    announceProgress();
}

// ---------------------------------------------------------------- points

GainPointsObjective::GainPointsObjective() : Objective(ObjectiveNames::OBJECTIVE_GAIN_POINTS, {POINTS_ADDED}) {}

void GainPointsObjective::init(unsigned index, const LevelDefinition& level, const std::optional<std::vector<bool>>&) {
    start(level.objectiveEntry(index));
}

void GainPointsObjective::update(const std::string& action, const Value& data) {
    if (!reactsTo(action)) return;
    // The amount may be negative, and the total is held at 0 after each step: 30 points, then -50,
    // then 20 end at 20.
    _currentProgress = std::max(0.0, _currentProgress + static_cast<double>(data.asInt(0)));
    announceProgress();
}

// ------------------------------------------------------------------ time

FinishInTimeObjective::FinishInTimeObjective()
    : Objective(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME, {TIME_TICK}) {}

void FinishInTimeObjective::init(unsigned, const LevelDefinition& level,
                                 const std::optional<std::vector<bool>>& softBoosters) {
    // Seconds become milliseconds, 90 giving 90000. The product is taken in double because a large
    // negative level time would overflow an int.
    double target = static_cast<double>(level.levelTime()) * 1000.0;
    const unsigned scale = BoosterNames::SOFT_BOOSTER_SCALE;
    // The size is tested before the entry is read, so a list too short to reach the booster counts
    // as not having it.
    if (softBoosters && softBoosters->size() > scale && (*softBoosters)[scale])
        target += static_cast<double>(config::GameSettings::SOFT_BOOSTER_TIME_ADD) * 1000.0;
    start(target);
}

void FinishInTimeObjective::update(const std::string& action, const Value& data) {
    if (!reactsTo(action)) return;
    // A tick carries the full state, so both values are replaced and not added up; a missing one
    // becomes 0. The target is sent along with the progress because a tick can change it, which
    // announceProgress would not show.
    _currentProgress = data.get("currentProgress").asNumber(0);
    _targetProgress = data.get("targetProgress").asNumber(0);
    send(event::EventNames::UPDATE,
         Value::object({{"currentProgress", _currentProgress}, {"targetProgress", _targetProgress}}));
}

}  // namespace quarryDeal::model
