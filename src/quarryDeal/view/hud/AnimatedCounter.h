// A number in a text field that rolls to its new value instead of jumping.
//
// updateValue(n) rolls the held value from where it stands to n in 0.3 s at
// constant speed on the "ui" clock, writing the text at once and every 0.1 s
// and exactly n at the end; an update during a roll goes on from the number
// on screen. updateValue(n, true) stops any roll and shows n at once. The
// roll runs only while its clock runs: it freezes while "ui" is detached.
//
// The held value starts as the field's text read as a whole number (0 when
// it is none). The field stays its owner's: clean() stops the roll and lets
// go of it without disposing it.
#pragma once

#include <memory>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/TextField.h"

namespace quarryDeal::view::hud {

class AnimatedCounter {
public:
    static constexpr double ROLL_SECONDS = 0.3;
    static constexpr double REFRESH_SECONDS = 0.1;

    // `clock` null: the "ui" clock.
    explicit AnimatedCounter(std::shared_ptr<platform::display::TextField> field,
                             std::shared_ptr<platform::anim::Juggler> clock = nullptr);
    ~AnimatedCounter();
    AnimatedCounter(const AnimatedCounter&) = delete;
    AnimatedCounter& operator=(const AnimatedCounter&) = delete;

    void updateValue(int newValue, bool force = false);

    int value() const { return _value; }
    void setValue(int value) { _value = value; }
    int target() const { return _target; }
    bool isRolling() const { return _tween != nullptr; }
    const std::shared_ptr<platform::display::TextField>& field() const { return _field; }

    void clean();

private:
    void stopRoll();
    void show();
    void scheduleRefresh();

    std::shared_ptr<platform::display::TextField> _field;
    std::shared_ptr<platform::anim::Juggler> _clock;
    int _value = 0;
    int _target = 0;
    double _rolled = 0;
    std::shared_ptr<platform::anim::Tween> _tween;
    std::shared_ptr<platform::anim::DelayedCall> _refresh;
    platform::Lifetime _roll;
};

}  // namespace quarryDeal::view::hud
