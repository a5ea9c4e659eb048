/*
 * Turns a zipped animation bundle into a playing display object. TimelinePlayer::convert() defers
 * the work through the application, where readBundle() unpacks the manifest, pictures and
 * keyframes into a TimelineData, and a TimelineClip takes that over. Two motions then run side by
 * side on the same ticks: the movie clip changes pictures at its frame rate, while the keyframes
 * move, scale, turn and fade it. The clip moves on only through advanceTime(), called by the clock
 * it was added to or by its holder.
 */
#include "platform/timeline/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include <zip.h>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/display/TextureAtlas.h"

namespace platform::timeline {

namespace {

constexpr const char* LOG = "timeline";
constexpr const char* MANIFEST = "animation.json";
// A bundle entry larger than this is refused (pictures of a decoration are small).
constexpr zip_uint64_t MAX_ENTRY_BYTES = 16u * 1024u * 1024u;

// One zip archive over bytes that stay the caller's.
class Archive {
public:
    // The 0 tells libzip not to free the buffer, and it is read in place, so the bytes must
    // outlive this object. Once opened, the archive owns the source; only when opening fails must
    // it be freed here.
    Archive(const std::uint8_t* bytes, std::size_t size) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
        if (source) {
            _zip = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!_zip) zip_source_free(source);
        }
        // Copied at once, because the text belongs to the error object that is finished on the
        // next line.
        if (!_zip) _error = zip_error_strerror(&error);
        zip_error_fini(&error);
    }
    ~Archive() {
        // Closes without trying to write anything back, and releases the source with it.
        if (_zip) zip_discard(_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool ok() const { return _zip != nullptr; }
    const std::string& error() const { return _error; }

    // Needs ok() to be true. The stated unpacked size is checked before memory is set aside for
    // it, and an entry that yields fewer bytes than stated is refused. `out` may have been
    // overwritten even when this returns false.
    bool read(const std::string& name, std::string& out) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(_zip, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return false;
        if (stat.size > MAX_ENTRY_BYTES) return false;
        zip_file_t* file = zip_fopen(_zip, name.c_str(), 0);
        if (!file) return false;
        out.assign(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t got = out.empty() ? 0 : zip_fread(file, out.data(), stat.size);
        zip_fclose(file);
        return got == static_cast<zip_int64_t>(stat.size);
    }

private:
    zip_t* _zip = nullptr;
    std::string _error;
};

display::TexturePtr pictureOf(const Archive& archive, const std::string& name, std::string& error) {
    std::string bytes;
    if (!archive.read(name, bytes)) {
        error = "no picture " + name;
        return nullptr;
    }
    auto texture = display::Texture::fromMemory(bytes.data(), bytes.size());
    if (!texture) error = "unreadable picture " + name;
    return texture;
}

}  // namespace

// `out` is assigned only at the very end, so a refused bundle leaves it as it was; each refusal
// sets `error`.
bool readBundle(const std::uint8_t* bytes, std::size_t size, TimelineData& out, std::string& error) {
    if (!bytes || size == 0) {
        error = "empty bundle";
        return false;
    }
    Archive archive(bytes, size);
    if (!archive.ok()) {
        error = "not a zip archive (" + archive.error() + ")";
        return false;
    }
    std::string text;
    if (!archive.read(MANIFEST, text)) {
        error = std::string("no ") + MANIFEST;
        return false;
    }
    const Value manifest = Value::parse(text);
    if (!manifest.isObject()) {
        error = std::string(MANIFEST) + " is not an object";
        return false;
    }
    TimelineData data;
    data.name = manifest.get("name").asString();
    const double fps = manifest.get("fps").asNumber(display::MovieClip::DEFAULT_FPS);
    // A rate outside 0 to 120 falls back to the default instead of failing the bundle: 120 is
    // kept, 0 and 240 are replaced.
    data.fps = fps > 0 && fps <= 120 ? fps : display::MovieClip::DEFAULT_FPS;
    // Only a real boolean counts, so a number 0 here still means looping.
    data.loop = manifest.get("loop").isBool() ? manifest.get("loop").asBool() : true;

    // An array of picture names wins over an atlas. An empty array does not fall back to the atlas
    // but ends as "no frame".
    if (manifest.get("frames").isArray()) {
        const Value& frames = manifest.get("frames");
        for (std::size_t i = 0; i < frames.size(); ++i) {
            auto texture = pictureOf(archive, frames.at(i).asString(), error);
            if (!texture) return false;
            data.frames.push_back(std::move(texture));
        }
    } else {
        auto sheet = pictureOf(archive, manifest.get("picture").asString(), error);
        if (!sheet) return false;
        std::string xml;
        if (!archive.read(manifest.get("atlas").asString(), xml)) {
            error = "no atlas " + manifest.get("atlas").asString();
            return false;
        }
        auto atlas = display::TextureAtlas::fromXml(sheet, xml);
        if (!atlas) {
            error = "unreadable atlas";
            return false;
        }
        data.frames = atlas->getTextures(manifest.get("framePrefix").asString());
        // Without a count, -1 keeps all the textures found. With 12 found, a count of 10 keeps the
        // first 10, 20 changes nothing, and 0 leaves none, which is refused below.
        const auto count = manifest.get("frameCount").asInt(-1);
        if (count >= 0 && static_cast<std::size_t>(count) < data.frames.size())
            data.frames.resize(static_cast<std::size_t>(count));
    }
    if (data.frames.empty()) {
        error = "no frame";
        return false;
    }
    const Value& keys = manifest.get("keyframes");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Value& k = keys.at(i);
        Keyframe key;
        key.t = k.get("t").asNumber(0);
        key.x = k.get("x").asNumber(0);
        key.y = k.get("y").asNumber(0);
        key.scaleX = k.get("scaleX").asNumber(1);
        key.scaleY = k.get("scaleY").asNumber(1);
        key.alpha = k.get("alpha").asNumber(1);
        key.rotation = k.get("rotation").asNumber(0);
        // applyKeyframes() searches in one forward pass and takes the last key as the end, so
        // times may not go back. Equal times are allowed and make a jump.
        if (!data.keyframes.empty() && key.t < data.keyframes.back().t) {
            error = "keyframes out of order";
            return false;
        }
        data.keyframes.push_back(key);
    }
    out = std::move(data);
    return true;
}

// The bundle's scale sits on _mover, since applyKeyframes() overwrites the scale of _frames on
// each step. It thereby scales the keyframe offsets too: at scale 0.5 an x of 10 moves the picture
// by 5.
TimelineClip::TimelineClip(TimelineData data, double scale)
    : _name(std::move(data.name)),
      _frames(std::make_shared<display::MovieClip>(std::move(data.frames), data.fps)),
      _mover(std::make_shared<display::Sprite>()),
      _keyframes(std::move(data.keyframes)),
      _loop(data.loop) {
    _frames->setLoop(_loop);
    _frames->setTouchable(false);
    _mover->setScale(scale);
    _mover->addChild(_frames);
    addChild(_mover);
    setTouchable(false);
    // Gives the picture its keyframe pose before the first tick.
    applyKeyframes();
}

void TimelineClip::play() {
    _playing = true;
    _frames->play();
}

// Also rewinds the keyframes, so a later play() starts them from time 0.
void TimelineClip::stop() {
    _playing = false;
    _time = 0;
    _frames->stop();
    applyKeyframes();
}

void TimelineClip::setLoop(bool on) {
    _loop = on;
    _frames->setLoop(on);
}

void TimelineClip::advanceTime(double seconds) {
    if (!_playing || seconds <= 0) return;
    _frames->advanceTime(seconds);
    _time += seconds;
    if (!_keyframes.empty()) {
        const double end = _keyframes.back().t;
        // With a last key at 2, a time of 2.25 becomes 0.25 when looping and 2 when not. The test
        // for end > 0 keeps fmod from dividing by zero when the only times are 0.
        if (end > 0 && _time > end) _time = _loop ? std::fmod(_time, end) : end;
    }
    applyKeyframes();
}

void TimelineClip::applyKeyframes() {
    if (_keyframes.empty()) return;
    const Keyframe* a = &_keyframes.front();
    const Keyframe* b = a;
    for (const auto& k : _keyframes) {
        if (k.t <= _time) a = &k;
        if (k.t >= _time) {
            b = &k;
            break;
        }
        b = &k;
    }
    const double span = b->t - a->t;
    const double f = span > 0 ? std::clamp((_time - a->t) / span, 0.0, 1.0) : 0.0;
    auto mix = [f](double p, double q) { return p + (q - p) * f; };
    _frames->setX(mix(a->x, b->x));
    _frames->setY(mix(a->y, b->y));
    _frames->setScaleX(mix(a->scaleX, b->scaleX));
    _frames->setScaleY(mix(a->scaleY, b->scaleY));
    _frames->setAlpha(mix(a->alpha, b->alpha));
    _frames->setRotation(mix(a->rotation, b->rotation));
}

void TimelinePlayer::convert(std::shared_ptr<const std::vector<std::uint8_t>> bytes, double scale,
                             std::shared_ptr<anim::Juggler> clock, const Lifetime& owner, ConvertDone done) {
    auto alive = owner.token();
    app::Application::instance().callLater(
        [bytes = std::move(bytes), scale, clock = std::move(clock), alive, done = std::move(done)] {
            // The owner may have gone between the request and this call, so its token is tested
            // before any work is done. Without a callback nothing is converted either.
            if (alive.expired() || !done) return;
            TimelineData data;
            std::string error;
            if (!bytes || !readBundle(bytes->data(), bytes->size(), data, error)) {
                // readBundle() gives a reason for each refusal, so an empty error here means the
                // byte pointer was null.
                Log::warn(LOG, "an animation bundle was not converted: " + (error.empty() ? "no bytes" : error));
                done(nullptr, error.empty() ? "no bytes" : error);
                return;
            }
            auto clip = std::make_shared<TimelineClip>(std::move(data), scale);
            if (clock) clock->add(clip);
            // Started before it is handed over, so the callback can stop it or change its looping.
            // With no clock given, the receiver has to advance it.
            clip->play();
            done(clip, "");
        },
        owner);
}

}  // namespace platform::timeline
