// Time sources. Nothing in the program reads the wall clock directly: the
// main loop advances the monotonic time (virtual in headless runs and tests),
// and the device clock is the start time given on the command line (or the
// real clock at start) plus the monotonic time elapsed since.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    // Milliseconds since the program started, monotonic; advanced by the main loop.
    static double monotonicMs();
    // The device clock: ms since the Unix epoch, UTC.
    static std::int64_t deviceNowMs();
    // Local time-zone offset in minutes east of UTC.
    static int timezoneOffsetMinutes();

    // Driven by the main loop and by tests.
    static void advance(double ms);
    static void setMonotonicMs(double ms);
    // Sets the device clock so that deviceNowMs() reads `epochMs` now.
    static void setDeviceNowMs(std::int64_t epochMs);
    // Changes the device clock without touching monotonic time (a user
    // setting the phone's clock).
    static void shiftDeviceClock(std::int64_t deltaMs);
    static void setTimezoneOffsetMinutes(int minutes);
    // Back to the state at program start: monotonic 0, device clock = real clock.
    static void reset();
};

}  // namespace platform
