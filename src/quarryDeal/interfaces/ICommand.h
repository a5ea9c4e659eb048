// A bus command: one long-lived object per command name, looked up in the
// CommandFactory and run by the CommandRunner. It keeps its fields from one
// execution to the next.
#pragma once

#include "platform/core/Value.h"

namespace quarryDeal::controller {
class ControllerFactory;
}

namespace quarryDeal::interfaces {

class ICommand {
public:
    virtual ~ICommand() = default;
    // Hands over the application's controller factory; called before every
    // execute, not once.
    virtual void initControllerFactory(controller::ControllerFactory& factory) = 0;
    // Runs the command with the whole command message
    // {action, command, ...the sender's fields}.
    virtual void execute(const platform::Value& message) = 0;
    // Drops what the command holds. The runner never calls it.
    virtual void clean() = 0;
};

}  // namespace quarryDeal::interfaces
