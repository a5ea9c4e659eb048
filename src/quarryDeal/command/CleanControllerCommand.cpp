/*
 * Passes the message's controllerName to the factory for cleaning, and does nothing when no
 * factory is available.
 */
#include "quarryDeal/command/CleanControllerCommand.h"

namespace quarryDeal::command {

void CleanControllerCommand::execute(const platform::Value& message) {
    if (auto* controllers = factory("cleanControllerCommand"))
        controllers->cleanControllerByName(message.get("controllerName").asString());
}

}  // namespace quarryDeal::command
