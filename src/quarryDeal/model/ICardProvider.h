// The source of a level's cards: the shoe it is dealt from, refills of its
// reserve and its jokers.
#pragma once

#include <memory>
#include <vector>

#include "quarryDeal/model/Card.h"

namespace quarryDeal::model {

using CardPtr = std::shared_ptr<Card>;
using CardList = std::vector<CardPtr>;

class ICardProvider {
public:
    virtual ~ICardProvider() = default;
    // A shoe of whole shuffled packs holding at least deckCount + boardCount cards.
    virtual CardList buildSuits(int deckCount, unsigned boardCount) = 0;
    // One freshly shuffled pack of 52 cards.
    virtual CardList generateNextCards() = 0;
    // A new joker.
    virtual CardPtr getNewJocker() = 0;
    virtual void clean() = 0;
};

}  // namespace quarryDeal::model
