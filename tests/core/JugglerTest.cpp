/*
 * Drives tweens and delayed calls by hand through a Juggler clock and checks the values and
 * callback counts that come out. A case builds a Target, attaches work to a juggler and then calls
 * advanceTime with chosen steps, so simulated time passes without waiting. Tweens read and write
 * the target through its property methods, while callbacks change local counters captured by
 * reference. Each callback is registered with a Lifetime, which is either the run-long one or a
 * local one that the case resets to see the work end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"

using namespace platform::anim;
using platform::Lifetime;

namespace {

// The owner of the callbacks and calls a case does not tie to an owner of its own.
const Lifetime& always = Lifetime::wholeRun();


// A tween target with free-form numeric properties.
class Target : public Tweenable {
public:
    // Keyed by property name; a tween reads its start value from here and writes its progress
    // back, so a case can also change an entry between two steps.
    std::map<std::string, double> props;
    // Lets a case declare the target dead while the object still exists, which is a different
    // ending from the last shared_ptr going away.
    bool disposed = false;
    // Returns false and leaves out untouched when the name is absent, so an unknown property is
    // not mistaken for one that holds 0.
    bool getTweenProperty(const std::string& name, double& out) const override {
        auto it = props.find(name);
        if (it == props.end()) return false;
        out = it->second;
        return true;
    }
    bool setTweenProperty(const std::string& name, double value) override {
        props[name] = value;
        return true;
    }
    bool tweenTargetAlive() const override { return !disposed; }
    // Throws std::out_of_range if x was never set, because at() does not create an entry as
    // operator[] would.
    double x() const { return props.at("x"); }
};

std::shared_ptr<Target> targetAt(double x) {
    auto t = std::make_shared<Target>();
    t->props["x"] = x;
    return t;
}

// The second add must have no effect. If ui were held twice, a root step of 0.25 would move it by
// 0.5 and x would read 50 instead of 25.
TEST(Juggler, ClockAttachedTwiceRunsAtNormalSpeed) {
    auto root = std::make_shared<Juggler>("root");
    auto ui = std::make_shared<Juggler>("ui");
    root->add(ui);
    root->add(ui);
    auto t = targetAt(0);
    ui->tween(t, 1.0, {{"x", 100}});
    root->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(t->x(), 25);
    EXPECT_DOUBLE_EQ(ui->elapsedTime(), 0.25);
    EXPECT_EQ(root->size(), 1u);
}

// Nested jugglers get their time from the parent, so removing one pauses all it holds. Here 0.25 s
// pass, then 5 s while detached, then another 0.25 s: the tween stands at 50 and the 0.5 s call
// has just fired, as if the 5 s had not happened.
TEST(Juggler, DetachedClockFreezesAndResumesWhereItStood) {
    auto root = std::make_shared<Juggler>("root");
    auto minigame = std::make_shared<Juggler>("minigame");
    root->add(minigame);
    auto t = targetAt(0);
    minigame->tween(t, 1.0, {{"x", 100}});
    int calls = 0;
    minigame->delayedCall([&] { ++calls; }, 0.5, always);

    root->advanceTime(0.25);
    root->remove(minigame.get());
    EXPECT_FALSE(root->contains(minigame.get()));
    for (int i = 0; i < 10; ++i) root->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t->x(), 25);
    EXPECT_EQ(calls, 0);

    root->add(minigame);
    root->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(t->x(), 50);
    EXPECT_EQ(calls, 1);
    root->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t->x(), 100);
    EXPECT_EQ(minigame->size(), 0u);
}

// A step of 0.25 at scale 2 counts as 0.5 s, half of the one-second tween, hence 5 out of 10.
TEST(Juggler, TimeScaleMultipliesTheTimeGiven) {
    Juggler j;
    j.setTimeScale(2.0);
    auto t = targetAt(0);
    j.tween(t, 1.0, {{"x", 10}});
    j.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(t->x(), 5);
}

// One row of the transition table; name and fn must denote the same curve, because the loop also
// looks the function up by name.
struct TransitionCase {
    const char* name;
    TransitionFn fn;
    double time;
    double expected;  // tween of x from 0 to 100 over 1 s
};

TEST(Tween, ValuesOfEachTransitionAtGivenTimes) {
    // The cubic rows can be worked by hand: easeIn at 0.25 is 0.25³ = 0.015625, so 1.5625, and
    // easeOut at 0.75 is 1 - 0.25³, so 98.4375. The back and elastic rows leave the 0 to 100 range
    // midway, so results must not be clamped, yet they end exactly on the target.
    const TransitionCase cases[] = {
        {"linear", Transitions::linear, 0.25, 25},
        {"linear", Transitions::linear, 1.0, 100},
        {"easeIn", Transitions::easeIn, 0.5, 12.5},
        {"easeIn", Transitions::easeIn, 0.25, 1.5625},
        {"easeOut", Transitions::easeOut, 0.5, 87.5},
        {"easeOut", Transitions::easeOut, 0.75, 98.4375},
        {"easeInOut", Transitions::easeInOut, 0.25, 6.25},
        {"easeInOut", Transitions::easeInOut, 0.5, 50},
        {"easeInOut", Transitions::easeInOut, 0.75, 93.75},
        {"easeOutBack", Transitions::easeOutBack, 0.5, 108.76975},
        {"easeOutBack", Transitions::easeOutBack, 1.0, 100},
        {"easeInBack", Transitions::easeInBack, 0.5, -8.76975},
        {"easeInBack", Transitions::easeInBack, 1.0, 100},
        {"easeOutElastic", Transitions::easeOutElastic, 0.5, 101.5625},
        {"easeOutElastic", Transitions::easeOutElastic, 0.0, 0},
        {"easeOutElastic", Transitions::easeOutElastic, 1.0, 100},
        {"easeOutBounce", Transitions::easeOutBounce, 0.5, 76.5625},
        {"easeOutBounce", Transitions::easeOutBounce, 0.2, 30.25},
        {"easeOutBounce", Transitions::easeOutBounce, 1.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.time));
        EXPECT_EQ(Transitions::byName(c.name), c.fn);
        Juggler j;
        auto t = targetAt(0);
        j.tween(t, 1.0, {{"x", 100}}, c.fn);
        // The time arrives in two steps, as frames do.
        j.advanceTime(c.time / 2);
        j.advanceTime(c.time / 2);
        EXPECT_NEAR(t->x(), c.expected, 1e-9);
    }
    // An unknown name falls back to the linear curve rather than to a null function.
    EXPECT_EQ(Transitions::byName("noSuchTransition"), Transitions::linear);
}

// The start value is read when the delay ends, not when the tween is created. With x moved to 6
// meanwhile, the tween runs from 6 to 10, so halfway gives 6 + 4 × 0.5 = 8.
TEST(Tween, DelayTakesStartValuesAfterTheDelay) {
    Juggler j;
    auto t = targetAt(0);
    int started = 0;
    auto tw = j.tween(t, 1.0, {{"x", 10}});
    tw->setDelay(1.0).onStart([&] { ++started; }, always);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t->x(), 0);
    t->props["x"] = 6;  // moved by someone else during the delay
    j.advanceTime(0.5);
    EXPECT_EQ(started, 1);
    EXPECT_DOUBLE_EQ(t->x(), 6);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t->x(), 8);
    // The time past the end is not lost nor carried further.
    j.advanceTime(2.0);
    EXPECT_DOUBLE_EQ(t->x(), 10);
    EXPECT_TRUE(tw->isComplete());
    EXPECT_EQ(started, 1);
}

// Three cycles of 1 s and two pauses of 0.5 s make 4 s, which is eight steps; the ninth shows that
// x stays at 100 afterwards. onRepeat runs between cycles, so three cycles give two repeats and
// one completion.
TEST(Tween, RepeatsWithReverseAndRepeatDelay) {
    Juggler j;
    auto t = targetAt(0);
    int repeats = 0, completes = 0;
    auto tw = j.tween(t, 1.0, {{"x", 100}});
    tw->setRepeatCount(3).setReverse(true).setRepeatDelay(0.5);
    tw->onRepeat([&] { ++repeats; }, always).onComplete([&] { ++completes; }, always);

    std::vector<double> seen;
    for (int i = 0; i < 9; ++i) {  // 0.5 s steps: play, pause, back, pause, play
        j.advanceTime(0.5);
        seen.push_back(t->x());
    }
    EXPECT_EQ(seen, (std::vector<double>{50, 100, 100, 50, 0, 0, 50, 100, 100}));
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(j.size(), 0u);

    // One large step runs through the cycles it spans.
    Juggler k;
    auto u = targetAt(0);
    int forever = 0;
    // A repeat count of 0 sets no limit. Without reverse, each cycle starts again from 0, so 3.25
    // s give three repeats and leave x at 25.
    k.tween(u, 1.0, {{"x", 100}})->setRepeatCount(0).onRepeat([&] { ++forever; }, always);
    k.advanceTime(3.25);
    EXPECT_EQ(forever, 3);
    EXPECT_DOUBLE_EQ(u->x(), 25);
}

// Four tweens lose something they depend on: a disposed target, a destroyed target, a callback's
// owner, and the tween's own owner. All of them must leave the juggler without another callback or
// write.
TEST(Tween, EndsWithoutCallbackWhenTargetDisposedDestroyedOrAnOwnerGone) {
    Juggler j;
    int calls = 0;
    auto count = [&] { ++calls; };

    auto disposed = targetAt(0);
    j.tween(disposed, 1.0, {{"x", 100}})->onUpdate(count, always).onComplete(count, always);
    auto destroyed = targetAt(0);
    std::weak_ptr<Target> watch = destroyed;
    j.tween(destroyed, 1.0, {{"x", 100}})->onComplete(count, always);
    // A live target whose callback's owner goes: the tween stops where it is.
    auto kept = targetAt(0);
    Lifetime callbackOwner;
    j.tween(kept, 1.0, {{"x", 100}})->onComplete(count, callbackOwner);
    Lifetime owner;
    // This tween has no target and is tied to its owner through the constructor, so its progress
    // is visible only through onUpdate.
    auto ownedProgress = std::make_shared<Tween>(1.0, Transitions::linear, owner);
    ownedProgress->onUpdate(count, always).onComplete(count, always);
    j.add(ownedProgress);

    j.advanceTime(0.5);
    EXPECT_EQ(calls, 2);  // the two onUpdate callbacks
    disposed->disposed = true;
    destroyed.reset();
    EXPECT_TRUE(watch.expired());  // the tween does not keep its target alive
    owner.reset();
    callbackOwner.reset();
    // Clears the two updates of the first step, so that a callback from the next one would show up
    // as non-zero.
    calls = 0;
    j.advanceTime(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(disposed->x(), 50);
    EXPECT_DOUBLE_EQ(kept->x(), 50);
    EXPECT_EQ(j.size(), 0u);
}

// Removal is by target: the tween of a goes without completing and without writing, while b, in
// the same juggler, runs to its end.
TEST(Juggler, RemoveTweensOfATarget) {
    Juggler j;
    auto a = targetAt(0), b = targetAt(0);
    bool completed = false;
    j.tween(a, 1.0, {{"x", 100}})->onComplete([&] { completed = true; }, always);
    j.tween(b, 1.0, {{"x", 100}});
    EXPECT_TRUE(j.containsTweens(a.get()));
    j.removeTweens(a.get());
    EXPECT_FALSE(j.containsTweens(a.get()));
    j.advanceTime(1.0);
    EXPECT_FALSE(completed);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(b->x(), 100);
}

TEST(DelayedCall, FiresOnceAtItsTimeUnlessCancelledOrItsOwnerIsReset) {
    Juggler j;
    std::vector<std::string> calls;
    // Builds a callback that appends its label. The label pointer is captured by value because the
    // returned closure outlives this call's parameter; calls is captured by reference so that all
    // closures fill one list.
    auto record = [&](const char* s) { return [&calls, s] { calls.push_back(s); }; };
    j.delayedCall(record("plain"), 0.3, always);
    auto cancelled = j.delayedCall(record("cancelled"), 0.3, always);
    Lifetime owner;
    j.delayedCall(record("owned"), 0.3, owner);
    Lifetime kept;
    j.delayedCall(record("kept"), 0.3, kept);

    j.advanceTime(0.2);
    cancelled->cancel();
    owner.reset();
    EXPECT_TRUE(calls.empty());
    j.advanceTime(0.1);
    // Calls due in the same step fire in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "kept"}));
    j.advanceTime(1.0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(j.size(), 0u);
}

TEST(DelayedCall, ZeroDelayFiresOnTheNextAdvance) {
    Juggler j;
    int calls = 0;
    j.delayedCall([&] { ++calls; }, 0.0, always);
    j.advanceTime(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(j.size(), 0u);
}

// A step longer than the interval fires once for each interval it covers: 0.25 s at 0.1 gives two
// calls. The following 1.0 s covers many more, but the limit of 3 allows just one.
TEST(DelayedCall, RepeatCallCountsAndCatchesUpInLargeSteps) {
    Juggler j;
    int calls = 0;
    j.repeatCall([&] { ++calls; }, 0.1, 3, always);
    j.advanceTime(0.25);
    EXPECT_EQ(calls, 2);
    j.advanceTime(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(j.size(), 0u);

    int ticks = 0;
    // Declared before the call is made because the lambda captures it by reference and needs it
    // assigned by the time it fires.
    std::shared_ptr<DelayedCall> ticker;
    ticker = j.repeatCall(
        [&] {
            // The step of 1.0 s covers more intervals than four, so cancelling must also stop the
            // ones still due within the same advance.
            if (++ticks == 4) ticker->cancel();  // a repeating call that stops itself
        },
        0.1, 0, always);
    j.advanceTime(1.0);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(j.size(), 0u);
}

// The outer call is due at 0.1 within a step of 0.5, but what it adds receives none of the
// remaining 0.4. The tween and even the zero-delay call wait for the next advance.
TEST(Juggler, ObjectsAddedDuringAnAdvanceStartWithTheNext) {
    Juggler j;
    auto t = targetAt(0);
    int inner = 0;
    j.delayedCall(
        [&] {
            j.tween(t, 1.0, {{"x", 100}});
            j.delayedCall([&] { ++inner; }, 0.0, always);
        },
        0.1, always);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t->x(), 0);
    EXPECT_EQ(inner, 0);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(t->x(), 50);
    EXPECT_EQ(inner, 1);

    // An object that removes another one and purges are safe mid-advance.
    Juggler k;
    int later = 0;
    std::shared_ptr<DelayedCall> victim;
    // All three calls are due in the same step. The first removes the second before its turn, so
    // later stays 0, and the third empties the juggler while it is still walking its objects.
    k.delayedCall([&] { k.remove(victim.get()); }, 0.1, always);
    victim = k.delayedCall([&] { ++later; }, 0.1, always);
    k.delayedCall([&] { k.purge(); }, 0.1, always);
    k.advanceTime(0.2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(k.size(), 0u);
}

}  // namespace
