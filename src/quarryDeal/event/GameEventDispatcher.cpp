/*
 * Delivers events to their listeners at once, or keeps them in a queue while paused. Both ways of
 * raising an event check the same flag and finish in deliver. The command helpers fill a data
 * object for execute, which wraps it in a prepared event and sends it through dispatchEvent, so a
 * pause delays commands but does not drop them.
 */
#include "quarryDeal/event/GameEventDispatcher.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ActionNames.h"
#include "quarryDeal/config/CommandNames.h"

namespace quarryDeal::event {

using platform::Event;
using platform::Value;

GameEventDispatcher& GameEventDispatcher::instance() {
    static GameEventDispatcher bus;
    return bus;
}

void GameEventDispatcher::resetForTests() {
    GameEventDispatcher& bus = instance();
    bus.removeEventListeners();
    bus._eventsQueue.clear();
    bus._isPaused = false;
}

// Names the base class explicitly: a plain dispatchEvent call would reach the override below,
// which calls deliver again without end.
bool GameEventDispatcher::deliver(Event& event) { return platform::EventDispatcher::dispatchEvent(event); }

bool GameEventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, Value data) {
    if (_isPaused) {
        if (bubbles || hasEventListener(type)) _eventsQueue.push_back(std::make_shared<Event>(type, bubbles, data));
        // False here means held or dropped, not that a listener refused the event.
        return false;
    }
    Event e(type, bubbles, std::move(data));
    return deliver(e);
}

bool GameEventDispatcher::dispatchEvent(Event& event) {
    if (_isPaused) {
        // The queue needs its own copy, because the caller's event may be a local that ends on
        // return, as in execute.
        _eventsQueue.push_back(event.clone());
        return false;
    }
    return deliver(event);
}

void GameEventDispatcher::execute(const std::string& commandName, const Value& data) {
    Value message = Value::object({{"action", config::ActionNames::EXECUTE_COMMAND}, {"command", commandName}});
    if (auto fields = data.objectPtr()) {
        for (const auto& [key, value] : *fields) {
            if (key == "action" || key == "command") {
                platform::Log::warn("bus", "command " + commandName + ": data field \"" + key + "\" ignored");
                continue;
            }
            message.set(key, value);
        }
    }
    Event e(UPDATE_GAME_MANAGER, false, message);
    dispatchEvent(e);
}

void GameEventDispatcher::executeChangeSceneCommand(const std::string& sceneName, const Value& additionalScenes,
                                                    Value data) {
    if (!data.isObject()) data = Value::object();
    data.set("sceneName", sceneName);
    data.set("additionalScenesToPreload", additionalScenes);
    execute(config::CommandNames::CHANGE_SCENE_COMMAND, data);
}

void GameEventDispatcher::executeCleanControllerCommand(const std::string& controllerName) {
    execute(config::CommandNames::CLEAN_CONTROLLER_COMMAND, Value::object({{"controllerName", controllerName}}));
}

void GameEventDispatcher::executeInitSceneCommand(const std::string& controllerName, Value data) {
    if (!data.isObject()) data = Value::object();
    data.set("controllerName", controllerName);
    execute(config::CommandNames::INIT_SCENE_COMMAND, data);
}

void GameEventDispatcher::pause() { _isPaused = true; }

void GameEventDispatcher::resume() {
    // Cleared before the loop, since the loop runs only while the flag is false and a listener may
    // set it again.
    _isPaused = false;
    while (!_isPaused && !_eventsQueue.empty()) {
        // Taken off the queue before delivery, so a listener that calls resume() itself does not
        // replay the same event; the shared pointer keeps it alive meanwhile.
        std::shared_ptr<Event> next = _eventsQueue.front();
        _eventsQueue.pop_front();
        deliver(*next);
    }
}

}  // namespace quarryDeal::event
