// The game clock and its named countdowns. The game clock is the device
// clock less an offset to the reference time that start-up gives it. Every
// 0.1 s (a ticker on the root clock, so it stands still while the
// application is in the background) each running countdown is announced on
// the bus as its name + "_UPDATE", and once its finish time is reached as its
// name + "_COMPLETE", both with {currentProgress, targetProgress, total}.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "quarryDeal/model/ICountdownClock.h"

namespace quarryDeal::manager {

// One running countdown.
struct TimingItem {
    std::string eventName;
    // Game-clock ms.
    double finishAt = 0;
    // Ms added to finishAt at each completion; 0 leaves it in place.
    double repetition = 0;
    bool repeatable = true;
    // Game-clock ms of the last tick that served it (its registration at first).
    double previousTime = 0;
    // Ms counted since registration or since the last completion.
    double totalTime = 0;
    // Unregistered; a tick under way skips it.
    bool removed = false;

    void reset() {
        finishAt += repetition;
        totalTime = 0;
    }
};

class TimingEventsManager {
public:
    static constexpr const char* TIMING_EVENT_ENERGY = "TIMING_EVENT_ENERGY";
    static constexpr const char* TIMING_EVENT_ENERGY_UNLIMITED = "TIMING_EVENT_ENERGY_UNLIMITED";
    static constexpr const char* TIMING_EVENT_UNBLOCK_COUNTRY = model::ICountdownClock::AREA_GATE_COUNTDOWN;
    static constexpr const char* UPDATE_SUFFIX = "_UPDATE";
    static constexpr const char* COMPLETE_SUFFIX = "_COMPLETE";
    // Seconds between two ticks.
    static constexpr double TICK_SECONDS = 0.1;

    static TimingEventsManager& instance();
    // No countdowns, no ticker, no offset.
    static void resetForTests();

    TimingEventsManager(const TimingEventsManager&) = delete;
    TimingEventsManager& operator=(const TimingEventsManager&) = delete;

    // Device ms minus reference ms; not a number before initServerTime.
    static double serverOffset();
    // The game clock in ms, and in seconds with fraction.
    static double getCurrentTimeMillis();
    static double getCurrentTime();

    // Sets the offset from the reference time (ms) and starts the ticker on
    // the root clock when it is not running yet; a later call only moves the
    // offset.
    void initServerTime(double referenceMs);
    bool tickerRunning() const { return _ticker != nullptr; }

    // The finish time in force: a running countdown of that name keeps its
    // own and ignores the arguments; otherwise the finish becomes now +
    // repetition when `fromNow` is set or it is not in the future. A
    // repetition of 0 or less (or not a number) is 0: the countdown then
    // completes at every tick until it is unregistered. `maximum` is kept
    // for callers; nothing reads it.
    double registerEvent(const std::string& name, double finishAt, double repetition, bool repeatable = true,
                         std::uint32_t maximum = 5, bool fromNow = false);
    // Removes every running countdown of that name.
    void unregisterEvent(const std::string& name);
    bool isRegistered(const std::string& name) const;
    // The running countdown of that name, or nullptr.
    std::shared_ptr<const TimingItem> item(const std::string& name) const;

private:
    TimingEventsManager() = default;
    void tick();

    std::vector<std::shared_ptr<TimingItem>> _items;
    std::shared_ptr<platform::anim::DelayedCall> _ticker;
    std::weak_ptr<platform::anim::Juggler> _tickerClock;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
