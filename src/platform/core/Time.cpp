/*
 * Keeps a monotonic counter and a device-clock base in one shared state; the device time is their
 * sum, so moving the counter moves both clocks.
 */
#include "platform/core/Time.h"

#include <chrono>

namespace platform {

namespace {
struct TimeState {
    double monotonic = 0.0;
    std::int64_t deviceBase = 0;  // device clock at monotonic 0
    int tzMinutes = 0;
    TimeState() {
        deviceBase = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    }
};
TimeState& st() {
    static TimeState s;
    return s;
}
}  // namespace

double Time::monotonicMs() { return st().monotonic; }
std::int64_t Time::deviceNowMs() { return st().deviceBase + static_cast<std::int64_t>(st().monotonic); }
int Time::timezoneOffsetMinutes() { return st().tzMinutes; }
void Time::advance(double ms) {
    // Zero and negative steps are ignored, so advance() cannot turn time back.
    if (ms > 0) st().monotonic += ms;
}
void Time::setMonotonicMs(double ms) { st().monotonic = ms; }
// Works the base out backwards: at monotonic 500, asking for 10000 stores 9500, and deviceNowMs()
// then reads 10000.
void Time::setDeviceNowMs(std::int64_t epochMs) { st().deviceBase = epochMs - static_cast<std::int64_t>(st().monotonic); }
void Time::shiftDeviceClock(std::int64_t deltaMs) { st().deviceBase += deltaMs; }
void Time::setTimezoneOffsetMinutes(int minutes) { st().tzMinutes = minutes; }
// A new TimeState reads the real clock again.
void Time::reset() { st() = TimeState(); }

}  // namespace platform
