#include "platform/filters/Filter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTexture.h"

namespace platform::filters {

using display::DisplayObject;
using display::Matrix;
using display::Rectangle;
using display::RenderSupport;

namespace {

// Largest side of a filtered picture, in pixels; bigger objects are filtered
// at a lower resolution.
constexpr int MAX_PICTURE_SIDE = 2048;

// An off-screen surface with a software renderer that objects are drawn into
// before filtering. One per nesting level (a filtered object inside a
// filtered object draws while its parent's drawing is under way), shared by
// every filtered object, so the copies of textures a renderer keeps are made
// once. It only grows, and lives for the whole program.
class ScratchCanvas {
public:
    static ScratchCanvas& atDepth(std::size_t depth) {
        // Never freed: textures holding copies made for these renderers may
        // outlive any static object.
        static auto* canvases = new std::vector<std::unique_ptr<ScratchCanvas>>();
        while (canvases->size() <= depth) canvases->push_back(std::make_unique<ScratchCanvas>());
        return *(*canvases)[depth];
    }

    // A cleared, clipped area of w x h pixels at the top-left; nullptr when
    // no surface can be made.
    SDL_Renderer* prepare(int w, int h) {
        if (!_surface || _surface->w < w || _surface->h < h) grow(w, h);
        if (!_renderer || _surface->w < w || _surface->h < h) return nullptr;
        SDL_RenderFlush(_renderer);
        SDL_Rect area{0, 0, w, h};
        SDL_FillRect(_surface, &area, 0);
        SDL_RenderSetClipRect(_renderer, &area);
        return _renderer;
    }
    SDL_Surface* surface() const { return _surface; }
    // The canvas's renderer, grown to hold w x h pixels; nullptr when no
    // surface can be made.
    SDL_Renderer* rendererFor(int w, int h) {
        if (!_surface || _surface->w < w || _surface->h < h) grow(w, h);
        if (!_renderer || _surface->w < w || _surface->h < h) return nullptr;
        return _renderer;
    }

private:
    void grow(int w, int h) {
        int nw = std::max(w, _surface ? _surface->w : 0), nh = std::max(h, _surface ? _surface->h : 0);
        // Round up so that a slowly growing object does not remake it each frame.
        nw = std::min(MAX_PICTURE_SIDE, (nw + 63) / 64 * 64);
        nh = std::min(MAX_PICTURE_SIDE, (nh + 63) / 64 * 64);
        if (_renderer) {
            display::Texture::forgetRenderer(_renderer);
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
        if (_surface) SDL_FreeSurface(_surface);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (_surface) {
            SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_BLEND);
            _renderer = SDL_CreateSoftwareRenderer(_surface);
        }
        if (!_renderer) {
            Log::error("filters", std::string("cannot make the filter canvas: ") + SDL_GetError());
            if (_surface) SDL_FreeSurface(_surface);
            _surface = nullptr;
            return;
        }
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

std::size_t g_depth = 0;  // filtered drawings under way

std::uint64_t hashRows(const SDL_Surface* s, int w, int h) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

// Drawing into a transparent canvas leaves colours multiplied by their
// coverage; filters and textures want straight alpha.
void unpremultiply(PixelView& p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t& c = p.at(x, y);
            const std::uint32_t a = c >> 24;
            if (a == 255) continue;
            if (a == 0) {
                c = 0;
                continue;
            }
            auto channel = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
            c = (a << 24) | (channel((c >> 16) & 0xFF) << 16) | (channel((c >> 8) & 0xFF) << 8) | channel(c & 0xFF);
        }
}

// Draws its object through its filter, keeping the filtered picture.
class FilterHook : public display::RenderHook {
public:
    explicit FilterHook(FilterPtr filter) : _filter(std::move(filter)) {}
    const FilterPtr& filter() const { return _filter; }

    void render(DisplayObject& object, RenderSupport& support) override {
        const Rectangle bounds = object.getBounds(&object);
        if (!support.sdlRenderer() || bounds.isEmpty()) {
            object.render(support);
            return;
        }
        const double pad = std::max(0.0, _filter->padding());
        const double unitsW = bounds.width + 2 * pad, unitsH = bounds.height + 2 * pad;
        if (!std::isfinite(unitsW) || !std::isfinite(unitsH) || !std::isfinite(bounds.x) || !std::isfinite(bounds.y)) {
            object.render(support);
            return;
        }
        const double scale = pictureScale(support.matrix(), unitsW, unitsH);
        if (scale <= 0) return;
        ScratchCanvas& canvas = ScratchCanvas::atDepth(g_depth);
        SDL_Renderer* renderer = nullptr;
        if (ensureOutput(unitsW, unitsH, scale)) renderer = canvas.rendererFor(_output->surface()->w, _output->surface()->h);
        if (!renderer) {
            object.render(support);  // no picture to filter: show it as it is
            return;
        }
        SDL_Surface* out = _output->surface();
        const int w = out->w, h = out->h;
        const Rectangle place(bounds.x - pad, bounds.y - pad, w / scale, h / scale);
        {
            // What the object draws in its own frame; when that and the
            // filter are as last time, so is the filtered picture.
            ++g_depth;
            RenderSupport record(_drawn, renderer,
                                 Matrix(scale, 0, 0, scale, (pad - bounds.x) * scale, (pad - bounds.y) * scale));
            object.render(record);
            --g_depth;
        }
        if (_valid && _filter->version() == _version && _drawn.sameAs(_lastDrawn)) {
            support.drawTexture(*_output, place);
            return;
        }
        std::swap(_drawn, _lastDrawn);
        renderer = canvas.prepare(w, h);
        if (!renderer) {
            object.render(support);
            return;
        }
        {
            const SDL_Rect area{0, 0, w, h};
            int calls = 0, triangles = 0;
            _lastDrawn.replay(renderer, &area, calls, triangles);
            SDL_RenderFlush(renderer);
        }
        const std::uint64_t hash = hashRows(canvas.surface(), w, h);
        if (!_valid || hash != _hash || _filter->version() != _version) {
            PixelView view{static_cast<std::uint32_t*>(out->pixels), w, h, out->pitch / 4};
            const SDL_Surface* drawn = canvas.surface();
            for (int y = 0; y < h; ++y)
                std::memcpy(&view.at(0, y), static_cast<const std::uint8_t*>(drawn->pixels) + y * drawn->pitch,
                            static_cast<std::size_t>(w) * 4);
            unpremultiply(view);
            _filter->apply(view, scale);
            _output->markPixelsChanged();
            _hash = hash;
            _version = _filter->version();
            _valid = true;
        }
        support.drawTexture(*_output, place);
    }

private:
    // Pixels per object unit: the object's size on screen, rounded up to a
    // quarter so that small scale changes reuse the picture, and cut so the
    // picture stays within MAX_PICTURE_SIDE.
    static double pictureScale(const Matrix& m, double unitsW, double unitsH) {
        double s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
        if (!(s > 0) || !std::isfinite(s)) return 0;
        s = std::max(0.25, std::ceil(s * 4 - 1e-9) / 4);
        return std::min({s, (MAX_PICTURE_SIDE - 1) / unitsW, (MAX_PICTURE_SIDE - 1) / unitsH});
    }

    bool ensureOutput(double unitsW, double unitsH, double scale) {
        if (_output && unitsW == _unitsW && unitsH == _unitsH && scale == _scale) return true;
        _valid = false;
        _output = display::RenderTexture::create(unitsW, unitsH, scale);
        _unitsW = unitsW;
        _unitsH = unitsH;
        _scale = scale;
        return _output != nullptr;
    }

    FilterPtr _filter;
    display::RenderTexturePtr _output;
    display::DrawList _drawn, _lastDrawn;  // what the object drew this time and for the picture
    double _unitsW = 0, _unitsH = 0, _scale = 0;
    std::uint64_t _hash = 0, _version = 0;
    bool _valid = false;
};

}  // namespace

void setFilter(DisplayObject& object, FilterPtr filter) {
    if (!filter) {
        if (dynamic_cast<FilterHook*>(object.renderHook().get())) object.setRenderHook(nullptr);
        return;
    }
    if (auto* hook = dynamic_cast<FilterHook*>(object.renderHook().get()); hook && hook->filter() == filter) return;
    object.setRenderHook(std::make_shared<FilterHook>(std::move(filter)));
}

FilterPtr getFilter(const DisplayObject& object) {
    if (auto* hook = dynamic_cast<FilterHook*>(object.renderHook().get())) return hook->filter();
    return nullptr;
}

}  // namespace platform::filters
