// Filters: colour matrix values, glow, the kept filtered picture, and that
// a filter changes only the looks of an object.
#include <gtest/gtest.h>

#include <memory>

#include "FxCanvas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/GlowFilter.h"

using namespace platform::display;
using namespace platform::filters;
using fxtest::Canvas;
using fxtest::colorDistance;

namespace {

struct MatrixCase {
    const char* what;
    void (*adjust)(ColorMatrixFilter&);
    std::uint32_t in, out;
};

const MatrixCase MATRIX_CASES[] = {
    {"hover highlight", [](ColorMatrixFilter& f) { f.adjustBrightness(0.05); }, 0xFF804020, 0xFF8D4D2D},
    {"darker", [](ColorMatrixFilter& f) { f.adjustBrightness(-0.09); }, 0xFF804020, 0xFF692909},
    {"brightness clamps at white", [](ColorMatrixFilter& f) { f.adjustBrightness(0.5); }, 0xFFF0F0F0, 0xFFFFFFFF},
    {"brightness keeps alpha", [](ColorMatrixFilter& f) { f.adjustBrightness(0.05); }, 0x80804020, 0x808D4D2D},
    {"desaturated to grey", [](ColorMatrixFilter& f) { f.desaturate(); }, 0xFF804020, 0xFF4F4F4F},
    {"pure red desaturated", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 0xFFFF0000, 0xFF4C4C4C},
    {"more vivid", [](ColorMatrixFilter& f) { f.adjustSaturation(0.5); }, 0xFF804020, 0xFF983808},
    {"dimmed day: brightness, saturation, brightness",
     [](ColorMatrixFilter& f) { f.adjustBrightness(-0.09).adjustSaturation(-0.09).adjustBrightness(-0.09); },
     0xFF804020, 0xFF4E1300},
    {"reset forgets earlier adjustments", [](ColorMatrixFilter& f) { f.desaturate().reset(); }, 0xFF804020, 0xFF804020},
};

TEST(ColorMatrixFilter, AdjustmentsGiveKnownPixels) {
    for (const auto& c : MATRIX_CASES) {
        SCOPED_TRACE(c.what);
        ColorMatrixFilter f;
        c.adjust(f);
        EXPECT_LE(colorDistance(f.transformPixel(c.in), c.out), 1)
            << std::hex << f.transformPixel(c.in) << " instead of " << c.out;
    }
}

TEST(ColorMatrixFilter, ConcatAppliesAfterWhatCameBefore) {
    // Swap red and blue, then add to red only: the addition must land on
    // the swapped red (the original blue).
    ColorMatrixFilter f({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    f.concat({1, 0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(f.transformPixel(0xFF102030), 0xFF3A2010u);
}

// A filter that counts how often it is applied.
class CountingFilter : public ColorMatrixFilter {
public:
    mutable int runs = 0;
    void apply(PixelView& p, double s) const override {
        ++runs;
        ColorMatrixFilter::apply(p, s);
    }
};

// A quad of 40 x 40 at (30, 30) of a 100 x 100 stage, inside a holder.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
    std::shared_ptr<Quad> quad;
    explicit Scene(std::uint32_t color, double alpha = 1.0) {
        quad = std::make_shared<Quad>(40, 40, color);
        quad->setPosition(30, 30);
        quad->setAlpha(alpha);
        stage->addChild(holder);
        holder->addChild(quad);
    }
};

TEST(Filters, FilteredObjectIsDrawnThroughTheFilter) {
    struct Case {
        const char* what;
        std::uint32_t color;
        double alpha;
        std::shared_ptr<Filter> filter;
        std::uint32_t expected;  // inside, over a black background
    };
    auto bright = std::make_shared<ColorMatrixFilter>();
    bright->adjustBrightness(0.05);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->desaturate();
    const Case cases[] = {
        {"brightness", 0x804020, 1.0, bright, 0x8D4D2D},
        {"desaturation", 0xFF0000, 1.0, grey, 0x4C4C4C},
        // See-through parts keep their colour: the picture they are drawn
        // into must not darken them.
        {"identity over half-transparent content", 0xFF8040, 0.5, std::make_shared<ColorMatrixFilter>(), 0x804020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(c.color, c.alpha);
        setFilter(*scene.holder, c.filter);
        EXPECT_EQ(getFilter(*scene.holder), c.filter);
        Canvas canvas(100, 100);
        canvas.draw(*scene.stage);
        EXPECT_LE(colorDistance(canvas.rgb(50, 50), c.expected), 2) << std::hex << canvas.rgb(50, 50);
        EXPECT_LE(colorDistance(canvas.rgb(30, 30), c.expected), 2) << "top-left pixel " << std::hex << canvas.rgb(30, 30);
        EXPECT_EQ(canvas.rgb(29, 50), 0u) << "left of the object";
        EXPECT_EQ(canvas.rgb(70, 50), 0u) << "right of the object";
    }
}

TEST(Filters, PlacedRightUnderScaleAndPixelDensity) {
    Scene scene(0x804020);
    auto group = std::make_shared<Sprite>();
    scene.stage->addChild(group);
    group->addChild(scene.quad);  // moves it into the group
    group->setScale(0.5);
    group->setPosition(10, 20);
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustBrightness(0.05);
    setFilter(*scene.quad, f);
    Canvas canvas(200, 200);
    canvas.draw(*scene.stage, 0x000000, 2.0);  // the quad covers pixels (50..90, 70..110)
    EXPECT_LE(colorDistance(canvas.rgb(51, 71), 0x8D4D2D), 2);
    EXPECT_LE(colorDistance(canvas.rgb(88, 108), 0x8D4D2D), 2);
    EXPECT_EQ(canvas.rgb(48, 80), 0u);
    EXPECT_EQ(canvas.rgb(92, 80), 0u);
    EXPECT_EQ(canvas.rgb(70, 112), 0u);
}

TEST(Filters, FiltersNestInsideFilteredContainers) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto group = std::make_shared<Sprite>();
    stage->addChild(group);
    auto brightened = std::make_shared<Quad>(20, 20, 0xFF0000);
    auto plain = std::make_shared<Quad>(20, 20, 0xFF0000);
    plain->setX(40);
    group->addChild(brightened);
    group->addChild(plain);
    auto bright = std::make_shared<ColorMatrixFilter>();
    bright->adjustBrightness(0.2);
    auto grey = std::make_shared<ColorMatrixFilter>();
    grey->desaturate();
    setFilter(*brightened, bright);
    setFilter(*group, grey);
    Canvas canvas(100, 100);
    canvas.draw(*stage);
    EXPECT_LE(colorDistance(canvas.rgb(10, 10), 0x707070), 2) << std::hex << canvas.rgb(10, 10);  // (255, 51, 51) greyed
    EXPECT_LE(colorDistance(canvas.rgb(50, 10), 0x4C4C4C), 2) << std::hex << canvas.rgb(50, 10);
}

TEST(GlowFilter, GlowsBehindAndAroundTheObject) {
    Scene scene(0xFF0000);
    auto glow = std::make_shared<GlowFilter>(0xFAE86B, 8, 0.9);
    setFilter(*scene.quad, glow);
    Canvas canvas(100, 100);
    canvas.draw(*scene.stage);
    canvas.save("fx-glow.png");
    // The object's own pixels stay as they were: the glow is behind them.
    EXPECT_EQ(canvas.rgb(50, 50), 0xFF0000u);
    EXPECT_EQ(canvas.rgb(30, 30), 0xFF0000u);
    // Just outside each edge the glow is strong and of its colour.
    for (auto [x, y] : {std::pair{27, 50}, {72, 50}, {50, 27}, {50, 72}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const std::uint32_t c = canvas.rgb(x, y);
        EXPECT_GT(fxtest::channel(c, 16), 180);
        EXPECT_GT(fxtest::channel(c, 8), 160);
        EXPECT_LT(fxtest::channel(c, 0), 120);
    }
    // It fades with distance and is gone well away from the object.
    EXPECT_LT(fxtest::channel(canvas.rgb(20, 50), 16), fxtest::channel(canvas.rgb(27, 50), 16));
    EXPECT_EQ(canvas.rgb(30 - int(glow->padding()) - 1, 50), 0u);
    EXPECT_EQ(canvas.rgb(2, 2), 0u);
    // The same across as down.
    EXPECT_LE(colorDistance(canvas.rgb(24, 50), canvas.rgb(50, 24)), 2);
    EXPECT_LE(colorDistance(canvas.rgb(75, 50), canvas.rgb(50, 75)), 2);
    // No strength: no glow.
    glow->setStrength(0);
    canvas.draw(*scene.stage);
    EXPECT_EQ(canvas.rgb(27, 50), 0u);
}

TEST(Filters, PictureIsKeptUntilTheObjectOrTheFilterChanges) {
    Scene scene(0x804020);
    auto other = std::make_shared<Quad>(10, 10, 0x00FF00);
    scene.stage->addChild(other);
    auto f = std::make_shared<CountingFilter>();
    f->adjustBrightness(0.05);
    // One filter on two objects: each keeps its own picture.
    setFilter(*scene.quad, f);
    setFilter(*other, f);
    Canvas canvas(100, 100);
    for (int i = 0; i < 3; ++i) canvas.draw(*scene.stage);
    EXPECT_EQ(f->runs, 2);
    // Moving or fading the object changes nothing in its own picture.
    scene.quad->setPosition(20, 25);
    scene.quad->setAlpha(0.7);
    canvas.draw(*scene.stage);
    EXPECT_EQ(f->runs, 2);
    EXPECT_LE(colorDistance(canvas.rgb(40, 40), 0x62361F), 2) << std::hex << canvas.rgb(40, 40);
    // New looks of the object are filtered again, once.
    scene.quad->setColor(0x0000FF);
    canvas.draw(*scene.stage);
    canvas.draw(*scene.stage);
    EXPECT_EQ(f->runs, 3);
    // So are new filter settings, on both objects.
    f->adjustBrightness(0.1);
    canvas.draw(*scene.stage);
    EXPECT_EQ(f->runs, 5);
    // A removed filter no longer runs.
    setFilter(*scene.quad, nullptr);
    setFilter(*other, nullptr);
    EXPECT_EQ(getFilter(*scene.quad), nullptr);
    canvas.draw(*scene.stage);
    EXPECT_EQ(f->runs, 5);
    EXPECT_LE(colorDistance(canvas.rgb(40, 40), 0x0000B3), 1);  // plain blue at alpha 0.7
}

TEST(Filters, HitTestAndBoundsStayTheObjectsOwn) {
    Scene scene(0xFF0000);
    const Rectangle before = scene.quad->getBounds(scene.stage.get());
    setFilter(*scene.quad, std::make_shared<GlowFilter>(0xFFFFFF, 8, 2));
    Canvas canvas(100, 100);
    canvas.draw(*scene.stage);
    EXPECT_EQ(scene.quad->getBounds(scene.stage.get()), before);
    EXPECT_EQ(scene.stage->hitTest({30, 30}), scene.quad.get());
    EXPECT_EQ(scene.stage->hitTest({69.5, 69.5}), scene.quad.get());
    // The glow shows around the object but does not take touches.
    EXPECT_NE(canvas.rgb(27, 50), 0u);
    EXPECT_EQ(scene.stage->hitTest({27, 50}), scene.stage.get());
    EXPECT_EQ(scene.stage->hitTest({70, 50}), scene.stage.get());
}

}  // namespace
