/*
 * Works on a board list owned elsewhere: it finds the slot for a returning card, mixes ranks and
 * suits, and answers cover questions through the cover rule. BoardCover copies the cards out of
 * the views on the first query after a change and reuses that copy. Positions it passes to and
 * gets from the rule count in the board list's order, so copy and list must match.
 */
#include "quarryDeal/view/minigame/BoardList.h"

#include <algorithm>
#include <utility>

#include "platform/core/Random.h"
#include "quarryDeal/model/Card.h"

namespace quarryDeal::view {

// With indexes 2, 5 and 9, a card of index 6 passes both end checks and lands at position 2,
// between 5 and 9. Index 1 gives 0, and index 9 gives 3.
std::size_t undoInsertPosition(const interfaces::CardViewList& board, unsigned index) {
    auto indexAt = [&board](std::size_t i) { return board[i]->cardReference()->index(); };
    if (board.empty()) return 0;
    if (index < indexAt(0)) return 0;
    if (index >= indexAt(board.size() - 1)) return board.size();
    for (std::size_t i = 1; i < board.size(); ++i)
        if (indexAt(i) >= index && indexAt(i - 1) < index) return i;
    return board.size();
}

void shuffleBoardCards(const interfaces::CardViewList& board) {
    auto& random = platform::Random::instance();
    const auto n = static_cast<double>(board.size());
    // A draw of 0.37 gives 137 steps.
    const int steps = 100 + static_cast<int>(random.next() * 100);
    for (int s = 0; s < steps; ++s) {
        const auto a = static_cast<std::size_t>(random.next() * n);
        const auto b = static_cast<std::size_t>(random.next() * n);
        // On an empty board both picks are 0, so each step is skipped before anything is read.
        if (a == b || a >= board.size() || b >= board.size()) continue;
        auto first = board[a]->cardReference(), second = board[b]->cardReference();
        // The values move between the card objects while the pointers stay where they are, so
        // whoever holds one of these cards sees its new rank and suit.
        std::swap(first->cardId, second->cardId);
        std::swap(first->cardName, second->cardName);
        std::swap(first->cardSuit, second->cardSuit);
        board[a]->refreshView();
        board[b]->refreshView();
    }
}

// ---------------------------------------------------------- cover queries

void BoardCover::forget() {
    _cards.clear();
    // Clearing alone would leave cards() returning an empty list; the flag makes it read the board
    // again.
    _stale = true;
    _rule.forgetPrecomputed();
}

const model::CardList& BoardCover::cards() const {
    if (_stale) {
        _cards.clear();
        _cards.reserve(_board.size());
        for (const auto& v : _board) _cards.push_back(v->cardReference());
        _stale = false;
    }
    return _cards;
}

// No card counts as uncovered here, while the queries below answer 0 or false for it.
bool BoardCover::isCardOnTop(const model::CardPtr& card) const { return !card || _rule.isCardOnTop(cards(), *card); }

interfaces::CardViewList BoardCover::getCardsBelowCard(const interfaces::CardViewPtr& view) const {
    const auto at = static_cast<std::size_t>(std::find(_board.begin(), _board.end(), view) - _board.begin());
    interfaces::CardViewList below;
    // The rule returns positions in cards(), which are valid in _board because both have the same
    // order.
    for (std::size_t i : _rule.getCardsBelowCard(cards(), at)) below.push_back(_board[i]);
    return below;
}

int BoardCover::countBlockingCards(const model::CardPtr& card, const std::string& kind) const {
    return card ? _rule.countBlockingCards(cards(), *card, kind) : 0;
}

bool BoardCover::isCardBlockedBythisCard(const model::CardPtr& card, const model::CardPtr& other) const {
    return card && other && _rule.isCardBlockedBythisCard(cards(), *card, *other);
}

std::vector<std::size_t> BoardCover::coveredFaceUp() const {
    const model::CardList& list = cards();
    std::vector<std::size_t> covered;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->isActive && !_rule.isCardOnTop(list, *list[i])) covered.push_back(i);
    return covered;
}

}  // namespace quarryDeal::view
