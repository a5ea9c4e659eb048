#include "quarryDeal/controller/stand_in/StandInSceneController.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/utils/LayoutTool.h"

namespace quarryDeal::controller::stand_in {

using config::SceneNames;
using platform::Value;

StandInSceneController::StandInSceneController(std::string className, std::vector<std::string> layoutNames)
    : _className(std::move(className)), _layoutNames(std::move(layoutNames)) {}

std::vector<std::string> StandInSceneController::layoutsFor(const Value&) const { return _layoutNames; }

void StandInSceneController::init(const Value& data) {
    _inits.push_back(data);
    platform::Log::info("scenes", _className + " (stand-in) init " + data.toJsonText());
    if (_built) return;
    _built = true;
    for (const auto& name : layoutsFor(data))
        if (auto tree = utils::LayoutTool::prepareLayoutByName(name)) _view->addChild(tree);
    built();
}

void StandInSceneController::clean() {
    _view->clean();
    _view->removeFromParent();
    _built = false;
}

StandInMapController::StandInMapController() : StandInSceneController("MapController", {SceneNames::MAP_SCENE}) {}

void StandInMapController::init(const Value& data) {
    StandInSceneController::init(data);
    event::GameEventDispatcher::instance().execute(config::CommandNames::MANAGE_PRELOADER_COMMAND,
                                                   Value::object({{"show", false}}));
}

std::vector<std::string> StandInMapController::layoutsFor(const Value& data) const {
    std::string area = data.get("currentCountry").asString();
    if (area.empty()) area = SceneNames::AREA1;
    return {SceneNames::MAP_SCENE, area + SceneNames::MAP};
}

StandInMinigameController::StandInMinigameController()
    : StandInSceneController("MinigameController", {SceneNames::MINIGAME_SCENE}) {}

StandInTopHudController::StandInTopHudController()
    : StandInSceneController("TopHudController", {SceneNames::TOP_HUD}) {}

void StandInTopHudController::built() {
    auto bar = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(view()->getChildAt(0));
    if (!bar) return;
    for (const char* hidden : {"minigameElements", "pauseContainer", "langPanel"})
        if (auto part = bar->getChildByName(hidden)) part->setVisible(false);
}

}  // namespace quarryDeal::controller::stand_in
