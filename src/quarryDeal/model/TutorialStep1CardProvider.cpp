/*
 * Deals a normally shuffled shoe, then replaces the cards at listed positions with cards of the
 * named rank.
 */
#include "quarryDeal/model/TutorialStep1CardProvider.h"

#include <string>

#include "quarryDeal/model/CardMap.h"

namespace quarryDeal::model {

TutorialStep1CardProvider::TutorialStep1CardProvider(platform::Value definitions)
    : _definitions(std::move(definitions)) {}

CardList TutorialStep1CardProvider::buildSuits(int deckCount, unsigned boardCount) {
    CardList shoe = DefaultCardProvider::buildSuits(deckCount, boardCount);
    for (std::size_t p = 0; p < shoe.size(); ++p) {
        const platform::Value& name = _definitions.get(std::to_string(p));
        // Positions without a text entry, or with an unknown rank name, keep their shuffled card.
        if (!name.isString()) continue;
        const int rank = CardMap::rankIndexOf(name.asString());
        if (rank < 0) continue;
        const int suit = CardMap::suitIndexOf(shoe[p]->cardSuit);
        // Only the rank is forced and the suit stays, so a shoe can hold the same card twice.
        shoe[p] = std::make_shared<Card>(static_cast<unsigned>(rank), static_cast<unsigned>(suit < 0 ? 0 : suit));
    }
    return shoe;
}

void TutorialStep1CardProvider::clean() { _definitions = platform::Value(); }

}  // namespace quarryDeal::model
