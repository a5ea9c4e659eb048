// Particle systems: reading descriptions, the shipped effects, emission,
// the "complete" event, run-time changes and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FxCanvas.h"
#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextureAtlas.h"
#include "platform/particles/ParticleSystem.h"

using namespace platform::display;
using namespace platform::particles;
using fxtest::Canvas;
using platform::LogCapture;

namespace {

// One frame at 60 frames a second. Tests count time in these steps, so 12 steps are 0.2 s.
constexpr double STEP = 1.0 / 60.0;
constexpr double PI = 3.14159265358979323846;

// Element names vary in case on purpose (AngleVariance, particleLifeSpan), angles are in degrees,
// and some settings such as the speed variance are left out so that their defaults can be checked.
const char* FIXTURE = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <sourcePosition x="12" y="-4"/>
  <sourcePositionVariance x="3" y="0"/>
  <speed value="130"/>
  <particleLifeSpan value="0.5"/>
  <particleLifespanVariance value="0.1"/>
  <angle value="270"/>
  <AngleVariance value="90"/>
  <gravity x="0" y="50"/>
  <radialAccelVariance value="7"/>
  <tangentialAccelerationVariance value="8"/>
  <startColor red="1" green="0.5" blue="0.25" alpha="1"/>
  <finishColor red="0" green="0" blue="0" alpha="0"/>
  <maxParticles value="40"/>
  <startParticleSize value="20"/>
  <FinishParticleSizeVariance value="2.5"/>
  <duration value="0.2"/>
  <emitterType value="1"/>
  <maxRadius value="30"/>
  <minRadius value="5"/>
  <rotatePerSecond value="180"/>
  <rotationEnd value="90"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

// A plain description for simulation tests: no spread unless set.
ParticleDescription plain(int maxParticles, double lifespan) {
    ParticleDescription d;
    d.maxParticles = maxParticles;
    d.lifespan = lifespan;
    // Equal start and finish sizes keep a particle's size constant over its life.
    d.startSize = d.finishSize = 10;
    return d;
}

void run(ParticleSystem& ps, double seconds) {
    // Rounding guards the step count against a quotient that lands just under a whole number: 0.3
    // s must give 18 steps, not 17.
    for (int i = 0, n = int(std::lround(seconds / STEP)); i < n; ++i) ps.advanceTime(STEP);
}

class Particles : public ::testing::Test {
protected:
    // The random generator is shared by the whole process. Seeding it before each test keeps
    // results independent of which tests ran earlier.
    void SetUp() override { platform::Random::instance().seed(1234); }
};

TEST_F(Particles, ReadsADescription) {
    auto d = ParticleDescription::parse(FIXTURE);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->sourcePosition, Point(12, -4));
    EXPECT_EQ(d->sourcePositionVariance, Point(3, 0));
    EXPECT_DOUBLE_EQ(d->speed, 130);
    EXPECT_DOUBLE_EQ(d->lifespan, 0.5);
    EXPECT_DOUBLE_EQ(d->lifespanVariance, 0.1);
    // Degrees in the text become radians in the description: 270 is 1.5 PI. The same goes for the
    // rotation values further down, where 180 a second becomes PI.
    EXPECT_NEAR(d->emitAngle, 1.5 * PI, 1e-12);
    EXPECT_NEAR(d->emitAngleVariance, 0.5 * PI, 1e-12);  // names are matched whatever their case
    EXPECT_EQ(d->gravity, Point(0, 50));
    EXPECT_DOUBLE_EQ(d->radialAccelerationVariance, 7);
    EXPECT_DOUBLE_EQ(d->tangentialAccelerationVariance, 8);
    EXPECT_DOUBLE_EQ(d->startColor.green, 0.5);
    EXPECT_DOUBLE_EQ(d->finishColor.alpha, 0);
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_DOUBLE_EQ(d->startSize, 20);
    EXPECT_DOUBLE_EQ(d->finishSizeVariance, 2.5);
    EXPECT_DOUBLE_EQ(d->duration, 0.2);
    EXPECT_EQ(d->emitterType, ParticleDescription::EmitterType::Radial);
    EXPECT_DOUBLE_EQ(d->maxRadius, 30);
    EXPECT_DOUBLE_EQ(d->minRadius, 5);
    EXPECT_NEAR(d->rotatePerSecond, PI, 1e-12);
    EXPECT_NEAR(d->rotationEnd, PI / 2, 1e-12);
    EXPECT_TRUE(d->additive());
    // Left out: zero, or the defaults.
    EXPECT_DOUBLE_EQ(d->speedVariance, 0);
    EXPECT_DOUBLE_EQ(d->startColorVariance.alpha, 0);
    EXPECT_DOUBLE_EQ(d->finishSize, 0);
}

TEST_F(Particles, BadDescriptionsAreLoggedAndFallBack) {
    struct Case {
        const char* what;
        const char* xml;
        bool readable;
        const char* logged;
    };
    // Text that is not a particle description gives no result at all. A bad value inside a good
    // description costs just that value: the number falls back to 0, or the particle count is cut
    // to the limit.
    const Case cases[] = {
        {"not XML", "<particleEmitterConfig><speed", false, "malformed XML"},
        {"other root", "<TextureAtlas/>", false, "no <particleEmitterConfig>"},
        {"not a number", "<particleEmitterConfig><speed value=\"fast\"/></particleEmitterConfig>", true, "not a number"},
        {"infinite", "<particleEmitterConfig><speed value=\"inf\"/></particleEmitterConfig>", true, "not a number"},
        {"too many particles", "<particleEmitterConfig><maxParticles value=\"1e9\"/></particleEmitterConfig>", true,
         "cut to 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so a message logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        auto d = ParticleDescription::parse(c.xml, "fixture.pex");
        EXPECT_EQ(bool(d), c.readable);
        EXPECT_TRUE(log.contains(c.logged)) << log.joined();
        EXPECT_TRUE(log.contains("fixture.pex")) << log.joined();
        if (d) {
            EXPECT_DOUBLE_EQ(d->speed, 0);
            EXPECT_LE(d->maxParticles, ParticleDescription::MAX_PARTICLES_LIMIT);
        }
    }
    LogCapture log;
    EXPECT_EQ(ParticleSystem::fromFile("no/such/file.pex", nullptr), nullptr);
    EXPECT_TRUE(log.contains("no/such/file.pex"));
}

TEST_F(Particles, ShippedEffectsLoadAndRun) {
    const std::string dir = std::string(QD_TEST_APP_DIR) + "/assets/common/";
    auto atlas = TextureAtlas::fromFiles(std::string(QD_TEST_APP_DIR) + "/assets_mobile/common/particlesAtlas.xml");
    // A missing atlas has to stop the test here, because the texture lookups below go through this
    // pointer.
    ASSERT_TRUE(atlas) << "the particle atlas was not generated";
    for (const char* name : {"circle_particle", "sparkling_particle", "sponge_bubble"})
        EXPECT_TRUE(atlas->getTexture(name)) << name;

    struct Effect {
        const char* file;
        const char* texture;
    };
    const Effect effects[] = {
        {"sparkling_particle", "sparkling_particle"}, {"star_burst_particle", "sparkling_particle"},
        {"combo_glow", "circle_particle"},            {"dirt_particle", "circle_particle"},
        {"fly_particle", "circle_particle"},          {"particle_burner", "circle_particle"},
        {"blink_particle", "sparkling_particle"},     {"bubbles_small_particle", "sponge_bubble"},
        {"bubbles_particle", "sponge_bubble"},
    };
    // Each effect after a second, in a row of cells, as a test artefact.
    auto sheet = std::make_shared<Sprite>();
    int cell = 0;
    for (const auto& e : effects) {
        SCOPED_TRACE(e.file);
        LogCapture log;
        auto ps = ParticleSystem::fromFile(dir + e.file + ".pex", atlas->getTexture(e.texture));
        ASSERT_TRUE(ps);
        // Checked right after loading: a shipped file that triggers even one logged fallback fails
        // here, although it would still run.
        EXPECT_TRUE(log.lines().empty()) << log.joined();
        EXPECT_GT(ps->maxParticles(), 0);
        EXPECT_GT(ps->lifespan(), 0);
        EXPECT_LT(ps->description().duration, 0) << "the game sets the emission time itself";
        // Three cells to a row, 120 pixels apart: cell 4 lies in column 1, row 1, at (180, 190).
        // Nine effects fill the 360 x 360 canvas.
        ps->setPosition(60 + 120 * (cell % 3), 70 + 120 * (cell / 3));
        ++cell;
        ps->start();
        run(*ps, 1.0);
        EXPECT_GT(ps->numParticles(), 0);
        EXPECT_LE(ps->numParticles(), ps->maxParticles());
        sheet->addChild(ps);
    }
    Canvas canvas(360, 360);
    canvas.draw(*sheet, 0x30304A);
    canvas.save("fx-particles-shipped.png");
}

TEST_F(Particles, BurstCompletesOnceAfterItsLastParticleDies) {
    // 100 particles over a life of 0.5 s make 200 a second. The simulation needs no texture.
    auto ps = std::make_shared<ParticleSystem>(plain(100, 0.5), nullptr);
    auto clock = std::make_shared<platform::anim::Juggler>("minigame");
    clock->add(ps);
    int completes = 0;
    bool aliveAtComplete = true, emittingAtComplete = true;
    double completedAt = -1, lastAliveAt = -1, t = 0;
    // The state is recorded inside the listener because the checks concern the very moment of the
    // event; read after the loop, it would say nothing about that. The captures are references to
    // locals, so the system must not be advanced once this test has returned.
    ps->addEventListener(
        DisplayEvents::COMPLETE,
        [&](platform::Event&) {
            ++completes;
            completedAt = t;
            aliveAtComplete = ps->numParticles() > 0;
            emittingAtComplete = ps->isEmitting();
        },
        platform::Lifetime::wholeRun());

    ps->start(0.2);
    for (int i = 0; i < 120; ++i) {
        // The time moves on before the clock does, so the listener sees the time at the end of the
        // step that fires it.
        t += STEP;
        clock->advanceTime(STEP);
        if (ps->numParticles() > 0) lastAliveAt = t;
        // Adding up 12 steps may not give exactly 0.2, and the margin keeps the last of them out
        // of this check.
        if (t < 0.2 - 1e-9) {
            EXPECT_TRUE(ps->isEmitting()) << t;
        }
        // Index 11 is the twelfth step, so 0.2 s have passed. With lives of 0.5 s nothing has died
        // yet, and the count equals the number emitted.
        if (i == 11) {
            EXPECT_NEAR(ps->numParticles(), 40, 1) << "200 a second for 0.2 s";
        }
    }
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(aliveAtComplete);
    EXPECT_FALSE(emittingAtComplete);
    // Emitted for 0.2 s at 200 a second; the last ones die 0.5 s after birth.
    EXPECT_GT(lastAliveAt, 0.65);
    // The event comes in the step in which the count reaches zero, which is one step after the
    // last one that still had particles.
    EXPECT_NEAR(completedAt, lastAliveAt + STEP, 1e-9);

    // Each start has its own complete; stopping early still waits for the
    // particles alive; stopping with clear drops them and the complete.
    ps->start();
    run(*ps, 0.3);
    ps->stop();
    EXPECT_GT(ps->numParticles(), 0);
    // One second outlasts the 0.5 s that the newest particle can still live, so the second
    // complete must have come by then.
    run(*ps, 1.0);
    EXPECT_EQ(completes, 2);
    ps->start(0.2);
    run(*ps, 0.1);
    // Cleared halfway through its 0.2 s, this start never completes, so the count stays at 2 after
    // a further second.
    ps->stop(true);
    EXPECT_EQ(ps->numParticles(), 0);
    run(*ps, 1.0);
    EXPECT_EQ(completes, 2);
}

TEST_F(Particles, MaxParticlesIsRespected) {
    // 10 over a mean life of 1 s: ten a second. Lives of 0.1 to 1.9 s would
    // often put more than ten on screen without the cap.
    auto d = plain(10, 1);
    d.lifespanVariance = 0.9;
    auto ps = std::make_shared<ParticleSystem>(d, nullptr);
    ps->start();
    int most = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        ps->advanceTime(STEP);
        most = std::max(most, ps->numParticles());
    }
    // Equality checks both sides: the limit is reached during the 20 s, and it is not passed.
    EXPECT_EQ(most, 10);
    ps->setMaxParticles(4);
    // A lower limit drops the surplus particles at once, before the next step.
    EXPECT_EQ(ps->numParticles(), 4);
    most = 0;
    for (int i = 0; i < 10 * 60; ++i) {
        ps->advanceTime(STEP);
        most = std::max(most, ps->numParticles());
    }
    EXPECT_EQ(most, 4);
}

TEST_F(Particles, EmitterSettingsChangeWhileRunning) {
    // Lives of 10 s outlast this whole test, about 2.2 s. No particle dies, so the list stays in
    // order of birth and an index tells old particles from new ones.
    auto d = plain(100, 10);
    auto ps = std::make_shared<ParticleSystem>(d, nullptr);
    ps->start();
    run(*ps, 0.5);
    const int before = ps->numParticles();
    ASSERT_GT(before, 0);
    ps->setEmitterPosition(100, 50);
    ps->setSpeed(60);
    ps->setEmitAngle(PI / 2);  // down
    run(*ps, 0.5);
    ASSERT_GT(ps->numParticles(), before);
    for (int i = 0; i < ps->numParticles(); ++i) {
        const Particle& p = ps->particles()[i];
        SCOPED_TRACE(i);
        if (i < before) {
            EXPECT_EQ(Point(p.x, p.y), Point(0, 0));  // born earlier: they stay where they were
        } else {
            EXPECT_EQ(Point(p.startX, p.startY), Point(100, 50));
            EXPECT_NEAR(p.x, 100, 1e-9);
            // The particle falls at 60 a second from its start: at age 0.25 s it is at y = 65. The
            // x check needs a tolerance because the cosine of PI / 2 is not exactly zero in
            // floating point.
            EXPECT_NEAR(p.y, 50 + 60 * p.age, 1e-9);
        }
    }
    // A spread spreads new particles over ± the variance.
    ps->setEmitterXVariance(20);
    // The higher limit makes room for a larger sample. Just the particles from spreadFrom on are
    // measured, as the earlier ones were born without a spread.
    ps->setMaxParticles(1000);
    const int spreadFrom = ps->numParticles();
    run(*ps, 0.5);
    // With the bounds starting inverted, a run that emits nothing gives a negative width and fails
    // the last check instead of passing unnoticed.
    double lo = 1e9, hi = -1e9;
    for (int i = spreadFrom; i < ps->numParticles(); ++i) {
        lo = std::min(lo, ps->particles()[i].x);
        hi = std::max(hi, ps->particles()[i].x);
    }
    EXPECT_GE(lo, 80);
    EXPECT_LE(hi, 120);
    EXPECT_GT(hi - lo, 20);
    // Tweens move the emitter by name.
    platform::anim::Juggler clock;
    clock.add(ps);
    clock.tween(ps, 0.5, {{"emitterX", -40}, {"emitterY", 10}});
    // 40 steps are about 0.67 s, so the tween of 0.5 s is over and the newest particle is born at
    // its end point.
    for (int i = 0; i < 40; ++i) clock.advanceTime(STEP);
    EXPECT_EQ(Point(ps->emitterX(), ps->emitterY()), Point(-40, 10));
    // startX holds the emitter's place at birth without the spread, so it matches exactly although
    // the variance of 20 is still set. The spread shows in x, which is why the loop above reads
    // that.
    EXPECT_NEAR(ps->particles().back().startX, -40, 1e-9);
}

TEST_F(Particles, RadialEmittersCircleTheEmitter) {
    auto d = plain(20, 2);
    d.emitterType = ParticleDescription::EmitterType::Radial;
    // With equal radii the distance to the emitter stays at 30 for a particle's whole life, so one
    // value fits particles of different ages. The angle spread of PI to either side covers the
    // full circle.
    d.maxRadius = d.minRadius = 30;
    d.rotatePerSecond = PI;
    d.emitAngleVariance = PI;
    auto ps = std::make_shared<ParticleSystem>(d, nullptr);
    ps->start();
    run(*ps, 1.0);
    ps->setEmitterPosition(50, -20);  // they follow the emitter
    run(*ps, 0.5);
    ASSERT_GT(ps->numParticles(), 5);
    // Particles born before the move are measured from the new centre (50, -20) as well, hence p.y
    // + 20.
    for (const Particle& p : ps->particles()) EXPECT_NEAR(std::hypot(p.x - 50, p.y + 20), 30, 1e-6);
}

TEST_F(Particles, SeededRunsRepeat) {
    auto once = [] {
        // Seeded inside the lambda, since a second run would otherwise continue the random
        // sequence where the first one ended. The fixture has variances, so the numbers do matter.
        platform::Random::instance().seed(77);
        auto ps = ParticleSystem::fromXml(FIXTURE, nullptr);
        ps->start(1.0);
        run(*ps, 0.4);
        // The lambda's deduced return type is a plain value, so the caller gets a copy that
        // outlives the system.
        return ps->particles();
    };
    const auto a = once(), b = once();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, without a tolerance: the same seed and steps must repeat the same
        // arithmetic.
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].size, b[i].size);
    }
}

TEST_F(Particles, DrawnInOneCallAndAddedWhenAdditive) {
    auto white = Texture::solid(8, 8, 0xFFFFFFFF);
    for (bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "normal");
        // 50 over a life of 100 s is one particle every two seconds, so 40 s give about 20.
        // Without speed they lie on top of each other at the emitter.
        auto d = plain(50, 100);
        // A square of 40 around (32, 32) covers 12 to 52, which leaves pixel (5, 5) to the
        // background.
        d.startSize = d.finishSize = 40;
        d.startColor = d.finishColor = {1, 0, 0, 1};
        d.blendFuncDestination = additive ? ParticleDescription::BLEND_ONE : ParticleDescription::BLEND_ONE_MINUS_SRC_ALPHA;
        auto root = std::make_shared<Sprite>();
        auto ps = std::make_shared<ParticleSystem>(d, white);
        ps->setPosition(32, 32);
        root->addChild(ps);
        ps->start();
        run(*ps, 40.0);
        ASSERT_GT(ps->numParticles(), 10);
        Canvas canvas(64, 64);
        canvas.draw(*root, 0x404040);
        EXPECT_EQ(canvas.lastDrawCalls, 1);
        // Added to the background 0x404040, red clamps at 0xFF while green and blue keep 0x40.
        // Drawn normally, the opaque red replaces all three channels.
        EXPECT_EQ(canvas.rgb(32, 32), additive ? 0xFF4040u : 0xFF0000u);
        EXPECT_EQ(canvas.rgb(5, 5), 0x404040u);
        // Without a texture they move but draw nothing.
        ps->setTexture(nullptr);
        canvas.draw(*root, 0x404040);
        EXPECT_EQ(canvas.lastDrawCalls, 0);
    }
}

}  // namespace
