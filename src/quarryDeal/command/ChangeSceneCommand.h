// "changeSceneCommand" {sceneName, overlayScene (absent: false),
// additionalScenesToPreload, ...scene data}: has the scene controller change
// to the scene. The scene data is the message without its action and command.
#pragma once

#include "quarryDeal/command/SceneCommand.h"

namespace quarryDeal::command {

class ChangeSceneCommand : public SceneCommand {
public:
    void execute(const platform::Value& message) override;
};

}  // namespace quarryDeal::command
