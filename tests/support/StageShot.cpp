/*
 * Draws a stage with SDL's software renderer straight into a memory surface, which needs no
 * window, and saves that surface as a PNG.
 */
#include "support/StageShot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/display/RenderSupport.h"

namespace support {

void writeStageShot(platform::display::Stage& stage, const std::filesystem::path& png, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width + width % 2, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        ADD_FAILURE() << "no software renderer: " << SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        platform::display::Renderer renderer(sdl);
        renderer.renderStage(stage);
        // SDL may queue draw commands, so the surface is sure to hold the picture only after this
        // flush, which must come before the save.
        SDL_RenderFlush(sdl);
    }
    std::filesystem::create_directories(png.parent_path());
    EXPECT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace support
