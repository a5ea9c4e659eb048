/*
 * Keeps a list of shared listener cores for each event type and delivers events to them, first at
 * the target and then up the chain of bubble parents. dispatchEvent prepares the event and walks
 * the chain, while invoke calls the listeners of one dispatcher. Cores whose listener or owner is
 * gone may linger in a list; they are skipped on delivery and swept out by a later add.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

void EventDispatcher::add(const std::string& type, const std::shared_ptr<detail::ListenerCore>& core) {
    auto& list = listeners_[type];
    if (std::find(list.begin(), list.end(), core) != list.end()) return;
    // Pruning erases inside the vector and leaves the map entry in place, so `list` stays a valid
    // reference.
    if (dispatchDepth_ == 0) prune(type);
    list.push_back(core);
}

void EventDispatcher::prune(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    // A listener with no callback yet is not dead and stays, since Listener::set may still give it
    // one.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->dead(); }), list.end());
}

void EventDispatcher::addEventListener(const std::string& type, Listener& listener) { add(type, listener.core_); }

void EventDispatcher::removeEventListener(const std::string& type, Listener& listener) {
    removeEventListener(type, listener.core_);
}

bool EventDispatcher::hasListener(const std::string& type, const Listener& listener) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::find(it->second.begin(), it->second.end(), listener.core_) != it->second.end();
}

ListenerHandle EventDispatcher::addEventListener(const std::string& type, EventCallback fn, const Lifetime& owner) {
    // Each call makes a new core, so adding the same function twice has it called twice; the
    // returned handle tells them apart.
    auto core = std::make_shared<detail::ListenerCore>();
    core->fn = std::move(fn);
    core->tied = true;
    core->owner = owner.token();
    // The tag is the address of the Lifetime object itself, so removeEventListenersOf(&owner)
    // finds this listener.
    core->ownerTag = &owner;
    add(type, core);
    return core;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerHandle& handle) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), handle);
    if (pos == list.end()) return;
    // Replace rather than shift while a dispatch may hold indexes; the
    // dispatch loop works on its own snapshot, so erasing is safe.
    list.erase(pos);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) listeners_.clear();
    else listeners_.erase(type);
}

void EventDispatcher::removeEventListenersOf(const void* ownerTag) {
    // Untagged listeners carry a null tag, so a null argument would otherwise remove all of them.
    if (!ownerTag) return;
    for (auto& [type, list] : listeners_)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c->ownerTag == ownerTag; }),
                   list.end());
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    for (const auto& c : it->second)
        if (c->callable()) return true;
    return false;
}

bool EventDispatcher::invoke(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end() || it->second.empty()) return false;
    // Snapshot: listeners added during this dispatch are not called by it.
    std::vector<std::shared_ptr<detail::ListenerCore>> snapshot = it->second;
    event.currentTarget_ = this;
    bool delivered = false;
    ++dispatchDepth_;
    // The live list is looked up afresh for each core, because a listener may have changed or
    // cleared the map. With A, B and C listening, if A removes B and adds D, then A and C are
    // called and D waits for the next dispatch.
    for (const auto& core : snapshot) {
        if (!core->callable()) continue;
        // Removed during this dispatch: not called any more.
        auto cur = listeners_.find(event.type());
        if (cur == listeners_.end() || std::find(cur->second.begin(), cur->second.end(), core) == cur->second.end())
            continue;
        delivered = true;
        // Keep the callable alive for the call even if the listener removes itself.
        EventCallback fn = core->fn;
        fn(event);
        if (event.stopsImmediatePropagation_) break;
    }
    --dispatchDepth_;
    return delivered;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Clearing the flags lets an event that was stopped earlier be dispatched again.
    event.stopsPropagation_ = false;
    event.stopsImmediatePropagation_ = false;
    bool delivered = invoke(event);
    if (!event.bubbles() || event.propagationStopped()) return delivered;
    // Collect the chain first: listeners may re-parent objects while bubbling.
    std::vector<EventDispatcher*> chain;
    for (EventDispatcher* p = bubbleParent(); p; p = p->bubbleParent()) chain.push_back(p);
    for (EventDispatcher* p : chain) {
        // invoke stands first because `delivered || p->invoke(event)` would skip the parents once
        // anything had been delivered. Calling invoke, not dispatchEvent, leaves target() at the
        // origin while currentTarget() moves up.
        delivered = p->invoke(event) || delivered;
        if (event.propagationStopped()) break;
    }
    return delivered;
}

bool EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, Value data) {
    // The event lives on the stack for this one dispatch, so a listener that wants to keep it must
    // clone it.
    Event e(type, bubbles, std::move(data));
    return dispatchEvent(e);
}

}  // namespace platform
