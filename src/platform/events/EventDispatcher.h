// String-typed events with a loose data value, dispatched to listeners by type.
//
// Listener identity: a Listener object is one listener; adding it twice to the
// same type counts once, and removing it removes it. Ad-hoc callbacks added
// with a Lifetime are dropped when that owner is cleaned or destroyed.
// Listeners may be added and removed while an event is being dispatched: those
// added during a dispatch are not called by it; those removed (or whose owner
// is gone) are not called after their removal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"

namespace platform {

class EventDispatcher;

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, Value data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const Value& data() const { return data_; }
    Value& data() { return data_; }
    void setData(Value v) { data_ = std::move(v); }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopsPropagation_ = true; }
    void stopImmediatePropagation() {
        stopsPropagation_ = true;
        stopsImmediatePropagation_ = true;
    }
    bool propagationStopped() const { return stopsPropagation_; }

    // A fresh copy of the event (type, bubbles, data), for queues that hold events.
    virtual std::shared_ptr<Event> clone() const { return std::make_shared<Event>(type_, bubbles_, data_); }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    Value data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

using EventCallback = std::function<void(Event&)>;

namespace detail {
struct ListenerCore {
    EventCallback fn;
    bool alive = true;
    bool tied = false;         // whether `owner` is meaningful
    Lifetime::Token owner;     // dropped when the owner's lifetime ends
    const void* ownerTag = nullptr;  // for removeEventListenersOf()
    // Its Listener is destroyed or its owner gone: it can never be called again.
    bool dead() const { return !alive || !tokenAlive(owner, tied); }
    bool callable() const { return !dead() && fn; }
};
}  // namespace detail

// A listener with a stable identity, usually a member of the object that
// listens. Destroying it removes it everywhere.
class Listener {
public:
    Listener() : core_(std::make_shared<detail::ListenerCore>()) {}
    explicit Listener(EventCallback fn) : Listener() { core_->fn = std::move(fn); }
    ~Listener() { core_->alive = false; }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void set(EventCallback fn) { core_->fn = std::move(fn); }
    // Tag used by EventDispatcher::removeEventListenersOf().
    void setOwnerTag(const void* tag) { core_->ownerTag = tag; }

private:
    friend class EventDispatcher;
    std::shared_ptr<detail::ListenerCore> core_;
};

// Handle of an ad-hoc listener, for removal by hand.
using ListenerHandle = std::shared_ptr<detail::ListenerCore>;

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Identity listeners.
    void addEventListener(const std::string& type, Listener& listener);
    void removeEventListener(const std::string& type, Listener& listener);
    bool hasListener(const std::string& type, const Listener& listener) const;

    // Ad-hoc listeners, dropped when `owner` is reset or destroyed (a
    // listener of the whole run says so with Lifetime::wholeRun()).
    ListenerHandle addEventListener(const std::string& type, EventCallback fn, const Lifetime& owner);
    void removeEventListener(const std::string& type, const ListenerHandle& handle);
    // Every listener of `type`; with an empty type every listener of every type.
    void removeEventListeners(const std::string& type = "");
    // Every listener (identity or ad-hoc) carrying this owner tag.
    void removeEventListenersOf(const void* ownerTag);

    bool hasEventListener(const std::string& type) const;

    // Delivers to the listeners of the event's type here, then (when it
    // bubbles) to each bubbling parent in turn. Returns true when delivered
    // to at least one listener.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEventWith(const std::string& type, bool bubbles = false, Value data = {});

protected:
    // The next dispatcher up the bubbling chain (display parents).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    bool invoke(Event& event);

private:
    void add(const std::string& type, const std::shared_ptr<detail::ListenerCore>& core);
    void prune(const std::string& type);

    std::unordered_map<std::string, std::vector<std::shared_ptr<detail::ListenerCore>>> listeners_;
    int dispatchDepth_ = 0;
};

}  // namespace platform
