/*
 * Simulates particles in advanceTime() and turns the living ones into textured quads in render().
 * Each step first ages the existing particles and removes the dead, then emits new ones already
 * aged to the step's end, and finally checks whether the run is complete. The living sit in one
 * vector in order of birth, which trimming relies on. Speed, size, colour and rotation rates are
 * fixed at birth, but gravity and, for radial emitters, the emitter's place are read at every move
 * and so act on living particles too.
 */
#include "platform/particles/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace platform::particles {

namespace {

// Uniform in [-1, 1).
double spread() { return 2.0 * Random::instance().next() - 1.0; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Clamps each channel after spreading it: a base of 1 with a variance of 0.2 gives 0.8 to 1, about
// half the draws landing on exactly 1. A draw is made even for zero variance, so the number of
// random draws does not depend on the colours.
ParticleColor varied(const ParticleColor& base, const ParticleColor& variance) {
    ParticleColor c;
    c.red = clamp01(base.red + variance.red * spread());
    c.green = clamp01(base.green + variance.green * spread());
    c.blue = clamp01(base.blue + variance.blue * spread());
    c.alpha = clamp01(base.alpha + variance.alpha * spread());
    return c;
}

// Packs as 0xRRGGBB; (1, 0.5, 0) becomes 0xFF8000. The clamp matters because colours stepped by
// their deltas can drift slightly past the ends, and a channel above 255 would spill into its
// neighbour.
std::uint32_t toRgb(const ParticleColor& c) {
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0)); };
    return (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleDescription description, display::TexturePtr texture)
    : _d(std::move(description)), _texture(std::move(texture)) {
    // A description need not come from the parser, so the limit is enforced here again before
    // memory is reserved by it.
    _d.maxParticles = std::clamp(_d.maxParticles, 0, ParticleDescription::MAX_PARTICLES_LIMIT);
    _particles.reserve(static_cast<std::size_t>(_d.maxParticles));
}

std::shared_ptr<ParticleSystem> ParticleSystem::fromXml(std::string_view xml, display::TexturePtr texture,
                                                        const std::string& what) {
    auto d = ParticleDescription::parse(xml, what);
    return d ? std::make_shared<ParticleSystem>(std::move(*d), std::move(texture)) : nullptr;
}

std::shared_ptr<ParticleSystem> ParticleSystem::fromFile(const std::string& path, display::TexturePtr texture) {
    auto d = ParticleDescription::fromFile(path);
    return d ? std::make_shared<ParticleSystem>(std::move(*d), std::move(texture)) : nullptr;
}

void ParticleSystem::start() { start(_d.duration < 0 ? FOREVER : _d.duration); }

// Replaces the time left rather than adding to it: start(2) with 5 seconds to go leaves 2. A zero
// time emits nothing, yet still leads to a "complete" once no particles remain.
void ParticleSystem::start(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // NaN too
    // A restart during emission keeps the birth rhythm; resetting it would release an extra
    // particle at each call.
    if (!_emitting) _frameTime = 0;
    _emitting = seconds > 0;
    _emitTimeLeft = seconds;
    _completePending = true;
}

void ParticleSystem::stop(bool clear) {
    _emitting = false;
    _emitTimeLeft = 0;
    if (clear) {
        _particles.clear();
        _completePending = false;
    }
}

void ParticleSystem::setMaxParticles(int n) {
    _d.maxParticles = std::clamp(n, 0, ParticleDescription::MAX_PARTICLES_LIMIT);
    // New particles are appended and removal keeps the order, so cutting the tail drops the
    // youngest.
    if (_particles.size() > static_cast<std::size_t>(_d.maxParticles)) _particles.resize(_d.maxParticles);
}

// Builds a particle that was born `age` seconds ago and brings it up to now. The order of the
// spread() calls is part of a seeded run's result: adding, removing or moving one changes
// everything drawn after it.
void ParticleSystem::spawn(double age) {
    Particle p;
    p.lifespan = _d.lifespan + _d.lifespanVariance * spread();
    // The rates below divide by the lifespan. A variance larger than the lifespan can bring it to
    // zero or less, and that birth is then skipped.
    if (p.lifespan <= 0) return;
    // The start is the emitter's centre, not the scattered birthplace, since radial and tangential
    // pull are measured from it.
    p.startX = _d.sourcePosition.x;
    p.startY = _d.sourcePosition.y;
    p.x = p.startX + _d.sourcePositionVariance.x * spread();
    p.y = p.startY + _d.sourcePositionVariance.y * spread();
    const double angle = _d.emitAngle + _d.emitAngleVariance * spread();
    const double speed = _d.speed + _d.speedVariance * spread();
    // With y pointing down, an angle of 270 degrees and a speed of 100 gives a velocity of about
    // (0, -100), which is upwards.
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    const double startRadius = _d.maxRadius + _d.maxRadiusVariance * spread();
    const double endRadius = _d.minRadius + _d.minRadiusVariance * spread();
    p.emitRadius = startRadius;
    p.emitRadiusDelta = (endRadius - startRadius) / p.lifespan;
    p.emitRotation = angle;
    p.emitRotationDelta = _d.rotatePerSecond + _d.rotatePerSecondVariance * spread();
    p.radialAcceleration = _d.radialAcceleration + _d.radialAccelerationVariance * spread();
    p.tangentialAcceleration = _d.tangentialAcceleration + _d.tangentialAccelerationVariance * spread();
    // Both ends are held at 0.1 or more, so the size running between them never reaches zero or
    // turns negative.
    const double startSize = std::max(0.1, _d.startSize + _d.startSizeVariance * spread());
    const double endSize = std::max(0.1, _d.finishSize + _d.finishSizeVariance * spread());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / p.lifespan;
    p.color = varied(_d.startColor, _d.startColorVariance);
    const ParticleColor end = varied(_d.finishColor, _d.finishColorVariance);
    p.colorDelta = {(end.red - p.color.red) / p.lifespan, (end.green - p.color.green) / p.lifespan,
                    (end.blue - p.color.blue) / p.lifespan, (end.alpha - p.color.alpha) / p.lifespan};
    p.rotation = _d.rotationStart + _d.rotationStartVariance * spread();
    const double endRotation = _d.rotationEnd + _d.rotationEndVariance * spread();
    p.rotationDelta = (endRotation - p.rotation) / p.lifespan;
    // For a radial emitter this also replaces the scattered position set above with one on the
    // circle. A particle whose whole life fits into `age` is then not added.
    if (age > 0) move(p, age);
    if (p.age < p.lifespan) _particles.push_back(p);
}

void ParticleSystem::move(Particle& p, double dt) const {
    // Cut to the life that is left, so the linear changes stop at their end values instead of
    // running past them.
    dt = std::min(dt, p.lifespan - p.age);
    p.age += dt;
    if (_d.emitterType == ParticleDescription::EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        p.x = _d.sourcePosition.x - std::cos(p.emitRotation) * p.emitRadius;
        p.y = _d.sourcePosition.y - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        const double dx = p.x - p.startX, dy = p.y - p.startY;
        // The floor avoids dividing by zero for a particle exactly on the emitter's centre; it
        // then has no radial direction and feels gravity alone.
        const double distance = std::max(0.01, std::hypot(dx, dy));
        const double radialX = dx / distance, radialY = dy / distance;
        // The tangent is the radial direction turned a quarter.
        const double ax = _d.gravity.x + radialX * p.radialAcceleration - radialY * p.tangentialAcceleration;
        // For a particle directly right of the centre the radial direction is (1, 0), so a
        // tangential acceleration of 5 pushes it down by 5.
        const double ay = _d.gravity.y + radialY * p.radialAcceleration + radialX * p.tangentialAcceleration;
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.size += p.sizeDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.red += p.colorDelta.red * dt;
    p.color.green += p.colorDelta.green * dt;
    p.color.blue += p.colorDelta.blue * dt;
    p.color.alpha += p.colorDelta.alpha * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (!(seconds > 0) || isDisposed()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        if (p.age + seconds >= p.lifespan) continue;
        move(p, seconds);
        // Survivors slide down over the dead, which removes any number of them in one pass and
        // keeps the order of birth.
        if (kept != i) _particles[kept] = p;
        ++kept;
    }
    _particles.resize(kept);

    if (_emitting) {
        // Emission may end within this step; particles born in it are aged
        // from their birth to the step's end.
        const double emitting = std::min(seconds, _emitTimeLeft);
        if (_d.maxParticles > 0 && _d.lifespan > 0) {
            // A lifespan of 1 s and 50 particles give a birth every 0.02 s, which keeps the system
            // about full.
            const double interval = _d.lifespan / _d.maxParticles;
            // Holds the time since the next birth fell due, and is negative while that birth lies
            // ahead. From 0, a step of 0.05 s at an interval of 0.02 s gives births aged 0.05,
            // 0.03 and 0.01 s and leaves -0.01.
            _frameTime += emitting;
            while (_frameTime > 0) {
                if (numParticles() >= _d.maxParticles) {
                    // While the system is full, the births due are skipped but the rhythm is kept:
                    // 0.05 at an interval of 0.02 drops three and leaves -0.01. Otherwise they
                    // would pile up and burst out once there was room.
                    _frameTime -= interval * std::ceil(_frameTime / interval);
                    break;
                }
                spawn(_frameTime + (seconds - emitting));
                _frameTime -= interval;
            }
        }
        // Runs down even when nothing can be emitted, so such a run still completes. FOREVER stays
        // infinite under subtraction.
        _emitTimeLeft -= seconds;
        if (_emitTimeLeft <= 0) _emitting = false;
    }

    if (_completePending && !_emitting && _particles.empty()) {
        // Cleared before the event goes out, so a listener that calls start() has its new run's
        // flag left standing.
        _completePending = false;
        dispatchEventWith(display::DisplayEvents::COMPLETE);
    }
}

bool ParticleSystem::getTweenProperty(const std::string& name, double& out) const {
    if (name == "emitterX") out = emitterX();
    else if (name == "emitterY") out = emitterY();
    else return DisplayObject::getTweenProperty(name, out);
    return true;
}

bool ParticleSystem::setTweenProperty(const std::string& name, double value) {
    if (name == "emitterX") setEmitterX(value);
    else if (name == "emitterY") setEmitterY(value);
    else return DisplayObject::setTweenProperty(name, value);
    return true;
}

void ParticleSystem::render(display::RenderSupport& support) {
    if (_particles.empty() || !_texture) return;
    const display::Texture& t = *_texture;
    const double cw = t.contentPixelWidth(), ch = t.contentPixelHeight();
    if (cw <= 0 || ch <= 0 || t.width() <= 0) return;
    // Where the stored pixels lie in the texture's frame, as fractions of it.
    double fx = 0, fy = 0, fw = 1, fh = 1;
    // Cropped textures keep their place within the full frame: 24 pixels of content in a frame 32
    // wide with x = -4 give fx = 0.125 and fw = 0.75, so a particle of size 32 is drawn from -12
    // to 12.
    if (const auto& f = t.frame(); f && f->width > 0 && f->height > 0) {
        fx = -f->x / f->width;
        fy = -f->y / f->height;
        fw = cw / f->width;
        fh = ch / f->height;
    }
    // A particle's size is its width; a 40 by 20 texture at size 20 is drawn 20 by 10.
    const double aspect = t.height() / t.width();

    _vertices.resize(_particles.size() * 4);
    _indices.resize(_particles.size() * 6);
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        const double w = p.size, h = p.size * aspect;
        const double left = -w / 2 + fx * w, top = -h / 2 + fy * h, right = left + fw * w, bottom = top + fh * h;
        const double c = std::cos(p.rotation), s = std::sin(p.rotation);
        const std::uint32_t rgb = toRgb(p.color);
        const double alpha = clamp01(p.color.alpha);
        // Corners are given relative to the particle's centre, so the picture turns about that
        // point. Texture coordinates are in content pixels, not fractions.
        auto corner = [&](double lx, double ly, double u, double v) {
            return display::Vertex{p.x + lx * c - ly * s, p.y + lx * s + ly * c, u, v, rgb, alpha};
        };
        display::Vertex* v = &_vertices[i * 4];
        v[0] = corner(left, top, 0, 0);
        v[1] = corner(right, top, cw, 0);
        v[2] = corner(left, bottom, 0, ch);
        v[3] = corner(right, bottom, cw, ch);
        const int base = static_cast<int>(i * 4);
        int* idx = &_indices[i * 6];
        // Two triangles share the diagonal from top right to bottom left.
        idx[0] = base;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base + 1;
        idx[4] = base + 3;
        idx[5] = base + 2;
    }

    // The mode is put back after drawing so that additive blending does not carry over to whatever
    // is drawn next. Blend factors other than additive use the mode already set.
    const SDL_BlendMode before = support.blendMode();
    if (_d.additive()) support.setBlendMode(SDL_BLENDMODE_ADD);
    support.addTriangles(&t, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                         static_cast<int>(_indices.size()));
    support.setBlendMode(before);
}

}  // namespace platform::particles
