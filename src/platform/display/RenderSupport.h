// Drawing a display tree with SDL_RenderGeometry. RenderSupport carries the
// current transform (object frame to pixels), alpha, clip rectangle and
// blend mode down the tree and collects triangles into a DrawList: one item
// per addTriangles call, sent to SDL on flush(), consecutive items of one
// texture (or of none, for plain colour), blend mode and clip in one call.
// Display objects draw themselves in render(RenderSupport&) through the
// calls below; new kinds of drawables (nine-slice images, particles,
// filters) do the same in their own render(). Clip rectangles and blend
// modes go through the support, never straight to the SDL renderer: a
// kept drawing (Renderer::recordStage) sends nothing until the whole tree
// is walked.
//
// On SDL's software renderer (headless runs, render textures, filters) the
// triangles are handed over differently, so that pictures come out texel for
// texel in their place: texture coordinates are whole texels of the padded
// GPU copy, one further at each triangle's highest corner (see
// detail::isSoftwareRenderer), every triangle has vertices of its own
// (two triangles sharing an edge that form an upright rectangle would
// otherwise be drawn as a blit that cannot turn the picture and maps texels
// in its own way), and large textured triangles are cut into smaller ones
// (that renderer's texel interpolation overflows on them and reads pixels
// far outside the texture). Images are cut into tiles on whole texels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform::display {

class Stage;

// A vertex in the drawing object's frame; u, v in the texture's upright
// content pixels; colour 0xRRGGBB multiplies the texture.
struct Vertex {
    double x = 0, y = 0;
    double u = 0, v = 0;
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1;
};

// One addTriangles call as SDL receives it.
struct DrawItem {
    std::shared_ptr<detail::TextureData> texture;  // nullptr: plain colour
    std::uint64_t textureId = 0, textureVersion = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool clipped = false;
    SDL_Rect clip{};
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    SDL_Rect bounds{};                   // every pixel it may touch (within its clip)
    // On the software renderer a picture drawn upright, texel for pixel, on
    // whole pixels is sent as a blit of `source` (texels of the texture) to
    // `target` (pixels), tinted by `tint`, instead of as its triangles: the
    // same pixels at a fraction of the cost. Its triangles still say where
    // it draws and whether it changed.
    bool blit = false;
    SDL_Rect source{}, target{};
    SDL_Color tint{255, 255, 255, 255};
};

// The triangles of a drawing, in order, ready for SDL.
class DrawList {
public:
    void clear();
    bool empty() const { return _items.empty(); }
    std::size_t size() const { return _items.size(); }
    const std::vector<DrawItem>& items() const { return _items; }

    void add(DrawItem item, const SDL_Vertex* vertices, const int* indices);
    // Whether item i of this list draws exactly what item j of `other` draws.
    bool same(std::size_t i, const DrawList& other, std::size_t j) const;
    bool sameAs(const DrawList& other) const;
    std::uint64_t itemHash(std::size_t i) const;
    // Sends the items (only those touching `area`, cut to it, when given) to
    // `renderer`; consecutive items of one texture, blend mode and clip go in
    // one call. Leaves the renderer's clip rectangle unset.
    void replay(SDL_Renderer* renderer, const SDL_Rect* area, int& drawCalls, int& triangles) const;

private:
    // Whether item `item` draws a fully opaque picture untinted at full
    // alpha with blending: it is then copied, which gives the same pixels.
    bool opaqueItem(const DrawItem& item) const;
    std::vector<DrawItem> _items;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

class RenderSupport {
public:
    // `base` maps the root's parent frame to pixels (the pixel scale). The
    // renderer's clip rectangle at construction is the starting clip.
    RenderSupport(SDL_Renderer* renderer, const Matrix& base = Matrix(), double alpha = 1.0);
    // Collects into `list` (cleared first) and sends nothing to SDL; the
    // owner of the list draws it later.
    RenderSupport(DrawList& list, SDL_Renderer* renderer, const Matrix& base = Matrix(), double alpha = 1.0);
    ~RenderSupport();
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;

    // Enters a child: `transform` maps the child's frame to the current one.
    void pushState(const Matrix& transform, double alpha);
    void popState();
    // The current frame to pixels, and the alpha everything drawn now gets.
    const Matrix& matrix() const { return _states.back().matrix; }
    double alpha() const { return _states.back().alpha; }

    // The clip rectangle in pixels that what is drawn from now on is cut to
    // (nullptr: none), and setting it; callers nesting clips intersect
    // theirs with the current one and put the old one back afterwards.
    const SDL_Rect* clipRect() const { return _clipped ? &_clip : nullptr; }
    void setClipRect(const SDL_Rect* rect);
    // How textured triangles from now on blend (SDL_BLENDMODE_BLEND by default).
    SDL_BlendMode blendMode() const { return _blend; }
    void setBlendMode(SDL_BlendMode mode) { _blend = mode; }

    // The texture's content stretched over `rect` (the object's frame),
    // tinted by `color` 0xRRGGBB; a trimmed texture's frame maps to `rect`.
    void drawTexture(const Texture& texture, const Rectangle& rect, std::uint32_t color = 0xFFFFFF);
    // A plain rectangle of colour 0xRRGGBB and the current alpha times `alpha`.
    void drawRect(const Rectangle& rect, std::uint32_t color, double alpha = 1.0);
    // Triangles in the current frame; `texture` may be nullptr for plain colour.
    void addTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);

    // Sends the collected triangles to SDL (nothing when collecting into a
    // list of the caller's).
    void flush();
    int drawCalls() const { return _drawCalls; }
    int trianglesDrawn() const { return _triangles; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    struct State {
        Matrix matrix;
        double alpha;
    };
    // A vertex in pixels, with texture coordinates in the root texture's pixels.
    struct Mapped {
        double x, y;
        double s, t;
        SDL_Color color;
    };
    // How many tiles across and down an image of `texture` drawn over
    // `content` needs on the software renderer.
    void softwareTiles(const Texture& texture, const Rectangle& content, int& columns, int& rows) const;
    // The blit that draws `texture` over `content` (object frame) with the
    // current transform, when it lands upright and texel for pixel on whole pixels.
    std::optional<DrawItem> uprightBlit(const Texture& texture, const Rectangle& content, std::uint32_t color) const;
    // Adds the triangle (a, b, c) with vertices of its own, cut `levels`
    // times into four.
    void addSoftwareTriangle(const Mapped& a, const Mapped& b, const Mapped& c, int levels);
    SDL_Vertex toSdl(const Mapped& m) const;
    // Ends an addTriangles call: the triangles made become one item of the list.
    void addItem(const Texture* texture);

    SDL_Renderer* _renderer;
    bool _software = false;
    DrawList _ownList;
    DrawList* _list;       // where triangles go
    bool _immediate;       // flush() sends them
    std::vector<State> _states;
    bool _clipped = false;
    SDL_Rect _clip{};
    SDL_BlendMode _blend = SDL_BLENDMODE_BLEND;
    bool _textured = false;
    std::optional<DrawItem> _blit;  // the blit the next item is sent as (software renderer)
    double _texelsWide = 1, _texelsHigh = 1;  // of the texture being added
    std::vector<SDL_Vertex> _vertices;         // of the item being added
    std::vector<int> _indices;
    std::vector<Mapped> _mapped;
    std::vector<Vertex> _tileVertices;
    std::vector<int> _tileIndices;
    int _drawCalls = 0, _triangles = 0;
};

// Draws display trees on one SDL_Renderer. It does not own the renderer;
// destroy the Renderer before the SDL_Renderer.
//
// Besides drawing at once (render, renderStage) it keeps the picture of a
// stage: recordStage walks the tree and collects what it would draw,
// changed() tells whether that differs from the picture on the target, and
// drawRecorded() brings the target up to date by drawing again only the
// areas where something differs (a kept picture: what has not changed is
// not drawn again). The pixels come out as drawing the whole stage would.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Pixels per stage unit (high pixel density screens use more than 1).
    void setPixelScale(double s) { _pixelScale = s > 0 ? s : 1.0; }
    double pixelScale() const { return _pixelScale; }

    void clear(std::uint32_t rgb);
    // Draws `root` with its own transform and alpha (nothing when hidden).
    void render(DisplayObject& root);
    // Clears with the stage colour and draws the stage; the kept picture is
    // then the stage as drawn.
    void renderStage(Stage& stage);

    // Walks the stage as drawing it would (every object's render runs) and
    // keeps what it would draw, drawing nothing.
    void recordStage(Stage& stage);
    // Whether the recorded stage differs from the picture on the target.
    bool changed() const;
    // Brings the target up to the recorded stage: the areas that differ are
    // cleared and drawn again, or everything when `whole` (or when the target
    // holds no kept picture). Returns whether anything was drawn.
    bool drawRecorded(bool whole = false);
    // The target's pixels are no longer the kept picture (a window's buffer
    // after presenting): the next drawRecorded() draws everything.
    void forgetPicture() { _pictureValid = false; }

    // Of the last drawing.
    int drawCalls() const { return _drawCalls; }
    int trianglesDrawn() const { return _triangles; }
    // Pixels of the areas drawn again by the last drawRecorded().
    long long pixelsDrawn() const { return _pixelsDrawn; }
    // The areas the last drawRecorded() drew again; empty when it drew everything.
    const std::vector<SDL_Rect>& areasDrawn() const { return _areasDrawn; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    void targetSize(int& w, int& h) const;
    // The areas in which the recorded stage differs from the kept picture.
    std::vector<SDL_Rect> changedAreas() const;

    SDL_Renderer* _renderer;
    double _pixelScale = 1.0;
    int _drawCalls = 0, _triangles = 0;
    long long _pixelsDrawn = 0;
    std::vector<SDL_Rect> _areasDrawn;
    // The kept picture on the target and the last recorded stage, with
    // what they were drawn against.
    struct Picture {
        DrawList list;
        std::uint32_t color = 0;
        int width = 0, height = 0;
    };
    Picture _kept, _recorded;
    bool _pictureValid = false;
    bool _hasRecord = false;
};

}  // namespace platform::display
