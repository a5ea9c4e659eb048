// Named persistent stores: the runtime's key-value storage. A store is one
// JSON object kept in memory and changed in place through data(); nothing
// reaches the disk until flush(). Opening the same name twice gives the same
// store object.
//
// On disk a store is "<data dir>/<name>.json". A flush writes a temporary
// file next to it, syncs it, renames it over the old file and syncs the
// directory, so a crash or kill at any moment leaves either the old content or
// the new one, whole. A file that cannot be read or parsed is moved aside as
// "<name>.json.corrupt-<n>" (never overwritten) and the store opens empty.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace platform::store {

class Store {
public:
    // Use Stores::open(); public for make_shared.
    Store(std::string name, std::string path);

    const std::string& name() const { return _name; }
    // The file the store is kept in.
    const std::string& path() const { return _path; }

    // The store's content: always an object, shared by reference, so changes
    // made through any copy of it are the store's.
    Value& data() { return _data; }
    const Value& get(std::string_view key) const { return _data.get(key); }
    void set(std::string_view key, Value v) { _data.set(key, std::move(v)); }
    bool has(std::string_view key) const { return _data.has(key); }
    // Empties the content (written by the next flush).
    void clear();

    // Writes the content to disk atomically, as compact JSON. False (with a
    // log line) when it could not be written; the file on disk then still
    // holds what it held. Content that is what the file already holds is
    // not written again.
    bool flush();

    // Whether the file was found corrupt when the store was opened and moved
    // aside; `corruptCopyPath()` tells where it was kept.
    bool openedFromCorruptFile() const { return !_corruptCopy.empty(); }
    const std::string& corruptCopyPath() const { return _corruptCopy; }

    // Points in a flush where tests can stop the process or make it fail.
    enum class FlushStage { TempWritten, Renamed };
    // The hook returns false to make the flush fail at that point.
    using FlushHook = std::function<bool(FlushStage)>;
    static void setFlushHookForTests(FlushHook hook);

private:
    friend class Stores;
    void load();

    std::string _name;
    std::string _path;
    Value _data = Value::object();
    std::string _corruptCopy;
    // The hash of the text the file holds, when known (read or written by us).
    std::optional<std::size_t> _fileText;
    // Set when a broken file could not be moved aside: flushing then would
    // destroy it, so flush() refuses.
    bool _writeBlocked = false;
};

// The registry of open stores and the folder they live in.
class Stores {
public:
    static Stores& instance();
    // Drops every open store and goes back to the default folder.
    static void resetForTests();

    // The default: $XDG_DATA_HOME/quarryDeal, else ~/.local/share/quarryDeal.
    static std::string defaultDataDirectory();
    // Stores opened before a change keep their old files; set it before opening.
    void setDataDirectory(const std::string& dir);
    const std::string& dataDirectory() const { return _dir; }

    // A name is 1 to 64 letters, digits, '_' or '-'; nothing else, so it can
    // never leave the data folder.
    static bool isValidName(const std::string& name);
    // The store of that name, read from disk on first open. A bad name is
    // refused: nullptr and an error log line.
    std::shared_ptr<Store> open(const std::string& name);
    bool isOpen(const std::string& name) const { return _open.count(name) != 0; }

private:
    Stores();
    std::string _dir;
    std::map<std::string, std::shared_ptr<Store>> _open;
};

}  // namespace platform::store
