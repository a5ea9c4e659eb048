// Calls deferred to a later turn of the main loop, and hooks called once per
// frame. Both are run in the order they were added; an entry tied to an
// owner's Lifetime is dropped once that owner is reset or gone.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Lifetime.h"

namespace platform::app {

class TaskQueue {
public:
    void post(std::function<void()> fn, const Lifetime& owner);
    // Runs the tasks posted before this call; those they post wait for the
    // next turn. Returns how many ran.
    std::size_t runPending();
    bool empty() const { return _tasks.empty(); }
    std::size_t size() const { return _tasks.size(); }
    void clear() { _tasks.clear(); }

private:
    struct Task {
        std::function<void()> fn;
        Lifetime::Token owner;
    };
    std::vector<Task> _tasks;
};

class FrameHooks {
public:
    using Hook = std::function<void(double seconds)>;
    // Returns an id for remove(); ids are never reused.
    int add(Hook hook, const Lifetime& owner);
    void remove(int id);
    // Calls every hook with the frame's time. Hooks added meanwhile are
    // called from the next frame on; removed ones are not called any more.
    void run(double seconds);
    std::size_t size() const;
    void clear() { _hooks.clear(); }

private:
    struct Entry {
        int id;
        Hook fn;
        Lifetime::Token owner;
        bool removed = false;
    };
    void compact();

    std::vector<Entry> _hooks;
    int _nextId = 1;
    int _running = 0;
};

}  // namespace platform::app
