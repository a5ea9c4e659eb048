/*
 * Fills the message layout and wires up whichever buttons the two hide flags leave in use.
 */
#include "quarryDeal/view/popups/TransactionStatusPopup.h"

#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

TransactionStatusPopup::TransactionStatusPopup(platform::Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    if (auto label = popup_parts::fillText(content().get(), MESSAGE_LABEL, this->data().get("message").asString(),
                                           config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE)) {
        label->setHAlign(platform::display::HAlign::Center);
        label->setVAlign(platform::display::VAlign::Center);
    }
    // A hidden close button stays in the picture and only loses its touch, while a hidden OK
    // button disappears altogether.
    if (this->data().get("hideCloseButton").asBool(false)) {
        if (auto holder = contentChild(CLOSE_BUTTON_HOLDER)) holder->setTouchable(false);
    } else {
        registerCloseButton();
    }
    if (this->data().get("hideOkButton").asBool(false)) {
        if (auto holder = contentChild(OK_BUTTON_HOLDER)) holder->setVisible(false);
    } else {
        registerOkButton();
    }
}

// Called from the constructor, where the call resolves to this class's version even if a further
// class overrides it.
void TransactionStatusPopup::registerOkButton() {
    const double scale = config::GlobalConfig::SCALE_FACTOR;
    // The stage sizes are divided by the scale factor to get layout units: with a factor of 2, 170
    // × 60 becomes 85 × 30. Without a holder there is no button and nothing to listen to.
    auto button = popup_parts::buttonIn(content().get(), OK_BUTTON_HOLDER, Theme::GREEN_SMALL_BUTTON, OK_WIDTH / scale,
                                        OK_HEIGHT / scale, "button_ok");
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

}  // namespace quarryDeal::view
