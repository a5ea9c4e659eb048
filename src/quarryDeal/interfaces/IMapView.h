// What the map controller calls on the view of the level map, and what the
// view tells it. The view shows the book, the arrows and one area page with
// its level buttons, faces, chests and decorations; it turns the page
// itself when an arrow is tapped and raises its events on events() (never
// on the bus):
//   "animationsLoaded"  the decoration clips are ready (possibly inside
//                       loadAnimations)
//   "startMinigame"     data: the level number within the shown area
//   "CHANGE_COUNTRY"    {countryId}: an arrow turns the book; the controller
//                       answers by asking for that area's page
// MapView is the real one; testing::HeadlessMapView records what it is asked.
#pragma once

#include <memory>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"

namespace platform::display {
class DisplayObject;
}

namespace quarryDeal::model {
class CountryData;
class Player;
}  // namespace quarryDeal::model

namespace quarryDeal::interfaces {

class IMapView {
public:
    static constexpr const char* START_MINIGAME = "startMinigame";
    static constexpr const char* CHANGE_COUNTRY = "CHANGE_COUNTRY";
    static constexpr const char* ANIMATIONS_LOADED = "animationsLoaded";

    virtual ~IMapView() = default;

    virtual platform::EventDispatcher& events() = 0;
    // What the scene puts on the map layer.
    virtual std::shared_ptr<platform::display::DisplayObject> display() = 0;

    // Raises "animationsLoaded" once the decoration clips are converted (at
    // once when an earlier visit converted them).
    virtual void loadAnimations() = 0;
    // The background and the book.
    virtual void createView() = 0;
    // The arrows for the shown area index and the highest index they reach.
    virtual void prepareArrows(int shownIndex, int highestIndex) = 0;
    // Builds (or turns to) the page of `area`; the friend passed on the way
    // to the current level when this page holds both, else null.
    virtual std::shared_ptr<model::Player> prepareCountryMap(const std::shared_ptr<model::CountryData>& area,
                                                             int currentGlobalLevel, unsigned totalStars) = 0;
    // The area gate's trigger: a tap on the right arrow when it is enabled
    // (after a running page turn has ended).
    virtual void switchLevelAfterUnlock() = 0;
    // An arrow tap: -1 left, +1 right. False when it does not turn (no such
    // area, a gate, a turn running).
    virtual bool turnPage(int direction) = 0;
    virtual bool isTurning() const = 0;
    // The index of the area on the page; -1 before the first page.
    virtual int shownCountryId() const = 0;

    virtual bool takesTouches() const = 0;
    virtual void setTakesTouches(bool on) = 0;

    // Stops every clip, drops the buttons, listeners, loads and calls.
    virtual void clean() = 0;
};

}  // namespace quarryDeal::interfaces
