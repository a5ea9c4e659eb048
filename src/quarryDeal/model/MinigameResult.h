// The result of a level, handed to the outro popup.
#pragma once

#include <string>
#include <vector>

#include "quarryDeal/model/Objective.h"

namespace quarryDeal::model {

struct MinigameResult {
    bool gameWon = false;
    int levelNumber = 0;
    std::string levelName;
    std::string country;
    double points = 0;  // the level's points on a win, else 0
    double tip = 0;     // silver coins won by combo rewards
    int globalLevelNumber = 0;
    // A copy of the level's objective list: the same objects, in creation order.
    std::vector<ObjectivePtr> objectives;

    // The last "LevelFinished" reply reported a best score: the outro's share
    // then publishes the best score instead of the level. Set by the level
    // controller (its SHARE_BEST_SCORE).
    static inline bool shareBestScore = false;
};

}  // namespace quarryDeal::model
