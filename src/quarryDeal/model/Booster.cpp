/*
 * Holds a booster's count inside the unsigned range, stopping at both ends instead of wrapping.
 */
#include "quarryDeal/model/Booster.h"

#include <limits>

#include "platform/core/Log.h"

namespace quarryDeal::model {

Booster::Booster(std::string ingameType, std::optional<Price> price)
    : _boosterIngameType(std::move(ingameType)), _price(std::move(price)) {}

void Booster::addBooster() {
    if (_value < std::numeric_limits<std::uint32_t>::max()) ++_value;
}

void Booster::useBooster() {
    // Decrementing an unsigned 0 would give 4294967295 boosters, so the call only logs and
    // returns.
    if (_value == 0) {
        platform::Log::warn("model", "booster " + _boosterIngameType + " used with a count of 0; the count stays 0");
        return;
    }
    --_value;
}

}  // namespace quarryDeal::model
