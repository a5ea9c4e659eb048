/*
 * Checks how the event dispatcher adds, calls and removes listeners, above all when the list
 * changes while an event is under way. Tests register callbacks from recorder(), dispatch, and
 * compare `calls`, the names in the order they ran; it has to be cleared between dispatches that
 * are judged apart. A listener is either a Listener object that the test holds, or a bare callback
 * tied to a Lifetime and dropped when that is reset or destroyed. Bubbling runs over a small chain
 * of nodes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

using platform::Event;
using platform::EventDispatcher;
using platform::Lifetime;
using platform::Listener;
using platform::ListenerHandle;
using platform::Value;

namespace {

// The member order matters: `test` is declared last and so destroyed first, which drops its
// listeners while the dispatcher and `calls` still exist.
class EventDispatcherTest : public ::testing::Test {
protected:
    // A listener that records its name in `calls`.
    platform::EventCallback recorder(const std::string& name) {
        // The name is captured by value, because the parameter is gone when the callback runs.
        // `this` is captured too, so a recorder must not run after the fixture has ended.
        return [this, name](Event&) { calls.push_back(name); };
    }
    EventDispatcher d;
    std::vector<std::string> calls;
    Lifetime test;  // owns the listeners a case does not tie to an owner of its own
};

TEST_F(EventDispatcherTest, SameListenerAddedTwiceCountsOnceAndRemovalRemovesIt) {
    Listener l(recorder("l"));
    d.addEventListener("ping", l);
    // Ignored, because this object is already registered for "ping". The next add counts, since
    // the check is made per event type.
    d.addEventListener("ping", l);
    d.addEventListener("other", l);
    EXPECT_TRUE(d.dispatchEventWith("ping"));
    EXPECT_EQ(calls, std::vector<std::string>{"l"});

    // One removal is enough after two adds, and it leaves the registration for "other" alone.
    d.removeEventListener("ping", l);
    EXPECT_FALSE(d.hasListener("ping", l));
    EXPECT_FALSE(d.dispatchEventWith("ping"));
    EXPECT_TRUE(d.dispatchEventWith("other"));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventDispatcherTest, EventCarriesTypeDataAndTarget) {
    Value seen;
    EventDispatcher* target = nullptr;
    Lifetime owner;
    // Copies out what the test needs, because the event is only there to be used during the call.
    d.addEventListener("resize", [&](Event& e) { seen = e.data(); target = e.target(); }, owner);
    Value data = Value::object({{"width", 1365}, {"height", 768}});
    d.dispatchEventWith("resize", false, data);
    EXPECT_TRUE(seen.sameAs(data));
    EXPECT_EQ(target, &d);
}

TEST_F(EventDispatcherTest, ListenerWithoutCallbackYetStaysRegistered) {
    Listener late;  // its callback is set after it was added
    d.addEventListener("ping", late);
    Lifetime owner;
    d.addEventListener("ping", recorder("other"), owner);  // a later add tidies the list
    // Set in time for the dispatch, so it runs, and in the place where it was added: ahead of
    // "other".
    late.set(recorder("late"));
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "other"}));
}

TEST_F(EventDispatcherTest, DestroyedListenerIsNoLongerCalled) {
    auto l = std::make_unique<Listener>(recorder("gone"));
    d.addEventListener("ping", *l);
    // No removal is called: destroying the object has to be enough, and the type must then count
    // as having no listeners.
    l.reset();
    EXPECT_FALSE(d.dispatchEventWith("ping"));
    EXPECT_FALSE(d.hasEventListener("ping"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, ChangesDuringDispatch) {
    // A removes itself, B removes C (later in the list), B adds D: the removed
    // are not called any more, the added one only from the next dispatch on.
    Lifetime owner;
    Listener a, c, dListener(recorder("D"));
    ListenerHandle bHandle;
    // Set after construction, because the callback names its own listener in order to remove it.
    a.set([&](Event&) {
        calls.push_back("A");
        d.removeEventListener("ping", a);
    });
    c.set(recorder("C"));
    d.addEventListener("ping", a);
    bHandle = d.addEventListener(
        "ping",
        [&](Event&) {
            calls.push_back("B");
            d.removeEventListener("ping", c);
            d.addEventListener("ping", dListener);
        },
        owner);
    d.addEventListener("ping", c);

    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    calls.clear();
    // B runs again and adds D again, which is already registered by now, so D still runs once.
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "D"}));
}

TEST_F(EventDispatcherTest, OwnerResetDropsItsAdHocListeners) {
    Lifetime owner, other;
    d.addEventListener("ping", recorder("owned"), owner);
    d.addEventListener("ping", recorder("other"), other);
    owner.reset();
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, std::vector<std::string>{"other"});

    // Listeners tied after the reset belong to the owner's new life.
    d.addEventListener("ping", recorder("again"), owner);
    calls.clear();
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "again"}));

    {
        // The end of the scope must do the same as a reset: the listener goes with its owner.
        Lifetime shortLived;
        d.addEventListener("pong", recorder("short"), shortLived);
    }
    EXPECT_FALSE(d.hasEventListener("pong"));
}

TEST_F(EventDispatcherTest, ResetDuringDispatchStopsTheOwnersLaterListeners) {
    Lifetime owner;
    // Tied to `test` and not to `owner`, so that the reset drops the listener still to come and
    // not the callback that is running.
    d.addEventListener("ping", [&](Event&) { calls.push_back("first"); owner.reset(); }, test);
    d.addEventListener("ping", recorder("second"), owner);
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(EventDispatcherTest, RemovingEveryListenerOfATypeAndOfAnOwnerTag) {
    // Only the address serves as the tag; the value is not used.
    int tagA = 0;
    Lifetime owner, ownerB;
    Listener tagged(recorder("taggedListener"));
    tagged.setOwnerTag(&tagA);
    d.addEventListener("ping", tagged);
    d.addEventListener("ping", recorder("adhocB"), ownerB);
    d.addEventListener("ping", recorder("owned"), owner);
    d.addEventListener("pong", recorder("owned-pong"), owner);

    d.removeEventListenersOf(&tagA);
    // Takes "owned" off both event types at once, so only "adhocB" is left for the two dispatches.
    d.removeEventListenersOf(&owner);  // an owner's Lifetime is its tag
    d.dispatchEventWith("ping");
    d.dispatchEventWith("pong");
    EXPECT_EQ(calls, std::vector<std::string>{"adhocB"});

    d.addEventListener("pong", recorder("pong2"), ownerB);
    // With a type, only that type is cleared and "pong2" survives; the call without one further
    // down clears the rest.
    d.removeEventListeners("ping");
    calls.clear();
    EXPECT_FALSE(d.dispatchEventWith("ping"));
    d.dispatchEventWith("pong");
    EXPECT_EQ(calls, std::vector<std::string>{"pong2"});
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("pong"));

    // A handle removes exactly its own listener.
    auto h1 = d.addEventListener("ping", recorder("h1"), test);
    d.addEventListener("ping", recorder("h2"), test);
    d.removeEventListener("ping", h1);
    calls.clear();
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, std::vector<std::string>{"h2"});
}

TEST_F(EventDispatcherTest, StopImmediatePropagationEndsTheDispatch) {
    // Both listeners sit on the same dispatcher, so this stop works within one list, unlike
    // stopPropagation() in the bubbling test.
    d.addEventListener("ping", [&](Event& e) { calls.push_back("first"); e.stopImmediatePropagation(); }, test);
    d.addEventListener("ping", recorder("second"), test);
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

// A chain of dispatchers for bubbling.
class Node : public EventDispatcher {
public:
    // Not owned; null marks the root, where bubbling ends.
    Node* parent = nullptr;

protected:
    EventDispatcher* bubbleParent() const override { return parent; }
};

TEST_F(EventDispatcherTest, BubblingEventsReachParentsUntilStopped) {
    Node root, mid, leaf;
    mid.parent = &root;
    leaf.parent = &mid;
    std::vector<EventDispatcher*> current;
    // Notes the node the event has reached, which changes at each step up, while the node it was
    // dispatched on stays the same.
    auto note = [&](Event& e) { current.push_back(e.currentTarget()); };
    leaf.addEventListener("tap", note, test);
    mid.addEventListener("tap", note, test);
    root.addEventListener("tap", note, test);
    leaf.dispatchEventWith("tap", true);
    EXPECT_EQ(current, (std::vector<EventDispatcher*>{&leaf, &mid, &root}));

    current.clear();
    leaf.dispatchEventWith("tap", false);
    EXPECT_EQ(current, std::vector<EventDispatcher*>{&leaf});

    current.clear();
    // Added after `note` on the same node, so `mid` is still recorded; the stop only keeps the
    // event from going on to `root`.
    mid.addEventListener("tap", [](Event& e) { e.stopPropagation(); }, test);
    leaf.dispatchEventWith("tap", true);
    EXPECT_EQ(current, (std::vector<EventDispatcher*>{&leaf, &mid}));
}

}  // namespace
