// The timeline-animation player: turns a zipped animation bundle into a
// clip, asynchronously (on a later turn of the main loop, one bundle per
// turn), and plays it.
//
// A bundle is a zip archive holding "animation.json" and the pictures it
// names:
//   {"name": "fishAnimation", "fps": 12, "loop": true,
//    either a frame sheet: "picture": "a.png", "atlas": "a.xml" (a texture
//      atlas description), "framePrefix": "a_", "frameCount": 8,
//    or single frames: "frames": ["a_00.png", "a_01.png", ...],
//    optional "keyframes": [{"t": 0, "x": 0, "y": 0, "scaleX": 1,
//      "scaleY": 1, "alpha": 1, "rotation": 0}, ...]}
// Frames play at fps; keyframes move the whole clip over time t (seconds,
// increasing), linearly between them, and start over with the loop. The
// clip's textures are its own (decoded from the bundle's bytes), so a clip
// outlives the asset group the bundle came from.
//
// A bundle that cannot be read (not a zip, no manifest, a picture missing or
// unreadable, no frame) gives no clip and a reason; nothing else happens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace platform::timeline {

struct Keyframe {
    double t = 0;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    double rotation = 0;
};

struct TimelineData {
    std::string name;
    double fps = display::MovieClip::DEFAULT_FPS;
    bool loop = true;
    std::vector<display::TexturePtr> frames;
    std::vector<Keyframe> keyframes;
};

// Reads a bundle at once; false with `error` when it cannot be used.
bool readBundle(const std::uint8_t* bytes, std::size_t size, TimelineData& out, std::string& error);

// A played timeline: a container holding the frame clip, moved by the
// keyframes. It moves only while it sits on a juggler (the player puts it on
// the one it is given).
class TimelineClip : public display::Sprite, public anim::Animatable {
public:
    // `scale` applies to the frames (design units to stage units).
    TimelineClip(TimelineData data, double scale = 1.0);

    const std::string& name() const { return _name; }
    void play();
    // Pauses and goes back to the start.
    void stop();
    bool isPlaying() const { return _playing; }
    bool loop() const { return _loop; }
    void setLoop(bool on);
    int numFrames() const { return _frames->numFrames(); }
    int currentFrame() const { return _frames->currentFrame(); }
    const std::shared_ptr<display::MovieClip>& frames() const { return _frames; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isDisposed(); }

private:
    void applyKeyframes();

    std::string _name;
    std::shared_ptr<display::MovieClip> _frames;
    std::shared_ptr<display::Sprite> _mover;
    std::vector<Keyframe> _keyframes;
    double _time = 0;
    bool _playing = true;
    bool _loop = true;
};

using TimelineClipPtr = std::shared_ptr<TimelineClip>;
// The clip, or null with the reason.
using ConvertDone = std::function<void(TimelineClipPtr clip, const std::string& error)>;

class TimelinePlayer {
public:
    // Converts the bundle's bytes on a later main-loop turn and calls `done`
    // there, unless `owner` is gone by then. The clip is scaled by `scale`,
    // put on `clock` (none: it moves only when advanced by hand) and playing.
    static void convert(std::shared_ptr<const std::vector<std::uint8_t>> bytes, double scale,
                        std::shared_ptr<anim::Juggler> clock, const Lifetime& owner, ConvertDone done);
};

}  // namespace platform::timeline
