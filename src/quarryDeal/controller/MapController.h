// The controller of the map scene ("mapController"). Made for every visit
// of the map; its view (an interfaces::IMapView, the real MapView unless the
// services say otherwise) shows the book, the arrows and the area page.
//
// Made: executes "customizeHudCommand" {sceneName: "mapScene"} and listens
// to the view's "startMinigame" and "CHANGE_COUNTRY".
// init {currentCountry, isInit}: listens to the view's "animationsLoaded"
// (which may come inside loadAnimations) and asks it to load its clips; the
// map is built once, when they are ready:
//  1. without a progress model nothing more happens (the loading screen
//     stays up: an Init that brought no map progress has shown its error);
//  2. the area: the furthest reached with isInit, or with
//     switchToLatestCountry while retryLastLevel is clear (which clears
//     switchToLatestCountry), else currentCountry (an unknown name counts
//     as none: the furthest area); with area gates on, an area beyond the
//     last open gate shows that gate's area and its gate popup comes last;
//  3. the view: background and book, arrows, the page of the area;
//  4. "managePreloaderCommand" {show: false};
//  5. the entry popups in order: passed friend, daily reward board and
//     prize pick, Facebook connect, send lives, the gate;
//  6. the map music and its effects; 7. "UPDATE_STARS_AMOUNT";
//  8. the retry of a lost level's intro (level 1 of the first area when no
//     level was chosen on the map in this run).
// A tapped plate (or autoStartLevel) queues the level's intro; its "ok"
// starts the level: a life through "updateLivesCommand", "StartLevel" with
// the flagged boosters' dbIDs, saveSc, the current area, "resetHud", the
// loading screen and "minigameScene".
//
// clean() drops every listener, the gate trigger and the intro's listener
// (an intro still open is taken off its layer, so it refunds its boosters),
// cleans the view and stops and removes the map's music and effects.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "quarryDeal/interfaces/IAutoPlayer.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/interfaces/IMapView.h"

namespace quarryDeal::model {
class LevelDefinition;
class Player;
}  // namespace quarryDeal::model

namespace quarryDeal::view {
class BasePopup;
}

namespace quarryDeal::controller {

class MapController : public interfaces::IController, public interfaces::IAutoPlayMap {
public:
    static constexpr const char* UPDATE_STARS_AMOUNT = "UPDATE_STARS_AMOUNT";
    static constexpr const char* MUSIC = "bramblerariduzur_map";
    static constexpr const char* MUSIC_GROUP = "music";
    static constexpr const char* SOUNDS_GROUP = "sounds";
    // The map's effects in the "Map" subgroup of "sounds".
    static const std::vector<std::string>& effects();

    struct Services {
        // The view of each visit; none: the real map view.
        std::function<std::shared_ptr<interfaces::IMapView>()> makeView;
        // The automatic level player, told of pages, choices and readiness.
        std::shared_ptr<interfaces::IMapAutoPlayer> autoPlayer;
    };
    static Services& services();

    // Process-wide across map visits: the index of the area shown or
    // chosen, and the area of the last level chosen in this run.
    static int currentCountryID() { return _currentCountryID; }
    static int lastLevelTriedCountryID() { return _lastLevelTriedCountryID; }
    // Both back to 0, the services and the last start's facade dropped.
    static void resetForTests();

    MapController();
    explicit MapController(std::shared_ptr<interfaces::IMapView> view);
    ~MapController() override;

    void init(const platform::Value& data) override;
    std::shared_ptr<platform::display::DisplayObject> currentView() override;
    void clean() override;

    // Level n of the shown area becomes the chosen level and its intro is
    // queued; false (nothing happens) when the area has no such level.
    bool chooseLevel(int levelNumber);
    // Starts the chosen level with the intro's four booster flags (null:
    // none). Nothing without a chosen level.
    void startLevel(const platform::Value& softBoosters = {});
    // Chooses level n and starts it at once, without the intro.
    bool startLevelDirectly(int levelNumber, const platform::Value& softBoosters = {});

    // ---- the automatic level player's view of the map
    bool takesTouches() const override;
    void makeTouchable() override;
    void autoStartLevel(int levelNumber) override { chooseLevel(levelNumber); }
    bool prevMap() override;
    bool nextMap() override;

    // ---- state
    const std::shared_ptr<interfaces::IMapView>& view() const { return _view; }
    bool isBuilt() const { return _built; }
    // The area shown ("" before the map is built).
    std::string shownArea() const;
    int chosenLevel() const { return _chosenLevel; }
    const std::shared_ptr<model::LevelDefinition>& levelDefinition() const { return _levelDefinition; }
    // The intro popup queued last and not yet ended.
    const std::shared_ptr<view::BasePopup>& introPopup() const { return _introPopup; }

private:
    void construct();
    void build();
    std::shared_ptr<model::Player> showPage(int index);
    void queueEntryPopups(const std::shared_ptr<model::Player>& passedFriend, int gatedIndex);
    void startSounds();
    bool selectLevel(int levelNumber);
    void onIntroHidden(const platform::Value& data, const std::shared_ptr<model::LevelDefinition>& level);

    std::shared_ptr<interfaces::IMapView> _view;
    platform::Value _data;
    bool _initialised = false;
    bool _built = false;
    int _chosenLevel = 0;
    std::shared_ptr<model::LevelDefinition> _levelDefinition;
    std::shared_ptr<view::BasePopup> _introPopup;
    // Ties the view's events, the popups' listeners and the gate's trigger to this visit.
    platform::Lifetime _lifetime;

    static int _currentCountryID;
    static int _lastLevelTriedCountryID;
};

}  // namespace quarryDeal::controller
