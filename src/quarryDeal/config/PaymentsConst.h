// The products sold through the phone stores and what each credits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarryDeal::config {

struct PaymentsConst {
    // The product ids loaded from the Android store, in this order.
    static const std::array<const char*, 18> PAYMENTS_LIST;
    // The ids loaded from the iOS store: the gold packs carry the store
    // prefix ("meridian_"), the others are the same as on Android.
    static const std::array<const char*, 18> PAYMENTS_LIST_IOS;

    // The prefix of the iOS gold packs.
    static constexpr const char* IOS_PREFIX = "meridian_";
    // Prefixes of the product ids by what they credit.
    static constexpr const char* HARD_PREFIX = "hard_";
    static constexpr const char* SOFT_PREFIX = "soft_";
    static constexpr const char* ENERGY_PREFIX = "energy_";

    // What a product credits (coins, lives, seconds of unlimited lives, −1
    // for unlimited lives for ever); none for an id outside the table. The id
    // is taken without the store prefix.
    static std::optional<std::int32_t> amountOf(std::string_view productId);
    // The id without a leading IOS_PREFIX.
    static std::string withoutStorePrefix(std::string_view productId);
};

}  // namespace quarryDeal::config
