// One screen built from the controls and the game theme, drawn headless:
// a popup frame with its header and close button, a styled button and a
// hovered one, a tab toggle in each of its five looks, a callout, a list
// with its scroll bar and a selected row, a glowing and a desaturated
// picture and a running particle effect. The picture is kept among the test
// artefacts ("ui-screen.png"); the test checks it at points taken from the
// controls' own places.
#include <gtest/gtest.h>

#include <filesystem>

#include "fx/FxCanvas.h"
#include "platform/core/Random.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Callout.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/Theme.h"
#include "UiTestSupport.h"

using namespace platform;
using namespace platform::ui;
using display::Rectangle;

namespace {

constexpr std::uint32_t BACKGROUND = 0x24345C;
const std::string APP = QD_TEST_APP_DIR;

void registerFonts() {
    auto atlas = display::TextureAtlas::fromFiles(APP + "/assets/fonts/atlas1.xml");
    ASSERT_TRUE(atlas) << "the game fonts were not generated";
    for (const char* name : {"rundschrift", "rundschrift_buttons_outline", "rundschrift_hud_popups_outline",
                             "rundschrift_popups_purple_withe_outline"}) {
        auto font = display::BitmapFont::fromFile(APP + "/assets/fonts/" + name + ".fnt", atlas->getTexture(name));
        ASSERT_TRUE(font) << name;
        display::registerBitmapFont(name, font);
    }
}

// A friend row: the theme's row picture (another while selected) and a name.
class FriendRow : public ListItemRenderer {
public:
    FriendRow() {
        setSize(330, 56);
        _bg = MobileTheme::sliced("row_background");
        _selectedBg = MobileTheme::sliced("row_background_selected");
        for (auto& bg : {_bg, _selectedBg}) {
            bg->setSize(330, 52);
            addChild(bg);
        }
        _name = std::make_shared<display::TextField>(290, 52, "", "rundschrift", 22, 0x6A5091);
        _name->setHAlign(display::HAlign::Left);
        _name->setPosition(20, 0);
        addChild(_name);
        commitSelection();
    }

protected:
    void commitData() override { _name->setText(data().asString()); }
    void commitSelection() override {
        _bg->setVisible(!isSelected());
        _selectedBg->setVisible(isSelected());
    }

private:
    std::shared_ptr<Scale9Image> _bg, _selectedBg;
    std::shared_ptr<display::TextField> _name;
};

struct Rgb {
    int r, g, b;
    explicit Rgb(std::uint32_t c) : r(int(c >> 16 & 0xFF)), g(int(c >> 8 & 0xFF)), b(int(c & 0xFF)) {}
    int sum() const { return r + g + b; }
    int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

class ScreenshotTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        display::FontRegistry::resetForTests();
        Random::instance().seed(7);
        stage->setStageSize(1024, 768);
        stage->setColor(BACKGROUND);
        ASSERT_TRUE(MobileTheme::install(APP)) << "the theme atlas was not generated";
        registerFonts();
    }
    void TearDown() override {
        display::FontRegistry::resetForTests();
        UiTest::TearDown();
    }
    // The colour at a place in a rectangle given in the stage, as fractions of its size.
    static Rgb at(const fxtest::Canvas& c, const Rectangle& r, double fx = 0.5, double fy = 0.5) {
        return Rgb(c.rgb(int(r.x + r.width * fx), int(r.y + r.height * fy)));
    }
};

TEST_F(ScreenshotTest, PopupScreenFromTheControls) {
    // ---- the popup: frame, header, close button
    auto popup = std::make_shared<LayoutGroup>();
    popup->setPosition(162, 90);
    stage->addChild(popup);
    auto frame = MobileTheme::sliced("popup_frame");
    frame->setSize(700, 560);
    popup->addChild(frame);
    auto header = MobileTheme::sliced("popup_header");
    header->setSize(420, 64);
    header->setPosition(140, -26);
    popup->addChild(header);
    auto title = std::make_shared<display::TextField>(380, 46, "SEND LIVES", "rundschrift_popups_purple_withe_outline", 30);
    title->setPosition(160, -24);
    popup->addChild(title);
    auto close = std::make_shared<Button>();
    close->setStyleName(ThemeStyles::CLOSE_BUTTON);
    close->setPosition(700 - 52, -14);
    popup->addChild(close);

    // ---- a tab toggle in each look
    std::vector<ToggleButtonPtr> tabs;
    const char* labels[] = {"Normal", "Hover", "Selected", "Sel. hover", "Disabled"};
    for (int i = 0; i < 5; ++i) {
        auto tab = std::make_shared<ToggleButton>();
        tab->setStyleName(ThemeStyles::SEND_LIVES_TAB_BUTTON);
        tab->setLabel(labels[i]);
        tab->setSize(124, 48);
        tab->setPosition(32 + i * 128, 62);
        popup->addChild(tab);
        tabs.push_back(tab);
    }
    tabs[2]->setSelected(true);
    tabs[3]->setSelected(true);
    tabs[4]->setEnabled(false);

    // ---- the list
    auto list = std::make_shared<List>();
    list->setItemRendererFactory([] { return std::make_shared<FriendRow>(); });
    list->setVerticalLayout(2);
    list->setScrollBarStyleName(ThemeStyles::GIFT_SROLLER_BLUE);
    list->setSize(354, 250);
    list->setPosition(40, 140);
    auto friends = std::make_shared<ListCollection>();
    for (int i = 1; i <= 20; ++i) friends->add("Friend number " + std::to_string(i));
    list->setDataProvider(friends);
    list->setAllowMultipleSelection(true);
    list->setSelectedIndices({2, 4});
    list->setVerticalScrollPosition(30);
    popup->addChild(list);

    // ---- two styled buttons, one hovered, and a callout above the first
    auto play = std::make_shared<Button>();
    play->setStyleName(ThemeStyles::GREEN_BUTTON);
    play->setLabel("PLAY");
    play->setSize(240, 74);
    play->setPosition(430, 230);
    popup->addChild(play);
    auto connect = std::make_shared<Button>();
    connect->setStyleName(ThemeStyles::FACEBOOK_BUTTON);
    connect->setLabel("Connect");
    connect->setSize(240, 74);
    connect->setPosition(430, 330);
    popup->addChild(connect);
    auto tip = std::make_shared<display::TextField>(190, 44, "Extra cards for this level!", "rundschrift", 18, 0xC05716);
    tip->setAutoScale(true);
    auto callout = Callout::show(tip, play, CalloutSide::Up, stage.get());

    // ---- effects on the background: a glowing star, a card and its grey twin, sparkles
    auto effects = display::TextureAtlas::fromFiles(APP + "/assets_mobile/test/testAtlas.xml");
    ASSERT_TRUE(effects);
    auto star = std::make_shared<display::Image>(effects->getTexture("test_star"));
    star->setPosition(50, 140);
    filters::setFilter(*star, std::make_shared<filters::GlowFilter>(0xFFEE55, 3.0, 1.5));
    stage->addChild(star);
    auto plainStar = std::make_shared<display::Image>(effects->getTexture("test_star"));
    plainStar->setPosition(50, 250);
    stage->addChild(plainStar);
    auto card = std::make_shared<display::Image>(effects->getTexture("test_card"));
    card->setPosition(895, 130);
    stage->addChild(card);
    auto greyCard = std::make_shared<display::Image>(effects->getTexture("test_card"));
    greyCard->setPosition(895, 300);
    filters::setFilter(*greyCard, std::make_shared<filters::ColorMatrixFilter>(filters::ColorMatrixFilter().desaturate()));
    stage->addChild(greyCard);
    auto particleAtlas = display::TextureAtlas::fromFiles(APP + "/assets_mobile/common/particlesAtlas.xml");
    ASSERT_TRUE(particleAtlas);
    auto sparkles = particles::ParticleSystem::fromFile(APP + "/assets/common/sparkling_particle.pex",
                                                        particleAtlas->getTexture("sparkling_particle"));
    ASSERT_TRUE(sparkles);
    sparkles->setPosition(82, 600);
    stage->addChild(sparkles);
    anim::Juggler clock;
    clock.add(sparkles);
    sparkles->start();
    for (int i = 0; i < 60; ++i) clock.advanceTime(1.0 / 60);

    // ---- pointers over the second and fourth tab and over the blue button
    auto hoverOver = [&](int pointer, const display::DisplayObject& o) {
        Rectangle r = o.getBounds(stage.get());
        stage->processTouch(pointer, display::TouchPhase::Hover, r.x + r.width / 2, r.y + r.height / 2);
    };
    hoverOver(0, *connect);
    hoverOver(1, *tabs[1]);
    hoverOver(2, *tabs[3]);
    ASSERT_EQ(connect->state(), ButtonState::Hover);
    ASSERT_EQ(tabs[3]->state(), ButtonState::Hover);

    fxtest::Canvas canvas(1024, 768);
    canvas.draw(*stage, BACKGROUND);
    canvas.save("ui-screen.png");

    auto box = [&](const display::DisplayObject& o) { return o.getBounds(stage.get()); };
    auto ctrl = [&](const Control& c) {
        display::Point p = c.localToGlobal({0, 0});
        return Rectangle(p.x, p.y, c.width(), c.height());
    };
    EXPECT_EQ(canvas.rgb(5, 5), BACKGROUND);

    // The frame: cream inside, purple rim.
    Rgb cream = at(canvas, box(*frame), 0.1, 0.93);
    EXPECT_TRUE(cream.r > 235 && cream.g > 215 && cream.b > 180 && cream.b < cream.r) << cream.r << "," << cream.g << "," << cream.b;
    Rgb rim = at(canvas, box(*frame), 12.0 / 700, 0.5);
    EXPECT_TRUE(rim.b > rim.g + 60 && rim.r > rim.g + 20) << rim.r << "," << rim.g << "," << rim.b;
    Rgb band = at(canvas, box(*header), 0.15, 0.25);
    EXPECT_TRUE(band.b > band.g + 60) << band.r << "," << band.g << "," << band.b;
    Rgb closeRed = at(canvas, ctrl(*close), 0.2, 0.5);
    EXPECT_TRUE(closeRed.r > closeRed.g + 80) << closeRed.r << "," << closeRed.g;

    // The buttons: green and, hovered, blue; white label ink on the green one.
    Rgb green = at(canvas, ctrl(*play), 0.1, 0.45);
    EXPECT_TRUE(green.g > green.r + 40 && green.g > green.b + 40) << green.r << "," << green.g << "," << green.b;
    Rgb blue = at(canvas, ctrl(*connect), 0.08, 0.45);
    EXPECT_TRUE(blue.b > blue.r + 40) << blue.r << "," << blue.g << "," << blue.b;
    Rectangle label = ctrl(*play);
    int ink = 0;
    for (int y = int(label.y + 15); y < int(label.bottom() - 15); ++y)
        for (int x = int(label.x + 60); x < int(label.right() - 60); ++x) ink += Rgb(canvas.rgb(x, y)).spread() < 20 && Rgb(canvas.rgb(x, y)).sum() > 700;
    EXPECT_GT(ink, 100) << "white label pixels on the green button";

    // The five looks of the tab.
    Rgb normal = at(canvas, ctrl(*tabs[0]), 0.06, 0.55), hovered = at(canvas, ctrl(*tabs[1]), 0.06, 0.55),
        selected = at(canvas, ctrl(*tabs[2]), 0.06, 0.55), selectedHover = at(canvas, ctrl(*tabs[3]), 0.06, 0.55),
        disabled = at(canvas, ctrl(*tabs[4]), 0.06, 0.55);
    EXPECT_TRUE(normal.b > 220 && normal.g < normal.b) << normal.r << "," << normal.g << "," << normal.b;
    EXPECT_GT(hovered.sum(), normal.sum());
    EXPECT_GT(selected.b, selected.g + 80);
    EXPECT_GT(selectedHover.sum(), selected.sum());
    EXPECT_GT(selectedHover.b, selectedHover.g + 60);
    EXPECT_LT(disabled.spread(), 12);

    // The callout above the green button, its arrow pointing down at it.
    EXPECT_EQ(callout->shownSide(), CalloutSide::Up);
    Rectangle bubble = ctrl(*callout);
    EXPECT_LT(bubble.bottom(), ctrl(*play).y);
    Rgb paper = at(canvas, bubble, 0.05, 0.5);
    EXPECT_TRUE(paper.r > 240 && paper.g > 225 && paper.b > 180) << paper.r << "," << paper.g << "," << paper.b;
    ASSERT_NE(callout->shownArrow(), nullptr);
    Rgb arrow = at(canvas, box(*callout->shownArrow()), 0.5, 0.35);
    EXPECT_TRUE(arrow.r > 240 && arrow.g > 215) << arrow.r << "," << arrow.g << "," << arrow.b;

    // The list: a selected row, a plain row, the blue thumb.
    auto row4 = list->rendererForIndex(4), row3 = list->rendererForIndex(3);
    ASSERT_TRUE(row4 && row3);
    Rgb gold = at(canvas, ctrl(*row4), 0.03, 0.45), plain = at(canvas, ctrl(*row3), 0.03, 0.45);
    EXPECT_TRUE(gold.r > 240 && gold.b < 200) << gold.r << "," << gold.g << "," << gold.b;
    EXPECT_TRUE(plain.b > 230 && plain.r > 225) << plain.r << "," << plain.g << "," << plain.b;
    Rectangle thumb = list->scrollBar().thumbRect();
    display::Point t = list->scrollBar().localToGlobal({thumb.x + thumb.width / 2, thumb.y + thumb.height / 2});
    Rgb thumbColour(canvas.rgb(int(t.x), int(t.y)));
    EXPECT_GT(thumbColour.b, thumbColour.r + 60);

    // The glow: many more yellow pixels around the glowing star than around the plain one.
    auto yellow = [&](const Rectangle& s) {
        int n = 0;
        for (int y = int(s.y) - 8; y < int(s.bottom()) + 8; ++y)
            for (int x = int(s.x) - 8; x < int(s.right()) + 8; ++x) {
                Rgb c(canvas.rgb(x, y));
                n += c.r > 100 && c.g > 100 && c.r > c.b + 40;
            }
        return n;
    };
    EXPECT_GT(yellow(box(*star)), yellow(box(*plainStar)) + 300);
    // The card's red heart, and the same heart grey.
    Rgb heart = at(canvas, box(*card)), greyHeart = at(canvas, box(*greyCard));
    EXPECT_GT(heart.r, heart.g + 100);
    EXPECT_LT(greyHeart.spread(), 10);
    EXPECT_LT(greyHeart.r, 180);

    // The sparkles: lit pixels around the emitter.
    int lit = 0;
    for (int y = 500; y < 700; ++y)
        for (int x = 0; x < 160; ++x) lit += fxtest::colorDistance(canvas.rgb(x, y), BACKGROUND) > 40;
    EXPECT_GT(sparkles->numParticles(), 0);
    EXPECT_GT(lit, 50);
}

}  // namespace
