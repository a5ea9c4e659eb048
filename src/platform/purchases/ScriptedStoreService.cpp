/*
 * Plays back scripted store outcomes and reports them as events. nextOutcome() takes queue entries
 * in order, and deliver() holds an event back until the deliveries are pumped. Kept state comes
 * from a persistent store, or from memory while that store cannot be opened.
 */
#include "platform/purchases/ScriptedStoreService.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace platform::purchases {

// A script that is not an object becomes an empty one, so every queue then counts as missing.
ScriptedStoreService::ScriptedStoreService(Value script, std::string stateStore)
    : _script(script.isObject() ? std::move(script) : Value::object()), _stateName(std::move(stateStore)) {}

ScriptedStoreService::~ScriptedStoreService() {
    // Queued calls hold a bare this, so they are let go before the members are destroyed.
    _lifetime.reset();
    _deliveries.clear();
}

std::size_t ScriptedStoreService::callCount(const std::string& method) const {
    std::size_t n = 0;
    for (const auto& c : _calls) n += c.method == method;
    return n;
}

void ScriptedStoreService::record(std::string method, std::string argument) {
    _calls.push_back({std::move(method), std::move(argument)});
}

Value ScriptedStoreService::nextOutcome(const char* queue) {
    // A queue asked for the first time starts at 0; with two entries, the third call gets null and
    // the index stays at 2.
    std::size_t& index = _positions[queue];
    const Value& list = _script.get(queue);
    if (!list.isArray() || index >= list.size()) return {};
    return list.at(index++);
}

void ScriptedStoreService::deliver(const std::string& type, Value data) {
    _deliveries.post([this, type, data] { dispatchEventWith(type, false, data); }, _lifetime);
}

Value& ScriptedStoreService::state() {
    if (!_state) _state = store::Stores::instance().open(_stateName);
    if (!_state) return _memoryState;
    return _state->data();
}

void ScriptedStoreService::saveState() {
    if (_state) _state->flush();
}

std::int64_t ScriptedStoreService::nextSerial() {
    Value& s = state();
    // A state without a serial gives 1 first; flushing is left to saveState().
    const std::int64_t next = s.get("serial").asInt(0) + 1;
    s.set("serial", next);
    return next;
}

Value readScript(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the store script " + file;
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    bool ok = false;
    Value script = Value::parse(text.str(), &ok);
    // A file holding [1, 2] is refused too, since outcome queues are looked up by name.
    if (!ok || !script.isObject()) {
        error = "the store script " + file + " is not a JSON object";
        return {};
    }
    return script;
}

}  // namespace platform::purchases
