// Runs the commands that the bus carries: the one listener of
// "updateGameManager". For each command message it looks the command up by
// name, hands it the controller factory and executes it with the whole
// message, at once, so a command (and every command it executes in turn)
// has finished when GameEventDispatcher::execute returns, unless the bus
// holds. The application object owns it for the whole run.
#pragma once

#include "platform/events/EventDispatcher.h"
#include "quarryDeal/command/CommandFactory.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::command {

class CommandRunner {
public:
    CommandRunner(CommandFactory& commands, controller::ControllerFactory& controllers);
    ~CommandRunner();
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    // Starts listening on the bus; listening twice adds no second listener.
    void listen(event::GameEventDispatcher& bus = event::GameEventDispatcher::instance());
    void stopListening();

    // Runs one command message. A message whose action is not
    // "executeCommand" is ignored; one naming a command that is not in the
    // table is logged and ignored.
    void run(const platform::Value& message);

private:
    CommandFactory& _commands;
    controller::ControllerFactory& _controllers;
    platform::Listener _listener;
    event::GameEventDispatcher* _bus = nullptr;
};

}  // namespace quarryDeal::command
