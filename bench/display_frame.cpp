// The cost of one frame of the display list with SDL's software renderer:
// 60 turned card-sized images from one atlas and 20 text fields on a
// 1365 x 768 stage, drawn whole and through the kept picture with one card
// turning; the busiest screen of the game (a dealt level of 50 cards under
// its top bar, with its idle effects running and a popup over it), drawn
// whole and through the kept picture; and the cost of advancing 1,000
// running tweens.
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

// A picture of `w` x `h` filled by `colour(x, y)` (ARGB).
template <typename Colour>
TexturePtr generated(int w, int h, Colour colour) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = colour(x, y);
    return Texture::fromPixels(w, h, px.data());
}

// The busiest screen as the level draws it: the opaque full-screen
// background, the blended table, 50 cards in three overlapping rows turned a
// little, the top bar (its panels, five booster slots, three stars and their
// texts), the deck, hand and joker below, the idle effects (six sparkles
// wandering over cards and a card's shine pulsing), and a popup over it all:
// the dimming veil, the panel, its ribbon, two buttons and their labels.
// Each frame moves the idle effects; `kept` draws through the kept picture.
void frameOfABusyLevelUnderAPopup(benchmark::State& state, bool kept) {
    const int W = 1365, H = 768;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto demo = rendertest::buildRenderTestScene(QD_BENCH_APP_DIR);
    auto stage = std::make_shared<Stage>(W, H, 0x000000);
    auto add = [&](const DisplayObjectPtr& child, double x, double y) {
        child->setPosition(x, y);
        stage->addChild(child);
        return child;
    };
    auto text = [&](const std::string& words, double w, double h, double size) {
        return std::make_shared<TextField>(w, h, words, demo.fontName, size);
    };
    add(std::make_shared<Image>(generated(W, H, [](int x, int y) { return 0xFF104010u + ((x + y) / 64 % 4) * 0x000500u; })),
        0, 0);
    add(std::make_shared<Image>(generated(1120, 600, [](int x, int y) {
            const double dx = (x - 560) / 560.0, dy = (y - 300) / 300.0;
            return dx * dx + dy * dy < 1 ? 0x6040A050u : 0x00000000u;
        })),
        122, 120);
    auto card = cardAtlas()->getTexture("card");
    std::vector<DisplayObjectPtr> cards;
    for (int i = 0; i < 50; ++i) {
        auto img = std::make_shared<Image>(card);
        img->setPivot(50, 70);
        img->setRotation(-0.08 + 0.004 * (i % 9));
        cards.push_back(add(img, 300 + (i % 17) * 48, 170 + (i / 17) * 120));
    }
    auto panel = generated(64, 64, [](int x, int y) { return x < 2 || y < 2 || x > 61 || y > 61 ? 0xFF302050u : 0xE0503080u; });
    for (double x : {190.0, 345.0}) add(std::make_shared<Image>(panel), x, 8)->setWidth(135);
    for (int i = 0; i < 5; ++i) add(std::make_shared<Image>(panel), 520 + i * 60, 5)->setHeight(54);
    add(std::make_shared<Image>(panel), 517, 70)->setWidth(300);
    for (int i = 0; i < 3; ++i) add(std::make_shared<Image>(card), 830 + i * 42, 18)->setScale(0.3);
    int slot = 0;
    for (const char* words : {"0", "20", "2", "2", "1", "3", "1", "0"}) add(text(words, 60, 24, 18), 240 + 85 * slot++, 18);
    add(std::make_shared<Image>(card), 575, 635);
    add(std::make_shared<Image>(card), 695, 630);
    add(std::make_shared<Image>(card), 785, 632)->setRotation(0.05);
    auto sparkle = generated(24, 24, [](int x, int y) {
        const int d = std::abs(x - 12) + std::abs(y - 12);
        return d < 12 ? ((255 - d * 20) << 24 | 0xFFFFA0u) : 0u;
    });
    std::vector<DisplayObjectPtr> sparkles;
    for (int i = 0; i < 6; ++i) sparkles.push_back(add(std::make_shared<Image>(sparkle), 0, 0));
    auto shine = add(std::make_shared<Image>(generated(100, 140, [](int, int y) { return (y * 255 / 140) << 24 | 0xFFFFFFu; })),
                     cards[20]->x() - 50, cards[20]->y() - 70);
    auto veil = std::make_shared<Quad>(W, H, 0x000000);
    veil->setAlpha(0.6);
    add(veil, 0, 0);
    add(std::make_shared<Image>(generated(540, 460, [](int x, int y) {
            return x < 6 || y < 6 || x > 533 || y > 453 ? 0xFF804020u : 0xFFFFF4E0u;
        })),
        413, 153);
    add(std::make_shared<Image>(panel), 535, 120)->setWidth(290);
    for (double y : {258.0, 412.0}) add(std::make_shared<Image>(panel), 553, y)->setWidth(255);
    slot = 0;
    for (const char* words : {"PAUSE", "QUIT", "RESUME"}) add(text(words, 200, 40, 28), 583, 140 + 136 * slot++);

    Renderer renderer(sdl);
    int frame = 0;
    long long pixels = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < sparkles.size(); ++i) {
            const auto& on = cards[(i * 7 + frame / 30) % cards.size()];
            sparkles[i]->setPosition(on->x() - 40 + (frame * 3 + i * 11) % 80, on->y() - 60 + (frame * 2 + i * 17) % 120);
        }
        shine->setAlpha(0.3 + 0.3 * ((frame % 60) / 60.0));
        if (kept) {
            renderer.recordStage(*stage);
            renderer.drawRecorded();
            pixels = renderer.pixelsDrawn();
        } else {
            renderer.renderStage(*stage);
        }
        SDL_RenderFlush(sdl);
    }
    state.counters["drawCalls"] = renderer.drawCalls();
    if (kept) state.counters["pixelsDrawn"] = static_cast<double>(pixels);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void BM_KeptFrameOfABusyLevelUnderAPopup(benchmark::State& state) { frameOfABusyLevelUnderAPopup(state, true); }
void BM_FrameOfABusyLevelUnderAPopup(benchmark::State& state) { frameOfABusyLevelUnderAPopup(state, false); }
BENCHMARK(BM_KeptFrameOfABusyLevelUnderAPopup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfABusyLevelUnderAPopup)->Unit(benchmark::kMillisecond);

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
