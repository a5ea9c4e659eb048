// "customizeHudCommand" {sceneName}: switches the top HUD between its map
// layout ("mapScene") and its level layout ("minigameScene"). The HUD
// controller is made when there is none yet; a layout asked for before the
// HUD is built is taken when it is built.
#pragma once

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class CustomizeHudCommand : public interfaces::ICommand {
public:
    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    void clean() override { _controllerFactory = nullptr; }

private:
    controller::ControllerFactory* _controllerFactory = nullptr;
};

}  // namespace quarryDeal::command
