// Tooltips: one open at a time, the closing rules of show (the origin's next
// up or down state, leaving the stage) and showTimed (3 s on the root clock,
// whatever is open then), the popup queues closing them, and the contents.
#include "ScreensTestSupport.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "quarryDeal/view/CalloutFactory.h"

using namespace screens_test;
using platform::display::TouchPhase;
using platform::ui::CalloutPtr;
using quarryDeal::view::ButtonCallout;
using quarryDeal::view::CalloutFactory;

namespace {

class Tooltips : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        a = button(200, 300);
        b = button(700, 300);
    }
    std::shared_ptr<platform::ui::Button> button(double x, double y) {
        auto button = std::make_shared<platform::ui::Button>();
        button->setSize(120, 40);
        button->setPosition(x, y);
        stage()->addChild(button);
        return button;
    }
    CalloutPtr show(const std::shared_ptr<platform::ui::Button>& origin, const std::string& side = "up") {
        return ButtonCallout::show(CalloutFactory::instance().smallText("hint"), origin, side, false);
    }
    CalloutPtr showTimed(const std::shared_ptr<platform::ui::Button>& origin) {
        return ButtonCallout::showTimed(CalloutFactory::instance().smallText("hint"), origin, "up", false);
    }
    void press(const platform::ui::Button& origin) {
        touch(TouchPhase::Began, origin.x() + 10, origin.y() + 10);
        touch(TouchPhase::Ended, origin.x() + 10, origin.y() + 10);
    }
    std::shared_ptr<platform::ui::Button> a, b;
};

}  // namespace

TEST_F(Tooltips, OneAtATime) {
    ButtonCallout::hideCallout();  // nothing open: nothing happens
    auto first = show(a);
    EXPECT_TRUE(first->isOpen());
    EXPECT_TRUE(onStage(*first));
    auto second = show(b);
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(first->isDisposed()) << "closing disposes it";
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(ButtonCallout::openCallout(), second);
    ButtonCallout::hideCallout();
    EXPECT_FALSE(second->isOpen());
    EXPECT_EQ(ButtonCallout::openCallout(), nullptr);
}

TEST_F(Tooltips, ShowClosesOnTheOriginsNextUpOrDownStateOnly) {
    auto tip = show(a);
    touch(TouchPhase::Hover, b->x() + 5, b->y() + 5);  // another button changes state
    touch(TouchPhase::Hover, 5, 5);
    EXPECT_TRUE(tip->isOpen());
    touch(TouchPhase::Hover, a->x() + 5, a->y() + 5);  // its own hover keeps it
    EXPECT_TRUE(tip->isOpen());
    touch(TouchPhase::Hover, 5, 5);  // back to up
    EXPECT_FALSE(tip->isOpen());

    auto pressed = show(a);
    touch(TouchPhase::Began, a->x() + 5, a->y() + 5);
    EXPECT_FALSE(pressed->isOpen()) << "down closes it";
    touch(TouchPhase::Ended, a->x() + 5, a->y() + 5);

    // A's tooltip is gone: pressing A again leaves B's open.
    auto other = show(b);
    press(*a);
    EXPECT_TRUE(other->isOpen());

    // The origin leaving the stage closes it.
    b->removeFromParent();
    EXPECT_FALSE(other->isOpen());
}

TEST_F(Tooltips, TimedCloseComesThreeSecondsLaterAndClosesWhateverIsOpen) {
    showTimed(a);
    advance(1);
    auto later = show(b);
    press(*a);  // state changes of its own origin do not matter to a timed tooltip
    advance(1.9);
    EXPECT_TRUE(later->isOpen());
    advance(0.2);
    EXPECT_FALSE(later->isOpen()) << "closed 3 s after showTimed, though opened by show";

    // A later showTimed cancels the earlier timed close.
    showTimed(a);
    advance(2);
    auto second = showTimed(b);
    advance(1.1);
    EXPECT_TRUE(second->isOpen()) << "the first call's close is cancelled";
    advance(1.8);
    EXPECT_TRUE(second->isOpen());
    advance(0.2);
    EXPECT_FALSE(second->isOpen());
    EXPECT_FALSE(ButtonCallout::hasTimedClose());
}

TEST_F(Tooltips, TimedTooltipIgnoresItsButton) {
    auto tip = showTimed(a);
    touch(TouchPhase::Hover, a->x() + 5, a->y() + 5);
    // Off the button, onto another one (a hover over the bare stage makes the
    // stage hold itself as the hover's target, which never frees it).
    touch(TouchPhase::Hover, b->x() + 5, b->y() + 5);
    EXPECT_TRUE(tip->isOpen());
}

TEST_F(Tooltips, PopupQueuesCloseTooltipsWhenTheyShowOnAnIdleLayer) {
    auto tip = show(a);
    auto popup = make("pausePopup");
    add(popup);
    EXPECT_FALSE(tip->isOpen());

    auto overPopup = show(b);
    EXPECT_TRUE(overPopup->isOpen()) << "a tooltip passes the queue";
    EXPECT_TRUE(onStage(*overPopup));
    popup->autoCloseClick();
    advance(quarryDeal::view::BasePopup::HIDE_DURATION + STEP);
    EXPECT_FALSE(overPopup->isOpen()) << "the popup leaving the stage closes it";
}

TEST_F(Tooltips, Contents) {
    auto& f = CalloutFactory::instance();
    auto small = f.smallText("Add lives");
    EXPECT_DOUBLE_EQ(small->boxWidth(), 80);
    EXPECT_DOUBLE_EQ(small->boxHeight(), 40);
    EXPECT_DOUBLE_EQ(small->fontSize(), 16);
    EXPECT_EQ(small->color(), 0xC05716u);
    EXPECT_EQ(small->fontName(), "rundschrift");
    EXPECT_TRUE(small->autoScale());

    auto header = f.withHeaderBig("Hammer", "Breaks a card");
    ASSERT_EQ(header->numChildren(), 2);
    auto body = std::dynamic_pointer_cast<platform::display::TextField>(header->getChildAt(1));
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(body->y(), 20);
    EXPECT_EQ(body->text(), "Breaks a card");

    auto price = f.prizeText(quarryDeal::model::Price(250));
    auto value = std::dynamic_pointer_cast<platform::display::TextField>(price->getChildByName("value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), "250");
    EXPECT_EQ(price->getChildIndex(value.get()), price->numChildren() - 1) << "the value is drawn over the coin";
    auto coin = price->getChildAt(1);
    EXPECT_DOUBLE_EQ(coin->x(), 10 + 50 + coin->width() / 2);
    EXPECT_DOUBLE_EQ(coin->y(), 18 + 15);
    EXPECT_EQ(CalloutFactory::priceText(2.5), "2.5");

    auto map = f.mapButtonCallout("12/60");
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::TextField>(map->getChildByName("value"))->text(), "12/60");
    EXPECT_NEAR(map->getBounds(map.get()).width, 80, 1e-9);
}
