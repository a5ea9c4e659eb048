// The request timer: a one-second timer, repeating 2147483647 times, that
// start-up stamps with the reference time of the Init data and starts.
// Nothing listens to its ticks or reads its stamp; it only counts them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"

namespace quarryDeal::model {

class RequestTimer {
public:
    static constexpr double DELAY_MS = 1000;
    static constexpr int REPEAT_COUNT = 2147483647;

    RequestTimer() = default;
    ~RequestTimer();
    RequestTimer(const RequestTimer&) = delete;
    RequestTimer& operator=(const RequestTimer&) = delete;

    // Seconds: the Init data's reference time.
    double timeStamp() const { return _timeStamp; }
    void setTimeStamp(double seconds) { _timeStamp = seconds; }

    // Starts ticking on `clock` (start-up gives the root clock); a running
    // timer keeps running. False when there is no clock to run on.
    bool start(std::shared_ptr<platform::anim::Juggler> clock);
    void stop();
    bool running() const { return _call != nullptr; }
    std::int64_t currentCount() const { return _currentCount; }

private:
    double _timeStamp = 0;
    std::int64_t _currentCount = 0;
    std::shared_ptr<platform::anim::DelayedCall> _call;
    std::weak_ptr<platform::anim::Juggler> _clock;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::model
