/*
 * Spawns the python3 server with pipes on its standard input and output, learns its address from
 * the first output line and then talks to it over HTTPS. start() has to succeed before control()
 * or getJson(), as both build their URLs from _apiUrl; they go through exchange(), which polls the
 * client until a callback fires. stop() undoes whatever start() got done, so it also serves failed
 * starts, restarts and the destructor.
 */
#include "support/TestServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace qdtest {

namespace fs = std::filesystem;

namespace {

// Empty PATH entries are skipped: "/usr/bin::/bin" tries two folders. After the last entry start
// becomes size + 1, which ends the loop.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start && ::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Rounds of at most 20 ms waiting on the sockets for one control exchange.
constexpr int EXCHANGE_ROUNDS = 500;
// How long the server may take to report READY (making certificates included).
constexpr int READY_TIMEOUT_MS = 20000;

}  // namespace

std::string TestServer::missingTools() {
    for (const char* tool : {"python3", "openssl"})
        if (!onPath(tool)) return std::string(tool) + " is needed to run the API test server";
    return {};
}

TestServer::~TestServer() { stop(); }

bool TestServer::start(const Options& options, std::string& error) {
    stop();
    // The loopback server is never reached through a proxy.
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);

    _untrusted = options.untrusted;
    _certDir = options.certDir;
    // Decides whether stop() deletes the folder: one passed in by the caller is never removed.
    _ownsCertDir = _certDir.empty();
    if (_ownsCertDir) {
        std::string pattern = (fs::temp_directory_path() / "qd-server-link-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "no temporary folder for the certificates";
            return false;
        }
        _certDir = pattern;
    }

    std::vector<std::string> args = {"python3", options.script, "--certs", _certDir};
    if (options.untrusted) args.push_back("--untrusted");
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    // These pointers lead into the strings of args, so args must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    // Close-on-exec leaves the child only the copies made on 0 and 1. If it inherited the write
    // end of its own input, closing _toChild would never give it end of file.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    int spawned = posix_spawnp(&_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Stored before the spawn result is checked, so that stop() closes both ends on failure too.
    _toChild = in[1];
    _fromChild = out[0];
    if (spawned != 0) {
        _pid = -1;
        stop();
        error = "python3 could not be started";
        return false;
    }

    std::string line;
    if (!readLine(line, READY_TIMEOUT_MS) || line.rfind("READY ", 0) != 0) {
        stop();
        error = "the test server did not report READY (got \"" + line + "\")";
        return false;
    }
    _apiUrl = line.substr(6);
    while (!_apiUrl.empty() && (_apiUrl.back() == '\r' || _apiUrl.back() == ' ')) _apiUrl.pop_back();
    _client.setCaFile(_untrusted ? untrustedCaFile() : caFile());
    return true;
}

// Bytes after the newline stay in _pending for the next call. The timeout covers each wait for
// output, starting again after every chunk; false means timeout, error or end of output.
bool TestServer::readLine(std::string& line, int timeoutMs) {
    while (true) {
        if (auto nl = _pending.find('\n'); nl != std::string::npos) {
            line = _pending.substr(0, nl);
            _pending.erase(0, nl + 1);
            return true;
        }
        pollfd p{_fromChild, POLLIN, 0};
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[256];
        ssize_t n = ::read(_fromChild, chunk, sizeof chunk);
        if (n <= 0) return false;
        _pending.append(chunk, static_cast<std::size_t>(n));
    }
}

void TestServer::stop() {
    for (int* fd : {&_toChild, &_fromChild}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    if (_pid > 0) {
        // Its input is closed, which ends it; the signal makes sure.
        ::kill(_pid, SIGTERM);
        int status = 0;
        // Reaps the child so no zombie stays behind; a wait broken by a signal is repeated.
        while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
    }
    if (_ownsCertDir && !_certDir.empty()) {
        // With an error code remove_all does not throw on a file system error, which matters
        // because the destructor comes through here.
        std::error_code ec;
        fs::remove_all(_certDir, ec);
        _certDir.clear();
    }
    _pending.clear();
    _apiUrl.clear();
}

std::string TestServer::rootUrl(const std::string& path) const {
    auto slash = _apiUrl.find('/', std::string("https://").size());
    return _apiUrl.substr(0, slash) + path;
}

bool TestServer::exchange(platform::net::Request request, platform::net::Response& response, std::string& error) {
    platform::Lifetime owner;
    bool done = false, ok = false;
    _client.send(
        std::move(request), owner,
        [&](const platform::net::Response& r) {
            response = r;
            done = ok = true;
        },
        [&](const platform::net::TransferError& e) {
            error = e.message;
            done = true;
        });
    // 500 rounds of up to 20 ms allow about 10 seconds. A transfer error also sets done, so it
    // ends the loop early and keeps its own message.
    for (int i = 0; i < EXCHANGE_ROUNDS && !done; ++i) {
        _client.waitForActivity(20);
        _client.poll();
    }
    if (!done) error = "the test server did not answer";
    return ok;
}

bool TestServer::control(const platform::Value& command, std::string* error) {
    platform::net::Response response;
    std::string failure;
    bool sent = exchange(platform::net::Request::post(rootUrl("/_control"), command.toJsonText(), "application/json"),
                         response, failure);
    bool ok = sent && platform::Value::parse(response.body).get("ok").asBool();
    // Once an answer came, the caller gets its body here even when the command succeeded.
    if (error) *error = sent ? response.body : failure;
    return ok;
}

platform::Value TestServer::getJson(const std::string& path) {
    platform::net::Response response;
    std::string failure;
    if (!exchange(platform::net::Request::get(rootUrl(path)), response, failure)) return {};
    return platform::Value::parse(response.body);
}

}  // namespace qdtest
