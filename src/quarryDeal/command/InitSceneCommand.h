// "initSceneCommand" {controllerName, layerName, ...scene data}: makes the
// controller if there is none, starts it with the scene data (a new object
// without command, action, layerName, additionalScenesToPreload,
// controllerName and sceneName; the objects inside are the sender's own),
// and only then puts its view on top of the layer.
#pragma once

#include "quarryDeal/command/SceneCommand.h"

namespace quarryDeal::command {

class InitSceneCommand : public SceneCommand {
public:
    // The fields a controller's init never sees.
    static bool isRoutingField(const std::string& key);
    void execute(const platform::Value& message) override;
};

}  // namespace quarryDeal::command
