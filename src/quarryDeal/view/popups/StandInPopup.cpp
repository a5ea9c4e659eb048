/*
 * Opens the given layout with its two buttons and logs the names of the data fields the popup
 * received.
 */
#include "quarryDeal/view/popups/StandInPopup.h"

#include "platform/core/Log.h"

namespace quarryDeal::view {

StandInPopup::StandInPopup(std::string popupName, const std::string& layoutName, platform::Value data)
    : BasePopup(std::move(data)), _popupName(std::move(popupName)) {
    if (!layoutName.empty()) {
        // A layout that fails to build ends here, before the log line.
        if (!createPopup(layoutName)) return;
        registerOkButton();
        registerCloseButton();
    } else {
        setBuildsNoContent();
    }
    std::string fields;
    // Read through this->data(), since the parameter was moved into the base class.
    for (const auto& key : this->data().keys()) fields += (fields.empty() ? "" : ", ") + key;
    platform::Log::info("popups", "\"" + _popupName + "\" is shown by a stand-in popup (data fields: " +
                                      (fields.empty() ? std::string("none") : fields) + ")");
}

void StandInPopup::onOkButtonHandler() { onCloseButtonHandler(); }

}  // namespace quarryDeal::view
