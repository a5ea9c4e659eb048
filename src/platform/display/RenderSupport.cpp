#include "platform/display/RenderSupport.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"

namespace platform::display {

namespace {
SDL_Color toColor(std::uint32_t rgb, double alpha) {
    auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    return SDL_Color{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                     static_cast<Uint8>(rgb & 0xFF), a};
}
}  // namespace

RenderSupport::RenderSupport(SDL_Renderer* renderer, const Matrix& base, double alpha) : _renderer(renderer) {
    _states.push_back({base, alpha});
    SDL_RendererInfo info;
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL's software renderer turns two triangles that form an axis-aligned
// rectangle into a plain blit, which can mirror but not turn the picture: a
// texture turned by a quarter (by the transform or by a turned atlas region)
// would come out unturned. Such quads are drawn as four triangles instead.
bool RenderSupport::quarterTurnedOnScreen(const Texture& texture, const Vertex& origin, const Vertex& alongU) const {
    Point screen = matrix().transformPoint(alongU.x, alongU.y) - matrix().transformPoint(origin.x, origin.y);
    Point tex = texture.toRoot().transformPoint(alongU.u, alongU.v) - texture.toRoot().transformPoint(origin.u, origin.v);
    const double eps = 1e-6;
    bool screenHorizontal = std::abs(screen.y) <= eps * std::abs(screen.x);
    bool screenVertical = std::abs(screen.x) <= eps * std::abs(screen.y);
    bool texHorizontal = std::abs(tex.y) <= eps * std::abs(tex.x);
    bool texVertical = std::abs(tex.x) <= eps * std::abs(tex.y);
    return (screenHorizontal && texVertical) || (screenVertical && texHorizontal);
}

RenderSupport::~RenderSupport() { flush(); }

void RenderSupport::pushState(const Matrix& transform, double alpha) {
    Matrix m = transform;
    m.concat(matrix());
    _states.push_back({m, this->alpha() * alpha});
}

void RenderSupport::popState() {
    if (_states.size() > 1) _states.pop_back();
}

void RenderSupport::addTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount) {
    if (!_renderer || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* sdl = nullptr;
    if (texture) {
        sdl = texture->sdlTexture(_renderer);
        if (!sdl) return;
    }
    if (sdl != _batchTexture) {
        flush();
        _batchTexture = sdl;
    }
    const Matrix& m = matrix();
    const double a = alpha();
    const double rw = texture ? texture->rootPixelWidth() : 1, rh = texture ? texture->rootPixelHeight() : 1;
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        Point p = m.transformPoint(v.x, v.y);
        SDL_Vertex out;
        out.position = {static_cast<float>(p.x), static_cast<float>(p.y)};
        out.color = toColor(v.color, v.alpha * a);
        if (texture) {
            Point t = texture->toRoot().transformPoint(v.u, v.v);
            out.tex_coord = {static_cast<float>(t.x / rw), static_cast<float>(t.y / rh)};
        } else {
            out.tex_coord = {0, 0};
        }
        _vertices.push_back(out);
    }
    for (int i = 0; i < indexCount; ++i) {
        int idx = indices[i];
        if (idx < 0 || idx >= vertexCount) idx = 0;  // a bad index draws a degenerate triangle
        _indices.push_back(base + idx);
    }
}

void RenderSupport::drawTexture(const Texture& texture, const Rectangle& rect, std::uint32_t color) {
    const double cw = texture.contentPixelWidth(), ch = texture.contentPixelHeight();
    if (cw <= 0 || ch <= 0) return;
    // Where the stored pixels lie within `rect`: all of it, or their place in the trim frame.
    Rectangle content = rect;
    if (const auto& f = texture.frame(); f && f->width > 0 && f->height > 0) {
        const double sx = rect.width / f->width, sy = rect.height / f->height;
        content = {rect.x - f->x * sx, rect.y - f->y * sy, cw * sx, ch * sy};
    }
    const Vertex v[5] = {
        {content.x, content.y, 0, 0, color, 1},
        {content.right(), content.y, cw, 0, color, 1},
        {content.x, content.bottom(), 0, ch, color, 1},
        {content.right(), content.bottom(), cw, ch, color, 1},
        {content.x + content.width / 2, content.y + content.height / 2, cw / 2, ch / 2, color, 1},
    };
    if (_software && quarterTurnedOnScreen(texture, v[0], v[1])) {
        static const int fan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
        addTriangles(&texture, v, 5, fan, 12);
        return;
    }
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    addTriangles(&texture, v, 4, idx, 6);
}

void RenderSupport::drawRect(const Rectangle& rect, std::uint32_t color, double alpha) {
    const Vertex v[4] = {
        {rect.x, rect.y, 0, 0, color, alpha},
        {rect.right(), rect.y, 0, 0, color, alpha},
        {rect.x, rect.bottom(), 0, 0, color, alpha},
        {rect.right(), rect.bottom(), 0, 0, color, alpha},
    };
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    addTriangles(nullptr, v, 4, idx, 6);
}

void RenderSupport::flush() {
    if (_renderer && !_indices.empty()) {
        SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
        ++_drawCalls;
        _triangles += static_cast<int>(_indices.size() / 3);
    }
    _vertices.clear();
    _indices.clear();
}

// -------------------------------------------------------------------- Renderer

Renderer::Renderer(SDL_Renderer* renderer) : _renderer(renderer) {
    if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() { Texture::forgetRenderer(_renderer); }

void Renderer::clear(std::uint32_t rgb) {
    if (!_renderer) return;
    SDL_SetRenderDrawColor(_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
    SDL_RenderClear(_renderer);
}

void Renderer::render(DisplayObject& root) {
    _drawCalls = _triangles = 0;
    if (!_renderer || !root.visible() || root.alpha() <= 0.0) return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    RenderSupport support(_renderer, Matrix(_pixelScale, 0, 0, _pixelScale, 0, 0));
    support.pushState(root.transformationMatrix(), root.alpha());
    root.draw(support);
    support.flush();
    _drawCalls = support.drawCalls();
    _triangles = support.trianglesDrawn();
}

void Renderer::renderStage(Stage& stage) {
    clear(stage.color());
    render(stage);
}

}  // namespace platform::display
