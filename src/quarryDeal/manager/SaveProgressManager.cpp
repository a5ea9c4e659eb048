/*
 * Forwards the calls of one facade to the manager it is bound to and adds the local bookkeeping
 * around a request. Most of that work sits in getData, which prepares a private copy of the
 * parameters, informs the local store where needed and only then hands the request on. Two paths
 * lead back from a server reply to the local store: the copy listener, which belongs to the
 * facade, and the hook on the client, which may outlive it. The local store is reached through one
 * table of functions shared by all facades. After clean() there is no bound manager, so each
 * forwarding method checks for null first.
 */
#include "quarryDeal/manager/SaveProgressManager.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/RemoteManager.h"

namespace quarryDeal::manager {

using config::GlobalConfig;
using config::RequestNames;
using platform::Log;
using platform::Value;

namespace {

const char* const CHANNEL = config::ConsoleChannelNames::REMOTE_CHANNEL;

// Every call of the facade into the local progress store is here.
SaveProgressManager::LocalStore offlineStore() {
    SaveProgressManager::LocalStore store;
    // Every call gives the same shared manager, so facades bound locally share its listeners and
    // settings.
    store.instance = [] { return std::shared_ptr<interfaces::IProgressManager>(OfflineProgressManager::sharedInstance()); };
    store.saveState = [](const Value& res) { OfflineProgressManager::getInstance().saveState(res, true); };
    store.duplicateForOffline = [](const std::string& name, const Value& parameters) {
        OfflineProgressManager::getInstance().duplicateForOffline(name, parameters);
    };
    store.savePurchasedItem = [](const Value& parameters) {
        OfflineProgressManager::getInstance().savePurchasedItem(parameters);
    };
    store.keepLevelResult = [](const Value& parameters) {
        return OfflineProgressManager::getInstance().keepLevelResult(parameters);
    };
    store.levelResultDelivered = [](const std::string& requestId) {
        OfflineProgressManager::getInstance().levelResultDelivered(requestId);
    };
    return store;
}

// Built on first use, so it does not depend on the initialisation order of other static objects.
// It is returned by reference because setLocalStore and resetForTests assign through it.
SaveProgressManager::LocalStore& localStore() {
    static SaveProgressManager::LocalStore store = offlineStore();
    return store;
}

}  // namespace

// Gaps are filled from a fresh offlineStore(), not from the table in use: a second call that sets
// only saveState drops the other members set by the first. Facades already bound keep their
// manager until they bind again, but their later store calls use the new table.
void SaveProgressManager::setLocalStore(LocalStore store) {
    LocalStore defaults = offlineStore();
    if (!store.instance) store.instance = std::move(defaults.instance);
    if (!store.saveState) store.saveState = std::move(defaults.saveState);
    if (!store.duplicateForOffline) store.duplicateForOffline = std::move(defaults.duplicateForOffline);
    if (!store.savePurchasedItem) store.savePurchasedItem = std::move(defaults.savePurchasedItem);
    if (!store.keepLevelResult) store.keepLevelResult = std::move(defaults.keepLevelResult);
    if (!store.levelResultDelivered) store.levelResultDelivered = std::move(defaults.levelResultDelivered);
    localStore() = std::move(store);
}

void SaveProgressManager::resetForTests() { localStore() = offlineStore(); }

SaveProgressManager::SaveProgressManager(bool forceLocal) : _forceLocal(forceLocal) {
    _copyListener.set([this](platform::Event& e) { onSyncCallResponse(e); });
    // The tag lets unbind() find this listener through removeEventListenersOf(this), under
    // whatever reply name it was added.
    _copyListener.setOwnerTag(this);
    event::GameEventDispatcher::instance().addEventListener(
        event::EventNames::RESET_REMOTING, [this](platform::Event&) { onResetRemotingHandler(); }, _lifetime);
    create();
}

SaveProgressManager::~SaveProgressManager() { clean(); }

// The configuration flags are read only here, so changing them has no effect on an existing facade
// until the next RESET_REMOTING. With REMOTE and TEMPORAY_OFFLINE both true, the facade binds to
// the local store.
void SaveProgressManager::create() {
    _online = !_forceLocal && GlobalConfig::REMOTE && !GlobalConfig::TEMPORAY_OFFLINE;
    if (_online) {
        auto client = RemoteManager::create();
        // A new client starts with this setting off, so the remembered value is applied before any
        // request can go out.
        client->setReportFailures(_reportFailures);
        _bound = std::move(client);
    } else
        _bound = localStore().instance();
    Log::info(CHANNEL, std::string("request facade bound to the ") + (_online ? "server" : "local store") +
                           " (REMOTE " + (GlobalConfig::REMOTE ? "true" : "false") + ", TEMPORAY_OFFLINE " +
                           (GlobalConfig::TEMPORAY_OFFLINE ? "true" : "false") +
                           (_forceLocal ? ", forced local)" : ")"));
}

void SaveProgressManager::unbind() {
    // Removes only what carries this facade's tag, since the local manager also holds listeners of
    // other facades.
    if (_bound) _bound->removeEventListenersOf(this);
    _bound.reset();
    _online = false;
}

void SaveProgressManager::onResetRemotingHandler() {
    if (_bound) _bound->removeEventListeners();
    unbind();
    create();
}

void SaveProgressManager::clean() {
    // Goes first to end the bus listener; otherwise a later RESET_REMOTING would bind the cleaned
    // facade again. The destructor repeats this after an explicit clean, and unbind() then finds
    // no manager.
    _lifetime.reset();
    unbind();
}

void SaveProgressManager::setHandleSyncData(bool value) {
    if (_bound) _bound->setHandleSyncData(value);
}

void SaveProgressManager::setHandleErrors(bool value) {
    if (_bound) _bound->setHandleErrors(value);
}

void SaveProgressManager::setReportFailures(bool value) {
    _reportFailures = value;
    // The cast gives null for the local store and after clean(); the value stored above then waits
    // for the next create().
    if (auto client = std::dynamic_pointer_cast<RemoteManager>(_bound)) client->setReportFailures(value);
}

void SaveProgressManager::setRequestResponseEventName(const std::string& name) {
    if (_bound) _bound->setRequestResponseEventName(name);
}

std::string SaveProgressManager::requestResponseEventName() const {
    return _bound ? _bound->requestResponseEventName() : std::string();
}

void SaveProgressManager::getData(const std::string& requestName, const std::string& method, const Value& parameters,
                                  bool resend, bool) {
    if (!_bound) {
        Log::warn(CHANNEL, requestName + " asked of a request facade that was cleaned; not sent");
        return;
    }
    // One copy for everything below: nothing changes the caller's object.
    Value data = parameters.isObject() ? parameters.clone() : Value::object();
    // Holds the manager until the call returns, even if a step below leads to this facade being
    // unbound.
    const auto bound = _bound;
    // Must come before the other steps: it may write the request id into data, which the send
    // below needs to carry.
    if (_online && requestName == RequestNames::LEVEL_FINISHED) keepUntilDelivered(data);
    if (_online && RequestNames::contains(RequestNames::SAVE_STATE_REQUESTS, requestName)) {
        // Without a reply event name the reply goes out as "saveProgressDone"
        // and is not copied.
        const std::string replyName = bound->requestResponseEventName();
        // The listener is placed under the name valid now, so callers set the reply event name
        // before getData.
        if (!replyName.empty()) bound->addEventListener(replyName, _copyListener);
    }
    if (_online && RequestNames::contains(RequestNames::DUPLICATE_FOR_OFFLINE, requestName))
        localStore().duplicateForOffline(requestName, data);
    if (!_online && requestName == RequestNames::BUY) {
        // The id goes into a separate copy, so the request passed to the bound manager stays
        // without it. An id given by the caller is kept.
        Value record = data.clone();
        if (record.get(RemoteManager::REQUEST_ID).asString().empty())
            record.set(RemoteManager::REQUEST_ID, RemoteManager::newRequestId());
        localStore().savePurchasedItem(record);
    }
    bound->getData(requestName, method, data, resend);
}

// Changes data in place. For example, if the store keeps a result under "r7", data gets request_id
// "r7", the client sends that id, and a reply with the result calls levelResultDelivered("r7"). If
// the store returns an empty id, data stays as it is and the client draws an id itself.
void SaveProgressManager::keepUntilDelivered(Value& data) {
    auto client = std::dynamic_pointer_cast<RemoteManager>(_bound);
    if (!client) return;
    // A result sent again already carries the id it was kept under.
    if (data.get(RemoteManager::REQUEST_ID).asString().empty()) {
        const std::string id = localStore().keepLevelResult(data);
        if (!id.empty()) data.set(RemoteManager::REQUEST_ID, id);
    }
    // The reply may come after this facade is gone: the hook holds nothing of it.
    client->setAnsweredHook([](const std::string& name, const std::string& id, const Value& reply) {
        // The hook stays on the client and hears the success replies of its other requests too.
        if (name != RequestNames::LEVEL_FINISHED) return;
        // Only a reply that carries the result tells that the server has it.
        const Value& res = reply.get("res");
        // Without "lUL" in res the result stays kept, even though the reply counted as a success.
        // The store is looked up when the reply arrives, not when the hook is set.
        if (res.isObject() && res.has("lUL")) localStore().levelResultDelivered(id);
    });
}

void SaveProgressManager::onSyncCallResponse(platform::Event& event) {
    // Copies one reply per registration: the listener is taken off before the copy, and getData
    // adds it again for the next request. Using the event's own type still works if the reply name
    // has changed since.
    if (_bound) _bound->removeEventListener(event.type(), _copyListener);
    const Value& reply = event.data();
    // A failure reported as {error: 1} has no res and leaves the stored state untouched.
    if (reply.has("res")) localStore().saveState(reply.get("res"));
}

// ---------------------------------------------------------------------------
// Listener operations

void SaveProgressManager::addEventListener(const std::string& type, platform::Listener& listener) {
    if (_bound) _bound->addEventListener(type, listener);
}

platform::ListenerHandle SaveProgressManager::addEventListener(const std::string& type, platform::EventCallback fn,
                                                               const platform::Lifetime& owner) {
    // After clean() the callback is discarded and the caller gets a null handle.
    return _bound ? _bound->addEventListener(type, std::move(fn), owner) : nullptr;
}

void SaveProgressManager::removeEventListener(const std::string& type, platform::Listener& listener) {
    if (_bound) _bound->removeEventListener(type, listener);
}

void SaveProgressManager::removeEventListener(const std::string& type, const platform::ListenerHandle& handle) {
    if (_bound) _bound->removeEventListener(type, handle);
}

void SaveProgressManager::removeEventListeners(const std::string& type) {
    // An empty type clears the whole manager; on the local store this includes listeners added
    // through other facades.
    if (_bound) _bound->removeEventListeners(type);
}

// False can also mean that the facade was cleaned and nothing was dispatched.
bool SaveProgressManager::dispatchEvent(platform::Event& event) { return _bound && _bound->dispatchEvent(event); }

bool SaveProgressManager::dispatchEventWith(const std::string& type, bool bubbles, Value data) {
    return _bound && _bound->dispatchEventWith(type, bubbles, std::move(data));
}

bool SaveProgressManager::hasEventListener(const std::string& type) const {
    return _bound && _bound->hasEventListener(type);
}

}  // namespace quarryDeal::manager
