// The automatic level player as the controllers see it (testing::AutoPlay
// implements the player's sides): what it drives on the level map (the map
// controller implements IAutoPlayMap and hands itself to the player once
// the map is built, with its Lifetime token, so the player never calls into
// a map that is gone), what the map tells it, and what the level tells it.
#pragma once

#include "platform/core/Lifetime.h"

namespace quarryDeal::model {
class CountryData;
}

namespace quarryDeal::controller {
class MinigameController;
}

namespace quarryDeal::interfaces {

class IAutoPlayMap {
public:
    virtual ~IAutoPlayMap() = default;
    virtual bool takesTouches() const = 0;
    virtual void makeTouchable() = 0;
    // Opens the intro of that level of the shown area, as a tap on its plate does.
    virtual void autoStartLevel(int levelNumber) = 0;
    // Shows the previous or the next area page; false when there is none.
    virtual bool prevMap() = 0;
    virtual bool nextMap() = 0;
};

// What the map tells the automatic player: a page was built (it picks its
// next level there), a level was chosen, the map is ready for its next step.
class IMapAutoPlayer {
public:
    virtual ~IMapAutoPlayer() = default;
    virtual void mapPageBuilt(const model::CountryData& area) = 0;
    virtual void mapLevelChosen(int levelNumber, int globalLevelNumber) = 0;
    virtual void advanceMapMode(IAutoPlayMap& map, platform::Lifetime::Token alive) = 0;
};

// What the level controller tells the player and asks of it.
class ILevelAutoPlayer {
public:
    // The statistics of the level being played.
    struct LevelStats {
        int globaLevel = -1;
        int levelTarget = 0;
        int levelScore = 0;
        int levelStars = 0;
        int allCards = 0;
        int allGoalCards = 0;
    };
    virtual ~ILevelAutoPlayer() = default;
    // The player acts at all.
    virtual bool switchedOn() const = 0;
    // The level is ready for the player's next step.
    virtual void advanceLevel(controller::MinigameController& level, platform::Lifetime::Token alive) = 0;
    virtual void recordLevelStats(const LevelStats& stats) = 0;
    // A won level's result is shown.
    virtual void levelWon() = 0;
    // How many batches of extra deck cards replace the cards booster: -1
    // when they do not (the booster is used as it is).
    virtual int extraCardBatches() const = 0;
};

}  // namespace quarryDeal::interfaces
