// Callouts: placement beside the origin, closing on a touch outside,
// disposing the content.
#include "platform/ui/Callout.h"

#include "platform/display/Quad.h"
#include "platform/ui/UiEvents.h"
#include "UiTestSupport.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Opens callouts beside a fixed origin and checks where bubble and arrow land, when a touch closes
// them and what becomes of the content. The shared skin factory dresses each callout with the same
// background, arrows and padding, so the expected places can be worked out by hand. Most tests put
// the callout straight on the fixture's stage, where its coordinates are stage coordinates; one
// passes no parent and goes through the pop-up manager.
class CalloutTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        origin = std::make_shared<display::Quad>(100, 40);
        origin->setPosition(600, 300);
        stage->addChild(origin);
        skin = [](Callout& c) {
            c.setBackgroundSkin(std::make_shared<display::Quad>(10, 10, 0xFFFFCC));
            // The second argument is the gap between arrow and bubble. At -2 the bubble overlaps
            // the arrow by 2, while the left arrow's 1 leaves a space.
            c.setTopArrowSkin(std::make_shared<display::Quad>(20, 10), -2);
            c.setBottomArrowSkin(std::make_shared<display::Quad>(20, 10), 0);
            c.setLeftArrowSkin(std::make_shared<display::Quad>(10, 20), 1);
            // Drawn turned a quarter about its top-left corner: placed by its bounds.
            auto right = std::make_shared<display::Quad>(20, 10);
            // The quarter turn swings the quad to the left of its own position, into bounds 10
            // wide and 20 high. Placing it by x and y alone would put it 10 off.
            right->setRotation(3.14159265358979 / 2);
            c.setRightArrowSkin(right, 0);
            c.setPadding(5);
        };
    }
    std::shared_ptr<display::Quad> origin;
    Callout::SkinFactory skin;
};

TEST_F(CalloutTest, StandsOnTheAskedSideWithItsArrowAtTheOrigin) {
    struct Case {
        CalloutSide side;
        display::Rectangle bubble;  // in the stage
        display::Rectangle arrow;
    };
    // Content 80 x 30, padding 5: a bubble of 90 x 40; the origin's centre is (650, 320).
    const Case cases[] = {
        {CalloutSide::Down, {605, 340 + 10 - 2, 90, 40}, {640, 340, 20, 10}},
        {CalloutSide::Up, {605, 300 - 10 - 40, 90, 40}, {640, 290, 20, 10}},
        {CalloutSide::Right, {700 + 10 + 1, 300, 90, 40}, {700, 310, 10, 20}},
        {CalloutSide::Left, {600 - 10 - 90, 300, 90, 40}, {590, 310, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.side));
        auto callout = Callout::show(std::make_shared<display::Quad>(80, 30), origin, c.side, stage.get(), false, skin);
        EXPECT_EQ(callout->shownSide(), c.side);
        // The callout's own position and size cover only the bubble; the arrow lies outside them
        // and is measured separately.
        EXPECT_EQ(display::Rectangle(callout->x(), callout->y(), callout->width(), callout->height()), c.bubble);
        ASSERT_NE(callout->shownArrow(), nullptr);
        display::Rectangle a = callout->shownArrow()->getBounds(stage.get());
        EXPECT_NEAR(a.x, c.arrow.x, 1e-9);
        EXPECT_NEAR(a.y, c.arrow.y, 1e-9);
        EXPECT_NEAR(a.width, c.arrow.width, 1e-9);
        callout->close();
    }
}

TEST_F(CalloutTest, AnySideTakesTheRoomThereIsAndTheArrowStaysOnTheBubble) {
    origin->setPosition(1340, 740);  // bottom-right corner: no room below or right
    auto callout = Callout::show(std::make_shared<display::Quad>(80, 30), origin, CalloutSide::Any, stage.get(), false, skin);
    EXPECT_EQ(callout->shownSide(), CalloutSide::Up);
    // Centred on the origin the bubble would start at 1390 - 45 = 1345 and leave the stage, so it
    // is pushed back to 1275.
    EXPECT_DOUBLE_EQ(callout->x(), 1365 - 90);  // kept on the stage
    display::Rectangle a = callout->shownArrow()->getBounds(callout.get());
    // The arrow would need x = 1390 - 1275 - 10 = 105 inside the bubble, but is held at 70, the
    // last place where its 20 fit.
    EXPECT_DOUBLE_EQ(a.x, 90 - 20);  // at the bubble's edge, as near the origin's centre (1390) as it can

    // It follows its origin.
    origin->setPosition(600, 300);
    // Validation chooses the side again as well as the place, so Any can turn from Up to Down when
    // the origin moves.
    callout->validate();
    EXPECT_EQ(callout->shownSide(), CalloutSide::Down);
    EXPECT_DOUBLE_EQ(callout->x(), 605);
}

TEST_F(CalloutTest, ClosesOnATouchBeganOutsideAndDisposesItsContent) {
    auto content = std::make_shared<display::Quad>(80, 30);
    auto callout = Callout::show(content, origin, CalloutSide::Down, nullptr, false, skin);
    EXPECT_TRUE(PopUpManager::isPopUp(callout.get()));  // through the facade
    ASSERT_NE(callout->stage(), nullptr);
    int closes = 0;
    Lifetime owner;
    callout->addEventListener(UiEvents::CLOSE, [&](Event&) { ++closes; }, owner);

    // No stage was passed to show, so touches go to the one the callout is really on.
    display::Stage& s = *callout->stage();
    display::Point inside = callout->localToGlobal({20, 20});
    s.processTouch(0, display::TouchPhase::Began, inside.x, inside.y);
    s.processTouch(0, display::TouchPhase::Ended, inside.x, inside.y);
    s.processTouch(0, display::TouchPhase::Hover, 10, 10);  // hovering outside is no touch
    EXPECT_TRUE(callout->isOpen());
    EXPECT_FALSE(content->isDisposed());

    // The start of the touch is enough to close; the callout does not wait for the lift.
    s.processTouch(0, display::TouchPhase::Began, 10, 10);
    EXPECT_FALSE(callout->isOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(content->isDisposed());
    EXPECT_EQ(callout->parent(), nullptr);
    EXPECT_FALSE(PopUpManager::isPopUp(callout.get()));
    s.processTouch(0, display::TouchPhase::Ended, 10, 10);
    // Closing again is harmless: neither the late lift nor this call announces a second close.
    callout->close();
    EXPECT_EQ(closes, 1);
}

TEST_F(CalloutTest, KeepsItsContentWhenToldTo) {
    auto content = std::make_shared<display::Quad>(80, 30);
    auto callout = Callout::show(content, origin, CalloutSide::Up, stage.get(), false, skin);
    // The choice is read on closing, so it can still be changed while the callout is open. The
    // content then leaves the callout undisposed and free for reuse.
    callout->setDisposesContent(false);
    tap(5, 5);
    EXPECT_FALSE(callout->isOpen());
    EXPECT_FALSE(content->isDisposed());
    EXPECT_EQ(content->parent(), nullptr);
}

}  // namespace
