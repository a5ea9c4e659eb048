// A texture that display objects are drawn into, off screen. It draws with
// SDL's software renderer into its own surface, so it works with or without
// a window; as a texture it can be shown by an Image on any renderer (the GPU
// copy is refreshed after each change) and its pixels can be read directly.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform::display {

class RenderTexture : public Texture {
public:
    // Size in points; the surface has width * scale by height * scale
    // pixels. nullptr and a log line when it cannot be made.
    static std::shared_ptr<RenderTexture> create(double width, double height, double scale = 1.0);
    ~RenderTexture() override;

    // Draws `object` with its own transform and alpha, or with `transform`
    // in place of its own; `alpha` multiplies. Drawings add up until clear().
    void draw(DisplayObject& object, const Matrix* transform = nullptr, double alpha = 1.0);
    // Fills every pixel with 0xAARRGGBB (transparent by default).
    void clear(std::uint32_t argb = 0);
    int lastDrawCalls() const { return _drawCalls; }
    SDL_Surface* surface() const { return rootSurface(); }

private:
    RenderTexture(std::shared_ptr<detail::TextureData> data, double scale);
    SDL_Renderer* _renderer = nullptr;
    int _drawCalls = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace platform::display
