#include "platform/app/TaskQueue.h"

#include <algorithm>

namespace platform::app {

void TaskQueue::post(std::function<void()> fn, const Lifetime* owner) {
    if (!fn) return;
    Task t{std::move(fn), {}, owner != nullptr};
    if (owner) t.owner = owner->token();
    _tasks.push_back(std::move(t));
}

std::size_t TaskQueue::runPending() {
    std::vector<Task> batch;
    batch.swap(_tasks);
    std::size_t ran = 0;
    for (auto& t : batch) {
        if (!tokenAlive(t.owner, t.tied)) continue;  // checked at run time: an earlier task may reset it
        t.fn();
        ++ran;
    }
    return ran;
}

int FrameHooks::add(Hook hook, const Lifetime* owner) {
    Entry e{_nextId++, std::move(hook), {}, owner != nullptr, false};
    if (owner) e.owner = owner->token();
    _hooks.push_back(std::move(e));
    return _hooks.back().id;
}

void FrameHooks::remove(int id) {
    for (auto& e : _hooks)
        if (e.id == id) e.removed = true;
    compact();
}

void FrameHooks::run(double seconds) {
    ++_running;
    const std::size_t count = _hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_hooks[i].removed) continue;
        if (!tokenAlive(_hooks[i].owner, _hooks[i].tied)) {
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
    if (_running > 0) return;
    _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [](const Entry& e) { return e.removed; }), _hooks.end());
}

std::size_t FrameHooks::size() const {
    std::size_t n = 0;
    for (const auto& e : _hooks)
        if (!e.removed && tokenAlive(e.owner, e.tied)) ++n;
    return n;
}

}  // namespace platform::app
