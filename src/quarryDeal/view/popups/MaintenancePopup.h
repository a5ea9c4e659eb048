// The maintenance popup: the server is in maintenance and the game stops.
// Built from "maintenanceModePopup", whose message "text" keeps the words
// written in the layout (in the main font); it has no header field and no
// OK button, and its close button is hidden. Once it has slid in, everything
// on the root clock is removed: the named clocks, the game clock's ticker,
// running motions and pending delayed calls. The game stands still under it
// for the rest of the run.
#pragma once

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class MaintenancePopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "maintenanceModePopup";
    static constexpr const char* MESSAGE_TEXT = "text";
    static constexpr const char* HEADER_KEY = "maintenance_poptop";

    explicit MaintenancePopup(platform::Value data = {});

    void shown() override;
};

}  // namespace quarryDeal::view
