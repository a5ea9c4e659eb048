/*
 * Keeps the undo records as a stack whose back is the newest move.
 */
#include "quarryDeal/manager/UndoManager.h"

namespace quarryDeal::manager {

void UndoManager::addAction(model::MinigameActionPtr action) {
    // Null records are dropped here, which lets clean call into each record without a check.
    if (action) _actions.push_back(std::move(action));
}

model::MinigameActionPtr UndoManager::getLastAction(bool remove) {
    if (_actions.empty()) return nullptr;
    model::MinigameActionPtr last = _actions.back();
    if (remove) _actions.pop_back();
    return last;
}

void UndoManager::clean() {
    for (const auto& action : _actions) action->clean();
    _actions.clear();
}

}  // namespace quarryDeal::manager
