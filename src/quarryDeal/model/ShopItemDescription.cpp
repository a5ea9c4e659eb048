/*
 * Keeps an item's price and its price text in step: dollars at construction, the store's amount
 * and currency code later.
 */
#include "quarryDeal/model/ShopItemDescription.h"

#include <cmath>
#include <cstdio>

namespace quarryDeal::model {

// The text reads _price, not the moved-from parameter; _price must stay declared before
// _stringPrice.
ShopItemDescription::ShopItemDescription(Price price, double value, std::uint32_t type, bool bestValue)
    : _price(std::move(price)), _value(value), _bestValue(bestValue), _type(type),
      _stringPrice("$" + twoDecimals(_price.value())) {}

void ShopItemDescription::applyStorePrice(double value, const std::string& currencyCode) {
    _price.setValue(value);
    _stringPrice = twoDecimals(value) + " " + currencyCode;
}

std::string ShopItemDescription::twoDecimals(double value) {
    // NaN or infinity prints as "0.00".
    if (!std::isfinite(value)) value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace quarryDeal::model
