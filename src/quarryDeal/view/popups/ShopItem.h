// One pack of the shop in its slot of the "shopPopup" layout: the amount text
// over the slot's picture, the price line ("amount"), the discount stamp of
// the language's "<item id>_bonus" text, the best-value badge and the buy
// button (BUY NOW for a real-money pack, the coin and its price for a coin
// pack). A tap on the buy button is announced as BUY_TAPPED with the
// description as data (a reference value).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "quarryDeal/model/ShopItemDescription.h"

namespace quarryDeal::view {

class ShopItem : public platform::EventDispatcher {
public:
    static constexpr const char* BUY_TAPPED = "shopItemBuyTapped";
    // Names in the slot group.
    static constexpr const char* PRICE_LABEL = "amount";
    static constexpr const char* BUY_BUTTON_HOLDER = "buyButton";
    static constexpr const char* BEST_VALUE = "bestValue";
    static constexpr const char* STAMP = "stamp";
    // The amount text sits this many design units above the price line.
    static constexpr double AMOUNT_ABOVE_PRICE = 116;

    ShopItem(std::shared_ptr<platform::display::DisplayObjectContainer> slot, model::ShopItemPtr description);
    ~ShopItem() override;

    // What the pack gives, as the slot shows it (lines joined by "\n").
    static std::string amountText(const model::ShopItemDescription& item);
    // Seconds as hh:mm:ss from an hour on, mm:ss below.
    static std::string timeText(long long seconds);

    // True: the buy button ignores touches.
    void lock(bool locked);
    bool isLocked() const { return _locked; }
    // Removes the buy button's tap listener.
    void clean();

    const model::ShopItemPtr& description() const { return _description; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& slot() const { return _slot; }
    const std::shared_ptr<platform::ui::Button>& buyButton() const { return _buyButton; }
    const std::shared_ptr<platform::display::TextField>& amountField() const { return _amountField; }

private:
    void fillAmount();
    void fillPrice();
    void fillStamp();
    void fillBuyButton();

    std::shared_ptr<platform::display::DisplayObjectContainer> _slot;
    model::ShopItemPtr _description;
    std::shared_ptr<platform::ui::Button> _buyButton;
    std::shared_ptr<platform::display::TextField> _amountField;
    bool _locked = false;
    platform::Lifetime _lifetime;
};

using ShopItemPtr = std::shared_ptr<ShopItem>;

}  // namespace quarryDeal::view
