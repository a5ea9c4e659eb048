/*
 * Sends named requests to the game server one at a time and in order, and turns each outcome into
 * an event, a popup or a retry. getData queues a request and sendHead hands the front one to the
 * shared sender; the answer comes back in onReceiveDataComplete or loaderEventHandler, and
 * finishHead then schedules the next. The busy flag covers both a running transfer and a waiting
 * delayed call, so new requests queue behind either. Busy clients are held in a shared map, which
 * is why the handlers take their own reference before clearing the flag. Request ids are tracked
 * across all clients.
 */
#include "quarryDeal/manager/RemoteManager.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/anim/Juggler.h"
#include "platform/app/Application.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/utils/ObjectDumper.h"

namespace quarryDeal::manager {

using config::GlobalConfig;
using config::RequestNames;
using platform::Log;
using platform::Value;

namespace {

const char* const CHANNEL = config::ConsoleChannelNames::REMOTE_CHANNEL;

// Parameter names whose values never reach a log line.
constexpr std::array<std::string_view, 7> SECRET_KEYS = {"fb_at",   "api_token", "session_id", "receipt",
                                                          "signature", "encKey",  "jsonData"};

bool isSecretKey(std::string_view key) {
    return std::find(SECRET_KEYS.begin(), SECRET_KEYS.end(), key) != SECRET_KEYS.end();
}

// One sender serves all clients made by create; a client keeps the sender it was made with, so
// setSender affects later ones only.
std::shared_ptr<RequestSender>& senderSlot() {
    static std::shared_ptr<RequestSender> sender;
    return sender;
}

// The clients that are busy, held so that they outlive a facade that let go
// of them; each leaves when it is idle again.
std::map<const RemoteManager*, std::shared_ptr<RemoteManager>>& busyClients() {
    static std::map<const RemoteManager*, std::shared_ptr<RemoteManager>> clients;
    return clients;
}

// The ids of the requests waiting in the queue of any client. Never freed:
// clients still held at exit (busyClients) reach it from their destructors.
std::multiset<std::string>& queuedIds() {
    static auto* ids = new std::multiset<std::string>();
    return *ids;
}

// Erases a single entry. Erasing by value would drop each equal id, although another client may
// still have the same id queued.
void forgetQueued(const std::string& id) {
    auto& ids = queuedIds();
    if (auto it = ids.find(id); it != ids.end()) ids.erase(it);
}

// The ids of the requests whose success reply was applied in this run.
std::set<std::string>& answeredIds() {
    static auto* ids = new std::set<std::string>();
    return *ids;
}

// Digits are put in front as they are found: 71 gives "z" (35), then "1", so "1z". The loop body
// runs before its test, so 0 gives "0", not an empty text.
std::string base36(std::uint64_t n) {
    std::string out;
    do {
        out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
        n /= 36;
    } while (n);
    return out;
}

bool isNumber(const Value& ex, int code) { return ex.isNumber() && ex.asNumber() == code; }

// ex 0, or the text "0".
bool isSuccess(const Value& ex) { return isNumber(ex, 0) || (ex.isString() && ex.asString() == "0"); }

// 221, as a number or a text: passed on like a success.
bool isPassedOn(const Value& ex) {
    return isNumber(ex, RemoteManager::EX_PASSED_ON) || (ex.isString() && ex.asString() == "221");
}

std::string exText(const Value& ex) { return ex.isNull() ? std::string("none") : ex.toJsonText(); }

// Stops everything on the root clock, as the maintenance popup does once shown.
void stopRootClock() {
    // Falls back to the application's own juggler when the manager has no root clock.
    auto root = JugglerManager::instance().root();
    if (!root) root = platform::app::Application::instance().juggler();
    if (root) root->purge();
}

}  // namespace

// Held through shared pointers to const, so a reply handler can go on using a request after it has
// left the queue.
struct RemoteManager::QueuedRequest {
    std::string name;
    std::string method;
    Value data;
    std::string id;
};

// ---------------------------------------------------------------------------
// HttpRequestSender

RequestSender::Handle HttpRequestSender::send(const OutgoingRequest& request, const platform::Lifetime& owner,
                                              Completion onComplete, Failure onFailure) {
    auto& client = platform::net::HttpClient::instance();
    // The file is set only when it is configured and differs from the client's present one.
    if (!GlobalConfig::CA_FILE.empty() && client.caFile() != GlobalConfig::CA_FILE)
        client.setCaFile(GlobalConfig::CA_FILE);
    auto r = platform::net::Request::formPost(request.url, request.fields);
    r.name = request.name;
    return client.send(
        std::move(r), owner,
        [done = std::move(onComplete)](const platform::net::Response& response) { done(response.body); },
        [failed = std::move(onFailure)](const platform::net::TransferError& error) { failed(error.message); });
}

void HttpRequestSender::cancel(Handle handle) { platform::net::HttpClient::instance().cancel(handle); }

// ---------------------------------------------------------------------------
// RemoteManager: set-up

std::shared_ptr<RemoteManager> RemoteManager::create() {
    return std::shared_ptr<RemoteManager>(new RemoteManager(sender()));
}

void RemoteManager::setSender(std::shared_ptr<RequestSender> sender) { senderSlot() = std::move(sender); }

std::shared_ptr<RequestSender> RemoteManager::sender() {
    if (!senderSlot()) senderSlot() = std::make_shared<HttpRequestSender>();
    return senderSlot();
}

void RemoteManager::resetForTests() {
    senderSlot().reset();
    // Taken out first: a client going away here must not find itself in the map.
    auto clients = std::move(busyClients());
    busyClients().clear();
    answeredIds().clear();
}

std::string RemoteManager::newRequestId() {
    // The device clock when the first id was drawn, and the process: two
    // runs never share a prefix, even with the same clock.
    static const std::string prefix =
        base36(static_cast<std::uint64_t>(std::max<std::int64_t>(platform::Time::deviceNowMs(), 0))) + "-" +
        base36(static_cast<std::uint64_t>(::getpid()));
    static std::uint64_t counter = 0;
    // The counter is raised before use and never restarts within a run: the first id ends in "-1",
    // the 36th in "-10".
    return prefix + "-" + base36(++counter);
}

bool RemoteManager::isInFlight(const std::string& requestId) { return queuedIds().count(requestId) > 0; }

bool RemoteManager::alreadyAnswered(const std::string& requestId) {
    if (requestId.empty()) return false;
    // Asks and records in one step: the first call with an id returns false and remembers it,
    // later ones return true. Call it only when the reply is about to be applied. An empty id is
    // never remembered.
    return !answeredIds().insert(requestId).second;
}

RemoteManager::RemoteManager(std::shared_ptr<RequestSender> sender)
    : _sender(std::move(sender)), _baseUrl(GlobalConfig::API_URL) {}

// A transfer in progress is tied to _work: the transport drops it once the
// client is gone.
RemoteManager::~RemoteManager() {
    // Ids of requests that die with the client must leave the shared set, or isInFlight would go
    // on reporting them.
    for (const auto& request : _queue) forgetQueued(request->id);
}

void RemoteManager::clean() {
    // Stops the transfer and the delayed call but leaves the queue and its ids in place. With the
    // busy flag off, the next getData sends the front request.
    if (_transfer) _sender->cancel(_transfer);
    _transfer = 0;
    if (_pendingCall) _pendingCall->cancel();
    _pendingCall.reset();
    _work.reset();
    // Comes last, because leaving the busy map can release the last reference to this client.
    setBusy(false);
}

// ---------------------------------------------------------------------------
// Sending

void RemoteManager::getData(const std::string& requestName, const std::string& method, const Value& parameters,
                            bool resend) {
    // These names are neither queued nor answered: the caller gets no event for them.
    if (requestName == RequestNames::SAVE_LEVEL_FINISHED ||
        RequestNames::contains(RequestNames::OFFLINE_REQUESTS, requestName))
        return;
    // A resend ignores the parameters and queues nothing; it only starts the front request if the
    // client is idle.
    if (resend) {
        if (_queue.empty()) {
            Log::info(CHANNEL, "nothing to send again for " + requestName);
            return;
        }
    } else {
        // Works on a clone, so the caller's parameters keep their id. An id given by the caller is
        // reused, which lets a repeated request be recognised; it is moved out of the data because
        // buildRequest sends it as a field of its own.
        Value data = parameters.isObject() ? parameters.clone() : Value::object();
        std::string id = data.get(REQUEST_ID).asString();
        data.erase(REQUEST_ID);
        if (id.empty()) id = newRequestId();
        data.set("mobile", true);
        queuedIds().insert(id);
        _queue.push_back(
            std::make_shared<const QueuedRequest>(QueuedRequest{requestName, method, std::move(data), std::move(id)}));
    }
    // While busy, the request waits for finishHead to reach it.
    if (!_busy) sendHead();
}

void RemoteManager::sendHead() {
    if (_queue.empty()) {
        setBusy(false);
        return;
    }
    const QueuedRequest& head = *_queue.front();
    if (head.method != "POST")
        Log::warn(CHANNEL, head.name + " asked for the method \"" + head.method + "\"; requests travel as form posts");
    Log::debug(CHANNEL, "Calling " + head.name + "\n" + utils::ObjectDumper::dump(loggable(head.data)));
    // Remembered for the log lines, since the request has left the queue by the time its reply is
    // judged.
    _lastRequestName = head.name;
    setBusy(true);
    // Sending does not take the request off the queue. It stays in front until finishHead, so a
    // retry sends the same data under the same id.
    _transfer = _sender->send(
        buildRequest(head), _work, [this](const std::string& body) { onReceiveDataComplete(body); },
        [this](const std::string& error) { loaderEventHandler(error); });
}

void RemoteManager::callNext() { sendHead(); }

void RemoteManager::retry() { sendHead(); }

void RemoteManager::forceRetry() {
    // A request given up after its retries goes out again first; the queue
    // went on without it meanwhile.
    if (_givenUp) {
        // finishHead had removed the id when the request was given up, so it is registered again
        // before the request rejoins the queue.
        queuedIds().insert(_givenUp->id);
        _queue.push_front(std::move(_givenUp));
        _givenUp.reset();
        if (_transfer) return;  // it follows the transfer under way
    }
    // With no transfer running, a waiting delayed call is replaced by sending at once; otherwise
    // it would send the front request a second time.
    if (_transfer || _queue.empty()) return;
    if (_pendingCall) _pendingCall->cancel();
    _pendingCall.reset();
    // Starts at 1, not 0, so a forced attempt has one automatic retry fewer than a new request.
    _retryCount = 1;
    sendHead();
}

OutgoingRequest RemoteManager::buildRequest(const QueuedRequest& request) const {
    OutgoingRequest out;
    out.name = request.name;
    out.fields = {{"api_token", GlobalConfig::API_TOKEN}, {"session_id", GlobalConfig::phpSessionId}};
    // This request packs its parameters into one scrambled "data" field and its address has no
    // "&_c=1"; the others send one form field per value. Token, session and request id travel
    // unscrambled in both forms.
    if (request.name == RequestNames::LEVEL_FINISHED) {
        out.url = _baseUrl + request.name;
        out.fields.push_back({"data", scrambledPayload(request.data, GlobalConfig::X_KEY)});
    } else {
        out.url = _baseUrl + request.name + "&_c=1";
        auto fields = formFields(request.data);
        out.fields.insert(out.fields.end(), fields.begin(), fields.end());
    }
    out.fields.push_back({REQUEST_ID, request.id});
    return out;
}

void RemoteManager::schedule(void (RemoteManager::*step)(), double delay) {
    // At most one delayed step is pending per client; a new one replaces the old.
    if (_pendingCall) _pendingCall->cancel();
    _pendingCall = JugglerManager::instance().ui()->delayedCall(
        [this, step] {
            // The step may clear the busy flag and with it the map's reference, so the client is
            // held until the step returns.
            auto hold = weak_from_this().lock();
            // Cleared before the step, because the step may schedule another call, which must not
            // be wiped afterwards.
            _pendingCall.reset();
            (this->*step)();
        },
        delay, _work);
    // The wait counts as busy, so a getData during it cannot start a second transfer.
    setBusy(true);
}

void RemoteManager::setBusy(bool busy) {
    _busy = busy;
    if (busy) {
        // No entry is made when no shared pointer owns the client; for a client already in the
        // map, emplace changes nothing.
        if (auto self = weak_from_this().lock()) busyClients().emplace(this, std::move(self));
    } else {
        // The callers hold their own reference while they go on.
        busyClients().erase(this);
    }
}

// ---------------------------------------------------------------------------
// Outcomes

std::shared_ptr<const RemoteManager::QueuedRequest> RemoteManager::head() const {
    return _queue.empty() ? nullptr : _queue.front();
}

// Ends the front request whatever its outcome, and gives the next one a full set of retries. Busy
// goes off and comes back on through schedule if more requests wait, so the client is idle only
// with an empty queue.
void RemoteManager::finishHead() {
    if (!_queue.empty()) {
        forgetQueued(_queue.front()->id);
        _queue.pop_front();
    }
    _retryCount = 0;
    setBusy(false);
    if (!_queue.empty()) schedule(&RemoteManager::callNext, NEXT_REQUEST_DELAY);
}

void RemoteManager::onReceiveDataComplete(const std::string& body) {
    auto hold = weak_from_this().lock();
    _transfer = 0;
    // Fetched before finishHead pops it; the id is needed below to detect a second reply.
    const auto request = head();
    finishHead();
    // Errors end in a popup only if the client handles errors and is not set to report failures;
    // otherwise the caller gets them as an event.
    const bool popups = _handleErrors && !_reportFailures;

    bool parsed = false;
    Value reply = Value::parse(body, &parsed);
    // A valid JSON array or plain number ends here too, as the codes below are read from an
    // object.
    if (!parsed || !reply.isObject()) {
        Log::warn(CHANNEL, std::string("Could not pars response ") + (parsed ? "(not an object)" : "(not JSON)") +
                               " of " + _lastRequestName);
        if (popups)
            openPopup(config::PopupNames::ERROR_POPUP, popupData());
        else
            dispatchReply(Value::object({{"error", 1}}));
        return;
    }

    const Value& ex = reply.get("ex");
    // With error handling off, or during the friends access check, no code is examined here and
    // the reply goes on to the caller, whatever its ex.
    if (!isSuccess(ex) && _handleErrors && !GlobalConfig::checkingFriendsAccess) {
        // Sent under the fixed event name, even if another response name was set.
        if (isNumber(ex, EX_SAVE_PROGRESS_DONE)) {
            dispatchEventWith(config::SaveProgressEvents::SAVE_PROGRESS_DONE, false, reply);
            return;
        }
        // With popups on, these codes end in silence: the listeners get no event. Otherwise the
        // reply is handed over unchanged.
        for (int code : EX_DROPPED)
            if (isNumber(ex, code)) {
                Log::warn(CHANNEL, "reply code " + exText(ex) + " of " + _lastRequestName +
                                       (popups ? " dropped" : " handed to the caller"));
                if (!popups) dispatchReply(reply);
                return;
            }
        // finishHead has already scheduled the next request by now, so that call has to be
        // cancelled. The popup opens even when failures are reported to the caller.
        if (isNumber(ex, EX_MAINTENANCE)) {
            Log::warn(CHANNEL, "Handled errror " + exText(ex) + " of " + _lastRequestName);
            // The queue stays where it is: the game stands still from here.
            if (_pendingCall) _pendingCall->cancel();
            _pendingCall.reset();
            setBusy(false);
            openPopup(config::PopupNames::MAINTENANCE_POPUP, Value::object());
            return;
        }
        if (!isPassedOn(ex)) {
            Log::warn(CHANNEL, "Unhandled errror " + exText(ex) + " of " + _lastRequestName);
            if (popups)
                openPopup(config::PopupNames::ERROR_POPUP, popupData());
            else
                dispatchReply(reply);
            return;
        }
    }
    // A success without its result has applied nothing: the request sent
    // again is still answered.
    const bool withResult = reply.get("res").isObject() || reply.get("res").isArray();
    // Only a reply that carries a result marks the id as answered. The reply to a repeat of such a
    // request is then dropped, with neither hook nor event.
    if (request && (isSuccess(ex) || isPassedOn(ex)) && withResult) {
        if (alreadyAnswered(request->id)) {
            Log::warn(CHANNEL, "a second reply to the " + request->name + " request " + request->id +
                                   " is not applied");
            return;
        }
        // Runs before the listeners, and once per id in a run.
        if (_answeredHook) _answeredHook(request->name, request->id, reply);
    }
    dispatchReply(reply);
}

void RemoteManager::loaderEventHandler(const std::string& error) {
    auto hold = weak_from_this().lock();
    _transfer = 0;
    const std::string failureEvent =
        _errorEventName.empty() ? std::string(config::SaveProgressEvents::SAVE_PROGRESS_ERROR) : _errorEventName;
    Log::warn(CHANNEL, _lastRequestName + " failed: " + error);

    // The count starts at 0 and is raised before each retry, so a new request is sent at most
    // MAX_RETRY_COUNT + 1 times. The failure event goes out after each failed attempt, not just
    // the last, and the retry is scheduled before it so that listeners find the client busy.
    if (_handleErrors && _retryCount < MAX_RETRY_COUNT) {
        ++_retryCount;
        schedule(&RemoteManager::retry, RETRY_DELAY);
        dispatchEventWith(failureEvent, false, error);
        return;
    }
    // Given up: the request leaves the queue, so that its outcome is never
    // taken for the next request's, and the queue goes on. With the error
    // popup it is kept, so the popup's retry can send it again.
    const bool popups = _handleErrors && !_reportFailures;
    // Must come before finishHead, which pops the request. There is one place for it: a later
    // request given up takes the place of an earlier one.
    if (popups && !_queue.empty()) _givenUp = _queue.front();
    finishHead();
    dispatchEventWith(failureEvent, false, error);
    if (popups) {
        Value data = popupData();
        data.set("label", CONNECTION_LOST_LABEL);
        openPopup(config::PopupNames::ERROR_POPUP, std::move(data));
    } else {
        // A caller without popups thus gets two events for a lost request: the failure event, then
        // this reply. Listeners to both must settle the request once.
        dispatchReply(Value::object({{"error", 1}}));
    }
}

void RemoteManager::dispatchReply(Value data) {
    const std::string name =
        _responseEventName.empty() ? std::string(config::SaveProgressEvents::SAVE_PROGRESS_DONE) : _responseEventName;
    dispatchEventWith(name, false, std::move(data));
}

Value RemoteManager::popupData() const {
    Value data = Value::object();
    // Gives the popup a reference to this client, which also keeps the client alive while the
    // popup data exists.
    if (auto self = std::const_pointer_cast<RemoteManager>(weak_from_this().lock()))
        data.set("manager", Value::ref(std::move(self)));
    return data;
}

void RemoteManager::openPopup(const char* popupName, Value data) {
    // The code below runs only if the popup was not made. For maintenance the clock is then
    // stopped here, as the popup would have done.
    if (interfaces::popups().openPopup(popupName, data)) return;
    if (std::string_view(popupName) == config::PopupNames::MAINTENANCE_POPUP) {
        Log::error(CHANNEL, "the maintenance popup could not be made; the game is stopped without it");
        stopRootClock();
    } else {
        Log::error(CHANNEL, std::string("the popup ") + popupName + " could not be made; the game goes on");
    }
}

// ---------------------------------------------------------------------------
// Encoding

std::string RemoteManager::xor_encrypt_decrypt(std::string_view text, std::string_view key) {
    // The key repeats along the text: with a key of two bytes, the third byte of the text meets
    // the first of the key. 'A' (65) with a key byte of 32 gives 'a' (97), and a second pass with
    // the same key gives the text back.
    std::string out(text);
    if (key.empty()) return out;
    for (std::size_t i = 0, j = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key[j]);
        if (++j == key.size()) j = 0;
    }
    return out;
}

std::string RemoteManager::scrambledPayload(const Value& parameters, const std::string& key) {
    Value payload = Value::object();
    // Array names get "[]" as in the form fields, but the array stays one JSON value: "ids" with
    // [4, 7] becomes "ids[]" with [4, 7]. The JSON text is then combined with the key and put in
    // base64, since the result can hold arbitrary bytes, and wrapped as "ed".
    if (auto fields = parameters.objectPtr())
        for (const auto& [name, value] : *fields) payload.set(value.isArray() ? name + "[]" : name, value);
    const std::string json = payload.toJsonText();
    if (key.empty()) Log::warn(CHANNEL, "no session key: the LevelFinished payload travels unscrambled");
    return Value::object({{"ed", platform::base64Encode(xor_encrypt_decrypt(json, key))}}).toJsonText();
}

platform::net::FormFields RemoteManager::formFields(const Value& parameters) {
    platform::net::FormFields fields;
    auto text = [](const Value& v) {
        std::string out;
        return platform::net::formValueText(v, out) ? out : v.toJsonText();
    };
    if (auto entries = parameters.objectPtr()) {
        for (const auto& [name, value] : *entries) {
            // An array gives one field per item: "ids" with [4, 7] becomes "ids[]" 4 and "ids[]"
            // 7, in order. An empty array gives no field at all. Values without a plain form text
            // are sent as JSON.
            if (auto list = value.arrayPtr()) {
                for (const auto& item : *list) fields.push_back({name + "[]", text(item)});
            } else {
                fields.push_back({name, text(value)});
            }
        }
    }
    return fields;
}

// Builds a copy for the log and goes down through arrays and objects, so a listed name is hidden
// at any depth. What stands under such a name is replaced whole, without a look inside. The
// request data itself is not changed.
Value RemoteManager::loggable(const Value& parameters) {
    if (auto list = parameters.arrayPtr()) {
        Value out = Value::array();
        for (const auto& item : *list) out.push(loggable(item));
        return out;
    }
    auto entries = parameters.objectPtr();
    if (!entries) return parameters;
    Value out = Value::object();
    for (const auto& [name, value] : *entries) out.set(name, isSecretKey(name) ? Value("(not shown)") : loggable(value));
    return out;
}

}  // namespace quarryDeal::manager
