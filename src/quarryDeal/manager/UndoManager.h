// A level's stack of undoable moves, newest last, without a limit.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "quarryDeal/model/MinigameAction.h"

namespace quarryDeal::manager {

class UndoManager : public platform::EventDispatcher {
public:
    void addAction(model::MinigameActionPtr action);
    // The newest record, taken off the stack when `remove`; null when empty.
    model::MinigameActionPtr getLastAction(bool remove);
    std::size_t size() const { return _actions.size(); }
    // The records, oldest first.
    const std::vector<model::MinigameActionPtr>& actions() const { return _actions; }
    // Cleans every record and drops the stack.
    void clean();

private:
    std::vector<model::MinigameActionPtr> _actions;
};

}  // namespace quarryDeal::manager
