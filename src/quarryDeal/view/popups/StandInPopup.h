// The least popup for a name that has no popup class of its own: it shows
// the popup's layout (texts as the layout has them)
// and ends with "close" from its OK as well as from its close button, so
// that every popup name can be opened and closed.
#pragma once

#include <string>

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class StandInPopup : public BasePopup {
public:
    // An empty layout name makes a popup without content.
    StandInPopup(std::string popupName, const std::string& layoutName, platform::Value data = {});

    const std::string& popupName() const { return _popupName; }

    void onOkButtonHandler() override;

private:
    std::string _popupName;
};

}  // namespace quarryDeal::view
