// One item of the shop catalogue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarryDeal/model/Price.h"

namespace quarryDeal::model {

class ShopItemDescription {
public:
    static constexpr std::uint32_t TYPE_SOFT_CURRENCY_SHOP_ITEM = 1;
    static constexpr std::uint32_t TYPE_HARD_CURRENCY_SHOP_ITEM = 2;
    static constexpr std::uint32_t TYPE_ENERGY_SHOP_ITEM = 3;
    static constexpr std::uint32_t TYPE_UNLIMITED_ENERGY_SHOP_ITEM = 4;
    static constexpr std::uint32_t TYPE_JOCKER_SHOP_ITEM = 5;
    static constexpr std::uint32_t TYPE_CARDS_SHOP_ITEM = 6;

    // The price text starts as "$" and the value with two decimals.
    ShopItemDescription(Price price, double value, std::uint32_t type, bool bestValue = false);

    const Price& price() const { return _price; }
    // What one purchase gives: coins, lives, seconds of unlimited lives
    // (negative: without end), jokers or cards.
    double value() const { return _value; }
    bool bestValue() const { return _bestValue; }
    std::uint32_t type() const { return _type; }

    // The item id; for items of the platform store its product id.
    const std::string& ingameType() const { return _ingameType; }
    void setIngameType(std::string t) { _ingameType = std::move(t); }
    // The database id, sent with "Buy"; "" when the record had none.
    const std::string& dbId() const { return _dbId; }
    void setDbId(std::string id) { _dbId = std::move(id); }
    const std::string& stringPrice() const { return _stringPrice; }
    void setStringPrice(std::string s) { _stringPrice = std::move(s); }

    // The platform store's price: value and text "0.99 EUR".
    void applyStorePrice(double value, const std::string& currencyCode);

    // A value with exactly two decimals ("4.50").
    static std::string twoDecimals(double value);

private:
    Price _price;
    double _value;
    bool _bestValue;
    std::string _ingameType;
    std::string _dbId;
    std::uint32_t _type;
    std::string _stringPrice;
};

using ShopItemPtr = std::shared_ptr<ShopItemDescription>;

}  // namespace quarryDeal::model
