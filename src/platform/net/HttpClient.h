// Asynchronous HTTP(S) transfers, polled once per turn of the main loop.
//
// send() only starts a transfer; its outcome is delivered later, from poll(),
// on the main thread: the completion callback with the response (whatever
// its status code), or the failure callback when the transfer itself failed
// (no connection, TLS refused, timed out, connection dropped, address
// refused). Exactly one of them is called, once, unless the transfer is
// cancelled or its owner's Lifetime ends first; then neither is.
//
// TLS peers are always verified, certificate chain and host name. Only the
// trusted roots can be changed (setCaFile / setCaDirectory), never the
// verification itself. Only http and https addresses are fetched; redirects
// are followed for https requests, and only to https addresses.
//
// Log lines carry the method, the request's name and the host, never the
// path, the query or a body (they carry tokens).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/net/FormEncoding.h"

namespace platform::net {

enum class Method { Get, Post };

struct Header {
    std::string name;
    std::string value;
};
using Headers = std::vector<Header>;

struct Request {
    Method method = Method::Get;
    std::string url;
    Headers headers;
    // Sent with POST; ignored for GET.
    std::string body;
    // Limit for the whole transfer in seconds; 0 or less takes the client's
    // default (30 s unless changed).
    double timeoutSeconds = 0;
    // Named in log lines (a server request name, "picture"); empty: "request".
    std::string name;

    static Request get(std::string url);
    static Request post(std::string url, std::string body, std::string contentType);
    // A POST whose body is the fields, form-encoded.
    static Request formPost(std::string url, const FormFields& fields);
};

struct Response {
    long status = 0;
    // The final response's headers (after any redirect), in arrival order.
    Headers headers;
    // The body's bytes as received (content encodings undone).
    std::string body;

    // The first header of that name, compared without regard to case; empty
    // when there is none.
    std::string header(std::string_view name) const;
};

enum class FailureKind {
    Timeout,  // the request's time ran out
    Tls,      // the handshake failed or the peer's certificate was refused
    Connect,  // the host could not be resolved or reached
    Dropped,  // the connection broke or closed before the response was whole
    Refused,  // the address was malformed, not http(s), or redirected elsewhere
    Other,
};

struct TransferError {
    FailureKind kind = FailureKind::Other;
    // The transport's own description of the failure.
    std::string message;
};

// Names one transfer; 0 names none.
using Handle = std::uint64_t;
using CompletionFn = std::function<void(const Response&)>;
using FailureFn = std::function<void(const TransferError&)>;

class HttpClient {
public:
    // The program's client, which the main loop polls.
    static HttpClient& instance();
    // Drops every transfer of the program's client without calling back and
    // restores its settings (system roots, 30 s default timeout).
    static void resetForTests();
    // A frame hook (it takes the frame's time, which it ignores) that polls
    // the program's client; the start-up registers it with the main loop:
    // Application::instance().addFrameHook(HttpClient::frameHook()).
    static std::function<void(double)> frameHook();

    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer. The callbacks are dropped, and the transfer stopped,
    // once `owner` is reset or destroyed. `onFailure` may be empty.
    Handle send(Request request, const Lifetime& owner, CompletionFn onComplete, FailureFn onFailure = {});
    // Stops a transfer; neither of its callbacks is called. Unknown or
    // finished handles are ignored.
    void cancel(Handle handle);
    // True from send() until the transfer's callback has been called, or it
    // was cancelled or dropped with its owner.
    bool isActive(Handle handle) const;
    std::size_t activeCount() const;

    // Moves every transfer on without blocking and delivers the outcomes of
    // those that ended. Callbacks may send and cancel; a poll() from inside a
    // callback does nothing (the outer one goes on delivering).
    void poll();
    // Blocks until some transfer has socket activity or `maxMs` have passed.
    // For tests and tools that drive the client on their own; the main loop
    // never waits.
    void waitForActivity(int maxMs);

    // Trusted roots for TLS: a PEM bundle file or a directory of hashed
    // certificates; empty texts go back to the system's roots. Applies to
    // transfers started afterwards.
    void setCaFile(std::string path);
    void setCaDirectory(std::string path);
    const std::string& caFile() const { return _caFile; }
    const std::string& caDirectory() const { return _caDirectory; }

    // Applies to transfers started afterwards; values of 0 or less are ignored.
    void setDefaultTimeout(double seconds);
    double defaultTimeout() const { return _defaultTimeout; }

private:
    struct Transfer;
    void finish(std::unique_ptr<Transfer> transfer);
    void drop(std::map<Handle, std::unique_ptr<Transfer>>::iterator it);
    void dropOrphans();

    void* _multi = nullptr;
    std::map<Handle, std::unique_ptr<Transfer>> _transfers;
    Handle _nextHandle = 1;
    bool _polling = false;
    std::string _caFile;
    std::string _caDirectory;
    double _defaultTimeout = DEFAULT_TIMEOUT_SECONDS;
};

}  // namespace platform::net
