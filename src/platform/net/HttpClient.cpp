/*
 * Runs HTTP transfers without blocking, on libcurl's multi interface. send() stores a Transfer in
 * a map under a new handle and starts it; poll() moves the transfers along, records their outcomes
 * and then calls the callbacks, so no callback runs inside send(). A transfer leaves the map
 * before its callback runs, or silently when it is cancelled or its owner is gone. The map and the
 * polling flag have no lock, so calls must not overlap across threads.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"

namespace platform::net {

namespace {

const char* const CHANNEL = "net";
constexpr long MAX_REDIRECTS = 5;

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower() is undefined for negative values other than EOF,
               // which a signed char can hold.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Sorts libcurl's codes into the kinds a caller can act on. Refused covers addresses and redirects
// that libcurl declines to follow, and send() uses the same kind for addresses it rejects itself.
// Codes not listed become Other.
FailureKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return FailureKind::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_USE_SSL_FAILED: return FailureKind::Tls;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT: return FailureKind::Connect;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return FailureKind::Dropped;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_TOO_MANY_REDIRECTS: return FailureKind::Refused;
        default: return FailureKind::Other;
    }
}

// Scheme and host of an address; false when it cannot be read as one.
bool splitAddress(const std::string& url, std::string& scheme, std::string& host) {
    // The URL handle and each part it returns are allocated by libcurl, so the parts go to
    // curl_free() and the handle to curl_url_cleanup() on success and failure alike. `scheme` may
    // already be filled in when the result is false.
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        scheme = part;
        curl_free(part);
        part = nullptr;
    } else {
        ok = false;
    }
    if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    } else {
        ok = false;
    }
    curl_url_cleanup(u);
    return ok;
}

// libcurl's global setup has to come before its other calls, so the constructor runs this first;
// call_once keeps it to a single run.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Request Request::get(std::string url) {
    Request r;
    r.method = Method::Get;
    r.url = std::move(url);
    return r;
}

Request Request::post(std::string url, std::string body, std::string contentType) {
    Request r;
    r.method = Method::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    // Goes out as an ordinary header in send(), where it replaces the form content type libcurl
    // would add to a POST by itself.
    r.headers.push_back({"Content-Type", std::move(contentType)});
    return r;
}

Request Request::formPost(std::string url, const FormFields& fields) {
    return post(std::move(url), encodeForm(fields), "application/x-www-form-urlencoded");
}

// The first match wins when a header is repeated. An absent header and one with an empty value
// both give an empty string.
std::string Response::header(std::string_view name) const {
    for (const auto& h : headers)
        if (equalsNoCase(h.name, name)) return h.value;
    return {};
}

// One request with everything libcurl points into while it runs: the URL and body in `request`,
// the header list, the error buffer and the object itself as callback data. It must therefore stay
// at one address until its easy handle is out of the multi handle; the map holds it by unique_ptr,
// so map changes do not move it. `ended` means an outcome is ready for poll() to deliver, and
// `failed` picks the callback.
struct HttpClient::Transfer {
    Handle handle = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool inMulti = false;
    Request request;
    Response response;
    std::string label;  // "POST Init (host)": never the path, query or body
    Lifetime::Token owner;
    CompletionFn onComplete;
    FailureFn onFailure;

    bool ended = false;
    bool failed = false;
    TransferError error;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    void fail(FailureKind kind, std::string message) {
        ended = true;
        failed = true;
        error = {kind, std::move(message)};
    }

    void end(CURLcode code) {
        ended = true;
        // CURLE_OK means a response arrived, whatever its status: a 404 or 500 still goes to
        // onComplete, and the callback has to look at the status.
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            return;
        }
        // libcurl's text for this transfer is more precise than the general one for the code, but
        // the buffer can stay empty.
        fail(kindOf(code), errorBuffer[0] ? trim(errorBuffer) : std::string(curl_easy_strerror(code)));
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->response.body.append(data, size * count);
        // Any other count would make libcurl abort the transfer with a write error.
        return size * count;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new response (after a redirect or an interim one)
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            // Splits at the first colon only, so a value such as an address with a port keeps its
            // own. trim() also removes the line's CR LF. The blank line that closes the headers
            // has no colon and is skipped.
            t->response.headers.push_back({trim(line.substr(0, colon)), trim(line.substr(colon + 1))});
        }
        return size * count;
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

// Pending transfers are dropped without callbacks. The handle counter is not reset, so a handle
// kept from before does not match a later transfer.
void HttpClient::resetForTests() {
    auto& c = instance();
    while (!c._transfers.empty()) c.drop(c._transfers.begin());
    c._caFile.clear();
    c._caDirectory.clear();
    c._defaultTimeout = DEFAULT_TIMEOUT_SECONDS;
}

std::function<void(double)> HttpClient::frameHook() {
    return [](double) { instance().poll(); };
}

HttpClient::HttpClient() {
    initCurlOnce();
    _multi = curl_multi_init();
    // The client stays usable with a null _multi: send() records a failure for each request, and
    // poll() still delivers it.
    if (!_multi) Log::error(CHANNEL, "the HTTP transport could not be set up; every transfer will fail");
}

HttpClient::~HttpClient() {
    while (!_transfers.empty()) drop(_transfers.begin());
    // Comes after the drops, since easy handles must be taken out of a multi handle before it is
    // cleaned up.
    if (_multi) curl_multi_cleanup(multiOf(_multi));
}

// Returns a handle even when the request fails at once; the failure is stored in the Transfer, so
// callers have a single path for errors. The transfer enters the map before the checks for that
// reason.
Handle HttpClient::send(Request request, const Lifetime& owner, CompletionFn onComplete, FailureFn onFailure) {
    auto t = std::make_unique<Transfer>();
    t->handle = _nextHandle++;
    t->owner = owner.token();
    t->onComplete = std::move(onComplete);
    t->onFailure = std::move(onFailure);
    t->request = std::move(request);
    // Remains valid after `t` is moved into the map, as only the pointer moves and the Transfer
    // stays where it is.
    const Request& r = t->request;
    const bool post = r.method == Method::Post;

    std::string scheme, host;
    bool readable = splitAddress(r.url, scheme, host);
    t->label = std::string(post ? "POST " : "GET ") + (r.name.empty() ? "request" : r.name) + " (" +
               (readable ? host : "bad address") + ")";
    const Handle handle = t->handle;
    auto& slot = _transfers[handle] = std::move(t);
    Transfer& tr = *slot;

    // Failures found here are delivered by the next poll(), like any other.
    if (!readable) {
        tr.fail(FailureKind::Refused, "the address cannot be read");
        return handle;
    }
    const bool https = equalsNoCase(scheme, "https");
    if (!https && !equalsNoCase(scheme, "http")) {
        tr.fail(FailureKind::Refused, "only http and https addresses are fetched");
        return handle;
    }
    tr.easy = curl_easy_init();
    if (!tr.easy || !_multi) {
        tr.fail(FailureKind::Other, "the HTTP transport is not available");
        return handle;
    }

    CURL* e = tr.easy;
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &tr);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, tr.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &tr);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &tr);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "quarryDeal");

    double seconds = r.timeoutSeconds > 0 ? r.timeoutSeconds : _defaultTimeout;
    // libcurl reads 0 as "no time limit", so a timeout that truncates to 0 ms, such as 0.0004 s,
    // is raised to 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(seconds * 1000.0)));

    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, _caFile.c_str());
    if (!_caDirectory.empty()) curl_easy_setopt(e, CURLOPT_CAPATH, _caDirectory.c_str());

    // Redirects are followed only from https and only to https, so a request that began encrypted
    // does not continue in the clear. For a plain http address the 3xx response itself is
    // delivered.
    if (https) {
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    }

    if (post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // With an explicit size the body may contain zero bytes. POSTFIELDS keeps the pointer
        // without copying, so the body in tr.request must not change while the transfer runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    for (const auto& h : r.headers) {
        // "Name;" is how an empty value is sent ("Name:" would remove the header).
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        tr.headerList = curl_slist_append(tr.headerList, line.c_str());
    }
    if (tr.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, tr.headerList);

    if (curl_multi_add_handle(multiOf(_multi), e) != CURLM_OK) {
        tr.fail(FailureKind::Other, "the transfer could not be started");
        return handle;
    }
    // Set only after the add succeeded, so that drop() removes just those handles the multi handle
    // really holds.
    tr.inMulti = true;
    Log::debug(CHANNEL, tr.label + " sent");
    return handle;
}

// Ends a transfer without calling its callbacks. The easy handle leaves the multi handle before
// erase() destroys the Transfer, whose destructor cleans it up.
void HttpClient::drop(std::map<Handle, std::unique_ptr<Transfer>>::iterator it) {
    Transfer& t = *it->second;
    if (t.inMulti) curl_multi_remove_handle(multiOf(_multi), t.easy);
    t.inMulti = false;
    _transfers.erase(it);
}

void HttpClient::cancel(Handle handle) {
    auto it = _transfers.find(handle);
    // Unknown handles and those already delivered are ignored, so cancelling twice does no harm.
    if (it == _transfers.end()) return;
    Log::debug(CHANNEL, it->second->label + " cancelled");
    drop(it);
}

bool HttpClient::isActive(Handle handle) const { return _transfers.count(handle) > 0; }

std::size_t HttpClient::activeCount() const { return _transfers.size(); }

void HttpClient::dropOrphans() {
    for (auto it = _transfers.begin(); it != _transfers.end();) {
        // Taken before drop(), which invalidates `it`; other iterators of a std::map survive an
        // erase.
        auto next = std::next(it);
        if (!tokenAlive(it->second->owner, true)) drop(it);
        it = next;
    }
}

void HttpClient::poll() {
    if (_polling) return;  // a callback polling again: the outer poll goes on delivering
    _polling = true;
    // Done before any network work, so transfers whose owner is gone are not driven further.
    dropOrphans();

    if (_multi && !_transfers.empty()) {
        int running = 0;
        curl_multi_perform(multiOf(_multi), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multiOf(_multi), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            curl_multi_remove_handle(multiOf(_multi), msg->easy_handle);
            t->inMulti = false;
            t->end(msg->data.result);
        }
    }

    // Handles are gathered first because callbacks may send or cancel and so change the map under
    // a running loop. A transfer sent from a callback waits for a later poll(), even if it failed
    // at once.
    std::vector<Handle> ended;
    for (const auto& [handle, t] : _transfers)
        if (t->ended) ended.push_back(handle);
    for (Handle handle : ended) {
        // An earlier callback may have cancelled this one.
        auto it = _transfers.find(handle);
        if (it == _transfers.end()) continue;
        auto t = std::move(it->second);
        // Erased before the callback runs, so inside it isActive() is false for this handle and
        // cancel() finds nothing to destroy.
        _transfers.erase(it);
        finish(std::move(t));
    }
    _polling = false;
}

void HttpClient::finish(std::unique_ptr<Transfer> t) {
    // Checked again although dropOrphans() ran, since a callback earlier in the same poll() may
    // have ended this owner.
    if (!tokenAlive(t->owner, true)) return;
    if (t->failed) {
        Log::warn(CHANNEL, t->label + " failed: " + t->error.message);
        if (t->onFailure) t->onFailure(t->error);
    } else {
        Log::debug(CHANNEL, t->label + ": status " + std::to_string(t->response.status) + ", " +
                                std::to_string(t->response.body.size()) + " bytes");
        if (t->onComplete) t->onComplete(t->response);
    }
}

// Sleeps until a socket is active or maxMs has passed; it neither advances transfers nor delivers
// results, so poll() must follow. A negative time counts as 0.
void HttpClient::waitForActivity(int maxMs) {
    if (!_multi) return;
    for (const auto& [handle, t] : _transfers)
        if (t->ended) return;  // an outcome is already waiting for poll()
    curl_multi_poll(multiOf(_multi), nullptr, 0, std::max(0, maxMs), nullptr);
}

void HttpClient::setCaFile(std::string path) { _caFile = std::move(path); }

void HttpClient::setCaDirectory(std::string path) { _caDirectory = std::move(path); }

void HttpClient::setDefaultTimeout(double seconds) {
    // Zero, negative and NaN values leave the old default in place. send() reads the default when
    // it starts a request, so transfers already running keep their limit.
    if (seconds > 0) _defaultTimeout = seconds;
}

}  // namespace platform::net
