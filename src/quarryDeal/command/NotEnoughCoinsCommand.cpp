/*
 * Opens the out-of-coins offer and waits for its end, going on to the hard currency shop if the
 * player chose to buy.
 */
#include "quarryDeal/command/NotEnoughCoinsCommand.h"

#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::command {

void NotEnoughCoinsCommand::execute(const platform::Value&) {
    auto popup = view::PopupFactory::instance().openPopup(config::PopupNames::NOT_ENOUGH_COINS);
    if (!popup) return;
    // The listener is tied to _popupLifetime, so after clean a popup still open can end without
    // opening the shop.
    popup->addEventListener(
        view::BasePopup::POPUP_HIDDEN,
        [](platform::Event& e) {
            if (e.data().get("exit").asString() == BUY) support::openShopPopup(model::Price::HARD_CURRENCY);
        },
        _popupLifetime);
}

}  // namespace quarryDeal::command
