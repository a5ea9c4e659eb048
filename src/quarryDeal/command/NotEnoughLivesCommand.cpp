/*
 * Opens the shop for the heart currency as soon as the command is given its controller factory.
 */
#include "quarryDeal/command/NotEnoughLivesCommand.h"

#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/model/Price.h"

namespace quarryDeal::command {

void NotEnoughLivesCommand::initControllerFactory(controller::ControllerFactory&) {
    support::openShopPopup(model::Price::HEART_CURRENCY);
}

}  // namespace quarryDeal::command
