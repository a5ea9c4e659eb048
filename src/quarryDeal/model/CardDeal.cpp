/*
 * Splits one shoe, front to back, into board, hand, deck and reserve, and later serves single
 * cards from that reserve. The deck and the reserve are both consumed from their back.
 */
#include "quarryDeal/model/CardDeal.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "quarryDeal/model/LevelDefinition.h"

namespace quarryDeal::model {

CardDeal CardDeal::deal(ICardProvider& provider, const LevelDefinition& level, int deckSize, int extraCards) {
    const auto& slots = level.cardsPool();
    const std::size_t boardCount = slots.size();
    // The hand card is part of deckSize, hence the minus one: a deck size of 20 with 3 extra cards
    // leaves 22 for the deck. A size of 0 counts as 1 and leaves none.
    const std::size_t deckCount = static_cast<std::size_t>(std::max(deckSize, 1) - 1 + std::max(extraCards, 0));

    CardList shoe = provider.buildSuits(std::max(deckSize, 1) + std::max(extraCards, 0),
                                        static_cast<unsigned>(boardCount));
    const std::size_t needed = boardCount + 1 + deckCount;
    if (shoe.size() < needed)
        platform::Log::warn("minigame", "card shoe of " + std::to_string(shoe.size()) + " cards for " +
                                            std::to_string(needed) + " needed; adding packs");
    while (shoe.size() < needed) {
        CardList more = provider.generateNextCards();
        // A provider that returns nothing would otherwise keep this loop running forever; the deal
        // then goes on with a short shoe.
        if (more.empty()) break;
        shoe.insert(shoe.end(), more.begin(), more.end());
    }

    CardDeal d;
    std::size_t at = 0;
    for (; at < boardCount && at < shoe.size(); ++at) {
        shoe[at]->initWithBoardDefinition(slots[at]);
        d.board.push_back(shoe[at]);
    }
    // Stays null when the board has used up the whole shoe.
    if (at < shoe.size()) d.hand = shoe[at++];
    const std::size_t deckEnd = std::min(shoe.size(), at + deckCount);
    d.deck.assign(shoe.begin() + static_cast<std::ptrdiff_t>(at), shoe.begin() + static_cast<std::ptrdiff_t>(deckEnd));
    // The shoe's next card must end up last: 1, 2, 3 becomes 3, 2, 1, and 1 is drawn first.
    std::reverse(d.deck.begin(), d.deck.end());
    d.reserve.assign(shoe.begin() + static_cast<std::ptrdiff_t>(deckEnd), shoe.end());
    return d;
}

CardPtr CardDeal::getNextCard(CardList& reserve, ICardProvider& provider) {
    if (reserve.empty()) reserve = provider.generateNextCards();
    // Null is returned only when the refill brought no cards either.
    if (reserve.empty()) return nullptr;
    CardPtr card = reserve.back();
    reserve.pop_back();
    return card;
}

}  // namespace quarryDeal::model
