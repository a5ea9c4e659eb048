/*
 * Turns a scene-change message into a changeScene call on the scene controller, passing on the
 * message's remaining fields as scene data. Without a factory or scene controller it changes
 * nothing.
 */
#include "quarryDeal/command/ChangeSceneCommand.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/SceneController.h"

namespace quarryDeal::command {

using platform::Value;

void ChangeSceneCommand::execute(const Value& message) {
    auto* controllers = factory("changeSceneCommand");
    if (!controllers) return;
    auto scenes = controllers->getController<controller::SceneController>(config::ControllerNames::SCENE_CONTROLLER);
    if (!scenes) {
        platform::Log::error("commands", "changeSceneCommand: no scene controller is registered");
        return;
    }
    // Works on a copy so that the erasures leave the message itself intact; sceneName and the
    // other arguments stay in the data.
    Value sceneData = message.isObject() ? message.shallowCopy() : Value::object();
    sceneData.erase("action");
    sceneData.erase("command");
    scenes->changeScene(message.get("sceneName").asString(), message.get("overlayScene").truthy(),
                        message.get("additionalScenesToPreload"), sceneData);
}

}  // namespace quarryDeal::command
