// The deal of a level from the front of its shoe: the board slots in
// stacking order, then the starting hand card, then the deck in draw order;
// what is left is the reserve, from which cards added during the level come.
#pragma once

#include "quarryDeal/model/ICardProvider.h"

namespace quarryDeal::model {

class LevelDefinition;

struct CardDeal {
    CardList board;    // slot order: board[i] lies in slot i
    CardPtr hand;      // the starting hand card
    CardList deck;     // the top card, drawn next, is the last element
    CardList reserve;  // its last card is taken first

    // Asks the provider for the shoe of deck size `deckSize` (the hand card
    // included) plus `extraCards` and deals it. A deck size below 1 deals
    // the hand card alone, and a shoe that comes up short is lengthened with
    // fresh packs, so the deal never runs out.
    static CardDeal deal(ICardProvider& provider, const LevelDefinition& level, int deckSize, int extraCards);

    // The next card of the reserve, refilled with a fresh pack when empty.
    static CardPtr getNextCard(CardList& reserve, ICardProvider& provider);
};

}  // namespace quarryDeal::model
