/*
 * Stores the factory pointer without owning it and answers requests with log lines; execute also
 * raises a count, so a caller can tell through executions() that a command arrived.
 */
#include "quarryDeal/command/StandInCommand.h"

#include "platform/core/Log.h"

namespace quarryDeal::command {

void StandInCommand::initControllerFactory(controller::ControllerFactory& factory) { _controllerFactory = &factory; }

void StandInCommand::execute(const platform::Value& message) {
    ++_executions;
    platform::Log::debug("commands", _className + " (not built yet) asked to execute " + message.toJsonText());
}

void StandInCommand::clean() { platform::Log::debug("commands", _className + " (not built yet) asked to clean"); }

}  // namespace quarryDeal::command
