/*
 * Paints textures at run time: create makes one ARGB surface and gives it both to the TextureData
 * and to an SDL software renderer, and draw and clear then write into it. Both end with
 * markPixelsChanged, so the next sdlTexture call uploads the new pixels to the renderer that asks.
 * create hands out an object only once its renderer exists.
 */
#include "platform/display/RenderTexture.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/RenderSupport.h"

namespace platform::display {

RenderTexture::RenderTexture(std::shared_ptr<detail::TextureData> data, double scale)
    : Texture(std::move(data), scale) {}

std::shared_ptr<RenderTexture> RenderTexture::create(double width, double height, double scale) {
    if (!(scale > 0)) scale = 1.0;
    // Rounds up so that a partly covered pixel still gets room: 10.2 points at scale 2 give 20.4,
    // hence 21 pixels.
    int pw = static_cast<int>(std::ceil(width * scale)), ph = static_cast<int>(std::ceil(height * scale));
    if (pw <= 0 || ph <= 0 || pw > 16384 || ph > 16384) {
        Log::error("display", "render texture: bad size");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::error("display", std::string("render texture: cannot make surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_FillRect(s, nullptr, 0);
    auto data = std::make_shared<detail::TextureData>(s);
    // Keeps shareWith from freeing this surface, which the renderer goes on drawing into.
    data->writable = true;
    std::shared_ptr<RenderTexture> rt(new RenderTexture(std::move(data), scale));
    rt->_renderer = SDL_CreateSoftwareRenderer(s);
    if (!rt->_renderer) {
        Log::error("display", std::string("render texture: cannot make renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(rt->_renderer, SDL_BLENDMODE_BLEND);
    return rt;
}

RenderTexture::~RenderTexture() {
    if (_renderer) {
        // Pixels that textures read from this renderer's copies must be taken back before it is
        // destroyed.
        Texture::forgetRenderer(_renderer);
        SDL_DestroyRenderer(_renderer);
    }
}

void RenderTexture::draw(DisplayObject& object, const Matrix* transform, double alpha) {
    if (!_renderer || !object.visible() || object.alpha() * alpha <= 0.0) return;
    RenderSupport support(_renderer, Matrix(scale(), 0, 0, scale(), 0, 0));
    support.pushState(transform ? *transform : object.transformationMatrix(), object.alpha() * alpha);
    object.draw(support);
    support.flush();
    SDL_RenderFlush(_renderer);
    _drawCalls = support.drawCalls();
    markPixelsChanged();
}

void RenderTexture::clear(std::uint32_t argb) {
    // Drawing still queued would otherwise run after the fill and show up on the cleared surface.
    SDL_RenderFlush(_renderer);
    SDL_FillRect(surface(), nullptr, argb);
    markPixelsChanged();
}

}  // namespace platform::display
