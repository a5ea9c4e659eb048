// Two rules of the board list that every board view follows: where an undone
// card goes back in, and the shuffle that exchanges ranks and suits between
// the board's cards.
#pragma once

#include <cstddef>

#include "quarryDeal/interfaces/IMinigameView.h"

namespace quarryDeal::view {

// The position in the board list (lowest first) for a card of stacking
// index `index`: appended to an empty list or at or above the last card's
// index; first below the first card's index; else just before the first
// card, from the second on, whose index is at least `index` while the one
// before it is below.
std::size_t undoInsertPosition(const interfaces::CardViewList& board, unsigned index);

// 100 to 199 steps, each picking two board cards at random; two different
// cards exchange rank number, rank name and suit and are redrawn. Places,
// turns, order, faces and marks stay.
void shuffleBoardCards(const interfaces::CardViewList& board);

}  // namespace quarryDeal::view
