// The error popup's layout as the game builds it: the "common" group loaded
// from the built application folder, the English texts from their file, the
// tree built by the layout builder and drawn with SDL's software renderer.
// The picture is kept among the test artefacts and checked at known pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "AssetTestSupport.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/view/LayoutTool.h"

using platform::Value;
using platform::display::DisplayObjectContainer;
using platform::display::TextField;
using quarryDeal::manager::LanguageManager;
using quarryDeal::view::LayoutTool;

namespace {

constexpr std::uint32_t STAGE_COLOR = 0x203040;

struct Rgb {
    int r, g, b;
};

class ErrorPopupScreenshot : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        app().setAppDirectory(QD_TEST_APP_DIR);
        assets().init();
        assets().preloadAssetsBySceneName("common");
        LanguageManager::setFileLoader(std::make_shared<quarryDeal::manager::AssetLanguageFileLoader>());
        LanguageManager::loadLanguage("en_EN");
        pump();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    void TearDown() override {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        AssetTest::TearDown();
    }
    Rgb at(int x, int y) const {
        const std::uint32_t p = static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
    // Pixels of a stage rectangle that differ clearly from `base`.
    int inkIn(int x0, int y0, int x1, int y1, Rgb base) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                if (std::abs(c.r - base.r) + std::abs(c.g - base.g) + std::abs(c.b - base.b) > 120) ++n;
            }
        return n;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

}  // namespace

TEST_F(ErrorPopupScreenshot, BuiltFromItsLayoutWithEnglishTexts) {
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    ASSERT_EQ(LanguageManager::byKey("error_poptop"), "OOPS!") << "the English file was loaded";
    auto popup = std::dynamic_pointer_cast<DisplayObjectContainer>(LayoutTool::prepareLayoutByName("errorPopup"));
    ASSERT_NE(popup, nullptr);

    // What the popup does with its texts: the header, the message in the
    // main font, the OK button's label.
    auto header = std::dynamic_pointer_cast<TextField>(popup->getChildByName("poptop_text"));
    auto message = std::dynamic_pointer_cast<TextField>(popup->getChildByName("boostersTitle"));
    auto ok = std::dynamic_pointer_cast<DisplayObjectContainer>(popup->getChildByName("okButton"));
    ASSERT_TRUE(header && message && ok);
    header->setText(LanguageManager::byKey("error_poptop"));
    message->setText(LanguageManager::byKey("game_refresh"));
    message->setFontName(quarryDeal::config::FontNames::MAIN_FONT);
    auto label = std::dynamic_pointer_cast<TextField>(ok->getChildByName("label"));
    ASSERT_NE(label, nullptr);
    label->setText(LanguageManager::byKey("refresh"));
    ASSERT_NE(message->font(), nullptr);
    EXPECT_EQ(message->font()->name(), "rundschrift") << "the bitmap font of the common group";

    auto stage = std::make_shared<platform::display::Stage>(1024, 768, STAGE_COLOR);
    stage->addChild(popup);
    {
        platform::display::Renderer renderer(sdl);
        renderer.renderStage(*stage);
        SDL_RenderFlush(sdl);
    }
    std::filesystem::create_directories(QD_TEST_ARTIFACTS_DIR);
    const auto png = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "errorPopup.png";
    EXPECT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();

    // Outside the popup: the stage.
    Rgb outside = at(100, 100);
    EXPECT_EQ((outside.r << 16) | (outside.g << 8) | outside.b, int(STAGE_COLOR));
    // The frame's cream inside, between its border and the inner panel.
    Rgb frame = at(258, 540);
    EXPECT_GT(frame.r, 220);
    EXPECT_GT(frame.g, 190);
    EXPECT_LT(frame.b, frame.g);
    // The frame's brown border (the nine-slice keeps its corners' width).
    Rgb border = at(246, 400);
    EXPECT_LT(border.r, 160);
    EXPECT_LT(border.b, border.r);
    // The green OK button, left of its label.
    Rgb green = at(442, 517);
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(green.g, green.b + 40);
    // The red close button, beside its white cross.
    Rgb red = at(746, 183);
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 110);
    // The purple header ribbon's left tail.
    Rgb ribbon = at(358, 172);
    EXPECT_GT(ribbon.b, ribbon.g + 40);
    EXPECT_GT(ribbon.r, ribbon.g);
    // No magenta placeholder anywhere: every texture was loaded.
    int magenta = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            Rgb c = at(x, y);
            if (c.r > 240 && c.g < 20 && c.b > 240) ++magenta;
        }
    EXPECT_EQ(magenta, 0);
    // The texts were drawn: ink in the message box, the header and the label.
    EXPECT_GT(inkIn(290, 260, 740, 440, at(300, 250)), 300) << "message";
    EXPECT_GT(inkIn(400, 156, 620, 196, at(395, 165)), 100) << "header";
    EXPECT_GT(inkIn(470, 500, 580, 535, green), 50) << "button label";
}
