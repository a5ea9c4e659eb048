/*
 * Translates between card indexes and their names by reading two fixed tables, forwards with a
 * bounds check and backwards by a linear search.
 */
#include "quarryDeal/model/CardMap.h"

namespace quarryDeal::model {

namespace {
template <std::size_t N>
int indexIn(const std::array<const char*, N>& table, std::string_view name) {
    // The match is exact, case included: "10" in the rank table gives 9, "a" gives -1.
    for (std::size_t i = 0; i < N; ++i)
        if (name == table[i]) return static_cast<int>(i);
    return -1;
}
}  // namespace

std::string CardMap::rankName(unsigned rankIndex) { return rankIndex < SUIT.size() ? SUIT[rankIndex] : ""; }

std::string CardMap::suitName(unsigned suitIndex) { return suitIndex < SUITS.size() ? SUITS[suitIndex] : ""; }

int CardMap::rankIndexOf(std::string_view name) { return indexIn(SUIT, name); }

int CardMap::suitIndexOf(std::string_view name) { return indexIn(SUITS, name); }

}  // namespace quarryDeal::model
