// Least controllers for the scenes whose real controllers and views are not
// built yet: each shows its scene's layouts in a view and logs the data its
// init gets, so a scene change runs end to end. The real controllers take
// their places in the controller factory's registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/view/BaseView.h"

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

// The card game: the layout "minigameScene".
class StandInMinigameController : public StandInSceneController {
public:
    StandInMinigameController();
};

}  // namespace quarryDeal::controller::stand_in
