/*
 * Runs one booster slot of a popup, where a tap buys the booster at once and a second tap gives it
 * back. The constructor fits a toggle button, a price tag and a long-press tooltip into the group
 * it is given. _active records whether the booster is bought, and showActive() brings the toggle
 * and the price tag into line with it. Purchases and refunds go through PurchaseManager with the
 * same item, price and count, so that one undoes the other. When the price can't be paid, the view
 * sends NOT_ENOUTH and leaves the reaction to its listener.
 */
#include "quarryDeal/view/popups/PopupBoosterView.h"

#include "platform/display/Image.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using platform::display::DisplayObjectContainer;
using platform::Value;

namespace {

// A look: the ribbon drawn over the background's bottom left.
std::shared_ptr<DisplayObjectContainer> look(const char* background, const char* ribbon) {
    auto picture = std::make_shared<DisplayObjectContainer>();
    const auto& assets = manager::MainAssetManager::instance();
    auto back = assets.getTexture(background);
    auto band = assets.getTexture(ribbon);
    // Without the background the look is an empty container; without the ribbon it is the
    // background alone.
    if (!back) return picture;
    auto backImage = std::make_shared<platform::display::Image>(back);
    picture->addChild(backImage);
    if (band) {
        auto bandImage = std::make_shared<platform::display::Image>(band);
        bandImage->setPosition(9 * config::GlobalConfig::SCALE_FACTOR, backImage->height() - 22);
        picture->addChild(bandImage);
    }
    return picture;
}

}  // namespace

PopupBoosterView::PopupBoosterView(std::shared_ptr<DisplayObjectContainer> group, model::Price price, int index)
    : _group(std::move(group)), _price(std::move(price)), _index(index) {
    if (!_group) return;
    if (auto icon = _group->getChildByName("iconContainer")) icon->setTouchable(false);

    _toggle = std::make_shared<platform::ui::ToggleButton>();
    // The tap must not select the button by itself, as the purchase can be refused; showActive()
    // sets the selection.
    _toggle->setToggle(false);
    _toggle->setDefaultSkin(look("boost_background_small", "RIBBON_pregameBoosts"));
    _toggle->setHoverSkin(look("boost_background_small_OVER", "RIBBON_pregameBoosts"));
    _toggle->setSelectedSkin(look("boost_background_small_SELECTED", "RIBBON_pregameBoosts_remove"));
    _toggle->setSelectedHoverSkin(look("boost_background_small_SELECTED", "RIBBON_pregameBoosts_remove_over"));
    // A look of its own, because the filter would otherwise grey the default skin as well.
    auto grey = look("boost_background_small", "RIBBON_pregameBoosts");
    platform::filters::setFilter(*grey, std::make_shared<platform::filters::ColorMatrixFilter>(
                                            platform::filters::ColorMatrixFilter().desaturate()));
    _toggle->setDisabledSkin(grey);
    _toggle->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onTap(); }, _lifetime);
    _toggle->setLongPressEnabled(true);
    _toggle->addEventListener(
        platform::ui::UiEvents::LONG_PRESS,
        [this](platform::Event&) {
            const std::string name = itemName();
            ButtonCallout::showTimed(
                CalloutFactory::instance().withHeaderBig(manager::LanguageManager::byKey(name + "_soft_tooltipHeader"),
                                                         manager::LanguageManager::byKey(name + "_soft_tooltipDescription")),
                _toggle, "up", false);
        },
        _lifetime);
    if (auto holder = popup_parts::groupIn(_group.get(), "active")) {
        // Clears what the layout placed in the holder, so the toggle is its only child.
        holder->removeChildren(0, -1, true);
        holder->addChild(_toggle);
    }
    // The picture stays above the toggle and lets its touches through.
    if (auto icon = _group->getChildByName("iconContainer")) _group->setChildIndex(icon.get(), _group->numChildren() - 1);

    _priceTag = popup_parts::groupIn(_group.get(), "inactive");
    if (_priceTag) {
        // The tag lets touches through to the toggle.
        _priceTag->setTouchable(false);
        _priceTag->setVisible(true);
        popup_parts::fillText(_priceTag.get(), "costTextField", std::to_string(static_cast<long long>(_price.value())),
                              config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE);
        if (auto sign = popup_parts::groupIn(_priceTag.get(), "currency")) {
            sign->removeChildren(0, -1, true);
            // Any currency other than the soft one gets the gold coin.
            const bool silver = _price.currency() == model::Price::SOFT_CURRENCY;
            if (auto t = manager::MainAssetManager::instance().getTexture(silver ? "coin_silver_icon_SMALL" : "coin_icon"))
                sign->addChild(std::make_shared<platform::display::Image>(t));
        }
    }
    showActive(false);
}

PopupBoosterView::~PopupBoosterView() { _lifetime.reset(); }

// An index outside the booster list gives an empty name instead of reading past its end.
std::string PopupBoosterView::itemName() const {
    return _index >= 0 && _index < static_cast<int>(model::BoosterNames::BOOSERS.size())
               ? model::BoosterNames::BOOSERS[static_cast<std::size_t>(_index)]
               : std::string();
}

// Changes the display only; callers set _active themselves. The price shows just while the booster
// is not bought.
void PopupBoosterView::showActive(bool on) {
    if (_priceTag) _priceTag->setVisible(!on);
    if (_toggle) _toggle->setSelected(on);
}

// Works one way: once disabled, the view stays so, and passing true does nothing. A booster
// already bought stays active, so refund() can still return it.
void PopupBoosterView::setEnabled(bool on) {
    if (on || !_enabled) return;
    _enabled = false;
    if (_toggle) _toggle->setEnabled(false);
}

void PopupBoosterView::onTap() {
    if (!_enabled) return;
    auto& purchases = manager::PurchaseManager::instance();
    if (_active) {
        _active = false;
        showActive(false);
        purchases.refundLocal(itemName(), _price, 1, true);
        utils::Analytics::reportEvent("Booster Refund", Value::object({{"item", itemName()}}));
        return;
    }
    // The state changes only on this path; a refused purchase leaves toggle and price tag as they
    // were.
    if (purchases.canAfford(_price)) {
        purchases.purchaseLocal(itemName(), _price, 1, true);
        _active = true;
        showActive(true);
        utils::Analytics::reportEvent("Bought Booster", Value::object({{"item", itemName()}}));
        return;
    }
    dispatchEventWith(NOT_ENOUTH);
}

// Gives the booster back without a tap, even when the view is disabled. Clearing _active first
// means a second call refunds nothing. The toggle is not redrawn and no analytics event is sent.
void PopupBoosterView::refund() {
    if (!_active) return;
    _active = false;
    manager::PurchaseManager::instance().refundLocal(itemName(), _price, 1, true);
}

// Refunds nothing: a bought booster stays bought unless refund() is called. The lifetime ends
// first, so the toggle's listeners, which capture this, are released before the toggle is removed.
void PopupBoosterView::clean() {
    _lifetime.reset();
    if (_toggle) {
        _toggle->removeFromParent(true);
        _toggle.reset();
    }
    _priceTag.reset();
    _group.reset();
}

}  // namespace quarryDeal::view
