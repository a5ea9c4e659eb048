// The rolling number: its steps on the "ui" clock, frozen while the clock is
// detached, a forced set during a roll, the value it starts from, and a
// text field it lets go of without disposing it.
#include "HudSupport.h"
#include "quarryDeal/view/hud/AnimatedCounter.h"

namespace hud_test {
namespace {

using quarryDeal::manager::JugglerManager;
using quarryDeal::view::hud::AnimatedCounter;

// Keeps the text fields in a sprite the fixture owns, so a test can tell a counter letting go of
// its field from one that takes it out of its parent.
class Counter : public HudTest {
protected:
    std::shared_ptr<platform::display::TextField> field(const std::string& text) {
        auto f = std::make_shared<platform::display::TextField>(100, 30, text);
        holder->addChild(f);
        return f;
    }
    // The texts shown over `seconds`, frame by frame, the first being the
    // text at the start.
    std::vector<std::string> watch(const platform::display::TextField& f, double seconds) {
        // Repeats are dropped, so the length is one plus the number of changes: a field that stays
        // at "100" gives one entry, "100" and then "150" gives two.
        std::vector<std::string> out{f.text()};
        for (double t = 0; t < seconds; t += STEP) {
            advance(STEP);
            if (f.text() != out.back()) out.push_back(f.text());
        }
        return out;
    }
    std::shared_ptr<platform::display::Sprite> holder = std::make_shared<platform::display::Sprite>();
};

TEST_F(Counter, RollsTo250In03SecondsAndFreezesWhileTheUiClockIsDetached) {
    auto text = field("100");
    AnimatedCounter counter(text);
    EXPECT_EQ(counter.value(), 100);
    counter.updateValue(250);
    EXPECT_EQ(text->text(), "100") << "written at once";
    const auto shown = watch(*text, 0.15);
    ASSERT_EQ(shown.size(), 2u) << "one refresh in the first 0.15 s";
    const int middle = std::stoi(shown[1]);
    EXPECT_GT(middle, 100);
    EXPECT_LT(middle, 200);

    auto& clocks = JugglerManager::instance();
    // Frames go on while the clock is off, so the second watched below passes without moving the
    // roll. Attaching the same clock again lets the roll use up the time it had left.
    clocks.detach(clocks.ui());
    EXPECT_EQ(watch(*text, 1.0).size(), 1u) << "the quit question freezes the roll";
    EXPECT_TRUE(counter.isRolling());
    clocks.attach(clocks.ui());

    const auto rest = watch(*text, 0.5);
    ASSERT_EQ(rest.size(), 3u) << "one more number, then 250";
    EXPECT_GT(std::stoi(rest[1]), middle);
    EXPECT_LT(std::stoi(rest[1]), 250);
    EXPECT_EQ(rest[2], "250");
    EXPECT_FALSE(counter.isRolling());
    EXPECT_EQ(counter.value(), 250);
}

TEST_F(Counter, AnUpdateDuringARollGoesOnFromTheNumberShownAndAForcedOneEndsIt) {
    auto text = field("0");
    AnimatedCounter counter(text);
    counter.updateValue(300);
    advance(0.15);
    const int shown = std::stoi(text->text());
    ASSERT_GT(shown, 0);
    // Read before the second update, because the text lags between refreshes. With "90" on screen
    // and 140 held, the new roll must write "140" first.
    const int held = counter.value();
    EXPECT_GE(held, shown) << "the held value runs ahead of the last refresh";
    counter.updateValue(400);
    EXPECT_EQ(text->text(), std::to_string(held)) << "the new roll starts where the number stands";
    advance(0.15);
    EXPECT_GT(std::stoi(text->text()), held);
    EXPECT_LT(std::stoi(text->text()), 400);

    counter.updateValue(7, true);
    EXPECT_EQ(text->text(), "7");
    EXPECT_FALSE(counter.isRolling());
    advance(0.5);
    EXPECT_EQ(text->text(), "7") << "nothing of the old roll is left";
    counter.updateValue(37);
    advance(0.15);
    EXPECT_GT(std::stoi(text->text()), 7) << "the next roll starts from the forced number";
    EXPECT_LT(std::stoi(text->text()), 37);

    // The number already shown: the same text, nothing moves.
    counter.updateValue(37, true);
    // The forced 37 cut off a roll that was half done; this plain call has no distance to cover,
    // so watch() finds just its starting text.
    counter.updateValue(37);
    EXPECT_EQ(watch(*text, 0.5).size(), 1u);
}

TEST_F(Counter, StartsFromTheFieldsWholeNumber) {
    struct Case {
        const char* text;
        int value;
    };
    // The whole text must be an integer: "12.5" gives 0, not 12. The field is not rewritten to
    // match, so "abc" stays on screen over a held 0.
    for (const Case& c : {Case{"1010", 1010}, Case{"abc", 0}, Case{"12.5", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        auto text = field(c.text);
        AnimatedCounter counter(text);
        EXPECT_EQ(counter.value(), c.value);
        advance(0.2);
        EXPECT_EQ(text->text(), c.text) << "held until the first update";
    }
}

TEST_F(Counter, CleanStopsTheRollAndLeavesTheFieldToItsOwner) {
    auto text = field("10");
    auto counter = std::make_unique<AnimatedCounter>(text);
    counter->updateValue(40);
    advance(0.15);
    const std::string shown = text->text();
    // The test's own pointer to the field outlives the counter, so it can still be checked after
    // the reset. At 0.15 s the roll has steps left, which would show if clean() had not stopped
    // them.
    counter->clean();
    counter.reset();
    advance(0.5);
    EXPECT_EQ(text->text(), shown) << "no step after the clean";
    EXPECT_EQ(text->parent(), holder.get()) << "still in its display tree";
    EXPECT_FALSE(text->isDisposed());
}

}  // namespace
}  // namespace hud_test
