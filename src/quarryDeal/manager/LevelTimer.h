// The level clock: how long a level has been played, in milliseconds,
// against a finish time. It samples every 0.1 s on the "minigame" clock and
// reports each 500 ms of elapsed time with TIMER_TICK on itself. Elapsed
// time is measured on the monotonic clock, so changing the device's clock
// neither makes it jump nor run backwards; time in the pause popup does not
// count. Reaching the finish time only stops the sampling, it ends nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"

namespace quarryDeal::manager {

class LevelTimer : public platform::EventDispatcher {
public:
    // Data {currentProgress: elapsed ms, targetProgress: finish time ms}.
    static constexpr const char* TIMER_TICK = "TIMER_TICK";
    static constexpr double SAMPLE_INTERVAL_S = 0.1;
    static constexpr std::int32_t REPORT_INTERVAL_MS = 500;

    explicit LevelTimer(std::int32_t finishTimeMs = 0);
    ~LevelTimer() override;

    // Listens for the pause and resume of the game on the bus and starts
    // sampling on the "minigame" clock.
    void start();
    // Stops sampling, then samples once.
    void stop();
    // Moves the finish time; negative seconds shorten it.
    void addTime(double seconds);
    // Stops sampling and listening; the clock is not used again.
    void clean();

    std::int32_t finishTime() const { return _finishTime; }
    std::int32_t elapsedTime() const { return _elapsedTime; }
    bool isSampling() const { return _sampling != nullptr; }

private:
    void sample();
    void stopSampling();
    static std::int64_t nowMs();

    std::int32_t _finishTime;
    std::int32_t _elapsedTime = 0;
    std::int64_t _lastSample = 0;
    std::int32_t _unreported = 0;
    std::shared_ptr<platform::anim::DelayedCall> _sampling;
    std::shared_ptr<platform::anim::Juggler> _clock;
    platform::Lifetime _lifetime;
    platform::Lifetime _busLifetime;
};

}  // namespace quarryDeal::manager
