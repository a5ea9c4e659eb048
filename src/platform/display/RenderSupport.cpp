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

// The software renderer interpolates a texel coordinate as the coordinate at
// a corner times the triangle's doubled area in half pixels, in 32 bits: once
// a triangle's area in pixels times its largest texel coordinate reaches
// 2^28, the texels it reads lie far outside the texture. Triangles are kept
// under half of that, image tiles under a quarter.
constexpr double MAX_AREA_TIMES_TEXEL = double(1 << 27);
constexpr double MAX_TILE_AREA_TIMES_TEXEL = MAX_AREA_TIMES_TEXEL / 2;
// Beyond these an absurdly magnified picture is drawn as it is.
constexpr int MAX_SPLIT_LEVELS = 6;
constexpr int MAX_TILES_ALONG = 128;
}  // namespace

RenderSupport::RenderSupport(SDL_Renderer* renderer, const Matrix& base, double alpha)
    : _renderer(renderer), _software(detail::isSoftwareRenderer(renderer)) {
    _states.push_back({base, alpha});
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

SDL_Vertex RenderSupport::toSdl(const Mapped& m) const {
    SDL_Vertex out;
    out.position = {static_cast<float>(m.x), static_cast<float>(m.y)};
    out.color = m.color;
    out.tex_coord = {0, 0};
    if (_batchTexture)
        out.tex_coord = {static_cast<float>(std::clamp(m.s / _texelsWide, 0.0, 1.0)),
                         static_cast<float>(std::clamp(m.t / _texelsHigh, 0.0, 1.0))};
    return out;
}

void RenderSupport::addSoftwareTriangle(const Mapped& a, const Mapped& b, const Mapped& c, int levels) {
    if (levels > 0) {
        auto half = [](Uint8 p, Uint8 q) { return static_cast<Uint8>((p + q + 1) / 2); };
        auto mid = [&](const Mapped& p, const Mapped& q) {
            return Mapped{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.s + q.s) / 2, (p.t + q.t) / 2,
                          SDL_Color{half(p.color.r, q.color.r), half(p.color.g, q.color.g),
                                    half(p.color.b, q.color.b), half(p.color.a, q.color.a)}};
        };
        const Mapped ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        addSoftwareTriangle(a, ab, ca, levels - 1);
        addSoftwareTriangle(ab, b, bc, levels - 1);
        addSoftwareTriangle(ca, bc, c, levels - 1);
        addSoftwareTriangle(ab, bc, ca, levels - 1);
        return;
    }
    const Mapped* corners[3] = {&a, &b, &c};
    const int base = static_cast<int>(_vertices.size());
    for (const Mapped* m : corners) _vertices.push_back(toSdl(*m));
    for (int i = 0; i < 3; ++i) _indices.push_back(base + i);
    if (!_batchTexture) return;
    // The software renderer takes a corner's texel as u times the width of
    // its (padded) copy, cut to a whole texel, and reads the triangle's
    // texels as if its highest texel along each axis were one lower: give it
    // whole texels, one higher at that corner.
    double s[3], t[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = std::round(std::max(0.0, corners[i]->s));
        t[i] = std::round(std::max(0.0, corners[i]->t));
    }
    const double highS = std::max({s[0], s[1], s[2]}), highT = std::max({t[0], t[1], t[2]});
    for (int i = 0; i < 3; ++i) {
        const double u = s[i] + (s[i] == highS ? 1 : 0) + 0.5, v = t[i] + (t[i] == highT ? 1 : 0) + 0.5;
        _vertices[base + i].tex_coord = {static_cast<float>(std::min(1.0, u / (_texelsWide + 1))),
                                         static_cast<float>(std::min(1.0, v / (_texelsHigh + 1)))};
    }
}

void RenderSupport::addTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount) {
    indexCount -= indexCount % 3;  // SDL refuses a whole batch for a partial triangle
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
    _texelsWide = texture ? texture->rootPixelWidth() : 1;
    _texelsHigh = texture ? texture->rootPixelHeight() : 1;
    const Matrix& m = matrix();
    const double a = alpha();
    _mapped.clear();
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        Point p = m.transformPoint(v.x, v.y);
        Point t = texture ? texture->toRoot().transformPoint(v.u, v.v) : Point();
        _mapped.push_back({p.x, p.y, t.x, t.y, toColor(v.color, v.alpha * a)});
    }
    // A bad index draws a degenerate triangle.
    auto indexAt = [&](int i) { return indices[i] < 0 || indices[i] >= vertexCount ? 0 : indices[i]; };
    auto corner = [&](int i) -> const Mapped& { return _mapped[indexAt(i)]; };
    if (!_software) {
        const int base = static_cast<int>(_vertices.size());
        for (const Mapped& v : _mapped) _vertices.push_back(toSdl(v));
        for (int i = 0; i < indexCount; ++i) _indices.push_back(base + indexAt(i));
        return;
    }
    // Every triangle is cut as often as the largest one needs, so that cut
    // edges still meet.
    int levels = 0;
    if (texture) {
        for (int i = 0; i < indexCount; i += 3) {
            const Mapped &p = corner(i), &q = corner(i + 1), &r = corner(i + 2);
            double area = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
            const double texel = 2 + std::max({p.s, p.t, q.s, q.t, r.s, r.t});
            int need = 0;
            while (area * texel > MAX_AREA_TIMES_TEXEL && need < MAX_SPLIT_LEVELS) {
                area /= 4;
                ++need;
            }
            levels = std::max(levels, need);
        }
    }
    for (int i = 0; i < indexCount; i += 3) addSoftwareTriangle(corner(i), corner(i + 1), corner(i + 2), levels);
}

void RenderSupport::softwareTiles(const Texture& texture, const Rectangle& content, int& columns, int& rows) const {
    columns = rows = 1;
    const double cw = texture.contentPixelWidth(), ch = texture.contentPixelHeight();
    const double pixelsPerTexel =
        std::abs(matrix().determinant() * (content.width / cw) * (content.height / ch));
    double texel = 0;
    for (const Point& p : {Point(0, 0), Point(cw, 0), Point(0, ch), Point(cw, ch)}) {
        const Point r = texture.toRoot().transformPoint(p);
        texel = std::max({texel, r.x, r.y});
    }
    // A tile is two triangles of half its area.
    const double tileTexels = 2 * MAX_TILE_AREA_TIMES_TEXEL / ((texel + 2) * pixelsPerTexel);
    if (!(tileTexels < cw * ch)) return;
    const double side = std::max(1.0, std::floor(std::sqrt(tileTexels)));
    columns = std::min(MAX_TILES_ALONG, static_cast<int>(std::ceil(cw / side)));
    rows = std::min(MAX_TILES_ALONG, static_cast<int>(std::ceil(ch / side)));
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
    int columns = 1, rows = 1;
    if (_software) softwareTiles(texture, content, columns, rows);
    // A grid of tiles whose edges lie on whole texels.
    _tileVertices.clear();
    _tileIndices.clear();
    for (int j = 0; j <= rows; ++j) {
        const double v = std::round(j * ch / rows);
        for (int i = 0; i <= columns; ++i) {
            const double u = std::round(i * cw / columns);
            _tileVertices.push_back(
                {content.x + content.width * u / cw, content.y + content.height * v / ch, u, v, color, 1});
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int topLeft = j * (columns + 1) + i, bottomLeft = topLeft + columns + 1;
            for (int corner : {topLeft, topLeft + 1, bottomLeft, topLeft + 1, bottomLeft + 1, bottomLeft})
                _tileIndices.push_back(corner);
        }
    addTriangles(&texture, _tileVertices.data(), static_cast<int>(_tileVertices.size()), _tileIndices.data(),
                 static_cast<int>(_tileIndices.size()));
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
