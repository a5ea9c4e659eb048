/*
 * Builds ordered packs of new cards and shuffles them into a level's shoe or a one-pack refill.
 * Jokers are made separately and are in no pack.
 */
#include "quarryDeal/model/DefaultCardProvider.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Random.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/SuitDefinition.h"

namespace quarryDeal::model {

CardList DefaultCardProvider::orderedPacks(std::size_t packs) {
    CardList cards;
    const std::size_t n = packs * SuitDefinition::CARDS_IN_DECK;
    cards.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto rank = static_cast<unsigned>(i % SuitDefinition::CARDS_IN_SUIT);
        // The modulo starts a new pack after the last suit: card 27 is the "2" of "KIER", card 52
        // the ace of "ACORN" again.
        const auto suit = static_cast<unsigned>((i / SuitDefinition::CARDS_IN_SUIT) % CardMap::SUITS.size());
        cards.push_back(std::make_shared<Card>(rank, suit));
    }
    return cards;
}

CardList DefaultCardProvider::shuffleDec(const CardList& cards) {
    // Copies the pointers only: the caller's order stays, but both lists share the same cards.
    CardList out = cards;
    const std::size_t n = out.size();
    auto& random = platform::Random::instance();
    for (std::size_t i = 0; i < n; ++i) {
        auto j = static_cast<std::size_t>(random.next() * static_cast<double>(n));
        std::swap(out[i], out[std::min(j, n - 1)]);
    }
    return out;
}

CardList DefaultCardProvider::buildSuits(int deckCount, unsigned boardCount) {
    const std::int64_t n = std::max<std::int64_t>(0, static_cast<std::int64_t>(deckCount) + boardCount);
    // Rounds up to whole packs: 53 cards give (53 + 51) / 52 = 2, and 0 cards give an empty shoe.
    const auto packs = static_cast<std::size_t>((n + SuitDefinition::CARDS_IN_DECK - 1) / SuitDefinition::CARDS_IN_DECK);
    return shuffleDec(orderedPacks(packs));
}

CardList DefaultCardProvider::generateNextCards() { return shuffleDec(orderedPacks(1)); }

CardPtr DefaultCardProvider::getNewJocker() {
    const auto suit = static_cast<unsigned>(platform::Random::instance().next() * 2);
    return std::make_shared<Card>(CardMap::JOKER, suit);
}

}  // namespace quarryDeal::model
