/*
 * Both classes store a token of the owner's Lifetime beside each callable and test it just before
 * the call. runPending() works on a batch swapped out of the queue, while run() walks the live
 * list by index, only marks dead entries and leaves erasing to compact().
 */
#include "platform/app/TaskQueue.h"

#include <algorithm>

namespace platform::app {

void TaskQueue::post(std::function<void()> fn, const Lifetime& owner) {
    if (!fn) return;
    _tasks.push_back(Task{std::move(fn), owner.token()});
}

std::size_t TaskQueue::runPending() {
    std::vector<Task> batch;
    batch.swap(_tasks);
    std::size_t ran = 0;
    for (auto& t : batch) {
        if (t.owner.expired()) continue;  // checked at run time: an earlier task may reset it
        t.fn();
        ++ran;
    }
    return ran;
}

int FrameHooks::add(Hook hook, const Lifetime& owner) {
    _hooks.push_back(Entry{_nextId++, std::move(hook), owner.token(), false});
    return _hooks.back().id;
}

void FrameHooks::remove(int id) {
    // Marks first, so a hook may remove itself or another hook in the middle of a run.
    for (auto& e : _hooks)
        if (e.id == id) e.removed = true;
    compact();
}

void FrameHooks::run(double seconds) {
    ++_running;
    const std::size_t count = _hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_hooks[i].removed) continue;
        if (_hooks[i].owner.expired()) {
            _hooks[i].removed = true;
            continue;
        }
        Hook fn = _hooks[i].fn;  // the hook may add others and move the list
        fn(seconds);
    }
    --_running;
    compact();
}

void FrameHooks::compact() {
    // Erasing during a run, nested ones included, would shift the entries run() still reaches by
    // index.
    if (_running > 0) return;
    _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [](const Entry& e) { return e.removed; }), _hooks.end());
}

std::size_t FrameHooks::size() const {
    std::size_t n = 0;
    for (const auto& e : _hooks)
        if (!e.removed && !e.owner.expired()) ++n;
    return n;
}

}  // namespace platform::app
