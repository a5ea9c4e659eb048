// A particle system: a display object that emits, moves and draws particles
// as its description says, and an animatable that moves them by the time of
// whichever clock (juggler) it is added to. Particles live in the system's
// own frame: moving the system moves them all, while moving the emitter
// only changes where new particles start.
//
// The simulation needs no renderer, so it runs headless; every random
// spread draws from platform::Random, so a seeded run repeats. All the
// particles of a system are drawn in one geometry call, added to what is
// below when the description asks for additive blending.
//
// "complete" (DisplayEvents::COMPLETE) is raised from advanceTime() once
// emission has ended (its time ran out, or stop()) and the last particle
// has died: once for each start(); a start() while a run is still going on
// (emitting, or particles alive) extends that run and its one "complete".
// stop(true) drops the particles and the pending "complete".
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleDescription.h"

namespace platform::particles {

struct Particle {
    double x = 0, y = 0;
    double startX = 0, startY = 0;  // the emitter's place at birth
    double velocityX = 0, velocityY = 0;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
    double rotation = 0, rotationDelta = 0;
    double size = 0, sizeDelta = 0;
    ParticleColor color, colorDelta{0, 0, 0, 0};
    double age = 0, lifespan = 0;
};

class ParticleSystem : public display::DisplayObject, public anim::Animatable {
public:
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();

    // `texture` may be null: the particles then move but draw nothing.
    ParticleSystem(ParticleDescription description, display::TexturePtr texture);
    // nullptr (and a log line) when the description cannot be read.
    static std::shared_ptr<ParticleSystem> fromXml(std::string_view xml, display::TexturePtr texture,
                                                   const std::string& what = "particles");
    static std::shared_ptr<ParticleSystem> fromFile(const std::string& path, display::TexturePtr texture);

    // Emits for the description's duration (negative: without end).
    void start();
    // Emits for `seconds` (FOREVER: without end).
    void start(double seconds);
    // Ends emission; the particles alive live on, unless `clear`.
    void stop(bool clear = false);
    bool isEmitting() const { return _emitting; }
    int numParticles() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    const ParticleDescription& description() const { return _d; }

    // ---- settings that may change while it runs (new particles take them)
    // The emitter's place and spread, in this object's frame.
    double emitterX() const { return _d.sourcePosition.x; }
    double emitterY() const { return _d.sourcePosition.y; }
    void setEmitterX(double x) { _d.sourcePosition.x = x; }
    void setEmitterY(double y) { _d.sourcePosition.y = y; }
    void setEmitterPosition(double x, double y) { _d.sourcePosition = {x, y}; }
    double emitterXVariance() const { return _d.sourcePositionVariance.x; }
    double emitterYVariance() const { return _d.sourcePositionVariance.y; }
    void setEmitterXVariance(double v) { _d.sourcePositionVariance.x = v; }
    void setEmitterYVariance(double v) { _d.sourcePositionVariance.y = v; }
    // Radians; 0 points right, pi/2 down, 3pi/2 up.
    double emitAngle() const { return _d.emitAngle; }
    void setEmitAngle(double radians) { _d.emitAngle = radians; }
    double emitAngleVariance() const { return _d.emitAngleVariance; }
    void setEmitAngleVariance(double radians) { _d.emitAngleVariance = radians; }
    double speed() const { return _d.speed; }
    void setSpeed(double s) { _d.speed = s; }
    double speedVariance() const { return _d.speedVariance; }
    void setSpeedVariance(double v) { _d.speedVariance = v; }
    // Seconds. The emitter gives out maxParticles / lifespan particles a second.
    double lifespan() const { return _d.lifespan; }
    void setLifespan(double seconds) { _d.lifespan = seconds > 0 ? seconds : 0; }
    double lifespanVariance() const { return _d.lifespanVariance; }
    void setLifespanVariance(double seconds) { _d.lifespanVariance = seconds; }
    display::Point gravity() const { return _d.gravity; }
    void setGravity(double x, double y) { _d.gravity = {x, y}; }
    // Lowering it below the particles alive drops the newest ones.
    int maxParticles() const { return _d.maxParticles; }
    void setMaxParticles(int n);

    const display::TexturePtr& texture() const { return _texture; }
    void setTexture(display::TexturePtr texture) { _texture = std::move(texture); }

    // ---- animatable and display object
    void advanceTime(double seconds) override;
    // Leaves its clock once disposed.
    bool isFinished() const override { return isDisposed(); }
    void render(display::RenderSupport& support) override;
    // Particles take no touches.
    display::DisplayObject* hitTest(const display::Point&) override { return nullptr; }
    // Tweens also drive "emitterX" and "emitterY".
    bool getTweenProperty(const std::string& name, double& out) const override;
    bool setTweenProperty(const std::string& name, double value) override;

private:
    void spawn(double age);
    void move(Particle& p, double dt) const;

    ParticleDescription _d;
    display::TexturePtr _texture;
    std::vector<Particle> _particles;
    bool _emitting = false, _completePending = false;
    double _emitTimeLeft = 0, _frameTime = 0;
    std::vector<display::Vertex> _vertices;
    std::vector<int> _indices;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace platform::particles
