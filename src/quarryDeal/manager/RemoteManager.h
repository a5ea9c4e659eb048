// The server client: sends the named requests of one request facade to the
// game's server, one at a time, as HTTPS form posts to GlobalConfig::API_URL
// followed by the request name.
//
// Queue: requests wait in first-come order; the head is the request being
// sent, awaited or retried. Each waiting request goes out 0.5 s after the
// outcome of the one before; a failed transfer is sent again up to
// MAX_RETRY_COUNT times, 3 s apart. Both delays run on the "ui" clock.
//
// Replies are JSON envelopes {ex, res, ad}, raised as events on the client
// under the reply event name (or "saveProgressDone"). With handleErrors on,
// reply codes are acted on:
//   207                 raised as "saveProgressDone", whatever the reply name
//   81, 84, 102, 215    dropped, nobody hears of them
//   218                 the maintenance popup; the queue stops here
//   221 (or "221")      passed on like a success
//   anything else       the error popup
// (only numbers match 207, 81, 84, 102, 215 and 218; an absent ex is a code).
// An unreadable reply (not JSON, or JSON that is not an object) opens the
// error popup; a transfer that still fails after the retries opens the error
// popup with "game_connection_lost". With handleErrors off (or while the
// start-up checks whether friends can be read) every reply reaches the
// caller unchanged, an unreadable one as {error: 1}, and a failed transfer is
// not retried: the caller hears "saveProgressError" and, under the reply
// name, {error: 1}. Whatever the outcome, the queue goes on with the next
// request, except after maintenance.
//
// Request ids: every request carries a field "request_id", an id of its own
// that stays the same over its retries and re-sends, so that a server can
// tell a request it has already applied from a new one. A caller that keeps
// a request for sending again later (a level's result) gives the id itself
// as the parameter "request_id"; otherwise the client draws one. The client
// applies at most one success reply per request id in a run: a second one
// (the same request answered through another client) is logged and dropped.
//
// Reporting failures (setReportFailures): with handleErrors on, transfers are
// still retried and maintenance still stops the game, but a reply code that
// would be dropped or would open the error popup, an unreadable reply and a
// transfer given up after its retries reach the caller instead (the reply
// itself, or {error: 1}), with no popup. Start-up and the end of a level use
// it, so that neither waits for ever on a reply that never comes nor shows
// a popup the player cannot act on.
//
// "LevelFinished" carries its parameters in one field, data = {"ed": B}: B is
// the Base64 of the parameters' UTF-8 JSON text XORed byte by byte with the
// session's key (GlobalConfig::X_KEY). The caller's parameter object is never
// changed: the client keeps a copy.
//
// The client keeps itself alive while it is busy (a transfer, a retry or the
// next send pending), so a facade may let go of it while its requests are
// still under way. Nothing it holds calls back once it is gone or cleaned.
// Log lines never hold session tokens, access tokens, keys, receipts or
// signatures.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/net/FormEncoding.h"
#include "quarryDeal/interfaces/IProgressManager.h"

namespace platform::anim {
class DelayedCall;
}

namespace quarryDeal::manager {

// One transfer as the server client asks for it.
struct OutgoingRequest {
    // The request name, for log lines.
    std::string name;
    std::string url;
    platform::net::FormFields fields;
};

// The transport under the server client. Exactly one of the callbacks is
// called, later, from the main loop, unless the transfer is cancelled or
// `owner` is reset or gone first.
class RequestSender {
public:
    using Handle = std::uint64_t;
    using Completion = std::function<void(const std::string& body)>;
    using Failure = std::function<void(const std::string& error)>;

    virtual ~RequestSender() = default;
    virtual Handle send(const OutgoingRequest& request, const platform::Lifetime& owner, Completion onComplete,
                        Failure onFailure) = 0;
    virtual void cancel(Handle handle) = 0;
};

// Form posts through the program's HTTP client. When GlobalConfig::CA_FILE
// is set, the client trusts those roots; verification itself stays on.
class HttpRequestSender : public RequestSender {
public:
    Handle send(const OutgoingRequest& request, const platform::Lifetime& owner, Completion onComplete,
                Failure onFailure) override;
    void cancel(Handle handle) override;
};

class RemoteManager : public interfaces::IProgressManager, public std::enable_shared_from_this<RemoteManager> {
public:
    static constexpr int MAX_RETRY_COUNT = 3;
    // Seconds on the "ui" clock.
    static constexpr double NEXT_REQUEST_DELAY = 0.5;
    static constexpr double RETRY_DELAY = 3.0;

    // Reply codes acted on while handleErrors is on.
    static constexpr int EX_SAVE_PROGRESS_DONE = 207;
    static constexpr int EX_DROPPED[] = {81, 84, 102, 215};
    static constexpr int EX_MAINTENANCE = 218;
    static constexpr int EX_PASSED_ON = 221;
    // The text key of the error popup after the retries.
    static constexpr const char* CONNECTION_LOST_LABEL = "game_connection_lost";
    // The form field, and the parameter a caller gives it by.
    static constexpr const char* REQUEST_ID = "request_id";

    // A new client with its own queue and settings, sending through the
    // sender in use.
    static std::shared_ptr<RemoteManager> create();

    // The transport of clients made from now on; null: HttpRequestSender.
    static void setSender(std::shared_ptr<RequestSender> sender);
    static std::shared_ptr<RequestSender> sender();
    // The HTTP sender again, and busy clients no longer held.
    static void resetForTests();

    ~RemoteManager() override;

    // ---- IProgressManager ----
    // Always true, whatever is written.
    void setHandleSyncData(bool) override {}
    bool handleSyncData() const override { return true; }
    void setHandleErrors(bool value) override { _handleErrors = value; }
    bool handleErrors() const override { return _handleErrors; }
    // Queues the request (a copy of `parameters` with mobile = true; its
    // "request_id", when given, becomes the request's id rather than a
    // parameter) and sends it unless the client is busy. "UseBooster", "SaveOrder" and
    // "SAVE_LEVEL_FINISHED" are dropped here. With `resend`, nothing is
    // queued and the head is sent again when the client is idle.
    void getData(const std::string& requestName, const std::string& method, const platform::Value& parameters,
                 bool resend = false) override;
    void setRequestResponseEventName(const std::string& name) override { _responseEventName = name; }
    std::string requestResponseEventName() const override { return _responseEventName; }
    // Stops the transfer in progress and any pending send without a word;
    // the waiting requests stay queued for the next getData.
    void clean() override;

    // The event of failed transfers; empty: "saveProgressError".
    void setRequestErrorEventName(const std::string& name) { _errorEventName = name; }
    // Sends the request given up after its retries again (the error popup's
    // retry), or else the head of the queue, now and with the retry count at
    // 1; behind the transfer in progress if there is one.
    void forceRetry();

    // See "Reporting failures" above; off at start.
    void setReportFailures(bool value) { _reportFailures = value; }
    bool reportFailures() const { return _reportFailures; }

    // Called with the request name, its id and the reply, for each success
    // reply (ex 0, "0" or 221) with a res just before it is dispatched. Captures nothing
    // that may be gone: the client can outlive whoever set it.
    using AnsweredHook = std::function<void(const std::string& name, const std::string& requestId,
                                            const platform::Value& reply)>;
    void setAnsweredHook(AnsweredHook hook) { _answeredHook = std::move(hook); }

    // A fresh request id: unique within the run and, through the process id
    // and the device clock at start, across runs and devices.
    static std::string newRequestId();
    // Whether a request of that id waits in the queue of some client.
    static bool isInFlight(const std::string& requestId);

    // ---- Encoding ----
    // Character i of the text XOR character (i mod key length) of the key;
    // applying it twice gives the text back. An empty key changes nothing.
    static std::string xor_encrypt_decrypt(std::string_view text, std::string_view key);
    // The `data` field of "LevelFinished": {"ed": Base64 of the scrambled JSON
    // of the parameters, list keys with "[]" appended}. Without a key the JSON
    // travels unscrambled (logged).
    static std::string scrambledPayload(const platform::Value& parameters, const std::string& key);
    // The parameters as form fields in their key order: a list as one
    // "name[]" field per element, objects (and lists inside lists) as their
    // JSON text, numbers whole where they are whole.
    static platform::net::FormFields formFields(const platform::Value& parameters);
    // The parameters as the send log line shows them: the values of tokens,
    // keys, receipts and signatures replaced, at any depth.
    static platform::Value loggable(const platform::Value& parameters);

    // ---- State (for tests and the debug console) ----
    std::size_t queueLength() const { return _queue.size(); }
    bool isBusy() const { return _busy; }
    int retryCount() const { return _retryCount; }
    const std::string& lastRequestName() const { return _lastRequestName; }

private:
    struct QueuedRequest;

    explicit RemoteManager(std::shared_ptr<RequestSender> sender);

    void sendHead();
    void callNext();
    void retry();
    OutgoingRequest buildRequest(const QueuedRequest& request) const;
    void onReceiveDataComplete(const std::string& body);
    void loaderEventHandler(const std::string& error);
    // The head leaves the queue; the next waiting request is scheduled.
    void finishHead();
    // The head, if any, without taking it off the queue.
    std::shared_ptr<const QueuedRequest> head() const;
    // Whether a success reply to this request was already applied in this
    // run; records it otherwise.
    static bool alreadyAnswered(const std::string& requestId);
    void schedule(void (RemoteManager::*step)(), double delay);
    void setBusy(bool busy);
    void dispatchReply(platform::Value data);
    void openPopup(const char* popupName, platform::Value data);
    platform::Value popupData() const;

    std::shared_ptr<RequestSender> _sender;
    std::string _baseUrl;
    std::string _responseEventName;
    std::string _errorEventName;
    bool _handleErrors = true;
    bool _reportFailures = false;
    AnsweredHook _answeredHook;
    int _retryCount = 0;
    std::string _lastRequestName;
    std::deque<std::shared_ptr<const QueuedRequest>> _queue;
    // The request given up after its retries, kept for forceRetry().
    std::shared_ptr<const QueuedRequest> _givenUp;
    bool _busy = false;
    RequestSender::Handle _transfer = 0;
    std::shared_ptr<platform::anim::DelayedCall> _pendingCall;
    // Ties transfers and delayed calls to this client.
    platform::Lifetime _work;
};

}  // namespace quarryDeal::manager
