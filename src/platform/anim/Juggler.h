// Animation clocks. A Juggler advances everything placed on it (tweens,
// delayed calls, movie clips, other jugglers) by the time it is given. The
// root juggler is advanced by the main loop every frame; named child clocks
// are jugglers added to it. A juggler that is not attached to a running
// juggler receives no time, so everything on it freezes.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Lifetime.h"

namespace platform::anim {

class Animatable {
public:
    virtual ~Animatable() = default;
    // Seconds.
    virtual void advanceTime(double seconds) = 0;
    // True once the animatable has finished and wants to leave its juggler.
    virtual bool isFinished() const { return false; }
};

// Objects whose numeric properties tweens can drive (display objects do).
class Tweenable {
public:
    virtual ~Tweenable() = default;
    virtual bool getTweenProperty(const std::string& name, double& out) const = 0;
    virtual bool setTweenProperty(const std::string& name, double value) = 0;
    // False once the object is disposed: its tweens end without calling back.
    virtual bool tweenTargetAlive() const { return true; }
};

using TransitionFn = double (*)(double);

namespace Transitions {
double linear(double p);
double easeIn(double p);
double easeOut(double p);
double easeInOut(double p);
double easeOutIn(double p);
double easeInBack(double p);
double easeOutBack(double p);
double easeInOutBack(double p);
double easeInElastic(double p);
double easeOutElastic(double p);
double easeInOutElastic(double p);
double easeInBounce(double p);
double easeOutBounce(double p);
// Looks a transition up by its name ("linear", "easeOut", "easeOutElastic", ...);
// unknown names give linear.
TransitionFn byName(const std::string& name);
}  // namespace Transitions

class Tween : public Animatable {
public:
    // Drives named properties of a Tweenable held weakly: a tween never keeps
    // its target alive and ends quietly once the target is gone or disposed.
    Tween(std::shared_ptr<Tweenable> target, double duration, TransitionFn transition = Transitions::linear);
    // Drives nothing but its callbacks (onUpdate with progress); guarded by `owner`.
    Tween(double duration, TransitionFn transition, const Lifetime& owner);

    Tween& animate(const std::string& property, double endValue);
    // A property driven through a setter and getter instead of by name.
    Tween& animate(std::function<double()> getter, std::function<void(double)> setter, double endValue);
    Tween& moveTo(double x, double y) { return animate("x", x).animate("y", y); }
    Tween& scaleTo(double s) { return animate("scaleX", s).animate("scaleY", s); }
    Tween& fadeTo(double a) { return animate("alpha", a); }

    Tween& setDelay(double seconds) { delay_ = seconds; currentTime_ = -seconds; return *this; }
    // 1 plays once (the default); 0 repeats for ever.
    Tween& setRepeatCount(int n) { repeatCount_ = n; return *this; }
    Tween& setRepeatDelay(double s) { repeatDelay_ = s; return *this; }
    Tween& setReverse(bool r) { reverse_ = r; return *this; }
    Tween& setRoundToInt(bool r) { roundToInt_ = r; return *this; }
    // A callback calls into its owner: the tween ends quietly, calling
    // nothing more, once any owner it was given is cleaned or destroyed.
    Tween& onStart(std::function<void()> f, const Lifetime& owner) { tie(owner); onStart_ = std::move(f); return *this; }
    Tween& onUpdate(std::function<void()> f, const Lifetime& owner) { tie(owner); onUpdate_ = std::move(f); return *this; }
    Tween& onRepeat(std::function<void()> f, const Lifetime& owner) { tie(owner); onRepeat_ = std::move(f); return *this; }
    Tween& onComplete(std::function<void()> f, const Lifetime& owner) { tie(owner); onComplete_ = std::move(f); return *this; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return finished_; }

    double totalTime() const { return duration_; }
    double currentTime() const { return currentTime_; }
    double progress() const;  // transition applied, 0..1 within the current cycle
    bool isComplete() const { return finished_; }
    // Ends the tween where it stands, without its onComplete.
    void stop() { finished_ = true; }
    const Tweenable* target() const { return rawTarget_; }

private:
    struct Prop {
        std::string name;
        std::function<double()> getter;
        std::function<void(double)> setter;
        double start = 0, end = 0;
    };
    bool targetAlive() const;
    void tie(const Lifetime& owner);
    void takeStartValues();
    void apply(double ratio);

    std::weak_ptr<Tweenable> target_;
    const Tweenable* rawTarget_ = nullptr;
    bool hasTarget_ = false;
    std::vector<Lifetime::Token> owners_;
    double duration_;
    TransitionFn transition_;
    std::vector<Prop> props_;
    double delay_ = 0, currentTime_ = 0, repeatDelay_ = 0;
    int repeatCount_ = 1, currentCycle_ = 0;
    bool reverse_ = false, roundToInt_ = false, finished_ = false, started_ = false;
    double lastRatio_ = 0;
    std::function<void()> onStart_, onUpdate_, onRepeat_, onComplete_;
};

class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> fn, double delay, const Lifetime& owner);
    // 1 calls once (the default); 0 repeats for ever.
    DelayedCall& setRepeatCount(int n) { repeatCount_ = n; return *this; }
    void advanceTime(double seconds) override;
    bool isFinished() const override { return finished_; }
    void cancel() { finished_ = true; }
    double delay() const { return delay_; }
    double currentTime() const { return currentTime_; }

private:
    std::function<void()> fn_;
    double delay_, currentTime_ = 0;
    int repeatCount_ = 1;
    bool finished_ = false;
    Lifetime::Token owner_;
};

class Juggler : public Animatable, public std::enable_shared_from_this<Juggler> {
public:
    explicit Juggler(std::string name = "");

    const std::string& name() const { return name_; }

    // Adding an object that is already here changes nothing.
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    // Ends every tween driving `target`.
    void removeTweens(const Tweenable* target);
    bool containsTweens(const Tweenable* target) const;
    // Drops everything on this juggler.
    void purge();
    std::size_t size() const;

    std::shared_ptr<Tween> tween(std::shared_ptr<Tweenable> target, double duration,
                                 std::initializer_list<std::pair<const char*, double>> props,
                                 TransitionFn transition = Transitions::linear);
    // The call is dropped if `owner` is reset or destroyed first. A call
    // that truly lives for the whole run says so with Lifetime::wholeRun().
    std::shared_ptr<DelayedCall> delayedCall(std::function<void()> fn, double delay, const Lifetime& owner);
    std::shared_ptr<DelayedCall> repeatCall(std::function<void()> fn, double interval, int repeatCount,
                                            const Lifetime& owner);

    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    // Multiplies the time handed to everything on this juggler.
    void setTimeScale(double s) { timeScale_ = s; }
    double timeScale() const { return timeScale_; }

private:
    std::string name_;
    std::vector<std::shared_ptr<Animatable>> objects_;
    double elapsed_ = 0, timeScale_ = 1.0;
};

}  // namespace platform::anim
