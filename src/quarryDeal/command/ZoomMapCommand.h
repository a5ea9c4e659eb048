// "zoomMapCommand" {zoom: "in" or "out"}: the map has no zoom. The command
// only looks the map controller up (making it when there is none).
#pragma once

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class ZoomMapCommand : public interfaces::ICommand {
public:
    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    void clean() override { _controllerFactory = nullptr; }

private:
    controller::ControllerFactory* _controllerFactory = nullptr;
};

}  // namespace quarryDeal::command
