/*
 * Reads particle XML by laying the values it finds over a default-built ParticleDescription. Text
 * from a file or from memory takes the same path: it is parsed, the config element is located, and
 * tables pairing element names with member pointers drive most of the reading. A value that is
 * absent or unusable leaves the member at its default, so the struct's initialisers are the
 * fallbacks. The result is empty only when the file cannot be opened, the XML is malformed or the
 * config element is missing; a bad number costs no more than a log line.
 */
#include "platform/particles/ParticleDescription.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <strings.h>

#include "platform/core/Log.h"

namespace platform::particles {

namespace {

const char* LOG_CHANNEL = "particles";
constexpr double DEG = 3.14159265358979323846 / 180.0;

using PD = ParticleDescription;

// `names` only refers to its array of spellings. That array lives as long as NUMBERS because the
// table is static and initialised in place; a field copied out of a temporary would be left with
// dangling names.
struct NumberField {
    std::initializer_list<const char*> names;  // the element name and the spellings also met
    double PD::*field;
    bool degrees;
};

// One row is enough to make a plain numeric setting readable. Where a row has two spellings, the
// first one present in the file wins and the other is not looked at.
const NumberField NUMBERS[] = {
    {{"speed"}, &PD::speed, false},
    {{"speedVariance"}, &PD::speedVariance, false},
    {{"particleLifeSpan"}, &PD::lifespan, false},
    {{"particleLifespanVariance"}, &PD::lifespanVariance, false},
    {{"angle"}, &PD::emitAngle, true},
    {{"angleVariance"}, &PD::emitAngleVariance, true},
    {{"radialAcceleration"}, &PD::radialAcceleration, false},
    {{"radialAccelVariance", "radialAccelerationVariance"}, &PD::radialAccelerationVariance, false},
    {{"tangentialAcceleration"}, &PD::tangentialAcceleration, false},
    {{"tangentialAccelVariance", "tangentialAccelerationVariance"}, &PD::tangentialAccelerationVariance, false},
    {{"startParticleSize"}, &PD::startSize, false},
    {{"startParticleSizeVariance"}, &PD::startSizeVariance, false},
    {{"finishParticleSize"}, &PD::finishSize, false},
    {{"FinishParticleSizeVariance"}, &PD::finishSizeVariance, false},
    {{"duration"}, &PD::duration, false},
    {{"maxRadius"}, &PD::maxRadius, false},
    {{"maxRadiusVariance"}, &PD::maxRadiusVariance, false},
    {{"minRadius"}, &PD::minRadius, false},
    {{"minRadiusVariance"}, &PD::minRadiusVariance, false},
    {{"rotatePerSecond"}, &PD::rotatePerSecond, true},
    {{"rotatePerSecondVariance"}, &PD::rotatePerSecondVariance, true},
    {{"rotationStart"}, &PD::rotationStart, true},
    {{"rotationStartVariance"}, &PD::rotationStartVariance, true},
    {{"rotationEnd"}, &PD::rotationEnd, true},
    {{"rotationEndVariance"}, &PD::rotationEndVariance, true},
};

const std::pair<const char*, display::Point PD::*> POINTS[] = {
    {"sourcePosition", &PD::sourcePosition},
    {"sourcePositionVariance", &PD::sourcePositionVariance},
    {"gravity", &PD::gravity},
};

const std::pair<const char*, ParticleColor PD::*> COLORS[] = {
    {"startColor", &PD::startColor},
    {"startColorVariance", &PD::startColorVariance},
    {"finishColor", &PD::finishColor},
    {"finishColorVariance", &PD::finishColorVariance},
};

// Takes the first match in document order, so a repeated element has no effect. Without a match
// the empty node returned tests false, and its own children and attributes read as empty too.
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && strcasecmp(n.name(), name) == 0) return n;
    return {};
}

// Reads the attributes of one element; names the element in the log when a
// value is there but not a finite number.
class Reader {
public:
    // The description name is held by reference and must outlive the Reader.
    Reader(const pugi::xml_node& root, const std::string& what) : _root(root), _what(what) {}

    // True when the element is there.
    bool number(const char* element, const char* attribute, double& out) const {
        pugi::xml_node n = childNamed(_root, element);
        if (!n) return false;
        pugi::xml_attribute a = n.attribute(attribute);
        // The result reports the element, not the value: `out` keeps what the caller put there,
        // which is why callers load the default into it first.
        if (!a) return true;
        char* end = nullptr;
        const double v = std::strtod(a.value(), &end);
        // strtod stops at the first character it cannot use, so "12px" reads as 12, while "",
        // "abc" and "inf" are refused.
        if (end == a.value() || !std::isfinite(v)) {
            Log::warn(LOG_CHANNEL, _what + ": <" + element + " " + attribute + "> is not a number: \"" + a.value() + "\"");
            return true;
        }
        out = v;
        return true;
    }

private:
    pugi::xml_node _root;
    const std::string& _what;
};

// Clamping comes before rounding so that a huge value cannot overflow the integer: with limits 0
// and 10000, 49.6 gives 50 and 1e300 gives 10000.
int toInt(double v, int lo, int hi) { return static_cast<int>(std::lround(std::clamp(v, double(lo), double(hi)))); }

}  // namespace

std::optional<ParticleDescription> ParticleDescription::fromXml(const pugi::xml_node& node, const std::string& what) {
    // Accepts the config element itself or its direct parent. parse() passes the document node,
    // whose name is empty, so the search goes to its children.
    pugi::xml_node root = strcasecmp(node.name(), "particleEmitterConfig") == 0 ? node : childNamed(node, "particleEmitterConfig");
    if (!root) {
        Log::error(LOG_CHANNEL, what + ": no <particleEmitterConfig>");
        return std::nullopt;
    }
    ParticleDescription d;
    Reader r(root, what);
    for (const NumberField& f : NUMBERS)
        for (const char* name : f.names)
            if (double v = d.*f.field; r.number(name, "value", v)) {
                // Converts even when the element held no usable number, so members given in
                // degrees must default to 0; any other default would be scaled here. An angle of
                // 270 is stored as about 4.712.
                d.*f.field = f.degrees ? v * DEG : v;
                break;
            }
    for (const auto& [name, field] : POINTS) {
        r.number(name, "x", (d.*field).x);
        r.number(name, "y", (d.*field).y);
    }
    for (const auto& [name, field] : COLORS) {
        // Channels are read one by one: <startColor red="0.5"/> leaves green, blue and alpha at 1,
        // whereas the same in a variance leaves them at 0.
        ParticleColor& c = d.*field;
        r.number(name, "red", c.red);
        r.number(name, "green", c.green);
        r.number(name, "blue", c.blue);
        r.number(name, "alpha", c.alpha);
    }
    double v = 0;
    if (r.number("maxParticles", "value", v)) {
        if (v > MAX_PARTICLES_LIMIT)
            Log::warn(LOG_CHANNEL, what + ": " + std::to_string(static_cast<long long>(v)) + " particles cut to " +
                                       std::to_string(MAX_PARTICLES_LIMIT));
        d.maxParticles = toInt(v, 0, MAX_PARTICLES_LIMIT);
    }
    v = 0;
    if (r.number("emitterType", "value", v)) {
        if (v == 1) d.emitterType = EmitterType::Radial;
        else if (v != 0) Log::warn(LOG_CHANNEL, what + ": unknown emitter type, gravity used");
    }
    // `v` is reloaded before each read, or a missing element would take over the previous
    // setting's number.
    v = d.blendFuncSource;
    r.number("blendFuncSource", "value", v);
    d.blendFuncSource = toInt(v, 0, 0xFFFF);
    v = d.blendFuncDestination;
    r.number("blendFuncDestination", "value", v);
    d.blendFuncDestination = toInt(v, 0, 0xFFFF);
    // Zero is the value at which ParticleSystem emits nothing, so a negative lifespan ends up
    // there as well.
    if (d.lifespan < 0) d.lifespan = 0;
    return d;
}

std::optional<ParticleDescription> ParticleDescription::parse(std::string_view xml, const std::string& what) {
    pugi::xml_document doc;
    // The length is passed along, so the view needs no terminating zero. The description built
    // from the document keeps no nodes, and the document may go when this returns.
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok) {
        Log::error(LOG_CHANNEL, what + ": malformed XML: " + ok.description());
        return std::nullopt;
    }
    return fromXml(doc, what);
}

std::optional<ParticleDescription> ParticleDescription::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error(LOG_CHANNEL, "cannot read " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

}  // namespace platform::particles
