/*
 * Gives commands short helpers for fetching the top HUD by its controller name and opening the
 * shop popup, so they need not know either one's details.
 */
#include "quarryDeal/command/CommandSupport.h"

#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/interfaces/ITopHud.h"
#include "quarryDeal/view/popups/ShopPopup.h"

namespace quarryDeal::command::support {

std::shared_ptr<interfaces::ITopHud> hudController(controller::ControllerFactory& factory) {
    return factory.getController<interfaces::ITopHud>(config::ControllerNames::TOP_HUD_CONTROLLER);
}

void openShopPopup(const std::string& currency) { view::ShopPopup::open(currency); }

}  // namespace quarryDeal::command::support
