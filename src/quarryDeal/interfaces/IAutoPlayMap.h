// What the automatic level player drives on the level map: the map
// controller implements it and hands itself to the player once the map is
// built (with its Lifetime token, so the player never calls into a map that
// is gone).
#pragma once

#include "platform/core/Lifetime.h"

namespace quarryDeal::model {
class CountryData;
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

}  // namespace quarryDeal::interfaces
