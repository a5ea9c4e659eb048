/*
 * Fills one slot of a shop layout from an item description and reports taps on its buy button. The
 * constructor does all the filling in one pass, looking up the slot's parts by name and adding a
 * text field for the amount. After that the button's listener dispatches BUY_TAPPED with the
 * description, unless lock() has shut it. That listener is bound to _lifetime, which clean() and
 * the destructor end.
 */
#include "quarryDeal/view/popups/ShopItem.h"

#include <cmath>
#include <cstdio>

#include "platform/display/Image.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using manager::LanguageManager;
using model::ShopItemDescription;
using platform::Value;

namespace {

constexpr double BUTTON_WIDTH = 120, BUTTON_HEIGHT = 36;
constexpr double STAMP_TURN = 30 * M_PI / 180;
constexpr double AMOUNT_HEIGHT = 46, AMOUNT_FONT_SIZE = 26;
constexpr long long DAY = 86400;

std::string text(const char* key) { return LanguageManager::byKey(key); }

// Changes ASCII letters only. The bytes of a multi-byte UTF-8 character lie outside a to z and
// pass through unchanged, so a currency sign in a price survives.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Whole values print without decimals, so 5.0 gives "5" where to_string on a double would give
// "5.000000". The bound of 1e15 keeps the cast well inside long long. The rest goes through %g
// with six significant digits: 2.5 gives "2.5".
std::string number(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace

// Without a slot or a description nothing is filled and _buyButton stays null, which lock() allows
// for.
ShopItem::ShopItem(std::shared_ptr<platform::display::DisplayObjectContainer> slot, model::ShopItemPtr description)
    : _slot(std::move(slot)), _description(std::move(description)) {
    if (!_slot || !_description) return;
    fillAmount();
    fillPrice();
    fillStamp();
    fillBuyButton();
    if (auto best = _slot->getChildByName(BEST_VALUE)) {
        best->setVisible(_description->bestValue());
        best->setTouchable(false);
        if (auto label = popup_parts::textIn(popup_parts::groupIn(_slot.get(), BEST_VALUE).get(), "label"))
            label->setText(text("best_value_label"));
    }
}

// The slot is shared and may outlive this object, and the button's listener captures this, so the
// lifetime is ended here.
ShopItem::~ShopItem() { _lifetime.reset(); }

// Hours appear only when there are any, and they are not folded into days: 125 gives "02:05", 3725
// gives "01:02:05" and 360000 gives "100:00:00". Negative input counts as 0 and gives "00:00".
std::string ShopItem::timeText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char buffer[48];
    if (h > 0) std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", h, m, s);
    else std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", m, s);
    return buffer;
}

// For unlimited lives the value is a duration in seconds, and a negative one means forever. 5400
// is no whole number of days and gives "01:30:00"; 86400 and 172800 give 24 and 48 hours; 259200
// gives 3 days; 604800 gives 1 week. Only exactly seven days becomes a week, so 14 days stay days.
// For the other types the value is a plain count of lives or coins.
std::string ShopItem::amountText(const ShopItemDescription& item) {
    const double value = item.value();
    if (item.type() == ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM) {
        const std::string head = text("unlimited") + "\n";
        if (value < 0) return head + text("lives") + "\n" + text("forever_unlimited");
        const std::string lead = head + text("lives_for") + "\n";
        const double days = value / DAY;
        if (days != std::floor(days)) return lead + timeText(static_cast<long long>(value));
        const auto whole = static_cast<long long>(days);
        if (whole == 7) return lead + "1 " + text("week");
        if (whole > 2) return lead + std::to_string(whole) + " " + text("days");
        return lead + std::to_string(whole * 24) + " " + text("hours");
    }
    if (item.type() == ShopItemDescription::TYPE_ENERGY_SHOP_ITEM)
        return number(value) + " " + text(value > 1 ? "lives" : "life");
    return number(value) + "\n" + text("coins");
}

void ShopItem::fillAmount() {
    // The amount takes its width and left edge from the price field and stands AMOUNT_ABOVE_PRICE
    // higher. Without that field it spans the slot from its top left corner.
    auto price = popup_parts::textIn(_slot.get(), PRICE_LABEL);
    const double width = price ? price->width() : _slot->width();
    const double x = price ? price->x() : 0;
    const double y = price ? price->y() - AMOUNT_ABOVE_PRICE : 0;
    _amountField = std::make_shared<platform::display::TextField>(width, AMOUNT_HEIGHT, amountText(*_description),
                                                                  config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE,
                                                                  AMOUNT_FONT_SIZE);
    _amountField->setName("amountText");
    _amountField->setPosition(x, y);
    _amountField->setColor(0xFFFFFF);
    _amountField->setHAlign(platform::display::HAlign::Center);
    _amountField->setVAlign(platform::display::VAlign::Center);
    _amountField->setAutoScale(true);
    _amountField->setTouchable(false);
    _slot->addChild(_amountField);
}

void ShopItem::fillPrice() {
    // The price text of a coin pack is a money text the catalogue made up; its
    // price shows on the buy button instead.
    const bool realMoney = _description->price().currency() == model::Price::REAL_CURRENCY;
    popup_parts::fillText(_slot.get(), PRICE_LABEL, realMoney ? upper(_description->stringPrice()) : "",
                          config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
}

void ShopItem::fillStamp() {
    auto stamp = popup_parts::groupIn(_slot.get(), STAMP);
    if (!stamp) return;
    // The text decides whether there is a stamp: an item type "pack" would need a non-empty text
    // under "pack_bonus". Otherwise the stamp is hidden and its fields are left alone.
    const auto bonus = LanguageManager::lookup(_description->ingameType() + "_bonus");
    stamp->setVisible(bonus.has_value() && !bonus->empty());
    stamp->setTouchable(false);
    if (!stamp->visible()) return;
    for (auto [name, line] : {std::pair<const char*, std::string>{"save", text("you_save_label")}, {"discount", *bonus}}) {
        auto field = popup_parts::fillText(stamp.get(), name, line, config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
        if (!field) continue;
        // Turned about the middle of its box.
        const double w = field->width(), h = field->height();
        // Moving the pivot alone would shift the field, so the position moves by the same half. A
        // field at x = 10 and 40 wide gets pivot 20 and position 30, and its left edge is still at
        // 10 before the turn. The size is read first because turning changes the bounds.
        field->setPivotX(w / 2);
        field->setPivotY(h / 2);
        field->setPosition(field->x() + w / 2, field->y() + h / 2);
        field->setRotation(STAMP_TURN);
    }
}

void ShopItem::fillBuyButton() {
    const bool realMoney = _description->price().currency() == model::Price::REAL_CURRENCY;
    _buyButton = popup_parts::buttonIn(_slot.get(), BUY_BUTTON_HOLDER, Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH,
                                       BUTTON_HEIGHT, realMoney ? "buy_now" : "");
    if (!_buyButton) return;
    // A price in coins shows as a coin icon and a number in place of the "buy_now" label; if the
    // texture is not there, the number stands alone.
    if (!realMoney) {
        if (auto coin = manager::MainAssetManager::instance().getTexture("tooltip_coin", "common")) {
            _buyButton->setIcon(coin);
            _buyButton->setIconPosition(platform::ui::IconPosition::Left);
            _buyButton->setGap(6);
        }
        _buyButton->setLabel(number(_description->price().value()));
        _buyButton->setLabelColor(0xFFFFFF);
    }
    _buyButton->addEventListener(
        platform::ui::UiEvents::TRIGGERED,
        [this](platform::Event&) {
            if (_locked) return;
            dispatchEventWith(BUY_TAPPED, false, Value::ref(_description));
        },
        _lifetime);
}

// Sets both the flag and the touch state: the button stops taking touches, and the listener drops
// a trigger that reaches it all the same.
void ShopItem::lock(bool locked) {
    _locked = locked;
    if (_buyButton) _buyButton->setTouchable(!locked);
}

// Ends the button's listener and removes those that others have put on this item. The slot keeps
// its filled parts.
void ShopItem::clean() {
    _lifetime.reset();
    removeEventListeners();
}

}  // namespace quarryDeal::view
