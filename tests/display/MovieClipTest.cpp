// Frame clips: timing at the default 12 frames a second, looping, playing
// once with "complete", pause and stop, and advancing on a juggler.
#include <gtest/gtest.h>

#include "platform/anim/Juggler.h"
#include "platform/display/MovieClip.h"

using namespace platform;
using namespace platform::display;

namespace {

// Drives clips by passing seconds to advanceTime() by hand, so no test waits on a real clock, and
// then reads back the frame, the state flags and the count of "complete" events. The frames come
// from one helper that makes each one pixel wider than the last, which lets a test tell whether a
// clip's size follows its frames. The last test moves time through nested jugglers instead.
std::vector<TexturePtr> frames(int n) {
    std::vector<TexturePtr> out;
    for (int i = 0; i < n; ++i) out.push_back(Texture::solid(4 + i, 4, 0xFF000000u | i));
    return out;
}

TEST(MovieClip, LoopsAtTwelveFramesASecondByDefault) {
    auto f = frames(3);
    MovieClip clip(f);
    EXPECT_EQ(clip.fps(), 12);
    EXPECT_NEAR(clip.totalTime(), 0.25, 1e-12);
    EXPECT_EQ(clip.texture(), f[0]);
    // Exactly one frame's time already shows the next frame: a frame's end belongs to its
    // successor.
    clip.advanceTime(1.0 / 12);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(clip.texture(), f[1]);
    EXPECT_EQ(clip.width(), 4);  // frames keep the clip's size
    clip.advanceTime(0.5 / 12);
    EXPECT_EQ(clip.currentFrame(), 1);
    // 1 + 0.5 + 1.5 frames make exactly 3, the clip's whole length, which counts as the start of
    // the next loop.
    clip.advanceTime(1.5 / 12);  // past the end: back to the start
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.advanceTime(1.0);  // four whole loops
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_FALSE(clip.isComplete());
}

TEST(MovieClip, PlayingOnceStopsOnTheLastFrameAndRaisesCompleteOnce) {
    MovieClip clip(frames(3), 10);
    clip.setLoop(false);
    // The frames now last 0.1, 0.5 and 0.1 seconds, 0.7 in all, so frame 1 runs from 0.1 to 0.6
    // and is still showing at 0.55.
    clip.setFrameDuration(1, 0.5);
    int completes = 0;
    Lifetime life;
    clip.addEventListener("complete", [&](Event&) { ++completes; }, life);
    clip.advanceTime(0.55);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(completes, 0);
    // A step far past the end must stop on the last frame and raise the event once, however much
    // time is left over.
    clip.advanceTime(5);
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip.isComplete());
    EXPECT_FALSE(clip.isPlaying());
    clip.advanceTime(5);
    EXPECT_EQ(completes, 1);
    clip.play();  // a finished clip starts over
    EXPECT_EQ(clip.currentFrame(), 0);
    // 0.75 is just beyond the 0.7 seconds of a full run, so the second run ends as well and raises
    // its own event.
    clip.advanceTime(0.75);
    EXPECT_EQ(completes, 2);
}

TEST(MovieClip, PauseStopAndJumping) {
    MovieClip clip(frames(4));
    clip.advanceTime(1.0 / 12);
    clip.pause();
    clip.advanceTime(1);
    EXPECT_EQ(clip.currentFrame(), 1);
    clip.play();
    clip.advanceTime(1.0 / 12);
    EXPECT_EQ(clip.currentFrame(), 2);
    // Unlike pause(), which kept frame 1 above, stop() also goes back to the start.
    clip.stop();
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_FALSE(clip.isPlaying());
    clip.setCurrentFrame(3);
    EXPECT_NEAR(clip.currentTime(), 3.0 / 12, 1e-12);
    // An index past the end is held to the last frame, 3 of 0 to 3.
    clip.setCurrentFrame(99);
    EXPECT_EQ(clip.currentFrame(), 3);
    MovieClip empty({});
    empty.advanceTime(1);  // nothing to show, nothing breaks
    EXPECT_EQ(empty.numFrames(), 0);
}

TEST(MovieClip, AdvancesOnAJugglerAndLeavesItWhenDisposed) {
    auto clip = std::make_shared<MovieClip>(frames(2));
    auto ui = std::make_shared<anim::Juggler>("ui");
    anim::Juggler root;
    root.add(ui);
    ui->add(clip);
    root.advanceTime(1.0 / 12);
    EXPECT_EQ(clip->currentFrame(), 1);
    // The clip stays on `ui`; only the link from `root` to `ui` is cut, so time given to `root` no
    // longer reaches it.
    root.remove(ui.get());  // a detached clock freezes the clip
    root.advanceTime(1.0 / 12);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->dispose();
    std::weak_ptr<MovieClip> weak = clip;
    clip.reset();
    // `ui` is advanced directly, as it is off the root. After this step it must hold neither an
    // entry nor a reference for the disposed clip, or the weak pointer would still be alive.
    ui->advanceTime(0.1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(ui->size(), 0u);
}

}  // namespace
