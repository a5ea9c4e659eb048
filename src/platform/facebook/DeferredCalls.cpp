#include "platform/facebook/DeferredCalls.h"

namespace platform::facebook {

DeferredCalls::Call DeferredCalls::guarded(Call call, const Lifetime& owner) const {
    Lifetime::Token mine = _alive.token();
    Lifetime::Token theirs = owner.token();
    return [call = std::move(call), mine, theirs]() {
        if (mine.expired() || theirs.expired()) return;
        call();
    };
}

void DeferredCalls::post(Call call, const Lifetime& owner) {
    if (!call) return;
    Call g = guarded(std::move(call), owner);
    if (_forwarder) _forwarder(std::move(g));
    else _queue.push_back(std::move(g));
}

std::size_t DeferredCalls::pump() {
    // A call that clears the queue also drops the rest of this batch: the
    // guard sees the reset lifetime.
    std::deque<Call> batch;
    batch.swap(_queue);
    for (auto& c : batch) c();
    return batch.size();
}

void DeferredCalls::clear() {
    _queue.clear();
    _alive.reset();
}

}  // namespace platform::facebook
