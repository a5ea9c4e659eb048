// The cost of drawing a filtered card-sized object (96 x 134 units) in a
// frame: when its filtered picture is kept (nothing changed), and when it
// must be filtered again (its looks change every frame).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/GlowFilter.h"

using namespace platform::display;
using namespace platform::filters;

namespace {

// Times frames of one rounded card drawn on a 256 x 256 software surface. The benchmarks below
// differ only in the filter they pass and in whether the card's colour changes each frame; a null
// filter is not attached, which gives the plain drawing cost to compare with.
void frames(benchmark::State& state, const FilterPtr& filter, bool changeEveryFrame) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block destroys the Renderer and the scene before SDL_DestroyRenderer takes
        // away the SDL renderer they draw with; the surface, its target, is freed last.
        Renderer renderer(sdl);
        auto root = std::make_shared<Sprite>();
        auto card = std::make_shared<RoundRect>(96, 134, 8, 0xF4F0E6);
        card->setPosition(80, 60);
        root->addChild(card);
        if (filter) setFilter(*card, filter);
        std::uint32_t color = 0xF4F0E6;
        for (auto _ : state) {
            // The XOR flips the lowest bit of each channel, so the colour alternates between
            // 0xF4F0E6 and 0xF5F1E7 and no frame has the colour of the one before.
            if (changeEveryFrame) card->setColor(color ^= 0x010101);
            renderer.clear(0x203040);
            renderer.render(*root);
            SDL_RenderFlush(sdl);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void BM_Unfiltered(benchmark::State& state) { frames(state, nullptr, false); }
void BM_GlowKept(benchmark::State& state) { frames(state, std::make_shared<GlowFilter>(0xFAE86B, 8, 0.9), false); }
void BM_GlowRefiltered(benchmark::State& state) { frames(state, std::make_shared<GlowFilter>(0xFAE86B, 8, 0.9), true); }
void BM_BrightnessRefiltered(benchmark::State& state) {
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustBrightness(0.05);
    frames(state, f, true);
}
BENCHMARK(BM_Unfiltered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlowKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlowRefiltered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrightnessRefiltered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
