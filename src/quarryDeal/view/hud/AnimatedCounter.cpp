/*
 * Rolls a number with two timed parts on one clock: a tween moves the value, and a delayed call
 * that re-arms itself writes it to the field. Their callbacks capture the counter and are tied to
 * _roll, so stopRoll ends them together, before a new roll, on clean and on destruction.
 */
#include "quarryDeal/view/hud/AnimatedCounter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "quarryDeal/manager/JugglerManager.h"

namespace quarryDeal::view::hud {

namespace {

// The text as a whole number, 0 when it is none.
int wholeNumberOf(const std::string& text) {
    // The whole text must be digits with an optional minus: "250" gives 250, "1,250" and "12x"
    // give 0.
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    return ec == std::errc() && ptr == end ? n : 0;
}

}  // namespace

AnimatedCounter::AnimatedCounter(std::shared_ptr<platform::display::TextField> field,
                                 std::shared_ptr<platform::anim::Juggler> clock)
    : _field(std::move(field)), _clock(std::move(clock)) {
    if (!_clock) _clock = manager::JugglerManager::instance().ui();
    _value = _field ? wholeNumberOf(_field->text()) : 0;
    _target = _value;
}

AnimatedCounter::~AnimatedCounter() { stopRoll(); }

void AnimatedCounter::updateValue(int newValue, bool force) {
    _target = newValue;
    stopRoll();
    if (force || !_clock) {
        _value = newValue;
        show();
        return;
    }
    // Starting from the held value lets an interrupted roll go on without a jump.
    _rolled = _value;
    _tween = std::make_shared<platform::anim::Tween>(ROLL_SECONDS, platform::anim::Transitions::linear, _roll);
    _tween->animate([this] { return _rolled; },
                    [this](double v) {
                        _rolled = v;
                        // Drops the fraction: from 10 to 20, halfway shows 15.
                        _value = static_cast<int>(std::trunc(v));
                    },
                    static_cast<double>(newValue));
    // Cancels the refresh first, then sets the exact target.
    _tween->onComplete([this, newValue] {
        if (_refresh) _refresh->cancel();
        _refresh.reset();
        _tween.reset();
        _value = newValue;
        show();
    }, _roll);
    _clock->add(_tween);
    show();
    scheduleRefresh();
}

void AnimatedCounter::scheduleRefresh() {
    _refresh = _clock->delayedCall(
        [this] {
            show();
            scheduleRefresh();
        },
        REFRESH_SECONDS, _roll);
}

void AnimatedCounter::show() {
    if (_field) _field->setText(std::to_string(_value));
}

void AnimatedCounter::stopRoll() {
    if (_tween) _tween->stop();
    if (_refresh) _refresh->cancel();
    _tween.reset();
    _refresh.reset();
    _roll.reset();
}

void AnimatedCounter::clean() {
    stopRoll();
    _field.reset();
}

}  // namespace quarryDeal::view::hud
