/*
 * Loads named JSON stores, writes them back so that a broken write cannot damage the old file, and
 * keeps the registry that hands them out. Stores::open() checks the name, builds the store and
 * loads it once, taking content from the main file, then from the last good copy, else starting
 * empty. What load() learns in _fileText, _fileIsGood and _writeBlocked steers flush(): whether to
 * write, whether the old file may become the copy, and whether writing is refused. Write errors go
 * through failFlush() to the one listener in Stores. The data folder and shape checks must be set
 * before a store opens, since open() reads them then.
 */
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

// With no hook set, each stage is allowed.
bool hookAllows(Store::FlushStage stage) {
    auto& hook = flushHook();
    return !hook || hook(stage);
}

// Reads errno as it stands, so it has to be called before another system call, such as close(),
// can change it.
std::string errnoText() { return std::strerror(errno); }

enum class ReadResult { Ok, Missing, Failed };

// Missing is kept apart from Failed because load() moves a failed file aside, while an absent one
// is no error in itself. The error text is set only for Failed.
ReadResult readWholeFile(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file, or no folder where the file would be.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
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

// A write may take fewer bytes than asked, so it goes on from where the last one ended; one
// interrupted by a signal is tried again.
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

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// outlast a power loss.
bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Looks at the link itself, so a symbolic link whose target is gone still counts as a taken name.
bool pathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

// ---------------------------------------------------------------------- Store

Store::Store(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

void Store::setFlushHookForTests(FlushHook hook) { flushHook() = std::move(hook); }

void Store::clear() {
    // Empties the object in place instead of assigning a new one, so that copies of data() held
    // elsewhere still refer to the store's content.
    if (auto o = _data.objectPtr()) o->clear();
}

// Nothing is put in `out` or `textHash` unless the text parses, is an object and passes the check,
// so a caller's values survive a refusal. The hash covers the raw text, final newline included, to
// be comparable with the one flush() computes.
Store::Read Store::readContent(const std::string& path, const ShapeCheck& check, Value& out, std::string& why,
                               std::size_t* textHash) const {
    std::string text;
    switch (readWholeFile(path, text, why)) {
        case ReadResult::Missing: return Read::Missing;
        case ReadResult::Failed: return Read::Failed;
        case ReadResult::Ok: break;
    }
    bool ok = false;
    Value v = Value::parse(text, &ok);
    if (!ok) why = "it is not valid JSON";
    else if (!v.isObject()) why = "its content is not a JSON object";
    else if (check && !check(v, why)) why = "its content has the wrong shape: " + (why.empty() ? "refused" : why);
    else {
        out = v;
        if (textHash) *textHash = std::hash<std::string>{}(text);
        return Read::Ok;
    }
    return Read::Failed;
}

std::string Store::keepAside(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = _path + ".corrupt-" + std::to_string(n);
        // rename() would silently replace an existing file, so taken names are skipped: with
        // corrupt-1 and corrupt-2 present, the file becomes corrupt-3. Names are built from _path
        // even when the last good copy is the one moved, so both share one numbering.
        if (pathExists(candidate)) continue;
        return ::rename(path.c_str(), candidate.c_str()) == 0 ? candidate : std::string();
    }
}

void Store::load(const ShapeCheck& check) {
    namespace fs = std::filesystem;
    // Temporary files of a flush that never reached its rename.
    std::error_code ec;
    fs::path file(_path);
    // For "deck.json" the prefixes are "deck.json.tmp-" and "deck.json.last-good.tmp-". The
    // process id after them is ignored, so leftovers of earlier processes go too, while the copy
    // "deck.json.last-good" matches neither.
    const std::string tempPrefix = file.filename().string() + ".tmp-";
    const std::string copyTempPrefix = file.filename().string() + ".last-good.tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string n = entry.path().filename().string();
        if (n.rfind(tempPrefix, 0) == 0 || n.rfind(copyTempPrefix, 0) == 0) fs::remove(entry.path(), ec);
    }

    std::string error;
    Value content;
    std::size_t textHash = 0;
    const Read r = readContent(_path, check, content, error, &textHash);
    if (r == Read::Ok) {
        _data = content;
        _fileText = textHash;
        _fileIsGood = true;
        return;
    }
    std::string what;
    if (r == Read::Failed) {
        // Keep the broken file for inspection under the first free name.
        _corruptCopy = keepAside(_path);
        if (_corruptCopy.empty()) {
            // The block holds for the life of this store object, even if the last good copy
            // supplies the content below.
            _writeBlocked = true;
            what = _path + " cannot be used (" + error + ") and cannot be moved aside (" + errnoText() +
                   "); the store will not be written";
        } else {
            what = _path + " cannot be used (" + error + "); kept as " + _corruptCopy;
        }
    }

    // The last good copy stands in for a missing or unusable file.
    const std::string copy = lastGoodCopyPath();
    std::string copyError;
    const Read c = readContent(copy, check, content, copyError);
    if (c == Read::Ok) {
        // _fileText and _fileIsGood stay unset here, so the next flush writes the main file anew
        // and leaves the copy it was restored from in place.
        _data = content;
        _restored = true;
        Log::error(CHANNEL, "store \"" + _name + "\": " + (what.empty() ? _path + " is missing" : what) +
                                "; the last good copy " + copy + " is used");
        return;
    }
    if (c == Read::Failed) {
        const std::string kept = keepAside(copy);
        Log::error(CHANNEL, "store \"" + _name + "\": its last good copy " + copy + " cannot be used either (" +
                                copyError + ")" + (kept.empty() ? std::string() : "; kept as " + kept));
    }
    // When both files are simply missing nothing is logged: that is how a new store opens, with
    // the empty object _data begins with.
    if (r == Read::Failed) Log::error(CHANNEL, "store \"" + _name + "\": " + what + "; the store starts empty");
}

bool Store::failFlush(const std::string& why) {
    Log::error(CHANNEL, "store \"" + _name + "\" not written (" + why + "); " + _path + " is unchanged");
    Stores::instance().reportWriteFailure(_name, why);
    return false;
}

// The file about to be replaced becomes the last good copy: linked under a
// temporary name and renamed over the old copy, so it is whole at any moment.
// Where links are not supported its bytes are copied.
bool Store::keepLastGoodCopy() {
    const std::string copy = lastGoodCopyPath();
    const std::string temp = copy + ".tmp-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    // A hard link costs no data writing and leaves _path in place, so the main file exists
    // throughout.
    bool ok = ::link(_path.c_str(), temp.c_str()) == 0;
    if (!ok) {
        std::string text, error;
        int fd = -1;
        ok = readWholeFile(_path, text, error) == ReadResult::Ok &&
             (fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) >= 0;
        if (ok) ok = writeAll(fd, text) && ::fsync(fd) == 0;
        if (fd >= 0 && ::close(fd) != 0) ok = false;
    }
    if (ok) ok = ::rename(temp.c_str(), copy.c_str()) == 0;
    if (!ok) {
        Log::warn(CHANNEL, "store \"" + _name + "\": the last good copy " + copy + " not kept (" + errnoText() + ")");
        ::unlink(temp.c_str());
    }
    return ok;
}

// The order carries the guarantee: the temporary file is complete and synced before anything is
// renamed, and the old file is linked as the copy before the new one takes its name.
bool Store::flush() {
    if (_writeBlocked) return failFlush("its old file could not be moved aside");
    namespace fs = std::filesystem;
    const std::string dir = fs::path(_path).parent_path().string();
    std::error_code ec;
    fs::create_directories(dir, ec);

    const std::string text = _data.toJsonText() + "\n";
    const std::size_t textHash = std::hash<std::string>{}(text);
    struct stat onDisk {};
    // An unset _fileText equals no hash, so an unknown file is always written. The stat catches a
    // file deleted or changed in size since. A file with the same content but other spacing has
    // another hash and is rewritten once.
    if (_fileText == textHash && ::stat(_path.c_str(), &onDisk) == 0 &&
        static_cast<std::size_t>(onDisk.st_size) == text.size())
        return true;
    const std::string temp = _path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failFlush("cannot create " + temp + ": " + errnoText());
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close(), which may overwrite errno.
    std::string error = ok ? "" : errnoText();
    // Some file systems report a failed write only at close, so this counts as a failure too.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errnoText();
    }
    if (ok && !hookAllows(FlushStage::TempWritten)) {
        ok = false;
        error = "stopped by test hook";
    }
    // The result is ignored on purpose of the flow: without a new copy the flush still goes on,
    // with only the warning logged.
    if (ok && _fileIsGood) keepLastGoodCopy();
    if (ok && ::rename(temp.c_str(), _path.c_str()) != 0) {
        ok = false;
        error = errnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return failFlush(error);
    }
    _fileText = textHash;
    _fileIsGood = true;
    // By now the new file is in place and recorded as known, so a stop here skips only the folder
    // sync and the success result.
    if (!hookAllows(FlushStage::Renamed)) return false;
    if (!syncDirectory(dir)) Log::warn(CHANNEL, "store \"" + _name + "\": cannot sync folder " + dir);
    return true;
}

// ----------------------------------------------------------------- shapes

Store::ShapeCheck fieldKinds(std::vector<FieldShape> fields) {
    // The field list is moved into the returned function, which therefore does not depend on the
    // caller's vector. It stops at the first field that fails, and fields not listed are not
    // looked at.
    return [fields = std::move(fields)](const Value& content, std::string& why) {
        const auto ofKind = [](const Value& v, FieldKind kind) {
            switch (kind) {
                case FieldKind::Number: return v.isNumber();
                case FieldKind::Text: return v.isString();
                case FieldKind::List: return v.isArray() || (v.isObject() && v.size() == 0);
                case FieldKind::Record: return v.isObject();
            }
            return false;
        };
        // Indexed by FieldKind, so the order must match the enum: List is 2 and gives "a list".
        static const char* const NAMES[] = {"a number", "a text", "a list", "an object"};
        for (const auto& f : fields) {
            const Value& v = content.get(f.name);
            if (v.isNull()) continue;
            if (!ofKind(v, f.kind)) {
                why = "\"" + f.name + "\" is not " + NAMES[static_cast<int>(f.kind)];
                return false;
            }
            if (!f.eachMemberIsARecord) continue;
            for (const auto& key : v.keys())
                if (!v.get(key).isObject()) {
                    why = "\"" + f.name + "\".\"" + key + "\" is not an object";
                    return false;
                }
        }
        return true;
    };
}

// --------------------------------------------------------------------- Stores

Stores::Stores() : _dir(defaultDataDirectory()) {}

Stores& Stores::instance() {
    static Stores s;
    return s;
}

// Stores still held by callers live on through their shared_ptr, but opening the name again builds
// a new one. The flush hook lives outside Stores and is not reset.
void Stores::resetForTests() {
    auto& s = instance();
    s._open.clear();
    s._dir = defaultDataDirectory();
    s._checks.clear();
    s._writeFailureListener = nullptr;
    s._firstFailure.clear();
    s._firstFailureWhy.clear();
    s._failureTold = false;
}

void Stores::setWriteFailureListener(WriteFailureListener listener) {
    _writeFailureListener = std::move(listener);
    if (_writeFailureListener && !_firstFailure.empty() && !_failureTold) {
        // Set before the call, so a listener that causes another failed flush is not called again
        // from within itself.
        _failureTold = true;
        _writeFailureListener(_firstFailure, _firstFailureWhy);
    }
}

void Stores::setShapeCheck(const std::string& name, Store::ShapeCheck check) {
    if (_open.count(name)) Log::warn(CHANNEL, "shape check of store \"" + name + "\" set after it was opened");
    _checks[name] = std::move(check);
}

void Stores::reportWriteFailure(const std::string& store, const std::string& why) {
    if (_firstFailure.empty()) {
        _firstFailure = store;
        _firstFailureWhy = why;
    }
    if (_failureTold || !_writeFailureListener) return;
    _failureTold = true;
    _writeFailureListener(_firstFailure, _firstFailureWhy);
}

std::string Stores::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG base directory rules ask. With no HOME
    // either, the folder is relative to the working directory.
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
        // Dots and slashes are refused, so "../deck" cannot become a path, nor can "deck.json" be
        // a name.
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
    auto check = _checks.find(name);
    // Loaded before it is registered, so the registry never holds a store that has not been read.
    store->load(check == _checks.end() ? Store::ShapeCheck() : check->second);
    _open.emplace(name, store);
    return store;
}

}  // namespace platform::store
