// Touch processing on the stage: targets, the held target of a touch,
// hover and hover leaving, and the touch event's helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;
using namespace platform::display;

namespace {

struct Seen {
    std::string object;
    int id;
    TouchPhase phase;
    Point local;
};

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(300, 200);
        group = std::make_shared<Sprite>();
        group->setName("group");
        group->setPosition(100, 0);
        stage->addChild(group);
        left = make("left", 0, 0);
        right = make("right", 50, 0);
    }

    std::shared_ptr<Quad> make(const std::string& name, double x, double y) {
        auto q = std::make_shared<Quad>(50, 50);
        q->setName(name);
        q->setPosition(x, y);
        group->addChild(q);
        q->addEventListener(
            "touch",
            [this, raw = q.get()](Event& e) {
                auto& te = static_cast<TouchEvent&>(e);
                if (const Touch* t = te.getTouch(raw)) seen.push_back({raw->name(), t->id, t->phase, t->getLocation(raw)});
            },
            life);
        return q;
    }

    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.object + ":" + touchPhaseName(s.phase));
        return out;
    }

    Lifetime life;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> group;
    std::shared_ptr<Quad> left, right;
    std::vector<Seen> seen;
};

TEST_F(TouchTest, ATouchKeepsTheObjectItBeganOnUntilItEnds) {
    stage->processTouch(1, TouchPhase::Began, 110, 10);
    stage->processTouch(1, TouchPhase::Moved, 170, 10);  // over "right" now
    stage->processTouch(1, TouchPhase::Ended, 260, 10);  // off both
    EXPECT_EQ(phases(), (std::vector<std::string>{"left:began", "left:moved", "left:ended"}));
    EXPECT_NEAR(seen[1].local.x, 70, 1e-12);  // location in the target's frame
    EXPECT_EQ(stage->activeTouches().size(), 0u);
    // Reports of a touch that never began are ignored.
    seen.clear();
    stage->processTouch(7, TouchPhase::Moved, 110, 10);
    stage->processTouch(7, TouchPhase::Ended, 110, 10);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TouchTest, TouchEventsBubbleAndCarryTheOtherActiveTouches) {
    std::vector<std::size_t> counts;
    group->addEventListener(
        "touch",
        [&](Event& e) {
            auto& te = static_cast<TouchEvent&>(e);
            counts.push_back(te.getTouches(group.get()).size());
            EXPECT_NE(te.getTouch(group.get(), TouchPhase::Began), nullptr);
        },
        life);
    stage->processTouch(1, TouchPhase::Began, 110, 10);
    stage->processTouch(2, TouchPhase::Began, 160, 10);
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2}));
    // The second event holds touch 1 as stationary, on "left", not on "right".
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].object, "right");
    EXPECT_EQ(seen[1].id, 2);
}

TEST_F(TouchTest, HoverGoesToTheObjectUnderTheMouseAndLeavingEndsIt) {
    stage->processTouch(0, TouchPhase::Hover, 110, 10);
    stage->processTouch(0, TouchPhase::Hover, 120, 10);
    stage->processTouch(0, TouchPhase::Hover, 160, 10);
    stage->processTouch(0, TouchPhase::Hover, 290, 10);  // the bare stage
    EXPECT_EQ(phases(), (std::vector<std::string>{"left:hover", "left:hover", "left:ended", "right:hover", "right:ended"}));
    seen.clear();
    // Pressing where it hovers begins on the same object without ending the hover first.
    stage->processTouch(0, TouchPhase::Hover, 160, 10);
    stage->processTouch(0, TouchPhase::Began, 160, 10);
    stage->processTouch(0, TouchPhase::Hover, 110, 10);  // pressed pointers do not hover
    stage->processTouch(0, TouchPhase::Ended, 160, 10);
    EXPECT_EQ(phases(), (std::vector<std::string>{"right:hover", "right:began", "right:ended"}));
    seen.clear();
    // Pressing elsewhere ends the hover on the object it hovered.
    stage->processTouch(0, TouchPhase::Hover, 110, 10);
    stage->processTouch(0, TouchPhase::Began, 160, 10);
    EXPECT_EQ(phases(), (std::vector<std::string>{"left:hover", "left:ended", "right:began"}));
}

TEST_F(TouchTest, AListenerMayRemoveTheTargetDuringItsTouch) {
    Lifetime own;
    left->addEventListener("touch", [raw = left.get()](Event&) { raw->removeFromParent(true); }, own);
    std::weak_ptr<Quad> weak = left;
    left.reset();
    stage->processTouch(1, TouchPhase::Began, 110, 10);
    EXPECT_FALSE(weak.expired());  // the touch holds its target
    stage->processTouch(1, TouchPhase::Moved, 111, 10);  // the target is disposed: nothing is sent
    stage->processTouch(1, TouchPhase::Ended, 111, 10);
    EXPECT_TRUE(weak.expired());  // released with the touch
    EXPECT_EQ(seen.size(), 1u);
}

// Touches and hovers on the bare stage have the stage as their target; the
// stage does not keep itself alive through them.
TEST_F(TouchTest, TheBareStageIsTheTargetOfItsTouchesAndHoversAndIsFreedWithItsOwner) {
    std::vector<std::string> onStage;
    stage->addEventListener(
        "touch",
        [&, raw = stage.get()](Event& e) {
            for (const Touch& t : static_cast<TouchEvent&>(e).touches())
                if (t.target.get() == raw && t.phase != TouchPhase::Stationary)
                    onStage.push_back(touchPhaseName(t.phase));
        },
        life);
    stage->processTouch(0, TouchPhase::Hover, 20, 10);
    stage->processTouch(0, TouchPhase::Hover, 110, 10);  // onto "left": the stage's hover ends
    stage->processTouch(1, TouchPhase::Began, 20, 150);
    ASSERT_EQ(stage->activeTouches().size(), 1u);
    EXPECT_EQ(stage->activeTouches()[0].target, stage);
    stage->processTouch(1, TouchPhase::Ended, 120, 10);  // ends where it began, on the stage
    EXPECT_EQ(onStage, (std::vector<std::string>{"hover", "ended", "began", "ended"}));
    EXPECT_EQ(phases(), (std::vector<std::string>{"left:hover"}));

    for (TouchPhase phase : {TouchPhase::Hover, TouchPhase::Began}) {
        SCOPED_TRACE(touchPhaseName(phase));
        auto own = std::make_shared<Stage>(100, 100);
        own->addChild(std::make_shared<Quad>(10, 10));
        std::weak_ptr<Stage> weak = own;
        own->processTouch(3, phase, 50, 50);  // left hovering or pressed on the stage
        own.reset();
        EXPECT_TRUE(weak.expired());
    }
}

TEST(TouchEvent, GetTouchFiltersByTargetPhaseAndId) {
    auto parent = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1);
    parent->addChild(a);
    parent->addChild(b);
    Touch t1{1, TouchPhase::Moved, 5, 6, 4, 6, a};
    Touch t2{2, TouchPhase::Ended, 0, 0, 0, 0, b};
    TouchEvent e({t1, t2});
    EXPECT_EQ(e.getTouch(a.get())->id, 1);
    EXPECT_EQ(e.getTouch(parent.get(), TouchPhase::Ended)->id, 2);
    EXPECT_EQ(e.getTouch(a.get(), TouchPhase::Ended), nullptr);
    EXPECT_EQ(e.getTouch(parent.get(), std::nullopt, 2)->id, 2);
    EXPECT_EQ(e.getTouches(parent.get()).size(), 2u);
    EXPECT_FALSE(e.interactsWith(std::make_shared<Sprite>().get()));
    EXPECT_EQ(e.getTouch(a.get())->getMovement(nullptr), Point(1, 0));
    auto copy = std::static_pointer_cast<TouchEvent>(e.clone());
    EXPECT_EQ(copy->touches().size(), 2u);
    EXPECT_TRUE(copy->bubbles());
}

TEST(StageResize, RaisesResizeWithTheNewSize) {
    auto stage = std::make_shared<Stage>(100, 100);
    Value got;
    Lifetime life;
    stage->addEventListener("resize", [&](Event& e) { got = e.data(); }, life);
    stage->setStageSize(1365, 768);
    EXPECT_EQ(got.get("width").asNumber(), 1365);
    EXPECT_EQ(got.get("height").asNumber(), 768);
    EXPECT_EQ(stage->stageWidth(), 1365);
}

}  // namespace
