/*
 * Measures a level's running time from the monotonic clock and reports it in ticks. The repeated
 * call on the `minigame` clock only triggers sampling; the time itself is the difference between
 * two samples. A pause takes a last sample and a resume moves the starting point to now, so the
 * time between them is not counted.
 */
#include "quarryDeal/manager/LevelTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/LevelDataFields.h"

namespace quarryDeal::manager {

using platform::Value;

using model::fields::clampToInt32;

LevelTimer::LevelTimer(std::int32_t finishTimeMs) : _finishTime(finishTimeMs) {}

LevelTimer::~LevelTimer() { clean(); }

std::int64_t LevelTimer::nowMs() { return static_cast<std::int64_t>(std::floor(platform::Time::monotonicMs())); }

void LevelTimer::start() {
    auto& bus = event::GameEventDispatcher::instance();
    _busLifetime.reset();
    bus.addEventListener(event::EventNames::GAME_PAUSED, [this](platform::Event&) { sample(); }, _busLifetime);
    bus.addEventListener(event::EventNames::GAME_RESUMED, [this](platform::Event&) { _lastSample = nowMs(); },
                         _busLifetime);
    // A restart keeps _elapsedTime; only the starting point and the unreported part begin anew.
    _lastSample = nowMs();
    _unreported = 0;
    stopSampling();
    _clock = manager::JugglerManager::instance().minigame();
    _sampling = _clock->repeatCall([this] { sample(); }, SAMPLE_INTERVAL_S, 0, _lifetime);
}

void LevelTimer::stop() {
    stopSampling();
    // Counts the time since the last sample, which can still raise a tick.
    sample();
}

void LevelTimer::addTime(double seconds) {
    // Parts below a millisecond are cut off: 2.5 adds 2500. The sum is made in 64 bits and then
    // clamped, so it cannot overflow.
    _finishTime = clampToInt32(static_cast<std::int64_t>(_finishTime) + static_cast<std::int64_t>(seconds * 1000.0));
}

void LevelTimer::clean() {
    stopSampling();
    _busLifetime.reset();
    _lifetime.reset();
}

void LevelTimer::stopSampling() {
    if (_sampling) {
        _sampling->cancel();
        if (_clock) _clock->remove(_sampling.get());
    }
    _sampling.reset();
}

void LevelTimer::sample() {
    const std::int64_t now = nowMs();
    // The monotonic clock never goes back; a start after the last sample
    // (nothing sampled yet) counts from now.
    const std::int64_t passed = std::max<std::int64_t>(0, now - _lastSample);
    _lastSample = now;
    _unreported = clampToInt32(static_cast<std::int64_t>(_unreported) + passed);
    _elapsedTime = clampToInt32(static_cast<std::int64_t>(_elapsedTime) + passed);
    // At most one tick per sample; what exceeds the interval carries over to the next.
    if (_unreported < REPORT_INTERVAL_MS) return;

    if (_elapsedTime > _finishTime) _elapsedTime = _finishTime;
    _unreported -= REPORT_INTERVAL_MS;
    // A finish time of 0 or less is never reached, so sampling runs on.
    const bool reachedFinish = _finishTime > 0 && _elapsedTime >= _finishTime;
    // Stopped before the event, so a listener that calls start() keeps its new sampling.
    if (reachedFinish) stopSampling();
    dispatchEventWith(TIMER_TICK, false,
                      Value::object({{"currentProgress", _elapsedTime}, {"targetProgress", _finishTime}}));
}

}  // namespace quarryDeal::manager
