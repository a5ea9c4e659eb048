/*
 * Turns elapsed seconds into property values and callbacks. A juggler scales the time it is given
 * and hands it to its objects in the order they were added; a tween maps it through a transition
 * and writes interpolated values, while a delayed call counts up to its delay. Callbacks may add,
 * stop or remove objects in mid-pass, so removal only empties a slot, and the slots are compacted
 * when the pass ends. With a positive duration or delay, time left over from one cycle is carried
 * into the next.
 */
#include "platform/anim/Juggler.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform::anim {

// ---------------------------------------------------------------- transitions

namespace Transitions {
double linear(double p) { return p; }
double easeIn(double p) { return p * p * p; }
double easeOut(double p) {
    double inv = p - 1.0;
    return inv * inv * inv + 1.0;
}
// Runs a, at half height, over the first half and b over the second. For easeInOut at p = 0.75, b
// gets 0.5 and easeOut gives 0.875, so the result is 0.9375.
static double combine(double p, TransitionFn a, TransitionFn b) {
    return p < 0.5 ? 0.5 * a(p * 2.0) : 0.5 * b((p - 0.5) * 2.0) + 0.5;
}
double easeInOut(double p) { return combine(p, easeIn, easeOut); }
double easeOutIn(double p) { return combine(p, easeOut, easeIn); }
// Pulls back below zero before moving forward: p = 0.5 gives about -0.088. Properties driven by it
// must accept values outside their start and end.
double easeInBack(double p) {
    const double s = 1.70158;
    return p * p * ((s + 1.0) * p - s);
}
double easeOutBack(double p) {
    const double s = 1.70158;
    double inv = p - 1.0;
    return inv * inv * ((s + 1.0) * inv + s) + 1.0;
}
double easeInOutBack(double p) { return combine(p, easeInBack, easeOutBack); }
double easeInElastic(double p) {
    if (p == 0.0 || p == 1.0) return p;
    const double period = 0.3, s = period / 4.0;
    double inv = p - 1.0;
    return -1.0 * std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * (2.0 * M_PI) / period);
}
double easeOutElastic(double p) {
    // At p = 1 the formula alone gives about 1.0005, so without this exit a tween would stop just
    // past its end value.
    if (p == 0.0 || p == 1.0) return p;
    const double period = 0.3, s = period / 4.0;
    return std::pow(2.0, -10.0 * p) * std::sin((p - s) * (2.0 * M_PI) / period) + 1.0;
}
double easeInOutElastic(double p) { return combine(p, easeInElastic, easeOutElastic); }
double easeOutBounce(double p) {
    const double s = 7.5625, p2 = 2.75;
    if (p < 1.0 / p2) return s * p * p;
    if (p < 2.0 / p2) {
        p -= 1.5 / p2;
        return s * p * p + 0.75;
    }
    if (p < 2.5 / p2) {
        p -= 2.25 / p2;
        return s * p * p + 0.9375;
    }
    p -= 2.625 / p2;
    return s * p * p + 0.984375;
}
double easeInBounce(double p) { return 1.0 - easeOutBounce(1.0 - p); }

TransitionFn byName(const std::string& name) {
    static const std::unordered_map<std::string, TransitionFn> table = {
        {"linear", linear},           {"easeIn", easeIn},
        {"easeOut", easeOut},         {"easeInOut", easeInOut},
        {"easeOutIn", easeOutIn},     {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack}, {"easeInOutBack", easeInOutBack},
        {"easeInElastic", easeInElastic}, {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", easeInOutElastic}, {"easeInBounce", easeInBounce},
        {"easeOutBounce", easeOutBounce},
    };
    auto it = table.find(name);
    return it == table.end() ? linear : it->second;
}
}  // namespace Transitions

// ---------------------------------------------------------------------- Tween

Tween::Tween(std::shared_ptr<Tweenable> target, double duration, TransitionFn transition)
    : target_(target), rawTarget_(target.get()), hasTarget_(true), duration_(std::max(0.0, duration)),
      transition_(transition ? transition : Transitions::linear) {}

Tween::Tween(double duration, TransitionFn transition, const Lifetime& owner)
    : duration_(std::max(0.0, duration)), transition_(transition ? transition : Transitions::linear) {
    tie(owner);
}

void Tween::tie(const Lifetime& owner) {
    // Tokens are compared by ownership, which also works once they have expired. Several callbacks
    // from one owner therefore store a single token.
    auto token = owner.token();
    for (const auto& t : owners_)
        if (!t.owner_before(token) && !token.owner_before(t)) return;  // tied already
    owners_.push_back(std::move(token));
}

Tween& Tween::animate(const std::string& property, double endValue) {
    Prop p;
    p.name = property;
    p.end = endValue;
    props_.push_back(std::move(p));
    return *this;
}

Tween& Tween::animate(std::function<double()> getter, std::function<void(double)> setter, double endValue) {
    Prop p;
    p.getter = std::move(getter);
    p.setter = std::move(setter);
    p.end = endValue;
    props_.push_back(std::move(p));
    return *this;
}

bool Tween::targetAlive() const {
    for (const auto& t : owners_)
        if (t.expired()) return false;
    // A tween without a target has an empty weak pointer, which would otherwise look like a target
    // that has died.
    if (!hasTarget_) return true;
    auto t = target_.lock();
    return t && t->tweenTargetAlive();
}

void Tween::takeStartValues() {
    auto t = target_.lock();
    for (auto& p : props_) {
        if (p.getter) {
            p.start = p.getter();
        } else if (t) {
            double v = 0;
            // If the target does not know the property, start keeps its default of 0.
            if (t->getTweenProperty(p.name, v)) p.start = v;
        }
    }
}

void Tween::apply(double ratio) {
    auto t = target_.lock();
    for (auto& p : props_) {
        double v = p.start + (p.end - p.start) * ratio;
        if (roundToInt_) v = std::round(v);
        if (p.setter) p.setter(v);
        else if (t) t->setTweenProperty(p.name, v);
    }
}

// Follows the transition's output, so back and elastic transitions can take it outside 0..1, and
// it runs backwards in a reversed cycle.
double Tween::progress() const { return lastRatio_; }

void Tween::advanceTime(double time) {
    if (finished_ || time <= 0.0) return;
    if (!targetAlive()) {
        finished_ = true;
        return;
    }
    double previousTime = currentTime_;
    // A pending delay is negative current time and so counts as time still to run: with a delay of
    // 1 and a duration of 2, a step of 3.5 carries over 0.5.
    double restTime = duration_ - currentTime_;
    double carryOver = time > restTime ? time - restTime : 0.0;
    currentTime_ = std::min(duration_, currentTime_ + time);
    if (currentTime_ < 0.0 || (previousTime >= duration_ && duration_ > 0.0)) return;

    if (!started_) {
        started_ = true;
        // Read once, at the first step after the delay, so changes made while waiting are
        // respected. onStart runs afterwards, and what it does to the properties no longer moves
        // the starting point.
        takeStartValues();
        if (onStart_) onStart_();
        if (!targetAlive() || finished_) {
            finished_ = true;
            return;
        }
    }

    double ratio = duration_ > 0.0 ? currentTime_ / duration_ : 1.0;
    bool reversed = reverse_ && (currentCycle_ % 2 == 1);
    double transitioned = transition_(reversed ? 1.0 - ratio : ratio);
    lastRatio_ = transitioned;
    apply(transitioned);
    if (onUpdate_) onUpdate_();
    // The setters and onUpdate may have stopped the tween or destroyed an owner, so this is tested
    // before any further callback.
    if (!targetAlive() || finished_) {
        finished_ = true;
        return;
    }

    if ((previousTime < duration_ && currentTime_ >= duration_) || duration_ == 0.0) {
        // The count includes the first play: 3 drops to 2, then to 1, and the third play ends in
        // the else branch.
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            // Negative time makes the repeat delay pass through the same early return as the first
            // delay. onRepeat is called before that wait, not after it.
            currentTime_ = -repeatDelay_;
            ++currentCycle_;
            if (repeatCount_ > 1) --repeatCount_;
            if (onRepeat_) onRepeat_();
        } else {
            finished_ = true;
            // The callback is moved out and the tween already marked finished, so a nested advance
            // cannot complete it twice.
            auto done = std::move(onComplete_);
            onComplete_ = nullptr;
            if (done) done();
            return;
        }
    }
    // A step of 2.5 on an endless tween of duration 1 plays 1, 1 and 0.5 by recursion. Zero
    // durations are left out because they use up no time and would recurse without end.
    if (carryOver > 0.0 && duration_ > 0.0) advanceTime(carryOver);
}

// ---------------------------------------------------------------- DelayedCall

DelayedCall::DelayedCall(std::function<void()> fn, double delay, const Lifetime& owner)
    : fn_(std::move(fn)), delay_(std::max(0.0, delay)), owner_(owner.token()) {}

void DelayedCall::advanceTime(double time) {
    if (finished_) return;
    if (owner_.expired()) {
        finished_ = true;
        // Dropping the function also releases whatever it captured, without calling it.
        fn_ = nullptr;
        return;
    }
    double previousTime = currentTime_;
    currentTime_ += time;
    // A zero delay fires at the first advance after it was made.
    if ((previousTime < delay_ || delay_ == 0.0) && currentTime_ >= delay_) {
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            if (repeatCount_ > 1) --repeatCount_;
            double carry = currentTime_ - delay_;
            currentTime_ = 0;
            auto fn = fn_;  // the call may cancel us
            if (fn) fn();
            // With a delay of 1, a step of 2.5 fires twice and leaves 0.5 on the clock. A
            // repeating call with zero delay fires once per advance.
            if (!finished_ && carry > 0 && delay_ > 0) advanceTime(carry);
        } else {
            finished_ = true;
            auto fn = std::move(fn_);
            fn_ = nullptr;
            if (fn) fn();
        }
    }
}

// -------------------------------------------------------------------- Juggler

Juggler::Juggler(std::string name) : name_(std::move(name)) {}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || object.get() == this) return;
    if (contains(object.get())) return;
    objects_.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    for (auto& o : objects_)
        if (o.get() == object) o.reset();  // compacted in advanceTime
}

bool Juggler::contains(const Animatable* object) const {
    for (const auto& o : objects_)
        if (o.get() == object) return true;
    return false;
}

void Juggler::removeTweens(const Tweenable* target) {
    if (!target) return;
    for (auto& o : objects_) {
        if (auto* t = dynamic_cast<Tween*>(o.get()); t && t->target() == target) {
            // Emptying the slot is not enough when the tween is in the middle of its own step;
            // stopping it makes its next check end it without onComplete.
            t->stop();
            o.reset();
        }
    }
}

bool Juggler::containsTweens(const Tweenable* target) const {
    for (const auto& o : objects_)
        if (auto* t = dynamic_cast<Tween*>(o.get()); t && t->target() == target && !t->isFinished()) return true;
    return false;
}

void Juggler::purge() {
    // Unlike removeTweens(), this does not stop the objects, so one still held elsewhere can be
    // added again and goes on from where it was.
    for (auto& o : objects_) o.reset();
}

std::size_t Juggler::size() const {
    std::size_t n = 0;
    for (const auto& o : objects_)
        if (o && !o->isFinished()) ++n;
    return n;
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<Tweenable> target, double duration,
                                      std::initializer_list<std::pair<const char*, double>> props,
                                      TransitionFn transition) {
    auto t = std::make_shared<Tween>(std::move(target), duration, transition);
    for (const auto& p : props) t->animate(p.first, p.second);
    add(t);
    return t;
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(std::function<void()> fn, double delay, const Lifetime& owner) {
    auto d = std::make_shared<DelayedCall>(std::move(fn), delay, owner);
    add(d);
    return d;
}

std::shared_ptr<DelayedCall> Juggler::repeatCall(std::function<void()> fn, double interval, int repeatCount,
                                                 const Lifetime& owner) {
    auto d = std::make_shared<DelayedCall>(std::move(fn), interval, owner);
    d->setRepeatCount(repeatCount);
    add(d);
    return d;
}

void Juggler::advanceTime(double seconds) {
    // Scales multiply through nested jugglers: 0.5 inside 0.5 passes on a quarter of the time.
    seconds *= timeScale_;
    elapsed_ += seconds;
    // Objects added during this pass start with the next one.
    std::size_t count = objects_.size();
    // Goes by index because a callback may add objects and reallocate the vector; the second bound
    // covers a nested advance that has compacted it.
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        std::shared_ptr<Animatable> o = objects_[i];  // keeps it alive through its own advance
        if (!o) continue;
        if (o->isFinished()) {
            if (i < objects_.size() && objects_[i] == o) objects_[i].reset();
            continue;
        }
        o->advanceTime(seconds);
        // The slot is compared again because the object's callbacks may have emptied or changed
        // it.
        if (o->isFinished() && i < objects_.size() && objects_[i] == o) objects_[i].reset();
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

}  // namespace platform::anim
