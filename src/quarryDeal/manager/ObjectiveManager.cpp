/*
 * Builds the objectives of a level from the factory table, passes game actions on to them and
 * reads their completion back as a win flag and a star list. init comes first; the other methods
 * work on the list it leaves, in factory order.
 */
#include "quarryDeal/manager/ObjectiveManager.h"

#include "platform/core/Log.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/ObjectiveNames.h"

namespace quarryDeal::manager {

using model::ObjectiveNames;

void ObjectiveManager::init(const model::LevelDefinition& level,
                            const std::optional<std::vector<bool>>& softBoosters) {
    _objecitves.clear();
    for (unsigned i = 0; i < ObjectiveNames::OBJETIVE_FACTORY.size(); ++i) {
        // An entry of 0 means the level lacks this objective. With entries at 0, 2 and 5, the list
        // positions are 0, 1 and 2, but each objective is still initialised with its factory
        // index.
        if (level.objectiveEntry(i) == 0) continue;
        model::ObjectivePtr objective = ObjectiveNames::OBJETIVE_FACTORY[i]();
        objective->init(i, level, softBoosters);
        _objecitves.push_back(objective);
    }
    if (_objecitves.size() != 3)
        platform::Log::warn("minigame", "level " + level.countryName() + "/" + level.levelName() + " has " +
                                            std::to_string(_objecitves.size()) + " objectives instead of 3");
}

void ObjectiveManager::update(const std::string& action, const platform::Value& data) {
    for (const auto& objective : _objecitves) objective->update(action, data);
}

bool ObjectiveManager::isWinGameObjectiveFulfilled() const {
    // The first objective alone decides the win; a level without objectives counts as won.
    return _objecitves.empty() || _objecitves.front()->isCompleted();
}

std::vector<int> ObjectiveManager::objeciveArrayRsult() const {
    std::vector<int> stars;
    for (const auto& objective : _objecitves) stars.push_back(objective->isCompleted() ? 1 : 0);
    return stars;
}

model::ObjectivePtr ObjectiveManager::getObjectiveByName(const std::string& name) const {
    for (const auto& objective : _objecitves)
        if (objective->name() == name) return objective;
    return nullptr;
}

model::ObjectivePtr ObjectiveManager::objectiveAt(std::size_t i) const {
    return i < _objecitves.size() ? _objecitves[i] : nullptr;
}

// The list itself stays, so the objectives can still be reached until the next init.
void ObjectiveManager::clean() {
    for (const auto& objective : _objecitves) objective->clean();
}

}  // namespace quarryDeal::manager
