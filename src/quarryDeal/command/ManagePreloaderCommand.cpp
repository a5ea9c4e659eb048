/*
 * Turns a message into one call on the loading screen's controller, show or hide, and logs an
 * error when that controller cannot be had.
 */
#include "quarryDeal/command/ManagePreloaderCommand.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/PreloaderController.h"

namespace quarryDeal::command {

void ManagePreloaderCommand::execute(const platform::Value& message) {
    auto* controllers = factory("managePreloaderCommand");
    if (!controllers) return;
    auto preloader =
        controllers->getController<controller::PreloaderController>(config::ControllerNames::PRELOADER_CONTROLLER);
    if (!preloader) {
        platform::Log::error("commands", "managePreloaderCommand: no loading screen controller is registered");
        return;
    }
    // mainPreloader counts just in the show branch: {mainPreloader: true} without show still hides
    // the screen.
    if (message.get("show").truthy()) preloader->show(message.get("mainPreloader").truthy());
    else preloader->hide();
}

}  // namespace quarryDeal::command
