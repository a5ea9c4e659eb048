// A particle effect as described by a particle description file: XML with
// the root <particleEmitterConfig> and one element per setting, numbers in
// attributes ("value", "x"/"y", "red"/"green"/"blue"/"alpha"), e.g.
//   <particleEmitterConfig>
//     <sourcePosition x="0" y="0"/>   <sourcePositionVariance x="10" y="0"/>
//     <speed value="100"/>            <speedVariance value="20"/>
//     <particleLifeSpan value="1"/>   <particleLifespanVariance value="0.2"/>
//     <angle value="270"/>            <angleVariance value="15"/>
//     <gravity x="0" y="200"/>
//     <startColor red="1" green="1" blue="1" alpha="1"/> <finishColor .../>
//     <maxParticles value="50"/>      <duration value="-1"/>
//     <emitterType value="0"/>        <blendFuncDestination value="1"/>
//   </particleEmitterConfig>
// Element names are matched without regard to letter case. Angles are given
// in degrees in the file (270 points up on the y-down screen) and kept in
// radians here. Settings the file leaves out are 0, except the colours
// (opaque white), the duration (-1: without end) and the blend factors
// (normal blending). A variance v spreads a setting evenly over ± v.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/display/Geometry.h"

namespace platform::particles {

struct ParticleColor {
    double red = 1, green = 1, blue = 1, alpha = 1;
};

struct ParticleDescription {
    enum class EmitterType { Gravity = 0, Radial = 1 };
    // Blend factors as the file names them (OpenGL's numbers).
    static constexpr int BLEND_ZERO = 0, BLEND_ONE = 1, BLEND_SRC_ALPHA = 770, BLEND_ONE_MINUS_SRC_ALPHA = 771;
    // More particles than this in one system are cut (and logged).
    static constexpr int MAX_PARTICLES_LIMIT = 10000;

    EmitterType emitterType = EmitterType::Gravity;
    display::Point sourcePosition, sourcePositionVariance;
    double speed = 0, speedVariance = 0;
    double lifespan = 0, lifespanVariance = 0;  // seconds
    double emitAngle = 0, emitAngleVariance = 0;  // radians
    display::Point gravity;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    int maxParticles = 0;
    double startSize = 0, startSizeVariance = 0, finishSize = 0, finishSizeVariance = 0;  // units across
    double duration = -1;  // seconds the emitter runs on start(); negative: without end
    // Radial emitters: particles circle the emitter, their distance going
    // from maxRadius to minRadius over their life.
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // radians per second
    // The turn of each particle's picture, radians.
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    int blendFuncSource = BLEND_SRC_ALPHA, blendFuncDestination = BLEND_ONE_MINUS_SRC_ALPHA;

    // A destination factor of one adds the particles' light to what is below.
    bool additive() const { return blendFuncDestination == BLEND_ONE; }

    // Nothing (and a log line naming `what`) when the text is not XML or has
    // no <particleEmitterConfig>. Values that are not finite numbers are
    // logged and read as their defaults.
    static std::optional<ParticleDescription> parse(std::string_view xml, const std::string& what = "particles");
    static std::optional<ParticleDescription> fromXml(const pugi::xml_node& root, const std::string& what = "particles");
    static std::optional<ParticleDescription> fromFile(const std::string& path);
};

}  // namespace platform::particles
