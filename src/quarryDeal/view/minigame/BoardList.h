// What every board view does with its board list: where an undone card goes
// back in, the shuffle that exchanges ranks and suits between the board's
// cards, and the cover queries over the list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/view/CoverRule.h"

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

// The cover rule over a board list of card views (lowest first). The cards
// the views show are read once and kept until boardChanged(); the owner
// calls it whenever the list changes.
class BoardCover {
public:
    explicit BoardCover(const interfaces::CardViewList& board) : _board(board) {}

    void boardChanged() { _stale = true; }
    // Board places stay put for a whole level: measures the cover once.
    void precompute() { _rule.precompute(cards()); }
    // Forgets the measured cover and the kept cards.
    void forget();
    // The cards of the board list, in its order.
    const model::CardList& cards() const;

    bool isCardOnTop(const model::CardPtr& card) const;
    interfaces::CardViewList getCardsBelowCard(const interfaces::CardViewPtr& view) const;
    int countBlockingCards(const model::CardPtr& card, const std::string& kind) const;
    bool isCardBlockedBythisCard(const model::CardPtr& card, const model::CardPtr& other) const;
    // Positions in the board list of the face-up cards that something covers.
    std::vector<std::size_t> coveredFaceUp() const;

private:
    const interfaces::CardViewList& _board;
    CoverRule _rule;
    mutable model::CardList _cards;
    mutable bool _stale = true;
};

}  // namespace quarryDeal::view
