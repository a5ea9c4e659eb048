// "managePreloaderCommand" {show, mainPreloader}: shows the loading screen
// when show is true (the start screen when mainPreloader is true, else the
// scene loading screen), hides it otherwise (absence included). The loading
// screen's controller is made when it does not exist yet.
#pragma once

#include "quarryDeal/command/SceneCommand.h"

namespace quarryDeal::command {

class ManagePreloaderCommand : public SceneCommand {
public:
    void execute(const platform::Value& message) override;
};

}  // namespace quarryDeal::command
