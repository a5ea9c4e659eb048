// The team's API test server (tests/server/qd_test_server.py) run as a child
// process for integration tests: it makes its certificates in a folder of
// its own, reports its API address on its READY line, and is stopped when
// the object goes. Control commands, the request log and the state are read
// over HTTPS with a client that trusts the served certificate's CA.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/net/HttpClient.h"

namespace qdtest {

class TestServer {
public:
    struct Options {
        // The server script; see defaultScript().
        std::string script;
        // The certificate folder; empty: a fresh temporary one, removed at stop().
        std::string certDir;
        // Serve the certificate of the CA that clients do not trust.
        bool untrusted = false;
        // More command-line options of the server.
        std::vector<std::string> extraArgs;
    };

#ifdef QD_SOURCE_DIR
    static std::string defaultScript() { return std::string(QD_SOURCE_DIR) + "/tests/server/qd_test_server.py"; }
#endif

    // Why the server cannot run here (python3 or openssl missing), or empty.
    static std::string missingTools();

    TestServer() = default;
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Starts the server and waits for its READY line. False, with `error`
    // set, when it does not come up.
    bool start(const Options& options, std::string& error);
    // Closes the server's input, ends it and waits for it.
    void stop();
    bool running() const { return _pid > 0; }

    // The API address, ending in "?".
    const std::string& apiUrl() const { return _apiUrl; }
    // "https://127.0.0.1:PORT" + path.
    std::string rootUrl(const std::string& path = "") const;
    const std::string& certDir() const { return _certDir; }
    // The CA clients trust, and the one they do not.
    std::string caFile() const { return _certDir + "/ca.pem"; }
    std::string untrustedCaFile() const { return _certDir + "/untrusted-ca.pem"; }

    // POST /_control; true when the server answered {"ok": true}.
    bool control(const platform::Value& command, std::string* error = nullptr);
    // GET /_log: every API request received, oldest first (null on failure).
    platform::Value requestLog() { return getJson("/_log"); }
    // GET /_state.
    platform::Value state() { return getJson("/_state"); }

private:
    // One exchange with the server's root, polled to its end.
    bool exchange(platform::net::Request request, platform::net::Response& response, std::string& error);
    bool readLine(std::string& line, int timeoutMs);
    platform::Value getJson(const std::string& path);

    pid_t _pid = -1;
    int _toChild = -1;
    int _fromChild = -1;
    std::string _pending;
    std::string _apiUrl;
    std::string _certDir;
    bool _ownsCertDir = false;
    bool _untrusted = false;
    platform::net::HttpClient _client;
};

}  // namespace qdtest
