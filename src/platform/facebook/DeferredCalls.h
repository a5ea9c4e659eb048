// A queue of calls to run on a later turn of the main loop. pump() runs the
// calls queued before it began; calls queued while it runs wait for the next
// pump, so a result is never delivered inside the call that asked for it.
// With a forwarder set, calls are handed to it instead of being kept here;
// to deliver on the application's own task queue:
//   calls.setForwarder([](auto c) { platform::app::Application::instance().callLater(std::move(c), platform::Lifetime::wholeRun()); });
#pragma once

#include <deque>
#include <functional>

#include "platform/core/Lifetime.h"

namespace platform::facebook {

class DeferredCalls {
public:
    using Call = std::function<void()>;
    using Forwarder = std::function<void(Call)>;

    // Queues a call; it is dropped if `owner` is reset or destroyed first.
    void post(Call call, const Lifetime& owner);
    // Runs the calls queued so far; returns how many were due.
    std::size_t pump();
    std::size_t pending() const { return _queue.size(); }
    // Drops every queued call (forwarded ones included).
    void clear();
    // Hands later calls to `forwarder` (null: keep them here again).
    void setForwarder(Forwarder forwarder) { _forwarder = std::move(forwarder); }

private:
    Call guarded(Call call, const Lifetime& owner) const;

    std::deque<Call> _queue;
    Forwarder _forwarder;
    // Tied to every call, so clear() and the queue's end drop forwarded ones too.
    Lifetime _alive;
};

}  // namespace platform::facebook
