// A level's objectives: creates the kinds the level switches on, in kind
// order, hands every action of the level to all of them, tells whether the
// level is won (its first objective is met) and gives the stars.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarryDeal/model/Objective.h"

namespace quarryDeal::model {
class LevelDefinition;
}

namespace quarryDeal::manager {

class ObjectiveManager {
public:
    // Creates one objective per non-zero entry of the level's objectives
    // (entries past the end of a short list count as not set); each announces
    // itself on the bus. `softBoosters`: the four flags of the boosters
    // chosen before the level, or none.
    void init(const model::LevelDefinition& level, const std::optional<std::vector<bool>>& softBoosters);
    // Hands the action to every objective in list order.
    void update(const std::string& action, const platform::Value& data = {});
    // Whether the first objective is completed now. A level with no objective
    // has nothing to meet and counts as won.
    bool isWinGameObjectiveFulfilled() const;
    // 1 for each completed objective, 0 for each other, in list order.
    std::vector<int> objeciveArrayRsult() const;
    // The first objective of that name, or null.
    model::ObjectivePtr getObjectiveByName(const std::string& name) const;
    // Objective i of the list, or null past its end.
    model::ObjectivePtr objectiveAt(std::size_t i) const;
    const std::vector<model::ObjectivePtr>& objecitves() const { return _objecitves; }
    std::vector<model::ObjectivePtr>& objecitves() { return _objecitves; }
    // Cleans every objective; the manager is not used afterwards.
    void clean();

private:
    std::vector<model::ObjectivePtr> _objecitves;
};

}  // namespace quarryDeal::manager
