// Least controllers for the scenes whose real controllers and views are not
// built yet: each shows its scene's layouts in a view and logs the data its
// init gets, so a scene change runs end to end. The map also does what the
// rest of the game asks of its controller (the choice of area, the entry
// popups and the level start), with a plain view made of its layouts. The
// real controllers take their places in the controller factory's
// registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/testing/AutoPlay.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::model {
class LevelDefinition;
class Player;
}  // namespace quarryDeal::model

namespace quarryDeal::view {
class BasePopup;
}

namespace quarryDeal::controller::stand_in {

class StandInSceneController : public interfaces::IController {
public:
    StandInSceneController(std::string className, std::vector<std::string> layoutNames,
                           std::shared_ptr<view::BaseView> view = std::make_shared<view::BaseView>());

    // Logs the data; builds the view from the layouts on the first call.
    void init(const platform::Value& data) override;
    std::shared_ptr<platform::display::DisplayObject> currentView() override { return _view; }
    // Empties the view and takes it off its layer.
    void clean() override;

    const std::string& className() const { return _className; }
    const std::vector<platform::Value>& inits() const { return _inits; }
    const std::shared_ptr<view::BaseView>& view() const { return _view; }
    bool isBuilt() const { return _built; }

protected:
    // The layouts to show for this data, bottom first.
    virtual std::vector<std::string> layoutsFor(const platform::Value& data) const;
    // Called once the view holds its layouts.
    virtual void built() {}

private:
    std::string _className;
    std::vector<std::string> _layoutNames;
    std::vector<platform::Value> _inits;
    std::shared_ptr<view::BaseView> _view;
    bool _built = false;
};

// The map. Its view is the book "mapScene" and the page "area" + N + "Map"
// of the area shown.
//
// Made: executes "customizeHudCommand" {sceneName: "mapScene"}.
// init {currentCountry, isInit}: without a progress model only the book and
// the page named by currentCountry show and nothing else happens (the
// loading screen stays). Otherwise the area is chosen: the furthest area
// reached with isInit, or with switchToLatestCountry while retryLastLevel is
// clear (switchToLatestCountry is then cleared), else currentCountry (an
// area the model does not hold counts as none given: the furthest area).
// With area gates on, an area beyond the last open gate shows that gate's
// area instead and the gate popup is queued last. Then the page of the
// frontier, "managePreloaderCommand" {show: false}, the entry popups in
// their order (passed friend, daily reward board and prize pick, Facebook
// connect, send lives, gate), the map music and its sounds,
// "UPDATE_STARS_AMOUNT", and the retry of a lost level's intro.
//
// A level is chosen as a tap on its plate would (chooseLevel, autoStartLevel):
// the level definition is made and its intro popup queued; when the intro
// ends with "ok" the level starts (startLevel): a life spent and
// "updateLivesCommand", "StartLevel" with the chosen pre-level boosters, the
// silver coins stored, the area made current, "resetHud", the loading
// screen and the scene change to "minigameScene". startLevelDirectly does
// both steps at once, for tests and headless runs.
class StandInMapController : public StandInSceneController, public testing::IAutoPlayMap {
public:
    // Events of the real map view, named here for its callers.
    static constexpr const char* START_MINIGAME = "startMinigame";
    static constexpr const char* CHANGE_COUNTRY = "CHANGE_COUNTRY";
    // Raised on the bus with the map's star totals.
    static constexpr const char* UPDATE_STARS_AMOUNT = "UPDATE_STARS_AMOUNT";
    static constexpr const char* MUSIC = "bramblerariduzur_map";
    static constexpr const char* MUSIC_GROUP = "music";
    static constexpr const char* SOUNDS_GROUP = "sounds";
    // The map's effects in the "Map" subgroup of "sounds".
    static const std::vector<std::string>& effects();

    // Process-wide across map visits: the index of the area shown or
    // chosen, and the area of the last level chosen in this run.
    static int currentCountryID() { return _currentCountryID; }
    static int lastLevelTriedCountryID() { return _lastLevelTriedCountryID; }
    // Both back to 0; the last level start's facade dropped.
    static void resetForTests();

    StandInMapController();
    ~StandInMapController() override;

    void init(const platform::Value& data) override;
    // Stops listening, takes the view off its layer, and stops and removes
    // the map's music and sounds.
    void clean() override;

    // Level n of the shown area becomes the chosen level and its intro
    // popup is queued; false (nothing happens) when the area has no such
    // level.
    bool chooseLevel(int levelNumber);
    // Starts the chosen level with the intro popup's four booster flags
    // (null: none chosen). Nothing without a chosen level.
    void startLevel(const platform::Value& softBoosters = {});
    // Chooses level n and starts it at once, without the intro.
    bool startLevelDirectly(int levelNumber, const platform::Value& softBoosters = {});
    // The view's page turn: that area's page is shown.
    void changeCountry(int countryId);
    // The gate popup's trigger: a step to the next area when there is one.
    void switchLevelAfterUnlock() { nextMap(); }

    // ---- the automatic level player's view of the map
    bool takesTouches() const override;
    void makeTouchable() override;
    void autoStartLevel(int levelNumber) override { chooseLevel(levelNumber); }
    bool prevMap() override;
    bool nextMap() override;

    // ---- state
    // The area shown ("" before the map is built).
    const std::string& shownArea() const { return _shownArea; }
    int chosenLevel() const { return _chosenLevel; }
    const std::shared_ptr<model::LevelDefinition>& levelDefinition() const { return _levelDefinition; }
    // The intro popup queued last and not yet ended.
    const std::shared_ptr<view::BasePopup>& introPopup() const { return _introPopup; }

protected:
    std::vector<std::string> layoutsFor(const platform::Value& data) const override;

private:
    void build(const platform::Value& data);
    // Shows the page of that area; the friend passed on the way to the
    // frontier when the page holds it.
    std::shared_ptr<model::Player> showPage(int index);
    void showPageNamed(const std::string& area);
    // The automatic player's choice of the next level on the shown page.
    void chooseAutoPlayLevel() const;
    void queueEntryPopups(const platform::Value& data, const std::shared_ptr<model::Player>& passedFriend,
                          int gatedIndex);
    void openGatePopup(int index);
    void startSounds();
    // The choice of a level without its intro.
    bool selectLevel(int levelNumber);

    std::string _shownArea;
    int _chosenLevel = 0;
    std::shared_ptr<model::LevelDefinition> _levelDefinition;
    std::shared_ptr<view::BasePopup> _introPopup;
    std::shared_ptr<platform::display::DisplayObject> _page;
    // Highest area index the page turns may reach.
    int _highestArea = 0;
    // Ties the popup listeners and the gate's trigger to this visit.
    platform::Lifetime _lifetime;

    static int _currentCountryID;
    static int _lastLevelTriedCountryID;
};

// The card game: the layout "minigameScene".
class StandInMinigameController : public StandInSceneController {
public:
    StandInMinigameController();
};

}  // namespace quarryDeal::controller::stand_in
