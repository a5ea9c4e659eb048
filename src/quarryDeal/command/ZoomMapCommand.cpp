/*
 * Ignores the message and drops the controller it looks up; without a factory it does nothing.
 */
#include "quarryDeal/command/ZoomMapCommand.h"

#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"

namespace quarryDeal::command {

void ZoomMapCommand::execute(const platform::Value&) {
    if (_controllerFactory) _controllerFactory->getControllerByID(config::ControllerNames::MAP_CONTROLLER);
}

}  // namespace quarryDeal::command
