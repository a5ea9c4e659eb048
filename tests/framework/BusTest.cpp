/*
 * Checks what the event bus does with events dispatched while it is paused: which are held, which
 * are dropped, and in what order resume delivers them. Listeners made by the fixture append to a
 * shared log, so a test compares the log with the expected deliveries and heldCount with what
 * should remain. The table runs short scripts one after another on a single fixture, which is why
 * state is cleared before each. The later tests cover a pause in mid-replay, sharing of event
 * data, and listener lists that change during a dispatch.
 */
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTest.h"

using platform::Event;
using platform::Value;

namespace {

// Members are public: the case scripts below drive the fixture.
class BusHold : public FrameworkTest {
public:
    // Listens to `name`, recording "name:data" for each delivery, then runs `also`.
    void listen(const std::string& name, std::function<void()> also = {}) {
        // The closure runs after listen has returned, so name and also are captured by copy.
        bus().addEventListener(
            name,
            [this, name, also](Event& e) {
                // Logged before also runs, so an event raised from inside also appears after the
                // one that caused it: "a:1", then "c:x".
                log.push_back(name + ":" + e.data().asString());
                if (also) also();
            },
            owner);
    }
    // Does not bubble; on a paused bus this form is held only if name has a listener at that
    // moment.
    void raise(const std::string& name, const std::string& data) { bus().dispatchEventWith(name, false, data); }
    // Unlike raise, this hands over a ready Event object, which a paused bus holds even when
    // nobody listens yet.
    void raisePrepared(const std::string& name, const std::string& data) {
        Event e(name, false, data);
        bus().dispatchEvent(e);
    }

    // Listeners added through listen are tied to this; resetting it removes them, and it can then
    // be used for new ones.
    platform::Lifetime owner;
    std::vector<std::string> log;
};

struct HoldCase {
    const char* name;
    std::function<void(BusHold&)> script;
    std::vector<std::string> delivered;  // in order, by the end of the script
    // Zero unless a case ends with its replay interrupted.
    std::size_t stillHeld = 0;
};

}  // namespace

TEST_F(BusHold, HoldAndReplayTable) {
    const std::vector<HoldCase> cases = {
        {"by name with a listener is held and replayed",
         [](BusHold& t) {
             t.listen("a");
             t.bus().pause();
             t.raise("a", "1");
             t.log.push_back("|");
             t.bus().resume();
         },
         {"|", "a:1"}},
        {"by name without a listener is dropped, even if one is added before the replay",
         [](BusHold& t) {
             // The listener check happens at dispatch, so adding one before resume comes too late
             // for this event.
             t.bus().pause();
             t.raise("a", "1");
             t.listen("a");
             t.bus().resume();
         },
         {}},
        {"a bubbling event by name is held without a listener",
         [](BusHold& t) {
             t.bus().pause();
             t.bus().dispatchEventWith("a", true, "1");
             t.listen("a");
             t.bus().resume();
         },
         {"a:1"}},
        {"a prepared event object is held without a listener and reaches a later one",
         [](BusHold& t) {
             t.bus().pause();
             t.raisePrepared("a", "1");
             t.listen("a");
             t.bus().resume();
         },
         {"a:1"}},
        {"replay keeps the order of both kinds",
         [](BusHold& t) {
             t.listen("a");
             t.listen("b");
             t.bus().pause();
             t.raise("a", "1");
             // Both kinds share one queue; separate queues would give a:1, b:3, b:2, a:4 or
             // similar.
             t.raisePrepared("b", "2");
             t.raise("b", "3");
             t.raisePrepared("a", "4");
             t.bus().resume();
         },
         {"a:1", "b:2", "b:3", "a:4"}},
        {"pause twice, resume once empties the queue",
         [](BusHold& t) {
             t.listen("a");
             t.bus().pause();
             // Pauses do not nest: one resume undoes both.
             t.bus().pause();
             t.raise("a", "1");
             t.bus().resume();
         },
         {"a:1"}},
        {"resume with nothing held only clears the hold",
         [](BusHold& t) {
             t.listen("a");
             t.bus().resume();
             t.raise("a", "1");
         },
         {"a:1"}},
        {"a listener that pauses during the replay stops it; the next resume goes on in order",
         [](BusHold& t) {
             // The pause comes while "a" is being delivered, so "b:2" and "b:3" stay queued,
             // giving the 2 held at the end.
             t.listen("a", [&t] { t.bus().pause(); });
             t.listen("b");
             t.bus().pause();
             t.raise("a", "1");
             t.raise("b", "2");
             t.raise("b", "3");
             t.bus().resume();
             t.log.push_back("|");
         },
         {"a:1", "|"}, 2},
        {"an event raised during the replay is delivered at once, ahead of the rest",
         [](BusHold& t) {
             // "c" is not queued behind "b", although the replay still has "b" to deliver.
             t.listen("a", [&t] { t.raise("c", "x"); });
             t.listen("b");
             t.listen("c");
             t.bus().pause();
             t.raise("a", "1");
             t.raise("b", "2");
             t.bus().resume();
         },
         {"a:1", "c:x", "b:2"}},
        {"a held event whose listener is gone by the replay reaches nobody",
         [](BusHold& t) {
             t.listen("a");
             t.bus().pause();
             t.raise("a", "1");
             // The event was held because "a" had a listener, but listeners are looked up again at
             // replay.
             t.owner.reset();
             t.bus().resume();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may end paused with events held and listeners attached, which would otherwise
        // leak into the next one.
        resetAll();
        owner.reset();
        log.clear();
        c.script(*this);
        EXPECT_EQ(log, c.delivered);
        EXPECT_EQ(bus().heldCount(), c.stillHeld);
    }
}

TEST_F(BusHold, PausedReplayResumesInHeldOrder) {
    listen("a", [this] {
        // listen logs first, so the size is 1 only during the first delivery; the second resume
        // therefore runs through to the end.
        if (log.size() == 1) bus().pause();
    });
    bus().pause();
    raise("a", "1");
    raise("a", "2");
    raise("a", "3");
    bus().resume();
    EXPECT_TRUE(bus().isPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    bus().resume();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "a:3"}));
    EXPECT_EQ(bus().heldCount(), 0u);
}

TEST_F(BusHold, HeldEventDataIsSharedNotCopied) {
    Value seen;
    bus().addEventListener("a", [&](Event& e) { seen = e.data(); }, owner);
    Value data = Value::object({{"n", 1}});
    bus().pause();
    bus().dispatchEventWith("a", false, data);
    // Changed between dispatch and replay: a copy taken when the event was held would still show
    // 1.
    data["n"] = 2;
    bus().resume();
    EXPECT_TRUE(seen.sameAs(data));
    EXPECT_EQ(seen.get("n").asInt(), 2);
}

// Listener identity and changes of the listener lists during a dispatch,
// both while delivering and while replaying.
TEST_F(BusHold, ListenerIdentityAndRemovalDuringDispatch) {
    for (bool replayed : {false, true}) {
        SCOPED_TRACE(replayed ? "during replay" : "direct");
        resetAll();
        int calls = 0, laterCalls = 0, addedCalls = 0;
        platform::Listener member([&](Event&) { ++calls; });
        platform::Listener later([&](Event&) { ++laterCalls; });
        platform::Listener added([&](Event&) { ++addedCalls; });
        // Removes itself too, so it acts in the first dispatch only and added is registered once.
        platform::Listener remover([&](Event&) {
            bus().removeEventListener("a", later);
            bus().removeEventListener("a", remover);
            bus().addEventListener("a", added);
        });
        bus().addEventListener("a", member);
        bus().addEventListener("a", member);  // the same listener counts once
        bus().addEventListener("a", remover);
        // Must come after remover, so that it is still waiting for its turn when it is removed.
        bus().addEventListener("a", later);

        if (replayed) bus().pause();
        bus().dispatchEventWith("a");
        if (replayed) bus().resume();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(laterCalls, 0) << "removed before its turn";
        EXPECT_EQ(addedCalls, 0) << "added during the dispatch";

        bus().dispatchEventWith("a");
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(addedCalls, 1);

        // One removal is enough despite the two adds; only added is left then.
        bus().removeEventListener("a", member);
        bus().dispatchEventWith("a");
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(bus().hasEventListener("a"));
        bus().removeEventListener("a", added);
        EXPECT_FALSE(bus().hasEventListener("a"));
    }
}
