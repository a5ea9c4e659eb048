// Popups opened by name from code below the views (the managers and the
// start-up). The popup factory serves popups() (view/popups/Popups.cpp);
// what such code holds of a popup it opened is the popup's IPopup side.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"

namespace quarryDeal::interfaces {

class IPopup {
public:
    // Raised on events() once the popup's show has ended.
    static constexpr const char* POPUP_SHOWN = "popupShown";

    virtual ~IPopup() = default;
    // The popup's own events.
    virtual platform::EventDispatcher& events() = 0;
    // Takes the popup away: off its popup layer when it is on one (it slides
    // out), otherwise it plays its way out. Nothing when it is going already
    // (ended, hiding or cleaned).
    virtual void dismiss() = 0;
};

class IPopups {
public:
    // The error popup's data key of the function its refresh button calls.
    static constexpr const char* ERROR_ON_REFRESH = "onRefresh";

    virtual ~IPopups() = default;
    // Makes the popup of that name and adds it to the queue of the named
    // popup layer (the default popup layer when none is named). Returns the
    // popup, or null when none could be made.
    virtual std::shared_ptr<IPopup> openPopup(const std::string& name, const platform::Value& data = {},
                                              const std::string& layerName = "") = 0;
};

// The game's popups, for the whole run.
IPopups& popups();

}  // namespace quarryDeal::interfaces
