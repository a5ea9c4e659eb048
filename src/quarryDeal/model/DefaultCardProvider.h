// The card source of ordinary levels. All randomness comes from
// platform::Random, so a seeded run deals the same shoe again.
#pragma once

#include "quarryDeal/model/ICardProvider.h"

namespace quarryDeal::model {

class DefaultCardProvider : public ICardProvider {
public:
    CardList buildSuits(int deckCount, unsigned boardCount) override;
    CardList generateNextCards() override;
    CardPtr getNewJocker() override;
    void clean() override {}

    // `packs` whole packs in order: each runs "A" to "K" of "ACORN", then of
    // "HEART", "KIER" and "PIK".
    static CardList orderedPacks(std::size_t packs);
    // Swaps every position, in turn, with a position drawn from the whole list.
    static CardList shuffleDec(const CardList& cards);
};

}  // namespace quarryDeal::model
