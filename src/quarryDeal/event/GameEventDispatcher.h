// The process-wide event bus. Features raise events by name with a loose
// data value and listen to the names they care about; commands are executed
// by name through the bus (see execute()).
//
// While the bus holds (the application is in the background):
//  - every prepared event object (dispatchEvent: every command message and a
//    few events that must never be lost) is queued, listened to or not;
//  - an event raised by name (dispatchEventWith) is queued only when its name
//    has a listener at that moment, or it bubbles; otherwise it is dropped,
//    even if a listener is added before the replay.
// resume() replays the queue in order to the listeners each name has then.
// A listener that calls pause() during the replay stops it, leaving the rest
// queued in order; events raised during the replay are delivered at once,
// ahead of the events still queued.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace quarryDeal::event {

class GameEventDispatcher : public platform::EventDispatcher {
public:
    // The one bus event that carries command messages.
    static constexpr const char* UPDATE_GAME_MANAGER = "updateGameManager";

    static GameEventDispatcher& instance();
    // No listeners, nothing held, delivering.
    static void resetForTests();

    // Raising by name: delivered at once, or held by the rule above.
    bool dispatchEventWith(const std::string& type, bool bubbles = false, platform::Value data = {});
    // Raising a prepared event object: delivered at once, or always held.
    // (The base class's dispatchEventWith, reached through a base reference,
    // lands here too.)
    bool dispatchEvent(platform::Event& event) override;

    // Runs a command through the bus: raises "updateGameManager" as a
    // prepared event with {action: "executeCommand", command, and the fields
    // of `data` in order}. Objects inside `data` are shared, not copied.
    // Fields named action or command in `data` are ignored (with a log line):
    // they cannot change which command runs.
    void execute(const std::string& commandName, const platform::Value& data = {});
    // Writes sceneName and additionalScenesToPreload into `data` (a new
    // object when it is null; the caller's object otherwise) and executes
    // "changeSceneCommand" with it.
    void executeChangeSceneCommand(const std::string& sceneName, const platform::Value& additionalScenes = {},
                                   platform::Value data = {});
    // Executes "cleanControllerCommand" with {controllerName}.
    void executeCleanControllerCommand(const std::string& controllerName);
    // Writes controllerName into `data` (a new object when null) and
    // executes "initSceneCommand" with it.
    void executeInitSceneCommand(const std::string& controllerName, platform::Value data = {});

    // Starts holding; a second call changes nothing.
    void pause();
    // Stops holding and replays what was held.
    void resume();
    bool isPaused() const { return _isPaused; }
    std::size_t heldCount() const { return _eventsQueue.size(); }

private:
    GameEventDispatcher() = default;
    bool deliver(platform::Event& event);

    bool _isPaused = false;
    std::deque<std::shared_ptr<platform::Event>> _eventsQueue;
};

}  // namespace quarryDeal::event
