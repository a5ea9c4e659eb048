#include "quarryDeal/view/popups/MaintenancePopup.h"

#include "platform/display/TextField.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/view/RootClock.h"

namespace quarryDeal::view {

MaintenancePopup::MaintenancePopup(platform::Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    if (auto text = std::dynamic_pointer_cast<platform::display::TextField>(contentChild(MESSAGE_TEXT)))
        text->setFontName(config::FontNames::MAIN_FONT);
    registerCloseButton();
    if (const auto& close = closeButton()) {
        close->setVisible(false);
        close->setTouchable(false);
    }
}

void MaintenancePopup::shown() {
    BasePopup::shown();
    rootClock()->purge();
}

}  // namespace quarryDeal::view
