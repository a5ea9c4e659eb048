// The advertisement popup, opened only by the debug console (never made in
// the release build). Data: adAsset, the name of a texture. The picture is
// shown in "adContainer" at 510 x 330 design units; the OK button is an
// invisible button of the same place and size over it (in the "okButton"
// holder, which lies over "adContainer"). OK ends the popup with "ok" and
// opens the advertised web page, a fixed address that is a setting; the
// close button works as usual.
#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class AdPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "adPopup";
    static constexpr const char* AD_CONTAINER = "adContainer";
    static constexpr double AD_WIDTH = 510, AD_HEIGHT = 330;  // design units
    static constexpr const char* DEFAULT_AD_PAGE_URL = "https://quarrydeal.example/offers";

    explicit AdPopup(platform::Value data = {});

    // The page OK opens.
    static const std::string& adPageUrl();
    static void setAdPageUrl(std::string url);

    void registerOkButton() override;
    void onOkButtonHandler() override;
    void clean() override;

    // The shown picture, or null when adAsset names no texture.
    const std::shared_ptr<platform::display::Image>& picture() const { return _picture; }

private:
    std::shared_ptr<platform::display::Image> _picture;
};

}  // namespace quarryDeal::view
