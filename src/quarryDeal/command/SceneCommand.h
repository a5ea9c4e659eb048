// The base of the three scene commands: keeps the controller factory that
// the command runner hands over before every execution.
#pragma once

#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class SceneCommand : public interfaces::ICommand {
public:
    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void clean() override {}

protected:
    // Null (and a log line) before a factory was handed over.
    controller::ControllerFactory* factory(const char* commandName) const;

private:
    controller::ControllerFactory* _controllerFactory = nullptr;
};

}  // namespace quarryDeal::command
