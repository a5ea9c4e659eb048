// The store's message popup ("transactionStatusPopup", data {message,
// hideCloseButton, hideOkButton}, both flags false by default), which
// MobilePaymentsManager adds on the middle popup layer. The message is
// centred and scaled to fit; the OK button (170 × 60 stage units) ends with
// "ok", the close button with "close". With both flags set the popup has no
// working button (the close-button picture of the layout takes no taps) and
// only the store front takes it away.
#pragma once

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class TransactionStatusPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "transactionStatusPopup";
    static constexpr const char* HEADER_KEY = "shop_poptop";
    static constexpr const char* MESSAGE_LABEL = "messageLabel";
    // Stage units, not scaled.
    static constexpr double OK_WIDTH = 170, OK_HEIGHT = 60;

    explicit TransactionStatusPopup(platform::Value data = {});

    void registerOkButton() override;
};

}  // namespace quarryDeal::view
