/*
 * Loads, cuts and reads textures, and keeps a copy of their pixels for each renderer that draws
 * them. Texture objects are light views: a root and its sub-textures share one TextureData, and
 * _toRoot maps a view's pixels to the root's. Pixels flow from file or memory into an ARGB
 * surface, then through copyFor into a renderer's SDL_Texture, which is uploaded again when its
 * version differs from the data's. A software renderer's copy may afterwards become the only place
 * the pixels live, so forgetRenderer must run before such a renderer is destroyed.
 */
#include "platform/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"

namespace platform::display {

namespace {
const char* LOG_CHANNEL = "display";

// Every root texture alive, so a renderer going away can be forgotten.
std::unordered_set<detail::TextureData*>& liveData() {
    // Built on first use, so it exists even for a TextureData made during static initialisation.
    // The pointers own nothing; the constructors insert them and the destructor removes them.
    static std::unordered_set<detail::TextureData*> set;
    return set;
}

// Returns a new surface that the caller must free, and leaves the input untouched, even if it
// already has this format.
SDL_Surface* toArgb(const SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(s), SDL_PIXELFORMAT_ARGB8888, 0);
    if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}
}  // namespace

namespace detail {
namespace {
std::uint64_t g_nextTextureId = 1;
}

// Takes ownership of the surface; the destructor frees it.
TextureData::TextureData(SDL_Surface* s)
    : surface(s), id(g_nextTextureId++), width(s ? s->w : 0), height(s ? s->h : 0) {
    liveData().insert(this);
}

TextureData::TextureData(std::string file, int w, int h)
    : id(g_nextTextureId++), width(w), height(h), pendingFile(std::move(file)) {
    liveData().insert(this);
}

SDL_Surface* TextureData::pixels() {
    if (surface || pendingFile.empty()) return surface;
    // The name is taken out before loading, so a file that fails is not tried again: later calls
    // find no surface and no pending file and return nullptr at once. The explicit clear is needed
    // because a moved-from string has unspecified content.
    const std::string file = std::move(pendingFile);
    pendingFile.clear();
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::error(LOG_CHANNEL, "texture: cannot load " + file + ": " + IMG_GetError());
        return nullptr;
    }
    surface = toArgb(loaded);
    SDL_FreeSurface(loaded);
    if (!surface) {
        Log::error(LOG_CHANNEL, std::string("texture: cannot convert surface: ") + SDL_GetError());
    } else if (surface->w != width || surface->h != height) {
        // Content sizes and sub-texture regions were already computed from the header's size, so
        // pixels of another size would not match them.
        Log::error(LOG_CHANNEL, "texture: " + file + " is not the size its header gave; not shown");
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

// Needs a non-null surface, and for padded a copy one pixel wider and taller. A 3 by 2 picture
// fills a 4 by 3 copy: row 2 repeats row 1, and column 3 gets the last pixels of rows 0, 1 and
// again 1.
void TextureData::upload(SDL_Texture* copy, bool padded) const {
    const SDL_Rect all{0, 0, surface->w, surface->h};
    SDL_UpdateTexture(copy, &all, surface->pixels, surface->pitch);
    if (!padded) return;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    const SDL_Rect belowLast{0, surface->h, surface->w, 1};
    SDL_UpdateTexture(copy, &belowLast, pixels + (surface->h - 1) * surface->pitch, surface->pitch);
    // One entry more than the height, so the corner below and right of the picture is filled as
    // well.
    std::vector<std::uint32_t> column(surface->h + 1);
    for (int y = 0; y < surface->h; ++y)
        column[y] = reinterpret_cast<const std::uint32_t*>(pixels + y * surface->pitch)[surface->w - 1];
    column[surface->h] = column[surface->h - 1];
    const SDL_Rect rightOfLast{surface->w, 0, 1, surface->h + 1};
    SDL_UpdateTexture(copy, &rightOfLast, column.data(), static_cast<int>(sizeof(std::uint32_t)));
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureData::~TextureData() {
    liveData().erase(this);
    if (surface) SDL_FreeSurface(surface);  // a view leaves the copy's pixels alone
    // Entries of a destroyed renderer must already have been dropped by forget, since SDL freed
    // those textures along with it.
    for (auto& [renderer, copy] : gpu)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
}

void TextureData::shareWith(SDL_Renderer* renderer, SDL_Texture* copy) {
    if (writable || viewOf || !surface) return;
    void* at = nullptr;
    int pitch = 0;
    // A software renderer's texture is a surface of its own; locking one
    // made for streaming hands out those very pixels.
    if (SDL_LockTexture(copy, nullptr, &at, &pitch) != 0) return;
    // The address is used beyond the unlock, in the comparison and then as the view's pixels. It
    // lasts only as long as the copy does, which is why forget duplicates the pixels first.
    SDL_UnlockTexture(copy);
    // Rows are compared one by one and without the padding, because the two pitches differ: a
    // picture 3 pixels wide compares 12 bytes per row, while a row of the padded copy holds at
    // least 16.
    const int rowBytes = surface->w * static_cast<int>(sizeof(std::uint32_t));
    const auto* own = static_cast<const std::uint8_t*>(surface->pixels);
    const auto* shared = static_cast<const std::uint8_t*>(at);
    // Only where the copy holds the picture as it stands (no conversion
    // between them).
    for (int y = 0; y < surface->h; ++y)
        if (std::memcmp(own + y * surface->pitch, shared + y * pitch, rowBytes) != 0) return;
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(at, surface->w, surface->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!view) return;
    SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_BLEND);
    // Freed only once the view exists, so each early return above leaves the texture with its own
    // pixels. A surface pointer fetched earlier through rootSurface() is invalid from here on and
    // must be fetched again.
    SDL_FreeSurface(surface);
    surface = view;
    viewOf = renderer;
}

bool TextureData::opaque() {
    if (writable) return false;
    if (opaqueKnown < 0) {
        const SDL_Surface* s = pixels();
        // Missing pixels count as not opaque, and the answer is not stored.
        if (!s) return false;
        // Assumes opaque until a pixel says otherwise: an alpha of 0xFE is enough to set 0, which
        // ends both loops.
        opaqueKnown = 1;
        for (int y = 0; y < s->h && opaqueKnown; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opaqueKnown = 0;
                    break;
                }
        }
    }
    return opaqueKnown == 1;
}

void TextureData::forget(SDL_Renderer* renderer) {
    if (viewOf == renderer && surface) {
        // Must happen while the renderer's copy still exists, because the view reads its memory.
        // If the duplicate cannot be made, the texture is left without pixels and pixels() returns
        // nullptr.
        SDL_Surface* own = SDL_DuplicateSurface(surface);
        if (!own) Log::error(LOG_CHANNEL, std::string("texture: cannot keep pixels: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        surface = own;
        viewOf = nullptr;
    }
    // Drops only the map entry; other renderers' copies stay usable.
    gpu.erase(renderer);
}
}  // namespace detail

// The data must not be null, as its size is read here. For a PNG not yet decoded that size comes
// from the file header.
Texture::Texture(std::shared_ptr<detail::TextureData> data, double scale)
    : _data(std::move(data)), _scale(scale > 0 ? scale : 1.0) {
    _contentW = _data->width;
    _contentH = _data->height;
}

std::shared_ptr<Texture> Texture::fromSurface(const SDL_Surface* surface, double scale) {
    SDL_Surface* argb = toArgb(surface);
    if (!argb) {
        Log::error(LOG_CHANNEL, std::string("texture: cannot convert surface: ") + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(std::make_shared<detail::TextureData>(argb), scale));
}

namespace {
// The size a PNG file's header gives, without decoding it.
bool pngSize(const std::string& path, int& w, int& h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Covers the 8-byte signature, the first chunk's length and type (4 bytes each), then width at
    // offset 16 and height at 20.
    unsigned char head[24];
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(head, SIGNATURE, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 0 give 256.
    auto big = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) | (std::uint32_t(head[at + 2]) << 8) |
               std::uint32_t(head[at + 3]);
    };
    const std::uint32_t pw = big(16), ph = big(20);
    // A size refused here is no load failure yet: fromFile goes on to decode the file at once.
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}
}  // namespace

// A PNG with a good header but damaged pixels still yields a texture of the right size; the error
// is logged when the pixels are first asked for. The file must therefore still be readable at that
// time.
std::shared_ptr<Texture> Texture::fromFile(const std::string& path) {
    // PNGs are decoded when first needed; anything else now.
    if (int w = 0, h = 0; pngSize(path, w, h))
        return std::shared_ptr<Texture>(new Texture(std::make_shared<detail::TextureData>(path, w, h), 1.0));
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::error(LOG_CHANNEL, "texture: cannot load " + path + ": " + IMG_GetError());
        return nullptr;
    }
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

std::shared_ptr<Texture> Texture::fromMemory(const void* bytes, std::size_t size) {
    // SDL takes the length as an int, so a larger size could not be passed on.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::error(LOG_CHANNEL, "texture: no image data");
        return nullptr;
    }
    // The stream reads the caller's bytes without copying them, so they must stay valid during
    // this call but not after it. The final 1 makes SDL_image close the stream, also when decoding
    // fails.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (!s) {
        Log::error(LOG_CHANNEL, std::string("texture: cannot decode image data: ") + IMG_GetError());
        return nullptr;
    }
    auto t = fromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int w, int h, const std::uint32_t* argb, double scale) {
    if (w <= 0 || h <= 0) {
        Log::error(LOG_CHANNEL, "texture: size must be positive");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::error(LOG_CHANNEL, std::string("texture: cannot make surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    for (int y = 0; y < h; ++y) {
        // Steps by pitch because a surface row may be longer than w pixels. The source rows are
        // packed, and their offset is computed in size_t so that y * w cannot overflow an int.
        // With argb null the picture becomes fully transparent, which solid relies on before it
        // fills.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        if (argb) std::copy(argb + static_cast<std::size_t>(y) * w, argb + static_cast<std::size_t>(y + 1) * w, row);
        else std::fill(row, row + w, 0u);
    }
    return std::shared_ptr<Texture>(new Texture(std::make_shared<detail::TextureData>(s), scale));
}

std::shared_ptr<Texture> Texture::solid(int w, int h, std::uint32_t argb, double scale) {
    auto t = fromPixels(w, h, nullptr, scale);
    if (!t) return t;
    // Written before any renderer has a copy, so no version change is needed.
    SDL_FillRect(t->_data->surface, nullptr, argb);
    return t;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame, bool rotated) {
    if (!parent) return nullptr;
    Rectangle bounds(0, 0, parent->_contentW, parent->_contentH);
    // Regions are snapped to whole pixels before the check, so a fraction such as 63.9999 does not
    // count as reaching outside. A cut changes the region only; the frame stays as given.
    Rectangle r(std::round(region.x), std::round(region.y), std::round(region.width), std::round(region.height));
    Rectangle cut = r.intersection(bounds);
    if (!(cut == r)) {
        Log::warn(LOG_CHANNEL, "texture: region reaches outside its parent and is cut to it");
        r = cut;
    }
    std::shared_ptr<Texture> t(new Texture());
    // Sharing the data means that all regions of an atlas draw from the same copy per renderer.
    t->_data = parent->_data;
    t->_parent = parent;
    t->_scale = parent->_scale;
    t->_rotated = rotated;
    t->_frame = frame;
    // Upright content size: a turned region is stored on its side.
    t->_contentW = static_cast<int>(rotated ? r.height : r.width);
    t->_contentH = static_cast<int>(rotated ? r.width : r.height);
    // The turned case maps (x, y) to (r.x + r.width - y, r.y + x). For a region at (10, 20) stored
    // 8 wide and 4 high, the content is 4 by 8, and the middle of its top left pixel, (0.5, 0.5),
    // lands at (17.5, 20.5), the region's top right pixel.
    Matrix local = rotated ? Matrix(0, 1, -1, 0, r.x + r.width, r.y) : Matrix(1, 0, 0, 1, r.x, r.y);
    // Local first, then the parent's own mapping, so a region of a region leads straight to root
    // pixels.
    t->_toRoot = local.concat(parent->_toRoot);
    return t;
}

double Texture::width() const { return (_frame ? _frame->width : _contentW) / _scale; }
double Texture::height() const { return (_frame ? _frame->height : _contentH) / _scale; }

int Texture::rootPixelWidth() const { return _data ? _data->width : 0; }
int Texture::rootPixelHeight() const { return _data ? _data->height : 0; }
// May decode a pending PNG, so a first call can be slow and can return nullptr.
SDL_Surface* Texture::rootSurface() const { return _data ? _data->pixels() : nullptr; }

std::uint32_t Texture::pixelAt(int x, int y) const {
    // The bounds are tested first, so a point outside does not cause a file to be decoded.
    if (x < 0 || y < 0 || x >= _contentW || y >= _contentH || !rootSurface()) return 0;
    // Sample the middle of the pixel, so turned regions land on the right one.
    Point p = _toRoot.transformPoint(x + 0.5, y + 0.5);
    // Without the half pixel, the corner (0, 0) of a turned region at x 10 and 8 wide would map to
    // x 18, one past its last column, 17.
    int rx = static_cast<int>(std::floor(p.x)), ry = static_cast<int>(std::floor(p.y));
    SDL_Surface* s = rootSurface();
    if (rx < 0 || ry < 0 || rx >= s->w || ry >= s->h) return 0;
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + ry * s->pitch)[rx];
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) const {
    if (!renderer || !rootSurface()) return nullptr;
    return _data->copyFor(renderer);
}

namespace detail {
SDL_Texture* TextureData::copyFor(SDL_Renderer* renderer) {
    if (!renderer || !pixels()) return nullptr;
    // Creates an empty entry if there is none; the failure path below erases it again, so the next
    // call retries.
    auto& copy = gpu[renderer];
    SDL_Surface* s = surface;
    if (!copy.texture) {
        copy.padded = isSoftwareRenderer(renderer);
        const int pad = copy.padded ? 1 : 0;
        // A software renderer's copy may come to hold the only pixels (see
        // shareWith), which it hands out when made for streaming.
        const int access = copy.padded && !writable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        copy.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, s->w + pad, s->h + pad);
        if (!copy.texture) {
            Log::error(LOG_CHANNEL, std::string("texture: cannot make GPU texture: ") + SDL_GetError());
            gpu.erase(renderer);
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeLinear);
        copy.version = version + 1;  // forces the first upload
    }
    // A fresh copy at data version 0 holds 1, differs and is uploaded, then holds 0. After
    // markPixelsChanged the data is at 1, and the next call uploads again.
    if (copy.version != version) {
        upload(copy.texture, copy.padded);
        copy.version = version;
        // Comes after the upload because shareWith compares the copy with the surface and gives up
        // on any difference.
        if (copy.padded) shareWith(renderer, copy.texture);
    }
    return copy.texture;
}
}  // namespace detail

// Uploads nothing itself; each renderer's copy catches up at its next copyFor.
void Texture::markPixelsChanged() {
    if (_data) ++_data->version;
}

// Visits each live root, since any of them may have a copy for this renderer. Call it while the
// renderer still exists, because forget may have to read pixels from its textures.
void Texture::forgetRenderer(SDL_Renderer* renderer) {
    for (detail::TextureData* d : liveData()) d->forget(renderer);
}

}  // namespace platform::display
