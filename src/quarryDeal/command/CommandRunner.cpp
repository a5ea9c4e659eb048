/*
 * Connects the bus to the command table: the listener passes each event's data to run, which
 * filters, looks up and executes. It is attached to one bus at a time.
 */
#include "quarryDeal/command/CommandRunner.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ActionNames.h"

namespace quarryDeal::command {

CommandRunner::CommandRunner(CommandFactory& commands, controller::ControllerFactory& controllers)
    : _commands(commands), _controllers(controllers) {
    // The callback captures this, so the destructor has to detach it from the bus.
    _listener.set([this](platform::Event& e) { run(e.data()); });
}

CommandRunner::~CommandRunner() { stopListening(); }

void CommandRunner::listen(event::GameEventDispatcher& bus) {
    if (_bus && _bus != &bus) stopListening();
    _bus = &bus;
    bus.addEventListener(event::GameEventDispatcher::UPDATE_GAME_MANAGER, _listener);
}

void CommandRunner::stopListening() {
    if (_bus) _bus->removeEventListener(event::GameEventDispatcher::UPDATE_GAME_MANAGER, _listener);
    _bus = nullptr;
}

void CommandRunner::run(const platform::Value& message) {
    if (message.get("action").asString() != config::ActionNames::EXECUTE_COMMAND) return;
    const std::string name = message.get("command").asString();
    std::shared_ptr<interfaces::ICommand> command = _commands.getCommandByName(name);
    if (!command) {
        platform::Log::warn("commands", "no command \"" + name + "\" in the command table; nothing run");
        return;
    }
    // The factory is handed over before every execution, because a command may have dropped it in
    // clean().
    command->initControllerFactory(_controllers);
    command->execute(message);
}

}  // namespace quarryDeal::command
