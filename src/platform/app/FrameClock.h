// When the main loop runs a frame, and with how much time: a frame is due
// 1/fps seconds after the last one; the frame's time is the time since the
// last frame, at most a second (or one frame interval when that is longer),
// so a stalled loop does not throw the clocks far ahead.
#pragma once

#include <algorithm>

namespace platform::app {

class FrameClock {
public:
    // `now` and the results in seconds of the loop's time source.
    bool due(double now, double fps) const { return now - _last >= interval(fps) - EPSILON; }
    double secondsToNext(double now, double fps) const { return std::max(0.0, _last + interval(fps) - now); }
    // Marks a frame at `now` and returns its time.
    double take(double now, double fps) {
        double dt = std::clamp(now - _last, 0.0, std::max(1.0, interval(fps)));
        _last = now;
        return dt;
    }
    // The next frame's time counts from `now`.
    void restart(double now) { _last = now; }

private:
    static constexpr double EPSILON = 1e-9;
    static double interval(double fps) { return 1.0 / std::max(0.01, fps); }
    double _last = 0;
};

}  // namespace platform::app
