// Drawing a display tree with SDL_RenderGeometry. RenderSupport carries the
// current transform (object frame to pixels) and alpha down the tree and
// collects triangles; consecutive triangles of one texture (or of none, for
// plain colour) go to SDL in one call. Display objects draw themselves in
// render(RenderSupport&) through the calls below; new kinds of drawables
// (nine-slice images, particles, filters) do the same in their own render().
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

class RenderSupport {
public:
    // `base` maps the root's parent frame to pixels (the pixel scale).
    RenderSupport(SDL_Renderer* renderer, const Matrix& base = Matrix(), double alpha = 1.0);
    ~RenderSupport();
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;

    // Enters a child: `transform` maps the child's frame to the current one.
    void pushState(const Matrix& transform, double alpha);
    void popState();
    // The current frame to pixels, and the alpha everything drawn now gets.
    const Matrix& matrix() const { return _states.back().matrix; }
    double alpha() const { return _states.back().alpha; }

    // The texture's content stretched over `rect` (the object's frame),
    // tinted by `color` 0xRRGGBB; a trimmed texture's frame maps to `rect`.
    void drawTexture(const Texture& texture, const Rectangle& rect, std::uint32_t color = 0xFFFFFF);
    // A plain rectangle of colour 0xRRGGBB and the current alpha times `alpha`.
    void drawRect(const Rectangle& rect, std::uint32_t color, double alpha = 1.0);
    // Triangles in the current frame; `texture` may be nullptr for plain colour.
    void addTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);

    // Sends the collected triangles to SDL. Call before changing SDL state
    // (clip rectangles, render targets) by hand.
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
    // Adds the triangle (a, b, c) with vertices of its own, cut `levels`
    // times into four.
    void addSoftwareTriangle(const Mapped& a, const Mapped& b, const Mapped& c, int levels);
    SDL_Vertex toSdl(const Mapped& m) const;

    SDL_Renderer* _renderer;
    bool _software = false;
    std::vector<State> _states;
    SDL_Texture* _batchTexture = nullptr;
    double _texelsWide = 1, _texelsHigh = 1;  // of the texture being added
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Mapped> _mapped;
    std::vector<Vertex> _tileVertices;
    std::vector<int> _tileIndices;
    int _drawCalls = 0, _triangles = 0;
};

// Draws display trees on one SDL_Renderer. It does not own the renderer;
// destroy the Renderer before the SDL_Renderer.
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
    // Clears with the stage colour and draws the stage.
    void renderStage(Stage& stage);
    // Of the last render.
    int drawCalls() const { return _drawCalls; }
    int trianglesDrawn() const { return _triangles; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    SDL_Renderer* _renderer;
    double _pixelScale = 1.0;
    int _drawCalls = 0, _triangles = 0;
};

}  // namespace platform::display
