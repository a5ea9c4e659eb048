/*
 * Shows the level-failed message with a try-again button and a close button; a tap on try again
 * goes to the base popup's OK handling.
 */
#include "quarryDeal/view/popups/FailPopup.h"

#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

FailPopup::FailPopup(platform::Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    registerOkButton();
    registerCloseButton();
    setHeader(HEADER_KEY);
    popup_parts::fillText(content().get(), LABEL, manager::LanguageManager::byKey(LABEL_KEY),
                          config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
}

void FailPopup::registerOkButton() {
    // Set while the popup is being built, not at the tap, so it holds however the popup is left,
    // and even when the layout has no place for the button.
    config::GlobalConfig::retryLastLevel = true;
    auto button =
        popup_parts::buttonIn(content().get(), OK_BUTTON_HOLDER, Theme::GREEN_SMALL_BUTTON, 190, 68, "button_try_again");
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

}  // namespace quarryDeal::view
