/*
 * Holds the purchasable product ids and the amount each one credits. An id from the prefixed list
 * goes through withoutStorePrefix() first, and the plain id it returns is what amountOf() looks
 * up.
 */
#include "quarryDeal/config/PaymentsConst.h"

#include <utility>

namespace quarryDeal::config {

namespace {

// Product id without prefix and the amount it credits.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 18> PAYMENTS_DICT = {{
    {"hard_currency_pack_0", 50},     {"hard_currency_pack_1", 100},    {"hard_currency_pack_2", 250},
    {"hard_currency_pack_3", 600},    {"hard_currency_pack_4", 1250},   {"hard_currency_pack_5", 3000},
    {"soft_currency_pack_0", 500},    {"soft_currency_pack_1", 1000},   {"soft_currency_pack_2", 2500},
    {"soft_currency_pack_3", 6000},   {"soft_currency_pack_4", 15000},  {"soft_currency_pack_5", 30000},
    {"energy_pack_0", 1},             {"energy_pack_1", 3},             {"energy_pack_2", 5},
    {"energy_pack_3", 86400},         {"energy_pack_4", 604800},        {"energy_pack_5", -1},
}};

}  // namespace

// Same ids in the same order as PAYMENTS_DICT; a new product has to be added to both, and to the
// list below, with the array sizes raised to match.
const std::array<const char*, 18> PaymentsConst::PAYMENTS_LIST = {
    "hard_currency_pack_0", "hard_currency_pack_1", "hard_currency_pack_2", "hard_currency_pack_3",
    "hard_currency_pack_4", "hard_currency_pack_5", "soft_currency_pack_0", "soft_currency_pack_1",
    "soft_currency_pack_2", "soft_currency_pack_3", "soft_currency_pack_4", "soft_currency_pack_5",
    "energy_pack_0",        "energy_pack_1",        "energy_pack_2",        "energy_pack_3",
    "energy_pack_4",        "energy_pack_5"};

// Position i names the same product as in PAYMENTS_LIST. Only the hard currency ids differ in
// spelling; the other twelve are identical in both lists.
const std::array<const char*, 18> PaymentsConst::PAYMENTS_LIST_IOS = {
    "meridian_hard_currency_pack_0", "meridian_hard_currency_pack_1", "meridian_hard_currency_pack_2",
    "meridian_hard_currency_pack_3", "meridian_hard_currency_pack_4", "meridian_hard_currency_pack_5",
    "soft_currency_pack_0",          "soft_currency_pack_1",          "soft_currency_pack_2",
    "soft_currency_pack_3",          "soft_currency_pack_4",          "soft_currency_pack_5",
    "energy_pack_0",                 "energy_pack_1",                 "energy_pack_2",
    "energy_pack_3",                 "energy_pack_4",                 "energy_pack_5"};

// Matches the whole id, case-sensitively, and strips nothing: "meridian_hard_currency_pack_0"
// gives no value, "hard_currency_pack_0" gives 50. Test the optional itself and not the sign,
// since -1 is a valid amount.
std::optional<std::int32_t> PaymentsConst::amountOf(std::string_view productId) {
    for (const auto& [id, amount] : PAYMENTS_DICT)
        if (id == productId) return amount;
    return std::nullopt;
}

std::string PaymentsConst::withoutStorePrefix(std::string_view productId) {
    const std::string_view prefix = IOS_PREFIX;
    // substr() shortens itself to the text available, so an id shorter than the prefix simply
    // fails the comparison. One prefix at most is removed, and an id without it comes back
    // unchanged.
    if (productId.substr(0, prefix.size()) == prefix) productId.remove_prefix(prefix.size());
    return std::string(productId);
}

}  // namespace quarryDeal::config
