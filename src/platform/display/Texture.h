// Textures. The pixels stay on the CPU side in an SDL_Surface (32-bit ARGB,
// straight alpha), so textures load and can be measured and read without any
// renderer; the GPU copy is made lazily for each SDL_Renderer the texture is
// first drawn with, and refreshed after the pixels change. A picture whose
// pixels are never written again is kept once: after its first copy for a
// software renderer (which lives in memory too) the texture reads its pixels
// from that copy and frees its own.
//
// A texture is either a root texture (owning its pixels) or a sub-texture:
// a region of its parent, optionally stored turned by 90 degrees (the region
// holds the picture turned clockwise; the sub-texture shows it upright), and
// optionally trimmed: the frame then gives the untrimmed size, and where the
// stored pixels lie in it (frame x and y are zero or negative, in the manner
// of atlas files: the stored pixels start at (-frameX, -frameY)).
//
// Sizes are in points: pixels divided by the texture's scale (1 unless made
// for a high pixel density).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/display/Geometry.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::display {

namespace detail {
// The pixels of a root texture and its GPU copies. A texture loaded from a
// PNG file knows its size from the file's header and decodes the pixels
// when they are first needed (drawn, read or measured by pixel).
struct TextureData {
    SDL_Surface* surface = nullptr;  // owned, SDL_PIXELFORMAT_ARGB8888; nullptr while still in its file
    // The pixels are written after loading (render textures): they stay in
    // `surface`, and the copies are refreshed from it.
    bool writable = false;
    // Non-null while `surface` is only a view on the pixels of this
    // renderer's copy (a software renderer's), its own pixels freed.
    SDL_Renderer* viewOf = nullptr;
    int opaqueKnown = -1;  // -1 not looked at yet, else 0 or 1
    std::uint64_t version = 0;       // bumped whenever the pixels change
    const std::uint64_t id;          // unique for the whole run, never reused
    struct GpuCopy {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        bool padded = false;  // one more column and row (software renderers)
    };
    std::unordered_map<SDL_Renderer*, GpuCopy> gpu;

    int width = 0, height = 0;
    std::string pendingFile;  // decoded on first use

    explicit TextureData(SDL_Surface* s);
    TextureData(std::string file, int w, int h);
    // The pixels, decoded now if still in their file; nullptr when there are
    // none (a file that cannot be decoded is logged once and left empty).
    SDL_Surface* pixels();
    // Copies the pixels into `copy`; `padded` (software renderers) repeats
    // the last column and row once more beyond the picture.
    void upload(SDL_Texture* copy, bool padded) const;
    // The GPU copy for `renderer`, made or refreshed on demand; nullptr on failure.
    SDL_Texture* copyFor(SDL_Renderer* renderer);
    // True when every pixel is fully opaque and stays so (never for a
    // writable texture); looked at once, when first asked.
    bool opaque();
    // Frees the own pixels of a picture that is never written once `copy`
    // (made for a software renderer) holds them, reading them from there on.
    void shareWith(SDL_Renderer* renderer, SDL_Texture* copy);
    // `renderer` is going away: its copies are forgotten, and pixels read
    // from one of them are taken back first.
    void forget(SDL_Renderer* renderer);
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
};

// True for SDL's software renderer. Its GPU copies of textures are one
// pixel wider and taller than the picture (the last column and row
// repeated): that renderer reads a triangle's texels only up to one short of
// its highest corner, so a picture's last column and row are reached through
// corners one texel beyond them (see RenderSupport).
bool isSoftwareRenderer(SDL_Renderer* renderer);
}  // namespace detail

class Texture {
public:
    virtual ~Texture() = default;

    // Loads a PNG (or anything SDL_image reads). nullptr and a log line on failure.
    static std::shared_ptr<Texture> fromFile(const std::string& path);
    static std::shared_ptr<Texture> fromMemory(const void* bytes, std::size_t size);
    // Copies the surface's pixels (any format).
    static std::shared_ptr<Texture> fromSurface(const SDL_Surface* surface, double scale = 1.0);
    // `argb` holds w*h pixels 0xAARRGGBB, row by row.
    static std::shared_ptr<Texture> fromPixels(int w, int h, const std::uint32_t* argb, double scale = 1.0);
    static std::shared_ptr<Texture> solid(int w, int h, std::uint32_t argb, double scale = 1.0);
    // A region of `parent` in the parent's pixels. A region reaching outside
    // the parent is cut to it (and logged).
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt, bool rotated = false);

    // The size the texture shows at: the frame's when trimmed.
    double width() const;
    double height() const;
    // The stored pixels as shown (upright), in pixels and in points.
    int contentPixelWidth() const { return _contentW; }
    int contentPixelHeight() const { return _contentH; }
    double contentWidth() const { return _contentW / _scale; }
    double contentHeight() const { return _contentH / _scale; }
    double scale() const { return _scale; }
    // The trim frame in pixels, if any.
    const std::optional<Rectangle>& frame() const { return _frame; }
    bool rotated() const { return _rotated; }
    const std::shared_ptr<Texture>& parent() const { return _parent; }

    // From this texture's upright content pixels to the root's pixels.
    const Matrix& toRoot() const { return _toRoot; }
    int rootPixelWidth() const;
    int rootPixelHeight() const;
    SDL_Surface* rootSurface() const;

    // The pixel 0xAARRGGBB at upright content pixel (x, y); 0 outside.
    std::uint32_t pixelAt(int x, int y) const;
    // The GPU copy for `renderer`, made or refreshed on demand; nullptr on
    // failure. For a software renderer it is padded (see isSoftwareRenderer).
    SDL_Texture* sdlTexture(SDL_Renderer* renderer) const;
    // Tell the texture that its root surface's pixels were written.
    void markPixelsChanged();
    // The root's pixels (shared by every sub-texture of one root).
    const std::shared_ptr<detail::TextureData>& rootData() const { return _data; }

    // A renderer is going away: forget (without destroying) every GPU copy
    // made for it; SDL frees them with the renderer.
    static void forgetRenderer(SDL_Renderer* renderer);

protected:
    Texture(std::shared_ptr<detail::TextureData> data, double scale);
    Texture() = default;

private:
    std::shared_ptr<detail::TextureData> _data;
    std::shared_ptr<Texture> _parent;
    Matrix _toRoot;
    int _contentW = 0, _contentH = 0;
    double _scale = 1.0;
    std::optional<Rectangle> _frame;
    bool _rotated = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform::display
