// The undo record of one move of a level: what the move took, drew, used,
// turned or burnt, and the points it gave. Every field may be empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarryDeal/model/ICardProvider.h"

namespace quarryDeal::model {

struct MinigameAction {
    CardPtr deckCard;              // the card drawn from the deck
    CardPtr boardCad;              // the board card taken, or the burning card played onto
    CardList flippedCards;         // the cards left uncovered by the move
    CardPtr jockerCard;            // the joker used
    CardPtr connectedSpecialCard;  // the fly-covered card a sponge card cleaned
    std::string special;           // "ON_FIRE" for a burning-card move
    CardPtr handCard;              // the hand card a burning card burnt
    std::int32_t points = 0;       // the points the move gave
    CardList cleanedDirt;          // the dirty cards cleaned when the taken card landed

    void clean() {
        deckCard.reset();
        boardCad.reset();
        flippedCards.clear();
        jockerCard.reset();
        cleanedDirt.clear();
    }
};

using MinigameActionPtr = std::shared_ptr<MinigameAction>;

}  // namespace quarryDeal::model
