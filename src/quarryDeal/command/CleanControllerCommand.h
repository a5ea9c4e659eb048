// "cleanControllerCommand" {controllerName}: has the factory clean the live
// controller of that name and forget it.
#pragma once

#include "quarryDeal/command/SceneCommand.h"

namespace quarryDeal::command {

class CleanControllerCommand : public SceneCommand {
public:
    void execute(const platform::Value& message) override;
};

}  // namespace quarryDeal::command
