/*
 * Fills the congratulation texts and gives the OK holder a share button whose picture depends on
 * the Facebook login. A tap follows the same login state, asked again at that moment: it either
 * posts and ends with "ok", or leaves a request in GlobalConfig and ends with "close".
 */
#include "quarryDeal/view/popups/CompletedPopup.h"

#include "platform/app/Application.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using manager::LanguageManager;

CompletedPopup::CompletedPopup(platform::Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    popup_parts::fillText(content().get(), TITLE, LanguageManager::byKey("congrats"),
                          config::FontNames::BUTTONS_POPUPS_OUTLINE);
    popup_parts::fillText(content().get(), BODY, LanguageManager::byKey("congrats_body"),
                          config::FontNames::BUTTONS_POPUPS_OUTLINE);
    // Both buttons need the content, so they come after createPopup; without a layout neither is
    // made.
    registerCloseButton();
    registerOkButton();
}

void CompletedPopup::registerOkButton() {
    auto button =
        popup_parts::shareButtonIn(content().get(), OK_BUTTON_HOLDER, manager::FacebookManager::instance().isFBAutenticated());
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

void CompletedPopup::onOkButtonHandler() {
    // Ahead of all side effects, so a second tap while the popup is leaving cannot post the story
    // twice.
    if (isEnding()) return;
    // A share leaves the game's screen: out of full screen first.
    platform::app::Application::instance().requestNormalDisplay();
    auto& facebook = manager::FacebookManager::instance();
    if (!facebook.isFBAutenticated()) {
        // Set before the popup ends, so the flag already stands when "popupHidden" is raised.
        config::GlobalConfig::askFBConnect = true;
        onCloseButtonHandler();
        return;
    }
    facebook.publishOpenGraph("completed", "game");
    BasePopup::onOkButtonHandler();
}

}  // namespace quarryDeal::view
