#include "quarryDeal/view/popups/PopupFactory.h"

#include "platform/core/Log.h"

namespace quarryDeal::view {

PopupFactory& PopupFactory::instance() {
    static PopupFactory f;
    return f;
}

std::shared_ptr<BasePopup> PopupFactory::createPopupByName(const std::string& name, const platform::Value&) {
    platform::Log::warn("popups", "no popup class for \"" + name + "\" yet");
    return nullptr;
}

std::shared_ptr<BasePopup> PopupFactory::openPopup(const std::string& name, const platform::Value& data,
                                                   const std::string& layerName) {
    if (_opener) return _opener(name, data, layerName);
    return createPopupByName(name, data);
}

}  // namespace quarryDeal::view
