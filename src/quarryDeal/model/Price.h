// An amount in one currency: the price of an item or a booster, or a reward.
#pragma once

#include <string>
#include <utility>

namespace quarryDeal::model {

class Price {
public:
    static constexpr const char* HARD_CURRENCY = "hard_currency";    // gold coins
    static constexpr const char* SOFT_CURRENCY = "soft_currency";    // silver coins
    static constexpr const char* HEART_CURRENCY = "heart_currency";  // lives
    static constexpr const char* REAL_CURRENCY = "real_currency";    // money, in the platform store

    explicit Price(double value = 0, std::string currency = HARD_CURRENCY)
        : _value(value), _currency(std::move(currency)) {}

    double value() const { return _value; }
    void setValue(double v) { _value = v; }
    // Empty for a reward that carries no currency.
    const std::string& currency() const { return _currency; }
    void setCurrency(std::string c) { _currency = std::move(c); }

    bool isSoft() const { return _currency == SOFT_CURRENCY; }

    bool operator==(const Price& other) const = default;

private:
    double _value;
    std::string _currency;
};

}  // namespace quarryDeal::model
