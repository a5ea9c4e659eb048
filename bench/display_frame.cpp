// The cost of one frame of the display list with SDL's software renderer:
// 60 turned card-sized images from one atlas and 20 text fields on a
// 1365 x 768 stage, drawn whole and through the kept picture with one card
// turning; and the cost of advancing 1,000 running tweens.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTestScene.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;
using namespace platform::display;

namespace {

// A 512 x 512 atlas holding one 100 x 140 card with a border and a stripe.
TextureAtlasPtr cardAtlas() {
    const int w = 512, h = 512;
    std::vector<std::uint32_t> px(w * h, 0);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 100; ++x) {
            bool border = x < 3 || y < 3 || x >= 97 || y >= 137;
            px[y * w + x] = border ? 0xFF202020u : (y / 10) % 2 ? 0xFFF0F0F0u : 0xFFD04040u;
        }
    auto atlas = std::make_shared<TextureAtlas>(Texture::fromPixels(w, h, px.data()));
    atlas->addRegion("card", {{0, 0, 100, 140}, std::nullopt, false});
    return atlas;
}

// The scene of 60 cards and 20 texts; `kept` draws each frame through the
// kept picture (only where it changed: one card turning), otherwise whole.
void frameOf60CardsAnd20Texts(benchmark::State& state, bool kept) {
    const int W = 1365, H = 768;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    // The demo scene registers the generated font (or a stand-in) by name.
    auto demo = rendertest::buildRenderTestScene(QD_BENCH_APP_DIR);
    auto stage = std::make_shared<Stage>(W, H, 0x206020);
    auto atlas = cardAtlas();
    auto card = atlas->getTexture("card");
    for (int i = 0; i < 60; ++i) {
        auto img = std::make_shared<Image>(card);
        img->setPivot(50, 70);
        img->setPosition(80 + (i % 12) * 105, 100 + (i / 12) * 130);
        img->setRotation(-0.3 + 0.01 * i);
        stage->addChild(img);
    }
    for (int i = 0; i < 20; ++i) {
        auto text = std::make_shared<TextField>(300, 40, "Level " + std::to_string(i + 1) + " 12345", demo.fontName, 26);
        text->setPosition(20 + (i % 4) * 330, 20 + (i / 4) * 150);
        stage->addChild(text);
    }
    Renderer renderer(sdl);
    int drawCalls = 0;
    long long pixels = 0;
    int frame = 0;
    for (auto _ : state) {
        stage->getChildAt(0)->setRotation(++frame * 0.001);
        if (kept) {
            renderer.recordStage(*stage);
            renderer.drawRecorded();
            pixels = renderer.pixelsDrawn();
        } else {
            renderer.renderStage(*stage);
        }
        SDL_RenderFlush(sdl);
        drawCalls = renderer.drawCalls();
    }
    state.counters["drawCalls"] = drawCalls;
    state.counters["triangles"] = renderer.trianglesDrawn();
    if (kept) state.counters["pixelsDrawn"] = static_cast<double>(pixels);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void BM_FrameOf60CardsAnd20Texts(benchmark::State& state) { frameOf60CardsAnd20Texts(state, false); }
void BM_KeptFrameOf60CardsAnd20TextsOneTurning(benchmark::State& state) { frameOf60CardsAnd20Texts(state, true); }
BENCHMARK(BM_KeptFrameOf60CardsAnd20TextsOneTurning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOf60CardsAnd20Texts)->Unit(benchmark::kMillisecond);

void BM_Advance1000Tweens(benchmark::State& state) {
    anim::Juggler juggler;
    std::vector<std::shared_ptr<Quad>> quads;
    for (int i = 0; i < 1000; ++i) {
        auto q = std::make_shared<Quad>(10, 10);
        quads.push_back(q);
        auto t = juggler.tween(q, 1e9, {{"x", 500}, {"y", 300}, {"alpha", 0}});
        t->setRepeatCount(0);
    }
    for (auto _ : state) juggler.advanceTime(1.0 / 60);
    state.counters["running"] = static_cast<double>(juggler.size());
}
BENCHMARK(BM_Advance1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
