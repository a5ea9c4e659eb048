// Makes popups by their name (the values of PopupNames) and hands them to the
// popup layers. Until the popup classes exist, every name makes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::view {

class BasePopup;

class PopupFactory {
public:
    static PopupFactory& instance();

    // A new, built but not yet shown popup of that name, or null for a name
    // that cannot be built (logged).
    std::shared_ptr<BasePopup> createPopupByName(const std::string& name, const platform::Value& data = {});

    // Makes the popup and adds it to the queue of the named popup layer (the
    // default popup layer when none is named). Returns the popup or null.
    std::shared_ptr<BasePopup> openPopup(const std::string& name, const platform::Value& data = {},
                                         const std::string& layerName = "");

    // A stand-in for openPopup (tests record what is asked of the factory):
    // while set, openPopup hands its arguments to it and returns its result
    // instead of making and queueing a popup. An empty opener restores the
    // normal way.
    using Opener = std::function<std::shared_ptr<BasePopup>(const std::string& name, const platform::Value& data,
                                                            const std::string& layerName)>;
    void setOpener(Opener opener) { _opener = std::move(opener); }

private:
    PopupFactory() = default;

    Opener _opener;
};

}  // namespace quarryDeal::view
