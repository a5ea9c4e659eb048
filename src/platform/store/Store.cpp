#include "platform/store/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform::store {

namespace {

const char* const CHANNEL = "STORE";

Store::FlushHook& flushHook() {
    static Store::FlushHook hook;
    return hook;
}

bool hookAllows(Store::FlushStage stage) {
    auto& hook = flushHook();
    return !hook || hook(stage);
}

std::string errnoText() { return std::strerror(errno); }

enum class ReadResult { Ok, Missing, Failed };

ReadResult readWholeFile(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = errnoText();
        return ReadResult::Failed;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText();
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool pathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

// ---------------------------------------------------------------------- Store

Store::Store(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

void Store::setFlushHookForTests(FlushHook hook) { flushHook() = std::move(hook); }

void Store::clear() {
    if (auto o = _data.objectPtr()) o->clear();
}

void Store::load() {
    namespace fs = std::filesystem;
    // Temporary files of a flush that never reached its rename.
    std::error_code ec;
    fs::path file(_path);
    const std::string tempPrefix = file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string n = entry.path().filename().string();
        if (n.rfind(tempPrefix, 0) == 0) fs::remove(entry.path(), ec);
    }

    std::string text, error;
    ReadResult r = readWholeFile(_path, text, error);
    if (r == ReadResult::Missing) return;
    if (r == ReadResult::Ok) {
        bool ok = false;
        Value v = Value::parse(text, &ok);
        if (ok && v.isObject()) {
            _data = v;
            _fileText = std::hash<std::string>{}(text);
            return;
        }
        error = ok ? "its content is not a JSON object" : "it is not valid JSON";
    }

    // Keep the broken file for inspection under the first free name.
    for (int n = 1;; ++n) {
        std::string candidate = _path + ".corrupt-" + std::to_string(n);
        if (pathExists(candidate)) continue;
        if (::rename(_path.c_str(), candidate.c_str()) == 0) {
            _corruptCopy = candidate;
            Log::error(CHANNEL, "store \"" + _name + "\": " + _path + " cannot be used (" + error + "); kept as " +
                                    candidate + ", the store starts empty");
        } else {
            _writeBlocked = true;
            Log::error(CHANNEL, "store \"" + _name + "\": " + _path + " cannot be used (" + error +
                                    ") and cannot be moved aside (" + errnoText() +
                                    "); the store starts empty and will not be written");
        }
        return;
    }
}

bool Store::flush() {
    if (_writeBlocked) {
        Log::error(CHANNEL, "store \"" + _name + "\" not written: its old file could not be moved aside");
        return false;
    }
    namespace fs = std::filesystem;
    const std::string dir = fs::path(_path).parent_path().string();
    std::error_code ec;
    fs::create_directories(dir, ec);

    const std::string text = _data.toJsonText() + "\n";
    const std::size_t textHash = std::hash<std::string>{}(text);
    struct stat onDisk {};
    if (_fileText == textHash && ::stat(_path.c_str(), &onDisk) == 0 &&
        static_cast<std::size_t>(onDisk.st_size) == text.size())
        return true;
    const std::string temp = _path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error(CHANNEL, "store \"" + _name + "\" not written: cannot create " + temp + " (" + errnoText() + ")");
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    std::string error = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errnoText();
    }
    if (ok && !hookAllows(FlushStage::TempWritten)) {
        ok = false;
        error = "stopped by test hook";
    }
    if (ok && ::rename(temp.c_str(), _path.c_str()) != 0) {
        ok = false;
        error = errnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::error(CHANNEL, "store \"" + _name + "\" not written (" + error + "); " + _path + " is unchanged");
        return false;
    }
    _fileText = textHash;
    if (!hookAllows(FlushStage::Renamed)) return false;
    if (!syncDirectory(dir)) Log::warn(CHANNEL, "store \"" + _name + "\": cannot sync folder " + dir);
    return true;
}

// --------------------------------------------------------------------- Stores

Stores::Stores() : _dir(defaultDataDirectory()) {}

Stores& Stores::instance() {
    static Stores s;
    return s;
}

void Stores::resetForTests() {
    auto& s = instance();
    s._open.clear();
    s._dir = defaultDataDirectory();
}

std::string Stores::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/quarryDeal";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/quarryDeal";
    return "quarryDeal-data";
}

void Stores::setDataDirectory(const std::string& dir) {
    if (!_open.empty() && dir != _dir)
        Log::warn(CHANNEL, "data folder changed to " + dir + " while stores are open; they keep their files");
    _dir = dir.empty() ? defaultDataDirectory() : dir;
}

bool Stores::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::shared_ptr<Store> Stores::open(const std::string& name) {
    if (!isValidName(name)) {
        Log::error(CHANNEL, "refused to open a store with the bad name " + Value(name).toJsonText());
        return nullptr;
    }
    auto it = _open.find(name);
    if (it != _open.end()) return it->second;
    auto store = std::make_shared<Store>(name, _dir + "/" + name + ".json");
    store->load();
    _open.emplace(name, store);
    return store;
}

}  // namespace platform::store
