/*
 * Drives the manager's named clocks through a root juggler that stands in for the frame loop. The
 * fixture resets the shared holders and hands a fresh root to init; from then on time passes only
 * when a test advances that root, so a clock moves only while it is attached. The tests cover the
 * state after init, freezing by detach, and the change to another root.
 */
#include <memory>

#include "FrameworkTest.h"

using platform::anim::Juggler;
using quarryDeal::manager::JugglerManager;

namespace {

class Clocks : public FrameworkTest {
protected:
    void SetUp() override {
        // The base reset has to come first: it also resets the JugglerManager, so a root given to
        // init before it would be lost.
        FrameworkTest::SetUp();
        root = std::make_shared<Juggler>("root");
        clocks().init(root);
    }
    static JugglerManager& clocks() { return JugglerManager::instance(); }
    // Advances the root by `steps` frames of 0.1 s.
    void frames(int steps) {
        for (int i = 0; i < steps; ++i) root->advanceTime(0.1);
    }
    std::shared_ptr<Juggler> root;
};

}  // namespace

TEST_F(Clocks, InitAttachesOnlyTheUiClock) {
    EXPECT_TRUE(clocks().isAttached(clocks().ui()));
    EXPECT_FALSE(clocks().isAttached(clocks().minigame()));
    EXPECT_FALSE(clocks().isAttached(clocks().tutorial()));
    EXPECT_EQ(clocks().clockByName("minigame"), clocks().minigame());
    EXPECT_EQ(clocks().clockByName("ui"), clocks().ui());
    EXPECT_EQ(clocks().clockByName("tutorial"), clocks().tutorial());
    EXPECT_EQ(clocks().clockByName("other"), nullptr);
}

TEST_F(Clocks, ADetachedClockFreezesAndGoesOnWhereItStopped) {
    for (const char* name : {"minigame", "tutorial", "ui"}) {
        SCOPED_TRACE(name);
        auto clock = clocks().clockByName(name);
        // For "ui" this already repeats the attach done by init; for the other two it is the first
        // one.
        clocks().attach(clock);
        int fired = 0;
        clock->delayedCall([&] { ++fired; }, 1.0, platform::Lifetime::wholeRun());

        frames(5);  // 0.5 s on the clock
        clocks().detach(clock);
        clocks().detach(clock);  // detaching a detached clock changes nothing
        frames(50);
        EXPECT_EQ(fired, 0) << "frozen while detached";

        clocks().attach(clock);
        clocks().attach(clock);  // attaching twice adds it once: it still gets one share of time
        // 0.5 s ran before the detach, so four frames reach 0.9 s and two more reach 1.1 s.
        // Stepping past 1.0 s keeps the check independent of how sums of 0.1 round.
        frames(4);
        EXPECT_EQ(fired, 0);
        frames(2);
        EXPECT_EQ(fired, 1) << "fires after the remaining half second";
        clocks().detach(clock);
    }
}

TEST_F(Clocks, ANewRootTakesTheAttachedClocksAlong) {
    clocks().attach(clocks().tutorial());
    auto next = std::make_shared<Juggler>("next");
    clocks().init(next);
    EXPECT_FALSE(root->contains(clocks().ui().get()));
    EXPECT_TRUE(clocks().isAttached(clocks().ui()));
    EXPECT_TRUE(clocks().isAttached(clocks().tutorial()));
    EXPECT_FALSE(clocks().isAttached(clocks().minigame()));
}
