// Child processes and throw-away TLS certificates for the network tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace nettest {

// The full path of a program found on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

// A program run as a child process with its stdin and stdout on pipes (its
// stdin stays open while the object lives). The child is killed and reaped
// when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program's full path. Its stderr goes to /dev/null when
    // `quiet`. False when it could not be started.
    bool start(const std::vector<std::string>& argv, bool quiet = true);
    // One line of the child's stdout without its line break; false at the end
    // of its output or when nothing came within `timeoutMs`.
    bool readLine(std::string& line, int timeoutMs);
    void stop();
    bool running() const { return _pid > 0; }

private:
    pid_t _pid = -1;
    int _out = -1;
    int _in = -1;
    std::string _buffer;
};

// Runs a program to its end with its output discarded; true when it exits 0.
bool runQuietly(const std::vector<std::string>& argv);

// Files of a test certificate authority and of one server certificate it
// signed.
struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};

// Makes a fresh CA and a server certificate for the given subject
// alternative names (an openssl list: "IP:127.0.0.1,DNS:localhost") in
// `dir`, with the openssl program at `openssl`. `prefix` tells several sets
// in one folder apart. False (with `error` set) when openssl fails.
bool makeCertificates(const std::string& openssl, const std::string& dir, const std::string& prefix,
                      const std::string& altNames, TestCertificates& out, std::string& error);

// A fresh empty folder under the system's temporary folder; removed by
// removeTree().
std::string makeTempDir();
void removeTree(const std::string& dir);

// A loopback HTTPS server run as a child that prints "READY <base url>" as
// its first line.
class HttpsServer {
public:
    // Starts the command and waits for its READY line.
    bool start(const std::vector<std::string>& argv, std::string& error);
    const std::string& baseUrl() const { return _baseUrl; }
    std::string url(const std::string& path) const { return _baseUrl + path; }

private:
    ChildProcess _process;
    std::string _baseUrl;
};

}  // namespace nettest
