// Pictures by address: an asynchronous load of a small picture (a friend's
// face, a leaderboard avatar) made into a texture. Used by the map's faces
// and, through the game's own address rules, by every popup that shows
// people's pictures.
//
// load() never calls back inside the call: the outcome comes on a later
// main-loop turn, once, as a texture or as a failure (no transfer, a status
// other than 200, a body over the size cap, a picture that cannot be
// decoded or is larger than the side cap, a time-out), unless the load was
// cancelled or its owner's Lifetime ended first; then nothing is called.
// Only https addresses are fetched; anything else fails.
//
// The bytes come from a PictureSource: HttpPictureSource (the program's
// HttpClient) by default, FilePictureSource (a folder of files named after
// the address's path) for tests and headless runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/Texture.h"

namespace platform::pictures {

using Handle = std::uint64_t;

struct PictureLimits {
    // The body's size cap in bytes.
    std::size_t maxBytes = 256 * 1024;
    // The transfer's time cap.
    double timeoutSeconds = 15;
    // The decoded picture's largest side in pixels.
    int maxSide = 512;
};

// Where the bytes come from. fetch() calls `done` once, later (never inside
// fetch), unless cancelled or `owner` is gone.
class PictureSource {
public:
    using Done = std::function<void(bool ok, std::string bytes)>;
    virtual ~PictureSource() = default;
    virtual Handle fetch(const std::string& url, const PictureLimits& limits, const Lifetime& owner, Done done) = 0;
    virtual void cancel(Handle handle) = 0;
};

// Over the program's HttpClient: GET, status 200, body within the cap.
class HttpPictureSource : public PictureSource {
public:
    Handle fetch(const std::string& url, const PictureLimits& limits, const Lifetime& owner, Done done) override;
    void cancel(Handle handle) override;
};

// Files of a folder: the address's path after the host, with "/" turned
// into "_", and ".png" added ("https://host/123/picture?..." reads
// "123_picture.png"). A missing file fails. Delivered on the next turn.
class FilePictureSource : public PictureSource {
public:
    explicit FilePictureSource(std::string folder) : _folder(std::move(folder)) {}
    Handle fetch(const std::string& url, const PictureLimits& limits, const Lifetime& owner, Done done) override;
    void cancel(Handle handle) override;
    // The file an address reads ("" when the address has no path).
    static std::string fileNameOf(const std::string& url);
    int fetches() const { return _fetches; }

private:
    std::string _folder;
    Handle _next = 1;
    std::map<Handle, std::shared_ptr<bool>> _live;
    int _fetches = 0;
};

class PictureLoader {
public:
    using Loaded = std::function<void(display::TexturePtr)>;
    using Failed = std::function<void()>;

    static PictureLoader& instance();
    // The HTTP source and the default limits again; pending loads dropped.
    static void resetForTests();

    void setSource(std::shared_ptr<PictureSource> source);
    const std::shared_ptr<PictureSource>& source() const { return _source; }
    PictureLimits& limits() { return _limits; }

    // Starts a load; 0 (and a failure on a later turn) for an address that
    // is not https.
    Handle load(const std::string& url, const Lifetime& owner, Loaded onLoaded, Failed onFailed = {});
    void cancel(Handle handle);
    // Loads under way (those of owners that are gone are dropped).
    std::size_t pendingCount();

private:
    struct Pending {
        Handle sourceHandle = 0;
        Lifetime::Token owner;
    };
    void dropOrphans();
    std::shared_ptr<PictureSource> _source;
    PictureLimits _limits;
    Handle _next = 1;
    std::map<Handle, Pending> _pending;
    Lifetime _lifetime;
};

}  // namespace platform::pictures
