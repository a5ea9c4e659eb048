/*
 * Settles which currency the shop is for, shows that currency's container and wraps its packs in
 * ShopItem objects, whose buy taps come back to onBuyTapped. A tap then leads to the store front,
 * to a remote purchase with a later reply, or to closing for lack of funds. The slots are locked
 * before the path is chosen, so a second tap cannot start another purchase meanwhile. Because a
 * reply can outlive the popup, crediting is static and works on the player and the managers, while
 * unlocking and closing go through a weak pointer.
 */
#include "quarryDeal/view/popups/ShopPopup.h"

#include "platform/core/Log.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/PurchaseCredit.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::GlobalConfig;
using model::Price;
using model::ShopItemDescription;
using platform::Log;
using platform::Value;

namespace {

const char* const LOG = "shop";

}  // namespace

// The parameter has been moved from, so the body reads this->data(). The currency is settled
// before createPopup, so currency() holds one of the three known names even when the layout cannot
// be built and the constructor stops early.
ShopPopup::ShopPopup(Value data) : BasePopup(std::move(data)) {
    _currency = this->data().get("currency").asString();
    if (_currency != Price::HARD_CURRENCY && _currency != Price::SOFT_CURRENCY && _currency != Price::HEART_CURRENCY) {
        Log::warn(LOG, "a shop for the currency \"" + _currency + "\" opens as the gold shop");
        _currency = Price::HARD_CURRENCY;
    }
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    const Value& given = this->data().get("descriptions");
    // An array is taken as given, even an empty one, which shows no packs. Anything else falls
    // back to the catalogue.
    fillSlots(given.isArray() ? given : descriptionsFor(_currency));
    registerCloseButton();
    utils::Analytics::reportEvent(utils::Analytics::OPENSHOP, Value::object({{"shopType", _currency}}));
}

Value ShopPopup::descriptionsFor(const std::string& currency) {
    Value list = Value::array();
    const auto& shop = GlobalConfig::shop;
    // Without a catalogue the result is an empty array, not null, so fillSlots simply has nothing
    // to walk through.
    if (!shop) return list;
    const auto& items = currency == Price::SOFT_CURRENCY    ? shop->softCurrencyDefinitions()
                        : currency == Price::HEART_CURRENCY ? shop->heartShopItemsDefinitions()
                                                            : shop->hardCurrencyDefinitions();
    // Reference values let fillSlots get the description back with as<ShopItemDescription>().
    for (const auto& item : items) list.push(Value::ref(item));
    return list;
}

std::shared_ptr<BasePopup> ShopPopup::open(const std::string& currency) {
    return PopupFactory::instance().openPopup(
        config::PopupNames::SHOP_POPUP, Value::object({{"currency", currency}, {"descriptions", descriptionsFor(currency)}}),
        config::LayerNames::DEFAULT_POPUP_LAYER);
}

void ShopPopup::fillSlots(const Value& descriptions) {
    static const char* const CURRENCIES[] = {Price::HARD_CURRENCY, Price::SOFT_CURRENCY, Price::HEART_CURRENCY};
    // The containers of all three currencies are hidden first, so that only the chosen one shows.
    // If that one is missing, the popup keeps its header and close button but shows no packs.
    for (const char* c : CURRENCIES)
        if (auto container = contentChild(std::string(c) + CONTAINER_SUFFIX)) container->setVisible(false);
    auto container = popup_parts::groupIn(content().get(), _currency + CONTAINER_SUFFIX);
    if (!container) {
        Log::error(LOG, "the shop has no container for the currency \"" + _currency + "\"");
        return;
    }
    container->setVisible(true);

    // n is the next slot to try. An entry that is not a shop item is skipped without using up a
    // slot.
    int n = SLOT_COUNT - 1;
    for (std::size_t i = 0; i < descriptions.size() && n >= 0; ++i) {
        auto item = descriptions.at(i).as<ShopItemDescription>();
        if (!item) {
            Log::warn(LOG, "shop entry " + std::to_string(i) + " is not a shop item; skipped");
            continue;
        }
        std::shared_ptr<platform::display::DisplayObjectContainer> slot;
        // The step --n also runs after a slot is found, so the next pack starts one lower. With
        // slot_4 missing, the first pack takes slot_5 and leaves n at 4; the second logs slot_4,
        // takes slot_3 and leaves n at 2. Running out of slots leaves slot null and ends the
        // filling.
        for (; n >= 0 && !slot; --n) {
            slot = popup_parts::groupIn(container.get(), SLOT_PREFIX + std::to_string(n));
            if (!slot) Log::warn(LOG, "the shop layout has no " + std::string(SLOT_PREFIX) + std::to_string(n) + "; skipped");
        }
        if (!slot) break;
        auto shopItem = std::make_shared<ShopItem>(slot, item);
        shopItem->addEventListener(
            ShopItem::BUY_TAPPED,
            [this](platform::Event& e) { onBuyTapped(e.data().as<ShopItemDescription>()); }, lifetime());
        _items.push_back(std::move(shopItem));
    }
}

void ShopPopup::lockAll(bool locked) {
    for (const auto& item : _items) item->lock(locked);
}

void ShopPopup::onBuyTapped(const model::ShopItemPtr& item) {
    // A tap that arrives while the popup is ending must not start a purchase.
    if (!item || isEnding()) return;
    lockAll(true);
    _buying = item;
    const Price& price = item->price();
    const Value report = Value::object({{"item", item->ingameType()}, {"amount", item->value()}});

    if (price.currency() == Price::REAL_CURRENCY) {
        manager::MobilePaymentsManager::instance().buyProduct(item->ingameType());
        lockAll(false);
        utils::Analytics::reportEvent(utils::Analytics::VIEWEDSHOPITEM, report);
        return;
    }

    auto& purchases = manager::PurchaseManager::instance();
    if (purchases.canAfford(price, 1)) {
        // The reply can arrive after the popup is gone, so the callbacks hold it weakly and settle
        // does nothing then. The pack itself is captured as a shared pointer, which keeps it alive
        // for credit.
        std::weak_ptr<BasePopup> weak = self();
        auto settle = [weak] {
            auto shop = std::dynamic_pointer_cast<ShopPopup>(weak.lock());
            if (!shop || shop->isCleaned()) return;
            shop->lockAll(false);
            shop->closeSelf();
        };
        purchases.purchaseRemote(
            manager::PurchaseManager::PURCHASE_SHOP_ITEM, item->dbId(), price, 1, true,
            [item, report, settle](const std::string&, std::int32_t, const std::string&, const Value&) {
                utils::Analytics::reportEvent(utils::Analytics::BUY, report);
                // Crediting comes before settle and does not depend on it, so a closed shop does
                // not cost the player the pack.
                credit(*item);
                settle();
            },
            [settle](const std::string&, std::int32_t, const std::string&, const Value&) { settle(); });
        return;
    }

    const auto type = item->type();
    if (type == ShopItemDescription::TYPE_SOFT_CURRENCY_SHOP_ITEM || type == ShopItemDescription::TYPE_ENERGY_SHOP_ITEM ||
        type == ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM)
        open(Price::HARD_CURRENCY);
    lockAll(false);
    closeSelf();
}

void ShopPopup::credit(const ShopItemDescription& item) {
    switch (item.type()) {
        case ShopItemDescription::TYPE_ENERGY_SHOP_ITEM:
            manager::purchase_credit::creditLives(static_cast<std::int64_t>(item.value()));
            break;
        case ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM:
            // A value of zero or less is passed on as -1; a value of 3600 goes through unchanged.
            manager::purchase_credit::creditUnlimitedLives(item.value() > 0 ? item.value() : -1);
            break;
        case ShopItemDescription::TYPE_SOFT_CURRENCY_SHOP_ITEM: {
            auto& player = GlobalConfig::player;
            if (!player) break;
            const auto amount = static_cast<std::int64_t>(item.value());
            // The player's total, the offline difference and the saved currencies are updated
            // before the event goes out, so listeners find the new state. With 500 silver and a
            // pack of 200, the player holds 700, the difference is 200 and the event carries the
            // total, 700.
            player->setSoftCurrency(player->softCurrency() + amount);
            auto& store = manager::OfflineProgressManager::getInstance();
            store.saveOfflineSCDiff(amount);
            store.saveAllCurrencies();
            event::GameEventDispatcher::instance().dispatchEventWith(manager::OfflineProgressManager::UPDATE_SOFT_CURRENCY,
                                                                     false, Value(player->softCurrency()));
            break;
        }
        default:
            break;
    }
}

void ShopPopup::closeSelf() {
    // Makes a late settle harmless when the player has already closed the shop. A popup that
    // PopUpManager does not hold is hidden instead of removed.
    if (isEnding()) return;
    auto me = self();
    if (me && platform::ui::PopUpManager::isPopUp(me.get())) platform::ui::PopUpManager::removePopUp(me);
    else hide();
}

void ShopPopup::clean() {
    if (isCleaned()) return;
    // The buy buttons lose their listeners before the base class takes the popup apart.
    for (const auto& item : _items) item->clean();
    BasePopup::clean();
}

}  // namespace quarryDeal::view
