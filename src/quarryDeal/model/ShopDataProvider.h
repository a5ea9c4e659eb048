// The shop catalogue: five lists of items by kind, each ordered by the
// number after the last "_" of the item id. The platform store's own prices
// are laid over the gold-coin packs once the store link has them.
#pragma once

#include <string>
#include <vector>

#include "quarryDeal/model/ShopItemDescription.h"

namespace platform {
class Value;
}

namespace quarryDeal::model {

class ShopDataProvider {
public:
    // Product ids of one platform store carry this prefix before the item id.
    static constexpr const char* STORE_PRODUCT_PREFIX = "meridian_";

    const std::vector<ShopItemPtr>& softCurrencyDefinitions() const { return _softCurrencyDefinitions; }
    const std::vector<ShopItemPtr>& hardCurrencyDefinitions() const { return _hardCurrencyDefinitions; }
    // Lives and unlimited lives (types 3 and 4).
    const std::vector<ShopItemPtr>& heartShopItemsDefinitions() const { return _heartShopItemsDefinitions; }
    const std::vector<ShopItemPtr>& jockerShopItemsDefinitions() const { return _jockerShopItemsDefinitions; }
    const std::vector<ShopItemPtr>& cardsShopItemsDefinitions() const { return _cardsShopItemsDefinitions; }

    // Files the item in the list of its type; false (item dropped) for an
    // unknown type.
    bool addItem(const ShopItemPtr& item);
    // Orders every list by the number after the last "_" of the item id;
    // items with equal numbers keep their order.
    void sortLists();

    // `prices` maps a store product id to {priceValue, currencyCode}. When
    // any product id starts with STORE_PRODUCT_PREFIX, items are looked up
    // under the prefix and their id, else under their id. Only gold-coin
    // packs take store prices; a pack without a record, or whose record has
    // no number for its price, keeps its price and text.
    void applyProviderPrices(const platform::Value& prices);

private:
    std::vector<ShopItemPtr> _softCurrencyDefinitions;
    std::vector<ShopItemPtr> _hardCurrencyDefinitions;
    std::vector<ShopItemPtr> _heartShopItemsDefinitions;
    std::vector<ShopItemPtr> _jockerShopItemsDefinitions;
    std::vector<ShopItemPtr> _cardsShopItemsDefinitions;
};

}  // namespace quarryDeal::model
