// The popup of a lost level. Built, it sets GlobalConfig::retryLastLevel, so
// that TRY AGAIN ("ok") and the close button ("close") both lead to the map
// with the failed level's intro open again. Data {toRemoteData} is not read.
#pragma once

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class FailPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "failPopup";
    static constexpr const char* HEADER_KEY = "oh_no_poptop";
    static constexpr const char* LABEL = "outOfCardsLabel";
    static constexpr const char* LABEL_KEY = "fail_label";

    explicit FailPopup(platform::Value data = {});

    // TRY AGAIN, a small green button of 190 × 68.
    void registerOkButton() override;
};

}  // namespace quarryDeal::view
