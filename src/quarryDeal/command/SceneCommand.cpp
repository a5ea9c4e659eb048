/*
 * Hands derived commands the borrowed factory pointer, logging its absence under the caller's
 * command name; callers must test for null.
 */
#include "quarryDeal/command/SceneCommand.h"

#include <string>

#include "platform/core/Log.h"

namespace quarryDeal::command {

controller::ControllerFactory* SceneCommand::factory(const char* commandName) const {
    if (!_controllerFactory)
        platform::Log::error("commands", std::string(commandName) + " ran without a controller factory");
    return _controllerFactory;
}

}  // namespace quarryDeal::command
