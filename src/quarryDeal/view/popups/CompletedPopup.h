// Shown over the way back to the map when the game's last level has been
// played: congratulations, a share button and the close button. Share,
// logged in to Facebook, posts the "completed game" story and ends with
// "ok"; not logged in, it asks the map to offer the Facebook connection
// (GlobalConfig::askFBConnect) and ends with "close".
#pragma once

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class CompletedPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "completedPopup";
    static constexpr const char* TITLE = "title";
    static constexpr const char* BODY = "body";

    explicit CompletedPopup(platform::Value data = {});

    void registerOkButton() override;
    void onOkButtonHandler() override;
};

}  // namespace quarryDeal::view
