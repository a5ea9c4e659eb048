#include "quarryDeal/view/minigame/BoardList.h"

#include <utility>

#include "platform/core/Random.h"
#include "quarryDeal/model/Card.h"

namespace quarryDeal::view {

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
    const int steps = 100 + static_cast<int>(random.next() * 100);
    for (int s = 0; s < steps; ++s) {
        const auto a = static_cast<std::size_t>(random.next() * n);
        const auto b = static_cast<std::size_t>(random.next() * n);
        if (a == b || a >= board.size() || b >= board.size()) continue;
        auto first = board[a]->cardReference(), second = board[b]->cardReference();
        std::swap(first->cardId, second->cardId);
        std::swap(first->cardName, second->cardName);
        std::swap(first->cardSuit, second->cardSuit);
        board[a]->refreshView();
        board[b]->refreshView();
    }
}

}  // namespace quarryDeal::view
