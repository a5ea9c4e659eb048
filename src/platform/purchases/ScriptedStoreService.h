// What the phone stores' stand-ins share: a script of outcomes, answers
// delivered as events on a later turn of the main loop, the state a real
// store keeps between runs (in a persistent store of its own), and a record
// of the calls made (never with receipts, signatures or tokens).
//
// A script is a JSON object; its outcome queues are arrays whose entries are
// taken one per call, in order. An empty or missing queue answers every call
// with its default outcome.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/facebook/DeferredCalls.h"

namespace platform::store {
class Store;
}

namespace platform::purchases {

class ScriptedStoreService : public EventDispatcher {
public:
    struct Call {
        std::string method;
        std::string argument;
    };

    ~ScriptedStoreService() override;

    // Delivers the answers queued so far; returns how many.
    std::size_t pump() { return _deliveries.pump(); }
    std::size_t pendingAnswers() const { return _deliveries.pending(); }
    // The queue of later deliveries; a forwarder hands them to the main loop.
    facebook::DeferredCalls& deliveries() { return _deliveries; }

    const std::vector<Call>& calls() const { return _calls; }
    std::size_t callCount(const std::string& method) const;
    void clearCalls() { _calls.clear(); }

protected:
    // `stateStore`: the persistent store holding what the store keeps
    // between runs (opened on first use).
    ScriptedStoreService(Value script, std::string stateStore);

    const Value& script() const { return _script; }
    void record(std::string method, std::string argument = {});
    // The next entry of an outcome queue of the script, or null when it is empty.
    Value nextOutcome(const char* queue);
    // Dispatches the event on a later turn.
    void deliver(const std::string& type, Value data);
    // The kept state (an object) and its writing to disk.
    Value& state();
    void saveState();
    // A number that goes up by one per call and is kept between runs.
    std::int64_t nextSerial();

private:
    Value _script;
    std::string _stateName;
    std::shared_ptr<store::Store> _state;
    Value _memoryState = Value::object();
    std::vector<Call> _calls;
    std::map<std::string, std::size_t> _positions;
    facebook::DeferredCalls _deliveries;
    Lifetime _lifetime;
};

// Reads a script file: a JSON object, or null with the reason in `error`.
Value readScript(const std::string& file, std::string& error);

}  // namespace platform::purchases
