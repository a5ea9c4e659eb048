/*
 * Turns display objects into SDL drawing in two stages. RenderSupport maps vertices through a
 * stack of transforms and alphas and packs each shape into a DrawItem; DrawList stores the items
 * and replays them in order, joining neighbours with equal state. RenderSupport either replays its
 * own list at flush or only records into a given one. Renderer records the stage into _recorded,
 * compares it with _kept, the picture last drawn, repaints what differs and swaps the two.
 */
#include "platform/display/RenderSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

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
// Pictures of fewer pixels than this stay in their batch of triangles: one
// call for many small ones costs less than a blit each.
constexpr double MIN_BLIT_PIXELS = 32 * 32;
// Pixel bounds are kept within this many pixels of the origin.
constexpr double BOUNDS_LIMIT = 1 << 20;
}  // namespace

// Draws to the renderer itself: items gather in the own list until flush. A clip already set on
// the renderer is taken over, since replay sets and drops clips and flush must be able to put it
// back.
RenderSupport::RenderSupport(SDL_Renderer* renderer, const Matrix& base, double alpha)
    : _renderer(renderer), _software(detail::isSoftwareRenderer(renderer)), _list(&_ownList), _immediate(true) {
    _states.push_back({base, alpha});
    if (_renderer && SDL_RenderIsClipEnabled(_renderer)) {
        SDL_RenderGetClipRect(_renderer, &_clip);
        _clipped = true;
    }
}

// Records only: the renderer is asked whether it is the software one, but nothing is sent to it.
// The list must outlive this object.
RenderSupport::RenderSupport(DrawList& list, SDL_Renderer* renderer, const Matrix& base, double alpha)
    : _renderer(renderer), _software(detail::isSoftwareRenderer(renderer)), _list(&list), _immediate(false) {
    _states.push_back({base, alpha});
    list.clear();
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

void RenderSupport::setClipRect(const SDL_Rect* rect) {
    _clipped = rect != nullptr;
    _clip = rect ? *rect : SDL_Rect{};
}

// SDL wants texture coordinates as a share of the whole texture, so texel 32 of 64 becomes 0.5.
// Relies on _textured and the texel sizes, which addTriangles sets first.
SDL_Vertex RenderSupport::toSdl(const Mapped& m) const {
    SDL_Vertex out;
    out.position = {static_cast<float>(m.x), static_cast<float>(m.y)};
    out.color = m.color;
    out.tex_coord = {0, 0};
    if (_textured)
        out.tex_coord = {static_cast<float>(std::clamp(m.s / _texelsWide, 0.0, 1.0)),
                         static_cast<float>(std::clamp(m.t / _texelsHigh, 0.0, 1.0))};
    return out;
}

// Cuts the triangle at the middles of its edges into four of equal area, `levels` times over (2
// levels give 16), then stores the small ones. An edge's middle is the same from either end, so
// neighbours cut equally often still meet.
void RenderSupport::addSoftwareTriangle(const Mapped& a, const Mapped& b, const Mapped& c, int levels) {
    if (levels > 0) {
        // Rounding up keeps equal values equal: 255 and 255 give 511 / 2 = 255, so cutting does
        // not stop an opaque item from being seen as opaque.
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
    if (!_textured) return;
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
    // The extra half texel keeps float rounding from falling below the whole number when it is
    // cut. In a texture 64 wide, corners at 0 and 32 become 0.5 / 65 and 33.5 / 65, read as texels
    // 0 and 33; a corner at 64 would pass 1 and is held there.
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
    if (texture && !texture->rootSurface()) return;
    _textured = texture != nullptr;
    _vertices.clear();
    _indices.clear();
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
        for (const Mapped& v : _mapped) _vertices.push_back(toSdl(v));
        for (int i = 0; i < indexCount; ++i) _indices.push_back(indexAt(i));
    } else {
        // Every triangle is cut as often as the largest one needs, so that
        // cut edges still meet.
        int levels = 0;
        if (texture) {
            for (int i = 0; i < indexCount; i += 3) {
                const Mapped &p = corner(i), &q = corner(i + 1), &r = corner(i + 2);
                double area = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
                // The 2 covers what addSoftwareTriangle may add to a coordinate: half a texel by
                // rounding, one at the highest corner and the last half.
                const double texel = 2 + std::max({p.s, p.t, q.s, q.t, r.s, r.t});
                int need = 0;
                // Each cut quarters the area. A right triangle with sides of 1000 pixels and
                // texels up to 1024 gives 500000 * 1026 = 513 million, above the limit of about
                // 134 million; a quarter, 128 million, fits, so one level is enough.
                while (area * texel > MAX_AREA_TIMES_TEXEL && need < MAX_SPLIT_LEVELS) {
                    area /= 4;
                    ++need;
                }
                levels = std::max(levels, need);
            }
        }
        for (int i = 0; i < indexCount; i += 3) addSoftwareTriangle(corner(i), corner(i + 1), corner(i + 2), levels);
    }
    addItem(texture);
}

// Packs the vertices just built with the present blend mode and clip into one item. The counts
// must be filled in before the list takes it, since add copies by them.
void RenderSupport::addItem(const Texture* texture) {
    if (_vertices.empty() || _indices.empty()) return;
    DrawItem item;
    if (texture) {
        item.texture = texture->rootData();
        item.textureId = item.texture->id;
        item.textureVersion = item.texture->version;
    }
    // The blit is used up by this item, or the next one would be drawn as the same picture. Its
    // triangles are stored all the same: bounds, comparison and counts work from them.
    if (_blit) {
        item.blit = true;
        item.source = _blit->source;
        item.target = _blit->target;
        item.tint = _blit->tint;
        _blit.reset();
    }
    item.blend = _blend;
    item.clipped = _clipped;
    item.clip = _clip;
    item.vertexCount = static_cast<int>(_vertices.size());
    item.indexCount = static_cast<int>(_indices.size());
    // Every pixel the triangles may touch, one more around for rounding.
    float x0 = _vertices[0].position.x, x1 = x0, y0 = _vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : _vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    auto whole = [](double v) { return static_cast<int>(std::clamp(v, -BOUNDS_LIMIT, BOUNDS_LIMIT)); };
    if (!(x0 == x0) || !(x1 == x1) || !(y0 == y0) || !(y1 == y1)) {
        item.bounds = {whole(-BOUNDS_LIMIT), whole(-BOUNDS_LIMIT), whole(2 * BOUNDS_LIMIT), whole(2 * BOUNDS_LIMIT)};
    } else {
        // Corners from x 10.2 to 20.5 give left 9 and width 22 - 9 = 13.
        const int left = whole(std::floor(x0)) - 1, top = whole(std::floor(y0)) - 1;
        item.bounds = {left, top, whole(std::ceil(x1)) + 1 - left, whole(std::ceil(y1)) + 1 - top};
    }
    // Bounds shrink to the clip, so a change counts only where it can show; an item wholly outside
    // its clip is dropped.
    if (item.clipped && SDL_IntersectRect(&item.bounds, &item.clip, &item.bounds) != SDL_TRUE) return;
    _list->add(std::move(item), _vertices.data(), _indices.data());
}

// Finds how many columns and rows keep each tile's area times its largest texel coordinate under
// the limit. A 1024 by 1024 picture at full size, filling its root, allows 2^27 / 1026 = 130816
// texels a tile; tiles are then 361 on a side, and 1024 / 361 rounds up to 3 columns and 3 rows.
// Content sizes must be above zero, which drawTexture checks first.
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
    // Written with a negation so that a NaN also ends here with a single tile; a scale of zero
    // makes the limit infinite and does the same.
    if (!(tileTexels < cw * ch)) return;
    const double side = std::max(1.0, std::floor(std::sqrt(tileTexels)));
    columns = std::min(MAX_TILES_ALONG, static_cast<int>(std::ceil(cw / side)));
    rows = std::min(MAX_TILES_ALONG, static_cast<int>(std::ceil(ch / side)));
}

// Gives a blit if the picture lands pixel for pixel on the target, otherwise nothing, and the
// triangles are drawn. Only the final size counts: a picture 64 wide laid out 32 wide under a
// scale of 2 comes to 64 and passes, provided its height and position fit too.
std::optional<DrawItem> RenderSupport::uprightBlit(const Texture& texture, const Rectangle& content,
                                                   std::uint32_t color) const {
    const Matrix& m = matrix();
    const Matrix& r = texture.toRoot();
    const double cw = texture.contentPixelWidth(), ch = texture.contentPixelHeight();
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-4 && std::abs(v) < BOUNDS_LIMIT; };
    // Unturned, unmirrored and unscaled both on the target and in the texture.
    if (m.b != 0 || m.c != 0 || r.a != 1 || r.b != 0 || r.c != 0 || r.d != 1) return std::nullopt;
    const double x = m.a * content.x + m.tx, y = m.d * content.y + m.ty;
    const double w = m.a * content.width, h = m.d * content.height;
    if (!whole(x) || !whole(y) || !whole(r.tx) || !whole(r.ty) || std::abs(w - cw) > 1e-4 || std::abs(h - ch) > 1e-4 ||
        !whole(cw) || !whole(ch) || cw * ch < MIN_BLIT_PIXELS)
        return std::nullopt;
    DrawItem blit;
    blit.source = {static_cast<int>(std::round(r.tx)), static_cast<int>(std::round(r.ty)),
                   static_cast<int>(std::round(cw)), static_cast<int>(std::round(ch))};
    blit.target = {static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), blit.source.w, blit.source.h};
    blit.tint = toColor(color, alpha());
    return blit;
}

void RenderSupport::drawTexture(const Texture& texture, const Rectangle& rect, std::uint32_t color) {
    const double cw = texture.contentPixelWidth(), ch = texture.contentPixelHeight();
    if (cw <= 0 || ch <= 0) return;
    // Where the stored pixels lie within `rect`: all of it, or their place in the trim frame.
    Rectangle content = rect;
    if (const auto& f = texture.frame(); f && f->width > 0 && f->height > 0) {
        // A frame of 100 by 50 at (-10, -5) around 80 by 40 stored pixels, drawn into 200 by 100
        // at the origin, puts those pixels at (20, 10) with size 160 by 80.
        const double sx = rect.width / f->width, sy = rect.height / f->height;
        content = {rect.x - f->x * sx, rect.y - f->y * sy, cw * sx, ch * sy};
    }
    int columns = 1, rows = 1;
    if (_software) {
        softwareTiles(texture, content, columns, rows);
        _blit = uprightBlit(texture, content, color);
    }
    // A grid of tiles whose edges lie on whole texels.
    _tileVertices.clear();
    _tileIndices.clear();
    for (int j = 0; j <= rows; ++j) {
        const double v = std::round(j * ch / rows);
        for (int i = 0; i <= columns; ++i) {
            // Position and texel both come from the rounded value, so uneven tiles show no shift:
            // 100 texels in 3 columns are cut at 33 and 67.
            const double u = std::round(i * cw / columns);
            _tileVertices.push_back(
                {content.x + content.width * u / cw, content.y + content.height * v / ch, u, v, color, 1});
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // A row has one more vertex than columns. With 3 columns the first tile uses vertices
            // 0, 1, 4 and 1, 5, 4.
            const int topLeft = j * (columns + 1) + i, bottomLeft = topLeft + columns + 1;
            for (int corner : {topLeft, topLeft + 1, bottomLeft, topLeft + 1, bottomLeft + 1, bottomLeft})
                _tileIndices.push_back(corner);
        }
    addTriangles(&texture, _tileVertices.data(), static_cast<int>(_tileVertices.size()), _tileIndices.data(),
                 static_cast<int>(_tileIndices.size()));
    // addTriangles may return before an item is made; a blit left over would then go to the next
    // shape drawn.
    _blit.reset();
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
    if (!_immediate || !_renderer || _list->empty()) return;
    _list->replay(_renderer, nullptr, _drawCalls, _triangles);
    // Emptied so that a second flush, such as the destructor's, does not draw the items again.
    _list->clear();
    // Replay ends with clipping off, so the support's own clip is put back for whatever draws on
    // the renderer next.
    if (_clipped) SDL_RenderSetClipRect(_renderer, &_clip);
}

// -------------------------------------------------------------------- DrawList

namespace {
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t hashBytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

void DrawList::clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

// Indices stay relative to the item's own first vertex, so items can be compared and joined
// wherever they lie in the lists.
void DrawList::add(DrawItem item, const SDL_Vertex* vertices, const int* indices) {
    item.firstVertex = static_cast<int>(_vertices.size());
    item.firstIndex = static_cast<int>(_indices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + item.vertexCount);
    _indices.insert(_indices.end(), indices, indices + item.indexCount);
    _items.push_back(std::move(item));
}

// Tells whether two items draw the same pixels. Texture id and version stand for the picture, a
// clip counts only when in force, and a blit's tint needs no test because the vertex colours hold
// the same value.
bool DrawList::same(std::size_t i, const DrawList& other, std::size_t j) const {
    const DrawItem &a = _items[i], &b = other._items[j];
    if (a.textureId != b.textureId || a.textureVersion != b.textureVersion || a.blend != b.blend ||
        a.clipped != b.clipped || (a.clipped && !sameRect(a.clip, b.clip)) || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount || a.blit != b.blit ||
        (a.blit && (!sameRect(a.source, b.source) || !sameRect(a.target, b.target))))
        return false;
    // Comparing bytes works because these types have no padding; 0.0 and -0.0 count as different,
    // which at worst repaints an area that did not change.
    return std::memcmp(&_vertices[a.firstVertex], &other._vertices[b.firstVertex],
                       sizeof(SDL_Vertex) * static_cast<std::size_t>(a.vertexCount)) == 0 &&
           std::memcmp(&_indices[a.firstIndex], &other._indices[b.firstIndex],
                       sizeof(int) * static_cast<std::size_t>(a.indexCount)) == 0;
}

bool DrawList::sameAs(const DrawList& other) const {
    if (_items.size() != other._items.size()) return false;
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (!same(i, other, i)) return false;
    return true;
}

// Equal items must give equal hashes, so the clip goes in only when in force, as in same().
// Unequal items may share a hash, so a hit has to be confirmed with same().
std::uint64_t DrawList::itemHash(std::size_t i) const {
    const DrawItem& a = _items[i];
    std::uint64_t h = mix(mix(mix(0xCBF29CE484222325ull, a.textureId), a.textureVersion), a.blend);
    if (a.clipped) h = mix(mix(mix(mix(h, a.clip.x), a.clip.y), a.clip.w), a.clip.h);
    h = hashBytes(h, &_vertices[a.firstVertex], sizeof(SDL_Vertex) * static_cast<std::size_t>(a.vertexCount));
    return hashBytes(h, &_indices[a.firstIndex], sizeof(int) * static_cast<std::size_t>(a.indexCount));
}

bool DrawList::opaqueItem(const DrawItem& item) const {
    // Blending a fully opaque picture, untinted and at full alpha, gives its
    // own pixels: copying them costs the software renderer far less.
    if (item.blend != SDL_BLENDMODE_BLEND || !item.texture) return false;
    if (item.blit) {
        if (item.tint.r != 255 || item.tint.g != 255 || item.tint.b != 255 || item.tint.a != 255) return false;
    } else {
        for (int k = 0; k < item.vertexCount; ++k) {
            const SDL_Color& c = _vertices[item.firstVertex + k].color;
            if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
        }
    }
    return item.texture->opaque();
}

// Draws the items in order, limited to `area` if given. Neighbours with the same texture, blend
// and clip go out as one call; a difference sends the batch first, so later items still cover
// earlier ones.
void DrawList::replay(SDL_Renderer* renderer, const SDL_Rect* area, int& drawCalls, int& triangles) const {
    if (!renderer) return;
    // Static to reuse their memory from call to call, so two replays must not run at once.
    static std::vector<SDL_Vertex> vertices;
    static std::vector<int> indices;
    vertices.clear();
    indices.clear();
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool clipped = false;
    SDL_Rect clip{};
    auto send = [&]() {
        if (indices.empty()) return;
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        // Textures and renderer rest at BLEND between calls: only another mode is set, and it is
        // put back after drawing, or the next batch would inherit it.
        if (texture && blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, blend);
        if (!texture && blend != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        if (texture && blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (!texture && blend != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        ++drawCalls;
        triangles += static_cast<int>(indices.size() / 3);
        vertices.clear();
        indices.clear();
    };
    for (const DrawItem& item : _items) {
        if (area && SDL_HasIntersection(&item.bounds, area) != SDL_TRUE) continue;
        SDL_Texture* t = item.texture ? item.texture->copyFor(renderer) : nullptr;
        // Without a copy for this renderer the item is left out; a null texture would draw it as a
        // plain shape.
        if (item.texture && !t) continue;
        const SDL_BlendMode itemBlend = opaqueItem(item) ? SDL_BLENDMODE_NONE : item.blend;
        bool c = item.clipped || area;
        SDL_Rect r = item.clipped ? item.clip : area ? *area : SDL_Rect{};
        if (item.clipped && area && SDL_IntersectRect(&item.clip, area, &r) != SDL_TRUE) continue;
        if (item.blit && t) {
            // Shapes gathered so far must reach the target before the copy, which goes straight to
            // the renderer.
            send();
            SDL_RenderSetClipRect(renderer, c ? &r : nullptr);
            SDL_SetTextureColorMod(t, item.tint.r, item.tint.g, item.tint.b);
            SDL_SetTextureAlphaMod(t, item.tint.a);
            if (itemBlend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(t, itemBlend);
            SDL_RenderCopy(renderer, t, &item.source, &item.target);
            if (itemBlend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            ++drawCalls;
            triangles += item.indexCount / 3;
            continue;
        }
        if (t != texture || itemBlend != blend || c != clipped || (c && !sameRect(r, clip))) {
            send();
            texture = t;
            blend = itemBlend;
            clipped = c;
            clip = r;
        }
        // Indices are shifted to the joined array: 0, 1, 2 behind four gathered vertices become 4,
        // 5, 6.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), _vertices.begin() + item.firstVertex,
                        _vertices.begin() + item.firstVertex + item.vertexCount);
        for (int k = 0; k < item.indexCount; ++k) indices.push_back(base + _indices[item.firstIndex + k]);
    }
    send();
    SDL_RenderSetClipRect(renderer, nullptr);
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
    // The target no longer shows _kept, so the next drawRecorded must paint everything.
    _pictureValid = false;
}

// Draws one object at once, without recording, and gives up the kept picture because it paints
// over it. Counts are read after flush, whose replay adds them up.
void Renderer::render(DisplayObject& root) {
    _drawCalls = _triangles = 0;
    if (!_renderer || !root.visible() || root.alpha() <= 0.0) return;
    _pictureValid = false;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    RenderSupport support(_renderer, Matrix(_pixelScale, 0, 0, _pixelScale, 0, 0));
    support.pushState(root.transformationMatrix(), root.alpha());
    root.draw(support);
    support.flush();
    _drawCalls = support.drawCalls();
    _triangles = support.trianglesDrawn();
}

void Renderer::renderStage(Stage& stage) {
    recordStage(stage);
    drawRecorded(true);
}

void Renderer::targetSize(int& w, int& h) const {
    w = h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
}

// Fills _recorded without drawing. The support's constructor empties the list left by an earlier
// picture, so a hidden or fully transparent stage leaves no items and only the background colour
// is drawn.
void Renderer::recordStage(Stage& stage) {
    _recorded.color = stage.color();
    targetSize(_recorded.width, _recorded.height);
    RenderSupport support(_recorded.list, _renderer, Matrix(_pixelScale, 0, 0, _pixelScale, 0, 0));
    if (_renderer && stage.visible() && stage.alpha() > 0.0) {
        support.pushState(stage.transformationMatrix(), stage.alpha());
        stage.draw(support);
    }
    _hasRecord = true;
}

bool Renderer::changed() const {
    if (!_hasRecord) return false;
    return !_pictureValid || _recorded.color != _kept.color || _recorded.width != _kept.width ||
           _recorded.height != _kept.height || !_recorded.list.sameAs(_kept.list);
}

namespace {
long long areaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Adds `r` to the areas to draw again: overlapping or nearby areas are
// joined, so that few passes cover them.
void addArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    constexpr std::size_t MAX_AREAS = 16;
    if (r.w <= 0 || r.h <= 0) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            SDL_Rect both;
            SDL_UnionRect(&areas[k], &r, &both);
            // Two 10 by 10 areas side by side with a gap of 4 have a union of 240, within 200 * 5
            // / 4 = 250, and are joined; with a gap of 10 it is 300 and they stay apart.
            if (SDL_HasIntersection(&areas[k], &r) == SDL_TRUE ||
                areaOf(both) <= (areaOf(areas[k]) + areaOf(r)) * 5 / 4) {
                r = both;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
                // The larger area may now reach others passed over before, so the search starts
                // again.
                joined = true;
                break;
            }
        }
    }
    areas.push_back(r);
    if (areas.size() > MAX_AREAS) {
        SDL_Rect all = areas[0];
        for (const SDL_Rect& a : areas) SDL_UnionRect(&all, &a, &all);
        areas.assign(1, all);
    }
}
}  // namespace

// Compares the kept and the new list and returns the parts of the target to repaint. Valid only
// while size and background colour are unchanged, which drawRecorded checks first.
std::vector<SDL_Rect> Renderer::changedAreas() const {
    std::vector<SDL_Rect> areas;
    const SDL_Rect target{0, 0, _recorded.width, _recorded.height};
    const DrawList &before = _kept.list, &now = _recorded.list;
    auto mark = [&](const DrawItem& item) {
        SDL_Rect r;
        if (SDL_IntersectRect(&item.bounds, &target, &r) == SDL_TRUE) addArea(areas, r);
    };
    // Items are matched in order (a matched pair draws the same pixels, and
    // matched items keep their order); every item without a match marks its
    // pixels as changed.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> beforeAt, nowAt;
    std::vector<std::uint64_t> beforeHash, nowHash;
    // Hashes are made at the first mismatch, so equal lists cost only the comparison. Positions
    // are added in rising order, as the lower_bound in find needs.
    auto index = [&]() {
        if (!beforeHash.empty() || !nowHash.empty()) return;
        for (std::size_t k = 0; k < before.size(); ++k) beforeAt[beforeHash.emplace_back(before.itemHash(k))].push_back(k);
        for (std::size_t k = 0; k < now.size(); ++k) nowAt[nowHash.emplace_back(now.itemHash(k))].push_back(k);
    };
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    // The first item at or after `from` in `list` (indexed by `at`) that draws what item `k` of `other` draws.
    auto find = [&](const DrawList& list, const auto& at, std::uint64_t hash, std::size_t from, const DrawList& other,
                    std::size_t k) {
        auto it = at.find(hash);
        if (it == at.end()) return NONE;
        for (auto p = std::lower_bound(it->second.begin(), it->second.end(), from); p != it->second.end(); ++p)
            if (list.same(*p, other, k)) return *p;
        return NONE;
    };
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before.same(i, now, j)) {
            ++i;
            ++j;
            continue;
        }
        index();
        // k is where the new item turns up later in the old list, m where the old item turns up
        // later in the new one; the shorter skip wins, a tie goes to k. From A B C to A X B C, X
        // is not found and B is at 2, so X alone is marked.
        const std::size_t k = find(before, beforeAt, nowHash[j], i + 1, now, j);
        const std::size_t m = find(now, nowAt, beforeHash[i], j + 1, before, i);
        if (k != NONE && (m == NONE || k - i <= m - j)) {
            for (; i < k; ++i) mark(before.items()[i]);
        } else if (m != NONE) {
            for (; j < m; ++j) mark(now.items()[j]);
        } else {
            // Neither turns up again: both are marked, so a moved shape repaints the place it left
            // and the place it reached.
            mark(before.items()[i++]);
            mark(now.items()[j++]);
        }
    }
    for (; i < before.size(); ++i) mark(before.items()[i]);
    for (; j < now.size(); ++j) mark(now.items()[j]);
    return areas;
}

// Paints the recorded picture, wholly or just in the changed areas, and makes it the kept one.
// Returns whether anything was painted; with no record or no difference the target's pixels stay
// as they were.
bool Renderer::drawRecorded(bool whole) {
    _drawCalls = _triangles = 0;
    _pixelsDrawn = 0;
    _areasDrawn.clear();
    if (!_renderer || !_hasRecord) return false;
    const long long all = static_cast<long long>(_recorded.width) * _recorded.height;
    std::vector<SDL_Rect> areas;
    if (!whole && _pictureValid && _recorded.color == _kept.color && _recorded.width == _kept.width &&
        _recorded.height == _kept.height) {
        areas = changedAreas();
        long long sum = 0;
        for (const SDL_Rect& a : areas) sum += areaOf(a);
        // Beyond half the target one pass over everything costs less.
        whole = sum * 2 > all;
    } else {
        whole = true;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    const std::uint32_t rgb = _recorded.color;
    SDL_SetRenderDrawColor(_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
    if (whole) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderClear(_renderer);
        _recorded.list.replay(_renderer, nullptr, _drawCalls, _triangles);
        _pixelsDrawn = all;
    } else {
        for (const SDL_Rect& a : areas) {
            // The background replaces the old pixels first; otherwise translucent items would
            // blend over their former selves.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderFillRect(_renderer, &a);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            // The whole list is replayed, since unchanged items in the area were wiped too; replay
            // skips those outside it.
            _recorded.list.replay(_renderer, &a, _drawCalls, _triangles);
            _pixelsDrawn += areaOf(a);
        }
        _areasDrawn = std::move(areas);
    }
    // Swapped after the last use of _recorded. The old list is emptied and reused by the next
    // recordStage.
    std::swap(_kept, _recorded);
    _pictureValid = true;
    _hasRecord = false;
    return whole || !_areasDrawn.empty();
}

}  // namespace platform::display
