// The error popup: something went wrong with the server or a purchase.
//
// Data: label (a language key, optional; "game_refresh" when absent),
// unlocked (optional flag), manager (the server client that opened it,
// optional), onRefresh (an optional callable), button (the language key of
// the OK button's label, optional). The header shows
// "error_poptop", the message "boostersTitle" the label's text in the main
// font; the close button is there but hidden: the popup is left by OK.
//
// The popup is in refresh mode when the message reads as the text of
// "game_refresh"; OK then reads "refresh", otherwise "retry". OK always ends
// the popup with "ok" and, once it has slid out:
//  - unlocked: nothing more (a refused purchase);
//  - refresh mode, or retry mode without a server client: the session is to
//    start again: the data's onRefresh is called, or, without one, the bus
//    event "gameRefreshRequested" {label} is raised for start-up to act on;
//  - retry mode with its server client: the client sends its waiting
//    request again (forceRetry).
#pragma once

#include <memory>
#include <string>

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::manager {
class RemoteManager;
}

namespace quarryDeal::view {

class ErrorPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "errorPopup";
    static constexpr const char* MESSAGE_TEXT = "boostersTitle";
    static constexpr const char* HEADER_KEY = "error_poptop";
    static constexpr const char* DEFAULT_LABEL = "game_refresh";
    static constexpr const char* REFRESH_BUTTON_LABEL = "refresh";
    static constexpr const char* RETRY_BUTTON_LABEL = "retry";
    // Bus event asking start-up to begin the session again; data {label}.
    static constexpr const char* GAME_REFRESH_REQUESTED = "gameRefreshRequested";
    // The data field of a callable run instead of that event.
    static constexpr const char* ON_REFRESH = interfaces::IPopups::ERROR_ON_REFRESH;
    // The data field of the OK button's label key.
    static constexpr const char* BUTTON_LABEL = "button";

    explicit ErrorPopup(platform::Value data = {});

    bool refreshMode() const { return _refreshMode; }
    bool isUnlocked() const;
    // The text shown as the message.
    const std::string& message() const { return _message; }

    // The small green button labelled "refresh" or "retry".
    void registerOkButton() override;
    void onOkButtonHandler() override;
    // Asks for a new session (see above).
    virtual void refresh();
    void clean() override;

private:
    enum class After { Nothing, Retry, Refresh };

    std::weak_ptr<manager::RemoteManager> _manager;
    std::string _message;
    bool _refreshMode = false;
    After _after = After::Nothing;
};

}  // namespace quarryDeal::view
