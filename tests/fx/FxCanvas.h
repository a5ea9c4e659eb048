// A software-rendered picture to draw display trees on in the effect tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/RenderSupport.h"

namespace fxtest {

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    int lastDrawCalls = 0;

    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~Canvas() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Clears with `background` (0xRRGGBB) and draws `root` at `pixelScale`.
    void draw(platform::display::DisplayObject& root, std::uint32_t background = 0x000000, double pixelScale = 1.0) {
        platform::display::Renderer renderer(sdl);
        renderer.setPixelScale(pixelScale);
        renderer.clear(background);
        renderer.render(root);
        SDL_RenderFlush(sdl);
        lastDrawCalls = renderer.drawCalls();
    }
    // 0xRRGGBB at pixel (x, y).
    std::uint32_t rgb(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        return row[x] & 0xFFFFFF;
    }
    void save(const std::string& name) const {
        std::filesystem::create_directories(QD_TEST_ARTIFACTS_DIR);
        IMG_SavePNG(surface, (std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / name).string().c_str());
    }
};

inline int channel(std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); }
// Largest difference of one channel between two colours (0xRRGGBB or 0xAARRGGBB).
inline int colorDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16, 24}) d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
    return d;
}

}  // namespace fxtest
