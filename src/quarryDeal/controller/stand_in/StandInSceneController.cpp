/*
 * Shows a scene's layouts in a plain view: init asks layoutsFor for the names, adds the trees
 * found and then calls built(). Subclasses vary these two hooks, and clean makes the view ready
 * for another build.
 */
#include "quarryDeal/controller/stand_in/StandInSceneController.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/view/LayoutTool.h"

namespace quarryDeal::controller::stand_in {

using config::SceneNames;
using platform::Value;

StandInSceneController::StandInSceneController(std::string className, std::vector<std::string> layoutNames,
                                               std::shared_ptr<view::BaseView> view)
    : _className(std::move(className)), _layoutNames(std::move(layoutNames)), _view(std::move(view)) {}

std::vector<std::string> StandInSceneController::layoutsFor(const Value&) const { return _layoutNames; }

void StandInSceneController::init(const Value& data) {
    // Recorded before the guard, so repeated calls show up in inits() although they build nothing.
    _inits.push_back(data);
    platform::Log::info("scenes", _className + " (stand-in) init " + data.toJsonText());
    if (_built) return;
    _built = true;
    // Added in order, so later layouts lie on top; a missing one is skipped.
    for (const auto& name : layoutsFor(data))
        if (auto tree = view::LayoutTool::prepareLayoutByName(name)) _view->addChild(tree);
    built();
}

void StandInSceneController::clean() {
    _view->clean();
    _view->removeFromParent();
    // The next init builds again; the recorded data is kept.
    _built = false;
}

StandInMinigameController::StandInMinigameController()
    : StandInSceneController("MinigameController", {SceneNames::MINIGAME_SCENE}) {}

}  // namespace quarryDeal::controller::stand_in
