/*
 * Runs helper programs as child processes for the network tests and makes the certificates their
 * HTTPS servers use. Each child is created by spawn(), then either waited for at once by
 * runQuietly() or kept in a ChildProcess with pipes on its stdin and stdout. HttpsServer::start()
 * builds on the latter and learns the server's address from the child's first line of output.
 */
#include "net/TestServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nettest {

namespace fs = std::filesystem;

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Equality is allowed so that an empty last entry ends the loop normally. With "/a:/b", start
    // goes 0, 3, 6 and the loop stops because 6 is past the size of 5.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

namespace {

// The pointers lead into the strings of args, so args must outlive the result. execv needs the
// closing null to find the end of the list.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> out;
    for (const auto& a : args) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Forks and execs argv with stdin from `inFd`, stdout on `outFd` (/dev/null
// for -1) and stderr on /dev/null when `quiet`.
pid_t spawn(const std::vector<std::string>& args, int inFd, int outFd, bool quiet) {
    // Built before the fork, so the child allocates no memory between fork and exec.
    auto argv = argvOf(args);
    pid_t pid = ::fork();
    // The parent leaves here with the child's pid, or with -1 when the fork failed. Only the child
    // goes on.
    if (pid != 0) return pid;
    int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(inFd >= 0 ? inFd : devNull, 0);
    ::dup2(outFd >= 0 ? outFd : devNull, 1);
    // A failed exec is not visible in the returned pid: the child just ends with status 127. _exit
    // keeps it from flushing stdio buffers copied from the parent.
    if (quiet) ::dup2(devNull, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

}  // namespace

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& argv, bool quiet) {
    stop();
    // In each pair, index 0 is the read end and index 1 the write end. Close-on-exec keeps
    // programs started later from inheriting these ends; dup2 clears the flag on the child's own
    // stdin and stdout.
    int out[2], in[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (::pipe2(in, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    // The parent closes the child's two ends right after this. While it held out[1] itself, read()
    // could never report the end of the child's output.
    _pid = spawn(argv, in[0], out[1], quiet);
    ::close(out[1]);
    ::close(in[0]);
    _out = out[0];
    _in = in[1];
    // The remaining pipe ends are already stored in the members, so stop() closes them and skips
    // the kill.
    if (_pid < 0) {
        stop();
        return false;
    }
    return true;
}

bool ChildProcess::readLine(std::string& line, int timeoutMs) {
    while (true) {
        // One read may bring more than one line, so the buffer is searched before waiting again.
        // The text after the line break stays for the next call.
        if (auto nl = _buffer.find('\n'); nl != std::string::npos) {
            line = _buffer.substr(0, nl);
            _buffer.erase(0, nl + 1);
            return true;
        }
        if (_out < 0) return false;
        pollfd p{_out, POLLIN, 0};
        // The timeout applies to each wait, so a child that sends a line in small pieces can take
        // longer in total.
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[512];
        ssize_t n = ::read(_out, chunk, sizeof chunk);
        // Zero means the end of the output. A last line without a line break stays in the buffer
        // and is not returned.
        if (n <= 0) return false;
        _buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::stop() {
    if (_out >= 0) ::close(_out);
    if (_in >= 0) ::close(_in);
    _out = _in = -1;
    // Without this check, kill() with a pid of -1 would signal every process the user may signal.
    if (_pid <= 0) return;
    // The servers keep nothing worth a clean shutdown.
    ::kill(_pid, SIGKILL);
    // Waiting collects the killed child, which would otherwise remain as a zombie.
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
}

bool runQuietly(const std::vector<std::string>& argv) {
    pid_t pid = spawn(argv, -1, -1, true);
    if (pid < 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    // A program that could not be executed exits with 127, and one ended by a signal has not
    // exited normally, so both count as failures.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool makeCertificates(const std::string& openssl, const std::string& dir, const std::string& prefix,
                      const std::string& altNames, TestCertificates& out, std::string& error) {
    const std::string base = dir + "/" + prefix;
    const std::string caKey = base + "-ca.key", csr = base + "-server.csr", ext = base + "-server.ext";
    out.caFile = base + "-ca.pem";
    out.certFile = base + "-server.pem";
    out.keyFile = base + "-server.key";
    {
        // The enclosing block closes the stream, so the file is fully written before openssl reads
        // it.
        std::ofstream f(ext);
        f << "subjectAltName=" << altNames << "\n"
          << "basicConstraints=CA:FALSE\n"
          << "keyUsage=digitalSignature,keyEncipherment\n"
          << "extendedKeyUsage=serverAuth\n";
    }
    // The order matters: the first step makes the self-signed CA, the second the server's key and
    // signing request, and the third signs that request with the CA's key.
    const std::vector<std::vector<std::string>> steps = {
        {openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         caKey, "-out", out.caFile, "-days", "2", "-subj", "/CN=quarryDeal test CA " + prefix},
        {openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         out.keyFile, "-out", csr, "-subj", "/CN=quarryDeal test server"},
        {openssl, "x509", "-req", "-in", csr, "-CA", out.caFile, "-CAkey", caKey, "-CAcreateserial", "-out",
         out.certFile, "-days", "2", "-extfile", ext},
    };
    for (const auto& step : steps) {
        if (!runQuietly(step)) {
            error = "openssl " + step[1] + " failed";
            return false;
        }
    }
    return true;
}

std::string makeTempDir() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "qd-net-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

void removeTree(const std::string& dir) {
    if (dir.empty()) return;
    // With an error code, remove_all reports file system errors without throwing, which matters
    // when this is called from a destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

bool HttpsServer::start(const std::vector<std::string>& argv, std::string& error) {
    if (!_process.start(argv)) {
        error = "could not start " + argv[0];
        return false;
    }
    std::string line;
    // Waiting on the child's pipe; a server that starts at all is ready in
    // well under this.
    if (!_process.readLine(line, 15000) || line.rfind("READY ", 0) != 0) {
        _process.stop();
        error = "the server did not report READY (got \"" + line + "\")";
        return false;
    }
    // Skips the six characters of "READY ", leaving the address itself.
    _baseUrl = line.substr(6);
    while (!_baseUrl.empty() && (_baseUrl.back() == '\r' || _baseUrl.back() == ' ')) _baseUrl.pop_back();
    return true;
}

}  // namespace nettest
