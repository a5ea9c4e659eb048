/*
 * Sorts shop items by type into five lists, orders each list by the number ending the item ids,
 * and replaces hard-currency prices with the platform store's. addItem refuses null items, and the
 * later steps use the entries without checking them. sortLists orders only what is already there,
 * so it belongs after the last addItem.
 */
#include "quarryDeal/model/ShopDataProvider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::model {

bool ShopDataProvider::addItem(const ShopItemPtr& item) {
    if (!item) return false;
    switch (item->type()) {
        case ShopItemDescription::TYPE_SOFT_CURRENCY_SHOP_ITEM: _softCurrencyDefinitions.push_back(item); return true;
        case ShopItemDescription::TYPE_HARD_CURRENCY_SHOP_ITEM: _hardCurrencyDefinitions.push_back(item); return true;
        case ShopItemDescription::TYPE_ENERGY_SHOP_ITEM:
        case ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM: _heartShopItemsDefinitions.push_back(item); return true;
        case ShopItemDescription::TYPE_JOCKER_SHOP_ITEM: _jockerShopItemsDefinitions.push_back(item); return true;
        case ShopItemDescription::TYPE_CARDS_SHOP_ITEM: _cardsShopItemsDefinitions.push_back(item); return true;
        default: return false;
    }
}

// Comparing numbers puts "pack_2" before "pack_10", which a text sort would reverse. Items with
// equal numbers keep the order they were added in.
void ShopDataProvider::sortLists() {
    auto byNumber = [](const ShopItemPtr& a, const ShopItemPtr& b) {
        return records::numberAfterLastUnderscore(a->ingameType()) <
               records::numberAfterLastUnderscore(b->ingameType());
    };
    for (auto* list : {&_softCurrencyDefinitions, &_hardCurrencyDefinitions, &_heartShopItemsDefinitions,
                       &_jockerShopItemsDefinitions, &_cardsShopItemsDefinitions})
        std::stable_sort(list->begin(), list->end(), byNumber);
}

void ShopDataProvider::applyProviderPrices(const platform::Value& prices) {
    if (!prices.isObject()) return;
    const std::string prefixText = STORE_PRODUCT_PREFIX;
    // One prefixed key decides for the whole record: every item is then looked up with the prefix.
    // If no key has it, the bare item id is used.
    std::string prefix;
    for (const auto& key : prices.keys())
        if (key.rfind(prefixText, 0) == 0) {
            prefix = prefixText;
            break;
        }
    for (const auto& item : _hardCurrencyDefinitions) {
        const platform::Value& record = prices.get(prefix + item->ingameType());
        if (!record.isObject()) continue;
        // NAN as the default tells a missing price from a real 0.
        const double value = records::readNumber(record, "priceValue", NAN);
        if (!std::isfinite(value)) {
            platform::Log::warn("model", "store price of " + item->ingameType() + " is not a number; kept");
            continue;
        }
        item->applyStorePrice(value, records::readText(record, "currencyCode"));
    }
}

}  // namespace quarryDeal::model
