// Least controllers for the scenes whose real controllers are not built yet:
// each shows its scene's layout in a BaseView and logs the data its init
// gets, so a scene change runs end to end. The real controllers take their
// places in the controller factory's registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::controller::stand_in {

class StandInSceneController : public interfaces::IController {
public:
    StandInSceneController(std::string className, std::vector<std::string> layoutNames);

    // Logs the data; builds the view from the layouts on the first call.
    void init(const platform::Value& data) override;
    std::shared_ptr<platform::display::DisplayObject> currentView() override { return _view; }
    // Empties the view and takes it off its layer.
    void clean() override;

    const std::string& className() const { return _className; }
    const std::vector<platform::Value>& inits() const { return _inits; }
    const std::shared_ptr<view::BaseView>& view() const { return _view; }

protected:
    // The layouts to show for this data, bottom first.
    virtual std::vector<std::string> layoutsFor(const platform::Value& data) const;
    // Called once the view holds its layouts.
    virtual void built() {}

private:
    std::string _className;
    std::vector<std::string> _layoutNames;
    std::vector<platform::Value> _inits;
    std::shared_ptr<view::BaseView> _view = std::make_shared<view::BaseView>();
    bool _built = false;
};

// The map: the book "mapScene" and the page of data.currentCountry ("area1"
// when none is given), "area" + N + "Map". Like the map, it takes the
// loading screen away once it shows.
class StandInMapController : public StandInSceneController {
public:
    StandInMapController();
    void init(const platform::Value& data) override;

protected:
    std::vector<std::string> layoutsFor(const platform::Value& data) const override;
};

// The card game: the layout "minigameScene".
class StandInMinigameController : public StandInSceneController {
public:
    StandInMinigameController();
};

// The top HUD: the layout "topHud" in its map layout (the level parts, the
// pause button and the language panel hidden), built once; every init only
// logs.
class StandInTopHudController : public StandInSceneController {
public:
    StandInTopHudController();

protected:
    void built() override;
};

}  // namespace quarryDeal::controller::stand_in
