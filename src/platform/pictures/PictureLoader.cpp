/*
 * Loads small pictures over https and hands them to the caller as textures. A load gets an entry
 * in a pending table, its bytes are asked of the current source (network or folder), and the later
 * answer is decoded, checked against the side cap and passed on. The entry is what keeps a load
 * wanted: cancelling or a reset removes it, and an answer that finds none is dropped without a
 * callback.
 */
#include "platform/pictures/PictureLoader.h"

#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace platform::pictures {

namespace {

constexpr const char* LOG = "pictures";

bool isHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

}  // namespace

Handle HttpPictureSource::fetch(const std::string& url, const PictureLimits& limits, const Lifetime& owner, Done done) {
    auto request = net::Request::get(url);
    request.name = "picture";
    request.timeoutSeconds = limits.timeoutSeconds;
    const std::size_t cap = limits.maxBytes;
    // Either the response or the error callback reports the outcome, so both hold the one Done.
    auto shared = std::make_shared<Done>(std::move(done));
    return net::HttpClient::instance().send(
        std::move(request), owner,
        [shared, cap](const net::Response& response) {
            const bool ok = response.status == 200 && !response.body.empty() && response.body.size() <= cap;
            (*shared)(ok, ok ? response.body : std::string());
        },
        [shared](const net::TransferError&) { (*shared)(false, {}); });
}

void HttpPictureSource::cancel(Handle handle) { net::HttpClient::instance().cancel(handle); }

std::string FilePictureSource::fileNameOf(const std::string& url) {
    auto start = url.find("://");
    start = url.find('/', start == std::string::npos ? 0 : start + 3);
    if (start == std::string::npos) return "";
    std::string path = url.substr(start + 1, url.find('?') == std::string::npos ? std::string::npos
                                                                                 : url.find('?') - start - 1);
    if (path.empty()) return "";
    // With dots replaced too, ".." in a path cannot lead out of the folder. Different paths can
    // share a file: "a/b" and "a_b" both read "a_b.png".
    for (auto& c : path)
        if (c == '/' || c == '\\' || c == '%' || c == '.') c = '_';
    return path + ".png";
}

Handle FilePictureSource::fetch(const std::string& url, const PictureLimits& limits, const Lifetime& owner, Done done) {
    ++_fetches;
    const Handle handle = _next++;
    // Shared by the table and the queued callback, which can still read the flag after cancel()
    // has erased the entry.
    auto live = std::make_shared<bool>(true);
    _live[handle] = live;
    const std::string name = fileNameOf(url);
    const std::string file = name.empty() ? std::string() : _folder + "/" + name;
    const std::size_t cap = limits.maxBytes;
    app::Application::instance().callLater(
        [this, handle, live, file, cap, done = std::move(done)] {
            _live.erase(handle);
            if (!*live) return;
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            if (in) bytes << in.rdbuf();
            const std::string body = bytes.str();
            // An address without a path has an empty file name and fails here, on the later turn,
            // like a missing file.
            const bool ok = !file.empty() && in && !body.empty() && body.size() <= cap;
            done(ok, ok ? body : std::string());
        },
        owner);
    return handle;
}

void FilePictureSource::cancel(Handle handle) {
    if (auto it = _live.find(handle); it != _live.end()) {
        *it->second = false;
        _live.erase(it);
    }
}

PictureLoader& PictureLoader::instance() {
    // Never deleted, so the `this` held by a load's callback stays valid.
    static auto* loader = new PictureLoader();
    if (!loader->_source) loader->_source = std::make_shared<HttpPictureSource>();
    return *loader;
}

// _next keeps running, so a late answer to a load from before the reset cannot match a newer
// handle.
void PictureLoader::resetForTests() {
    auto& loader = instance();
    loader._lifetime.reset();
    loader._pending.clear();
    loader._limits = PictureLimits();
    loader._source = std::make_shared<HttpPictureSource>();
}

void PictureLoader::setSource(std::shared_ptr<PictureSource> source) {
    _source = source ? std::move(source) : std::make_shared<HttpPictureSource>();
}

Handle PictureLoader::load(const std::string& url, const Lifetime& owner, Loaded onLoaded, Failed onFailed) {
    const Handle handle = _next++;
    auto alive = owner.token();
    auto fail = [onFailed] {
        if (onFailed) onFailed();
    };
    if (!isHttps(url)) {
        Log::warn(LOG, "a picture address that is not https is not fetched");
        app::Application::instance().callLater(fail, owner);
        return 0;
    }
    dropOrphans();
    _pending[handle] = {0, alive};
    // A copy, so changes made through limits() do not affect a load under way.
    const PictureLimits limits = _limits;
    const Handle sourceHandle = _source->fetch(
        url, limits, owner,
        [this, handle, alive, limits, onLoaded = std::move(onLoaded), fail](bool ok, std::string bytes) {
            // Erasing comes first so that the entry goes even when the owner has ended; nothing
            // erased means the load was cancelled or reset.
            if (_pending.erase(handle) == 0 || alive.expired()) return;
            display::TexturePtr texture;
            if (ok) texture = display::Texture::fromMemory(bytes.data(), bytes.size());
            // Either side alone can fail the picture: with a cap of 512, 512 x 512 passes and 513
            // x 10 does not.
            if (texture && (texture->contentPixelWidth() > limits.maxSide || texture->contentPixelHeight() > limits.maxSide))
                texture = nullptr;
            if (!texture) {
                fail();
                return;
            }
            if (onLoaded) onLoaded(texture);
        });
    // operator[] would bring back an entry that is already gone, hence the lookup.
    if (auto it = _pending.find(handle); it != _pending.end()) it->second.sourceHandle = sourceHandle;
    return handle;
}

// A source does not answer once the owner has ended, so these entries would otherwise stay.
void PictureLoader::dropOrphans() {
    for (auto it = _pending.begin(); it != _pending.end();)
        it = it->second.owner.expired() ? _pending.erase(it) : std::next(it);
}

std::size_t PictureLoader::pendingCount() {
    dropOrphans();
    return _pending.size();
}

void PictureLoader::cancel(Handle handle) {
    auto it = _pending.find(handle);
    if (it == _pending.end()) return;
    const Handle sourceHandle = it->second.sourceHandle;
    _pending.erase(it);
    if (sourceHandle) _source->cancel(sourceHandle);
}

}  // namespace platform::pictures
