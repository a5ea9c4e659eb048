/*
 * Steps through a list of textures by elapsed time. The frame index and the clock are kept
 * together: jumping to a frame sets the clock to that frame's start, while advanceTime moves the
 * clock and lets the index catch up. showCurrent then hands the frame's texture to the Image base,
 * which does the drawing.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::display {

MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), _fps(fps > 0 ? fps : DEFAULT_FPS) {
    if (frames.empty()) Log::error("display", "movie clip made without frames");
    // The base holds its own copy of the first texture and _fps is already set, so the list can be
    // moved from and addFrameAt can divide by _fps.
    for (auto& t : frames) addFrame(std::move(t));
}

void MovieClip::addFrame(TexturePtr texture, double duration) { addFrameAt(numFrames(), std::move(texture), duration); }

void MovieClip::addFrameAt(int index, TexturePtr texture, double duration) {
    index = std::clamp(index, 0, numFrames());
    _frames.insert(_frames.begin() + index, Frame{std::move(texture), duration > 0 ? duration : 1.0 / _fps});
    if (numFrames() == 1) showCurrent();
}

void MovieClip::removeFrameAt(int index) {
    if (index < 0 || index >= numFrames()) return;
    _frames.erase(_frames.begin() + index);
    if (_current >= numFrames()) _current = std::max(0, numFrames() - 1);
    _time = std::min(_time, totalTime());
    showCurrent();
}

void MovieClip::setFrameDuration(int index, double seconds) {
    if (index < 0 || index >= numFrames() || seconds <= 0) return;
    _frames[index].duration = seconds;
}

double MovieClip::frameDuration(int index) const {
    return index >= 0 && index < numFrames() ? _frames[index].duration : 0.0;
}

void MovieClip::setFps(double fps) {
    if (fps <= 0) return;
    _fps = fps;
    for (auto& f : _frames) f.duration = 1.0 / fps;
    // The clock was counted in the old durations, so it goes back to the start of the current
    // frame.
    _time = frameStart(_current);
}

void MovieClip::play() {
    if (isComplete()) setCurrentFrame(0);
    _playing = true;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const { return !_loop && !_frames.empty() && _time >= totalTime(); }

double MovieClip::frameStart(int index) const {
    double t = 0;
    for (int i = 0; i < index && i < numFrames(); ++i) t += _frames[i].duration;
    return t;
}

double MovieClip::totalTime() const { return frameStart(numFrames()); }

void MovieClip::setCurrentFrame(int index) {
    if (_frames.empty()) return;
    _current = std::clamp(index, 0, numFrames() - 1);
    _time = frameStart(_current);
    showCurrent();
}

void MovieClip::showCurrent() {
    if (_current >= 0 && _current < numFrames()) setTexture(_frames[_current].texture);
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || seconds <= 0 || _frames.empty() || isDisposed()) return;
    const double total = totalTime();
    if (total <= 0 || isComplete()) return;
    const int before = _current;
    _time += seconds;
    double frameEnd = frameStart(_current) + _frames[_current].duration;
    // One long step may pass several frames, and only the last is shown. With two looping frames
    // of 0.5 s, 0.5 s added at 0.75 gives 1.25; past the end at 1.0 it becomes 0.25 in frame 0.
    while (_time >= frameEnd) {
        if (_current == numFrames() - 1) {
            if (!_loop) {
                // The state is final before the event goes out, so a listener that calls play()
                // finds a complete clip and restarts it.
                _time = total;
                _playing = false;
                showCurrent();
                dispatchEventWith(DisplayEvents::COMPLETE);
                return;
            }
            _time -= total;
            _current = 0;
            frameEnd = _frames[0].duration;
        } else {
            ++_current;
            frameEnd += _frames[_current].duration;
        }
    }
    if (_current != before) showCurrent();
}

}  // namespace platform::display
