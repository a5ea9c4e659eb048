// The cost of one frame of a particle effect: 200 live particles moved by
// one 1/60 s step and drawn with SDL's software renderer, as in a headless run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/core/Random.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleSystem.h"

using namespace platform::display;
using namespace platform::particles;

namespace {

constexpr double STEP = 1.0 / 60.0;
constexpr int LIVE = 200;

std::shared_ptr<ParticleSystem> burner(bool additive) {
    ParticleDescription d;
    d.maxParticles = LIVE;
    d.lifespan = 1.0;
    d.lifespanVariance = 0.2;
    d.sourcePositionVariance = {40, 4};
    d.speed = 70;
    d.speedVariance = 25;
    d.emitAngle = 1.5 * 3.14159265358979323846;
    d.emitAngleVariance = 0.3;
    d.gravity = {0, -60};
    d.tangentialAccelerationVariance = 40;
    d.startSize = 30;
    d.finishSize = 8;
    d.startColor = {1, 0.6, 0.1, 0.85};
    d.finishColor = {0.9, 0.1, 0, 0};
    d.rotationEnd = 2.0;
    if (additive) d.blendFuncDestination = ParticleDescription::BLEND_ONE;
    // A longer life than the emission keeps the system full.
    auto ps = std::make_shared<ParticleSystem>(d, Texture::solid(32, 32, 0xFFFFFFFF));
    ps->setPosition(160, 200);
    return ps;
}

// Keeps the system at 200 particles: a life far longer than the run, so
// that every frame moves and draws the same number.
void fill(ParticleSystem& ps) {
    ps.setLifespan(1000);
    ps.setLifespanVariance(0);
    ps.start();
    while (ps.numParticles() < LIVE) ps.advanceTime(1.0);
}

void BM_ParticlesSimulate(benchmark::State& state) {
    platform::Random::instance().seed(1);
    auto ps = burner(false);
    fill(*ps);
    for (auto _ : state) {
        ps->advanceTime(STEP);
        benchmark::DoNotOptimize(ps->particles().data());
    }
    state.counters["particles"] = ps->numParticles();
}
BENCHMARK(BM_ParticlesSimulate);

void BM_ParticlesFrame(benchmark::State& state) {
    platform::Random::instance().seed(1);
    const bool additive = state.range(0) != 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 320, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        Renderer renderer(sdl);
        auto root = std::make_shared<Sprite>();
        auto ps = burner(additive);
        root->addChild(ps);
        fill(*ps);
        for (auto _ : state) {
            ps->advanceTime(STEP);
            renderer.clear(0x203040);
            renderer.render(*root);
            SDL_RenderFlush(sdl);
        }
        state.counters["particles"] = ps->numParticles();
        state.counters["drawCalls"] = renderer.drawCalls();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ParticlesFrame)->Arg(0)->Arg(1)->ArgName("additive")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
