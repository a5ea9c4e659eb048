// The stand-in behind every command name whose real command is not built
// yet: it keeps the controller factory it is handed and logs each request,
// and does nothing else. Each real command replaces its stand-in class.
#pragma once

#include <string>

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class StandInCommand : public interfaces::ICommand {
public:
    explicit StandInCommand(std::string className) : _className(std::move(className)) {}

    void initControllerFactory(controller::ControllerFactory& factory) override;
    void execute(const platform::Value& message) override;
    void clean() override;

    const std::string& className() const { return _className; }
    controller::ControllerFactory* controllerFactory() const { return _controllerFactory; }
    int executions() const { return _executions; }

private:
    std::string _className;
    controller::ControllerFactory* _controllerFactory = nullptr;
    int _executions = 0;
};

}  // namespace quarryDeal::command
