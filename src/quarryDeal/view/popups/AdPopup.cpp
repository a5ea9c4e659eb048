/*
 * Shows an advertisement picture with a button of the same size over it, and opens a web page when
 * that button is pressed. The constructor builds the layout, then the picture, then the buttons; a
 * missing texture leaves out only the picture. The page address is shared by all popups of this
 * class and read at the moment of the press.
 */
#include "quarryDeal/view/popups/AdPopup.h"

#include "platform/app/Application.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/MainAssetManager.h"

namespace quarryDeal::view {

using platform::display::DisplayObjectContainer;

namespace {
std::string& pageUrl() {
    static std::string url = AdPopup::DEFAULT_AD_PAGE_URL;
    return url;
}
}  // namespace

const std::string& AdPopup::adPageUrl() { return pageUrl(); }

void AdPopup::setAdPageUrl(std::string url) { pageUrl() = std::move(url); }

AdPopup::AdPopup(platform::Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    const double w = AD_WIDTH * config::GlobalConfig::SCALE_FACTOR, h = AD_HEIGHT * config::GlobalConfig::SCALE_FACTOR;
    // Read through this->data() because the parameter of the same name hides the accessor and has
    // already been moved from.
    const std::string asset = this->data().get("adAsset").asString();
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(contentChild(AD_CONTAINER));
    auto& assets = manager::MainAssetManager::instance();
    if (holder && !asset.empty() && assets.hasTexture(asset)) {
        _picture = std::make_shared<platform::display::Image>(assets.getTexture(asset));
        _picture->setWidth(w);
        _picture->setHeight(h);
        holder->addChild(_picture);
    }
    registerOkButton();
    registerCloseButton();
}

void AdPopup::registerOkButton() {
    const double w = AD_WIDTH * config::GlobalConfig::SCALE_FACTOR, h = AD_HEIGHT * config::GlobalConfig::SCALE_FACTOR;
    auto button = std::make_shared<platform::ui::Button>();
    button->setSize(w, h);
    if (auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(contentChild(OK_BUTTON_HOLDER))) {
        holder->removeChildren(0, -1, true);
        holder->addChild(button);
    } else if (auto place = contentChild(AD_CONTAINER); place && content()) {
        // No holder: on top of the content, over the picture's place.
        button->setPosition(place->x(), place->y());
        content()->addChild(button);
    } else {
        return;
    }
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

void AdPopup::onOkButtonHandler() {
    // endWith ignores a second call by itself, but openUrl below would still run, so the check is
    // needed here too.
    if (isEnding()) return;
    endWith(OK);
    platform::app::Application::instance().openUrl(adPageUrl());
}

void AdPopup::clean() {
    if (isCleaned()) return;
    if (auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(contentChild(AD_CONTAINER))) {
        // The picture is detached first and then disposed once through its own pointer. The base's
        // clean comes last because it sends POPUP_HIDDEN, so listeners already get null from
        // picture().
        holder->removeChildren();
        holder->removeFromParent();
    }
    if (_picture) _picture->dispose();
    _picture.reset();
    BasePopup::clean();
}

}  // namespace quarryDeal::view
