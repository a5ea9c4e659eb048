/*
 * Counts the ticks of a repeating call on a juggler. The call captures this, so the destructor
 * goes through stop, which cancels the call and takes it off the clock.
 */
#include "quarryDeal/model/RequestTimer.h"

#include "platform/core/Log.h"

namespace quarryDeal::model {

RequestTimer::~RequestTimer() { stop(); }

bool RequestTimer::start(std::shared_ptr<platform::anim::Juggler> clock) {
    if (_call) return true;
    if (!clock) {
        platform::Log::info("utils", "request timer: no clock yet; not started");
        return false;
    }
    _clock = clock;
    _call = clock->repeatCall(
        [this] {
            if (++_currentCount >= REPEAT_COUNT) stop();
        },
        DELAY_MS / 1000.0, REPEAT_COUNT, _lifetime);
    return true;
}

void RequestTimer::stop() {
    if (!_call) return;
    _call->cancel();
    // The clock is held weakly and may already be gone.
    if (auto clock = _clock.lock()) clock->remove(_call.get());
    _call.reset();
    _lifetime.reset();
}

}  // namespace quarryDeal::model
