// The game clock as the models see it: the time of the game clock and the
// named countdowns a model registers with it. The timing events manager
// serves it (countdownClock() is defined beside that manager), so a model
// reaches the clock without including a manager.
#pragma once

#include <cstdint>
#include <string>

namespace quarryDeal::model {

class ICountdownClock {
public:
    // The countdown of the gate of the next area.
    static constexpr const char* AREA_GATE_COUNTDOWN = "TIMING_EVENT_UNBLOCK_COUNTRY";

    virtual ~ICountdownClock() = default;
    // The game clock in seconds with fraction.
    virtual double currentTime() const = 0;
    // Registers the countdown `name`, finishing at `finishAtMs` (game-clock
    // ms), as the timing events manager's registerEvent does.
    virtual void registerCountdown(const std::string& name, double finishAtMs, double repetitionMs, bool repeatable,
                                   std::uint32_t maximum, bool fromNow) = 0;
    // Removes every running countdown of that name.
    virtual void unregisterCountdown(const std::string& name) = 0;
};

// The game's clock, for the whole run.
ICountdownClock& countdownClock();

}  // namespace quarryDeal::model
