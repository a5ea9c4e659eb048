// What the controls draw: nine-slice images (trimmed textures included),
// the list's clipping, and the game theme's styles from the generated atlas.
#include <gtest/gtest.h>

#include <vector>

#include "fx/FxCanvas.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Callout.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/Theme.h"
#include "UiTestSupport.h"

using namespace platform;
using namespace platform::ui;
using display::Rectangle;
using fxtest::Canvas;

namespace {

// The three texture colours carry a full alpha byte because they fill pixels directly. BG is plain
// RGB, the form passed to draw() and compared with what rgb() reads back.
constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, BG = 0x202020;

// 30 x 30: 10 x 10 red corners, green edges, a blue middle.
display::TexturePtr slicedPicture() {
    std::vector<std::uint32_t> px(30 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // A pixel on both an x edge and a y edge is a corner, on just one a side, on neither
            // the middle: (5, 5) is red, (5, 15) green, (15, 15) blue.
            bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            px[y * 30 + x] = edgeX && edgeY ? RED : (edgeX || edgeY) ? GREEN : BLUE;
        }
    return display::Texture::fromPixels(30, 30, px.data());
}

TEST(Scale9RenderTest, CornersKeepTheirSizeEdgesAndMiddleStretch) {
    auto picture = slicedPicture();
    auto slice = std::make_shared<Scale9Image>(picture, Rectangle(10, 10, 10, 10));
    slice->setSize(100, 60);
    // Two 10-pixel corners need 20 pixels but only 10 are there, so each shrinks to 5 and no green
    // or blue is left: (112, 2) and (117, 7) fall in opposite corners and are both red.
    auto small = std::make_shared<Scale9Image>(picture, Rectangle(10, 10, 10, 10));
    small->setSize(10, 10);  // smaller than its corners: they shrink
    small->setPosition(110, 0);
    auto root = std::make_shared<display::Sprite>();
    root->addChild(slice);
    root->addChild(small);
    Canvas canvas(130, 70);
    canvas.draw(*root, BG);
    canvas.save("ui-scale9.png");
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    // At 100 x 60 the right corners start at x = 90 and the bottom ones at y = 50. So (94, 54) is
    // in a corner, (88, 54) just left of it on the bottom edge, and (89, 49) is the last pixel of
    // the middle. (105, 30) lies in the gap between the two images.
    const Probe probes[] = {
        {5, 5, 0xFF0000},   {12, 5, 0x00FF00}, {50, 5, 0x00FF00}, {94, 54, 0xFF0000}, {88, 54, 0x00FF00},
        {5, 30, 0x00FF00},  {50, 30, 0x0000FF}, {89, 49, 0x0000FF}, {112, 2, 0xFF0000}, {117, 7, 0xFF0000},
        {105, 30, BG},
    };
    for (const Probe& p : probes)
        EXPECT_LE(fxtest::colorDistance(canvas.rgb(p.x, p.y), p.rgb), 8) << p.x << "," << p.y;
    // Both images are built on the same texture object; giving each its own picture would
    // undermine this expectation.
    EXPECT_EQ(canvas.lastDrawCalls, 1);  // the slices of both images in one batch
}

TEST(Scale9RenderTest, TrimmedTextureKeepsItsMarginsInTheCorners) {
    // The same picture stored without a 5-pixel frame of transparency.
    auto trimmed = display::Texture::fromTexture(slicedPicture(), {5, 5, 20, 20}, Rectangle(-5, -5, 30, 30));
    // The grid is given in the untrimmed 30 x 30 picture, not in the 20 x 20 region that is
    // stored. Each 10-pixel corner is therefore 5 transparent pixels and 5 red ones.
    auto slice = std::make_shared<Scale9Image>(trimmed, Rectangle(10, 10, 10, 10));
    slice->setSize(60, 60);
    Canvas canvas(60, 60);
    canvas.draw(*slice, BG);
    // At size 60 the margin keeps its 5 pixels instead of stretching: red runs from 5 to 10 and
    // from 50 to 55, and 55 to 60 shows the background, hence red at 52 but BG at 57.
    EXPECT_EQ(canvas.rgb(2, 2), BG);
    EXPECT_LE(fxtest::colorDistance(canvas.rgb(7, 7), 0xFF0000), 8);
    EXPECT_LE(fxtest::colorDistance(canvas.rgb(52, 52), 0xFF0000), 8);
    EXPECT_EQ(canvas.rgb(57, 57), BG);
    EXPECT_EQ(canvas.rgb(30, 2), BG);
    EXPECT_LE(fxtest::colorDistance(canvas.rgb(30, 7), 0x00FF00), 8);
    EXPECT_LE(fxtest::colorDistance(canvas.rgb(30, 30), 0x0000FF), 8);
}

// A solid row that ignores its item, so a red pixel means only that some row was drawn there.
class Stripe : public ListItemRenderer {
public:
    Stripe() {
        setSize(100, 50);
        addChild(std::make_shared<display::Quad>(100, 50, 0xFF0000));
    }
};

TEST(ListRenderTest, RowsAreClippedToTheList) {
    // This test has no UiTest fixture behind it, so it resets the application itself.
    app::Application::resetForTests();
    auto list = std::make_shared<List>();
    list->setItemRendererFactory([] { return std::make_shared<Stripe>(); });
    list->setVerticalLayout(0);
    list->scrollBar().setWidth(20);
    // The 20-pixel bar leaves 100 for the rows, exactly the width of a Stripe.
    list->setSize(120, 100);
    list->setPosition(10, 10);
    list->setDataProvider(std::make_shared<ListCollection>(std::vector<Value>(10, Value(1))));
    list->setVerticalScrollPosition(25);  // rows at -25, 25, 75, 125: the first and last stick out
    auto root = std::make_shared<display::Sprite>();
    root->addChild(list);
    Canvas canvas(140, 130);
    canvas.draw(*root, BG);
    canvas.save("ui-list-clip.png");
    // The list covers y from 10 to 110 on the canvas. Unclipped, the first row would start at -15
    // and the third would reach 135, so the probes at 5 and 112 would both be red.
    EXPECT_EQ(canvas.rgb(50, 5), BG);          // above the list
    EXPECT_EQ(canvas.rgb(50, 12), 0xFF0000);   // the first row's visible part
    EXPECT_EQ(canvas.rgb(50, 105), 0xFF0000);  // the last row's visible part
    EXPECT_EQ(canvas.rgb(50, 112), BG);        // below the list
    EXPECT_EQ(canvas.rgb(115, 50), BG);        // under the (skinless) scroll bar: no row
}

class ThemeTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing atlas gives this
        // one message instead of a string of style failures.
        ASSERT_TRUE(MobileTheme::install(QD_TEST_APP_DIR)) << "the theme atlas was not generated";
    }
};

TEST_F(ThemeTest, EveryStyleSkinsItsControlFromTheThemeAtlas) {
    for (const char* style : {ThemeStyles::GREEN_BUTTON, ThemeStyles::GREEN_SMALL_BUTTON, ThemeStyles::FACEBOOK_BUTTON,
                              ThemeStyles::CLOSE_BUTTON, ThemeStyles::SEND_LIVES_TAB_BUTTON,
                              ThemeStyles::PURPLE_PLUS_BUTTON, ThemeStyles::PURPLE_RIBBON_BUTTON,
                              ThemeStyles::RED_RIBBON_BUTTON}) {
        SCOPED_TRACE(style);
        // Opened before the style is set and renewed for each style, so a logged line counts
        // against the style that caused it.
        LogCapture log;
        auto toggle = std::make_shared<ToggleButton>();
        toggle->setStyleName(style);
        EXPECT_TRUE(toggle->defaultSkin());
        EXPECT_FALSE(toggle->clickSound().empty());
        EXPECT_GT(toggle->width(), 20);
        EXPECT_TRUE(log.lines().empty()) << log.joined();
    }
    // Sliced skins stretch to any size.
    auto green = std::make_shared<Button>();
    green->setStyleName(ThemeStyles::GREEN_BUTTON);
    green->setSize(243, 74);
    // The new size has to reach the skin before its width is read below.
    green->validate();
    EXPECT_TRUE(std::dynamic_pointer_cast<Scale9Image>(green->currentSkin()));
    EXPECT_DOUBLE_EQ(green->currentSkin()->width(), 243);

    auto list = std::make_shared<List>();
    list->setScrollBarStyleName(ThemeStyles::GIFT_SROLLER_BLUE);
    EXPECT_TRUE(list->scrollBar().thumbSkin());
    // The width comes from the style: nothing here sets it by hand.
    EXPECT_DOUBLE_EQ(list->scrollBar().width(), 20);

    auto callout = std::make_shared<Callout>();
    Theme::instance().applyCalloutSkin(*callout);
    for (const char* name : {"popup_frame", "popup_header", "row_background", "row_background_selected"})
        EXPECT_TRUE(MobileTheme::sliced(name)) << name;

    LogCapture log;
    Button plain;
    plain.setStyleName("NO_SUCH_STYLE");
    plain.setStyleName("NO_SUCH_STYLE");
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
