/*
 * Brings a controller to life from a message and shows its view. execute finds the controller by
 * controllerName, passes it the message's remaining fields through init, then asks for its view
 * and hands that to the scene controller under layerName. Each missing piece ends the run at that
 * point, so a controller can be initialised without its view reaching a layer.
 */
#include "quarryDeal/command/InitSceneCommand.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Log.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/SceneController.h"

namespace quarryDeal::command {

using platform::Value;

bool InitSceneCommand::isRoutingField(const std::string& key) {
    static constexpr std::array<std::string_view, 6> ROUTING = {
        "command", "action", "layerName", "additionalScenesToPreload", "controllerName", "sceneName"};
    return std::find(ROUTING.begin(), ROUTING.end(), key) != ROUTING.end();
}

void InitSceneCommand::execute(const Value& message) {
    auto* controllers = factory("initSceneCommand");
    if (!controllers) return;
    const std::string controllerName = message.get("controllerName").asString();
    auto controller = controllers->getControllerByID(controllerName);
    if (!controller) {
        platform::Log::error("commands", "initSceneCommand: no controller \"" + controllerName + "\" is registered");
        return;
    }
    // The fields go into a new object, so the sender's message keeps its routing fields.
    // {controllerName: "shop", layerName: "top", level: 3} reaches init as {level: 3}.
    Value data = Value::object();
    if (auto fields = message.objectPtr())
        for (const auto& [key, value] : *fields)
            if (!isRoutingField(key)) data.set(key, value);
    controller->init(data);

    const std::string layerName = message.get("layerName").asString();
    // Asked for after init, so a view that init creates or replaces is the one put on the layer.
    auto view = controller->currentView();
    if (!view) {
        platform::Log::warn("commands", "initSceneCommand: \"" + controllerName + "\" has no view for " + layerName);
        return;
    }
    auto scenes = controllers->getController<controller::SceneController>(config::ControllerNames::SCENE_CONTROLLER);
    if (scenes) scenes->addViewToLayer(layerName, view);
    else platform::Log::error("commands", "initSceneCommand: no scene controller to put the view into " + layerName);
}

}  // namespace quarryDeal::command
