// An image that shows a sequence of textures, by default at 12 frames a
// second. It moves only while it sits on a juggler (any juggler; it stays
// there until it is disposed or removed). A clip that does not loop stops on
// its last frame and raises "complete".
#pragma once

#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

namespace platform::display {

class MovieClip : public Image, public anim::Animatable {
public:
    static constexpr double DEFAULT_FPS = 12.0;

    // Logged and empty when `frames` is empty.
    explicit MovieClip(std::vector<TexturePtr> frames, double fps = DEFAULT_FPS);

    // `duration` in seconds; 0 or less takes 1 / fps.
    void addFrame(TexturePtr texture, double duration = -1);
    void addFrameAt(int index, TexturePtr texture, double duration = -1);
    void removeFrameAt(int index);
    void setFrameDuration(int index, double seconds);
    double frameDuration(int index) const;
    int numFrames() const { return static_cast<int>(_frames.size()); }

    double fps() const { return _fps; }
    // Gives every frame the duration 1 / fps.
    void setFps(double fps);
    bool loop() const { return _loop; }
    void setLoop(bool l) { _loop = l; }

    // Plays from where it stands; a finished clip starts over.
    void play();
    void pause() { _playing = false; }
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const { return _playing; }
    // A clip that does not loop has played its last frame to the end.
    bool isComplete() const;

    int currentFrame() const { return _current; }
    void setCurrentFrame(int index);
    double totalTime() const;
    double currentTime() const { return _time; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isDisposed(); }

private:
    struct Frame {
        TexturePtr texture;
        double duration;
    };
    double frameStart(int index) const;
    void showCurrent();

    std::vector<Frame> _frames;
    double _fps = DEFAULT_FPS;
    bool _loop = true, _playing = true;
    int _current = 0;
    double _time = 0;  // since the first frame began
};

}  // namespace platform::display
