/*
 * Shows a message with one OK button and defers what OK means until the popup is gone.
 * onOkButtonHandler() only records the choice in _after and ends the popup; clean() then carries
 * it out, by a retry on the server client or by refresh().
 */
#include "quarryDeal/view/popups/ErrorPopup.h"

#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/view/Theme.h"

namespace quarryDeal::view {

using manager::LanguageManager;
using platform::Value;

ErrorPopup::ErrorPopup(Value data) : BasePopup(std::move(data)) {
    // Held weakly, so the popup does not keep the client alive; a missing or dead client turns a
    // retry into a refresh.
    _manager = this->data().get("manager").as<manager::RemoteManager>();
    const std::string label = this->data().get("label").asString();
    _message = LanguageManager::byKey(label.empty() ? DEFAULT_LABEL : label);
    // Compares the texts, not the keys, so another key with the same text also counts as refresh
    // mode.
    _refreshMode = _message == LanguageManager::byKey(DEFAULT_LABEL);
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    if (auto text = std::dynamic_pointer_cast<platform::display::TextField>(contentChild(MESSAGE_TEXT))) {
        text->setText(_message);
        text->setFontName(config::FontNames::MAIN_FONT);
    }
    registerCloseButton();
    if (const auto& close = closeButton()) {
        close->setVisible(false);
        close->setTouchable(false);
    }
    registerOkButton();
}

bool ErrorPopup::isUnlocked() const { return data().get("unlocked").asBool(); }

void ErrorPopup::registerOkButton() {
    auto button = makeButtonIn(OK_BUTTON_HOLDER, Theme::GREEN_SMALL_BUTTON);
    if (!button) return;
    const std::string given = data().get(BUTTON_LABEL).asString();
    // A label given in the data wins over the mode's own.
    button->setLabel(LanguageManager::byKey(!given.empty() ? given
                                            : _refreshMode ? REFRESH_BUTTON_LABEL
                                                           : RETRY_BUTTON_LABEL));
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    // The base keeps it as the OK button, so that the end makes it untouchable.
    setOkButton(button);
}

void ErrorPopup::onOkButtonHandler() {
    if (isEnding()) return;
    if (isUnlocked()) _after = After::Nothing;
    else if (!_refreshMode && !_manager.expired()) _after = After::Retry;
    else _after = After::Refresh;
    endWith(OK);
}

// The choice and a strong reference to the client are taken before the base cleans up, and acted
// on after it, so a new request or session starts with this popup already closed. Cleaning without
// an OK tap leaves the choice at Nothing.
void ErrorPopup::clean() {
    if (isCleaned()) return;
    const After after = _after;
    _after = After::Nothing;
    auto client = _manager.lock();
    BasePopup::clean();
    if (after == After::Retry && client) client->forceRetry();
    else if (after == After::Refresh) refresh();
}

void ErrorPopup::refresh() {
    const Value& callback = data().get(ON_REFRESH);
    if (callback.isFunction()) {
        callback.call();
        // The callable replaces the bus event; both never happen for one refresh.
        return;
    }
    event::GameEventDispatcher::instance().dispatchEventWith(
        GAME_REFRESH_REQUESTED, false, Value::object({{"label", data().get("label")}}));
}

}  // namespace quarryDeal::view
