// Named persistent stores: the runtime's key-value storage. A store is one
// JSON object kept in memory and changed in place through data(); nothing
// reaches the disk until flush(). Opening the same name twice gives the same
// store object.
//
// On disk a store is "<data dir>/<name>.json". A flush writes a temporary
// file next to it, syncs it, renames it over the old file and syncs the
// directory, so a crash or kill at any moment leaves either the old content or
// the new one, whole.
//
// Beside it lies the last good copy, "<name>.json.last-good": just before a
// flush renames its new file into place, the file it replaces (one that was
// read whole and of the right shape, or written by an earlier flush) becomes
// the last good copy, again by a rename, so the copy costs no writing. A file
// that cannot be read or parsed, is not an object or fails the store's shape
// check is moved aside as "<name>.json.corrupt-<n>" (never overwritten) and
// the store opens from its last good copy, or empty when there is none.
//
// A write that fails (a folder that cannot be written, a full disk) is told
// to the write-failure listener, once per session.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Whether the content came from the last good copy at opening.
    bool restoredFromLastGoodCopy() const { return _restored; }
    // The last good copy's file.
    std::string lastGoodCopyPath() const { return _path + ".last-good"; }

    // Points in a flush where tests can stop the process or make it fail.
    enum class FlushStage { TempWritten, Renamed };
    // The hook returns false to make the flush fail at that point.
    using FlushHook = std::function<bool(FlushStage)>;
    static void setFlushHookForTests(FlushHook hook);

    // Tells whether a parsed object has the shape its store needs; on a
    // refusal it says why in `why`.
    using ShapeCheck = std::function<bool(const Value& content, std::string& why)>;

private:
    friend class Stores;
    void load(const ShapeCheck& check);
    // Reads a file as this store's content: Ok with `out` set, Missing, or
    // Failed with the reason in `why`.
    enum class Read { Ok, Missing, Failed };
    // With `textHash`, the hash of the text read (for a read that is Ok).
    Read readContent(const std::string& path, const ShapeCheck& check, Value& out, std::string& why,
                     std::size_t* textHash = nullptr) const;
    // Moves an unusable file aside under the first free "corrupt-<n>" name;
    // the name used, or empty when it could not be moved.
    std::string keepAside(const std::string& path);
    bool keepLastGoodCopy();
    bool failFlush(const std::string& why);

    std::string _name;
    std::string _path;
    Value _data = Value::object();
    std::string _corruptCopy;
    // The hash of the text the file holds, when known (read or written by us).
    std::optional<std::size_t> _fileText;
    bool _restored = false;
    // The file at _path was read whole and of the right shape, or written by
    // a flush: it may become the last good copy.
    bool _fileIsGood = false;
    // Set when a broken file could not be moved aside: flushing then would
    // destroy it, so flush() refuses.
    bool _writeBlocked = false;
};

// A shape check by the kinds of named fields: each field, when present and
// not null, is of its kind (Number: any number; List: an array, or an empty
// object, as some writers give an empty list; Record: an object; Text: a
// string). For a Record the kind may also be asked of each of
// its members (`eachMember`), e.g. every area of a progress record.
enum class FieldKind { Number, Text, List, Record };
struct FieldShape {
    std::string name;
    FieldKind kind;
    bool eachMemberIsARecord = false;
};
Store::ShapeCheck fieldKinds(std::vector<FieldShape> fields);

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

    // The shape a store's content must have to be used; set before it opens.
    void setShapeCheck(const std::string& name, Store::ShapeCheck check);

    // Called once a session, for the first write that fails (a folder that
    // cannot be written, a full disk), with the store's name and the reason;
    // later failures are logged only. A failure before any listener was set
    // is told to the first one set. Called from within the flush (or the
    // setting): a listener that shows something defers it.
    using WriteFailureListener = std::function<void(const std::string& store, const std::string& why)>;
    void setWriteFailureListener(WriteFailureListener listener);
    bool hadWriteFailure() const { return !_firstFailure.empty(); }

private:
    friend class Store;
    Stores();
    void reportWriteFailure(const std::string& store, const std::string& why);

    std::string _dir;
    std::map<std::string, std::shared_ptr<Store>> _open;
    std::map<std::string, Store::ShapeCheck> _checks;
    WriteFailureListener _writeFailureListener;
    // The first failed write: its store and reason; whether it was told.
    std::string _firstFailure, _firstFailureWhy;
    bool _failureTold = false;
};

}  // namespace platform::store
