// Headless pictures of the screens as the game draws them on a 16:9 stage
// (1365 x 768), kept among the test artefacts and checked at known pixels:
// the start loading screen at 50%, the scene loading screen, the error popup
// of a lost connection, and a price tooltip.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "ScreensTestSupport.h"
#include "platform/display/RenderSupport.h"
#include "platform/ui/Button.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/PreloaderController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/view/CalloutFactory.h"

using namespace screens_test;
using platform::Value;
using quarryDeal::controller::PreloaderController;

namespace {

struct Rgb {
    int r, g, b;
};

class Screenshots : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // One pixel column more than the stage: SDL's software renderer
        // crashes drawing large pictures into a surface of odd width.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        ScreensTest::TearDown();
    }
    // Draws the application's stage and keeps the picture.
    void shoot(const std::string& name) {
        {
            platform::display::Renderer renderer(sdl);
            renderer.renderStage(*stage());
            SDL_RenderFlush(sdl);
        }
        std::filesystem::create_directories(QD_TEST_ARTIFACTS_DIR);
        const auto png = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / ("screens_" + name + ".png");
        EXPECT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();
    }
    Rgb at(double x, double y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        const std::uint32_t p = static_cast<const std::uint32_t*>(surface->pixels)[py * surface->pitch / 4 + px];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
    // Pixels of a rectangle that differ clearly from `base`.
    int inkIn(double x0, double y0, double x1, double y1, Rgb base) const {
        int n = 0;
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = int(x0); x < int(x1); ++x) {
                Rgb c = at(x, y);
                if (std::abs(c.r - base.r) + std::abs(c.g - base.g) + std::abs(c.b - base.b) > 120) ++n;
            }
        return n;
    }
    std::shared_ptr<PreloaderController> loadingScreen() {
        controllers.registerController<PreloaderController>(quarryDeal::config::ControllerNames::PRELOADER_CONTROLLER);
        auto preloader =
            controllers.getController<PreloaderController>(quarryDeal::config::ControllerNames::PRELOADER_CONTROLLER);
        preloader->init(Value::object());
        gameView->addViewToLayer(quarryDeal::config::LayerNames::PRELOADER_LAYER, preloader->currentView());
        return preloader;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    quarryDeal::controller::ControllerFactory controllers;
};

constexpr double CENTRE_X = 1365.0 / 2, CENTRE_Y = 768.0 / 2;

bool isBlue5195(const Rgb& c) { return c.r == 0x51 && c.g == 0x95 && c.b == 0xFF; }

}  // namespace

TEST_F(Screenshots, StartLoadingScreenAtHalfway) {
    auto preloader = loadingScreen();
    bus().dispatchEventWith(PreloaderController::COMPLEX_PRELOAD, false, Value::object({{"numPreloads", 2}}));
    bus().dispatchEventWith(PreloaderController::PRELOAD_PROGRESS, false, Value::object({{"progress", 100}}));
    bus().dispatchEventWith(PreloaderController::PRELOAD_PROGRESS, false, Value::object({{"progress", 0.5}}));
    ASSERT_EQ(preloader->view()->percentText()->text(), "50%");
    shoot("startLoading50");

    // The colour fill beside the splash, and the splash's own blue.
    EXPECT_TRUE(isBlue5195(at(20, 20)));
    EXPECT_TRUE(isBlue5195(at(1340, 740)));
    // The splash: the middle card's face.
    Rgb card = at(CENTRE_X - 40, 230);
    EXPECT_GT(card.r, 225);
    EXPECT_GT(card.g, 220);
    // The bar: 400 wide from 10 right of centre - 200; top 92 above the bottom.
    const double barLeft = CENTRE_X - 200 + 10, barMid = 768 - 92 + 14;
    Rgb fill = at(barLeft + 20, barMid), track = at(barLeft + 380, barMid);
    EXPECT_GT(fill.g, fill.r + 40) << "green fill in the first half";
    EXPECT_GT(fill.g, fill.b + 40);
    EXPECT_LT(track.g, 90) << "brown track in the second half";
    EXPECT_GT(track.r, track.b);
    // Where the fill ends: green left of the half, brown right of it.
    EXPECT_GT(at(barLeft + 195, barMid - 8).g, at(barLeft + 205, barMid - 8).g + 40);
    // The white percent text over the bar's middle.
    int white = 0;
    for (int x = int(barLeft + 160); x < int(barLeft + 240); ++x)
        for (int y = int(barMid - 10); y < int(barMid + 10); ++y) {
            Rgb c = at(x, y);
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    EXPECT_GT(white, 40);
}

TEST_F(Screenshots, SceneLoadingScreen) {
    auto preloader = loadingScreen();
    bus().dispatchEventWith(quarryDeal::event::EventNames::CONSTRUCT_SCENES_PRELOADER);
    preloader->show(false);
    advance(0.3);
    shoot("sceneLoading");

    for (auto corner : {Rgb{5, 5, 0}, Rgb{1360, 5, 0}, Rgb{5, 763, 0}, Rgb{1360, 763, 0}}) {
        Rgb c = at(corner.r, corner.g);
        EXPECT_EQ(c.r + c.g + c.b, 0) << "black backdrop at " << corner.r << "," << corner.g;
    }
    // The loading picture in the middle: an orange face.
    Rgb face = at(CENTRE_X, CENTRE_Y + 7);
    EXPECT_GT(face.r, 200);
    EXPECT_GT(face.r, face.b + 80);
    // The circle around it: light pixels on its ring.
    int ring = 0;
    for (int i = 0; i < 360; i += 5) {
        const double a = i * 3.14159265358979 / 180;
        Rgb c = at(CENTRE_X + 26 * std::cos(a), CENTRE_Y + 26 * std::sin(a));
        if (c.r > 40 && c.g > 40 && c.b > 40) ++ring;
    }
    EXPECT_GT(ring, 50);
}

TEST_F(Screenshots, ConnectionLostErrorPopup) {
    auto popup = quarryDeal::view::PopupFactory::instance().openPopup(
        quarryDeal::config::PopupNames::ERROR_POPUP, Value::object({{"label", "game_connection_lost"}}));
    ASSERT_NE(popup, nullptr);
    advance(quarryDeal::view::BasePopup::SHOW_DURATION + STEP);
    shoot("errorConnectionLost");

    constexpr double dx = (1365 - 1024) / 2.0;  // the design's shift on this stage
    // The modal overlay darkens the stage around the popup.
    Rgb outside = at(60, 60);
    EXPECT_LT(outside.r + outside.g + outside.b, 30);
    // The frame's cream between its border and the inner panel.
    Rgb frame = at(258 + dx, 540);
    EXPECT_GT(frame.r, 220);
    EXPECT_LT(frame.b, frame.g);
    // The message: ink in the panel's middle.
    EXPECT_GT(inkIn(300 + dx, 270, 720 + dx, 440, at(300 + dx, 262)), 300);
    // The small green OK button (the theme's), left of its label.
    Rgb green = at(431.36 + dx + 14, 517);
    EXPECT_GT(green.g, green.r + 40);
    EXPECT_GT(green.g, green.b + 40);
    EXPECT_GT(inkIn(431.36 + dx + 40, 500, 431.36 + dx + 120, 535, green), 40) << "the RETRY label";
    // No close button: where it would be, the frame's top edge and the stage show, no red.
    int red = 0;
    for (int y = 160; y < 205; ++y)
        for (int x = int(735 + dx); x < int(780 + dx); ++x) {
            Rgb c = at(x, y);
            if (c.r > 150 && c.g < 90 && c.b < 90) ++red;
        }
    EXPECT_EQ(red, 0);
}

TEST_F(Screenshots, PriceTooltip) {
    auto button = std::make_shared<platform::ui::Button>();
    button->setStyleName(quarryDeal::view::Theme::PURPLE_PLUS_BUTTON);
    button->setPosition(640, 420);
    stage()->addChild(button);
    auto content = quarryDeal::view::CalloutFactory::instance().prizeText(quarryDeal::model::Price(250));
    auto callout = quarryDeal::view::ButtonCallout::show(content, button, "up", false,
                                                         quarryDeal::view::CalloutFactory::priceCallout());
    ASSERT_NE(callout->shownArrow(), nullptr);
    shoot("priceTooltip");

    auto bubble = callout->getBounds(nullptr);
    auto origin = button->getBounds(nullptr);
    EXPECT_LT(bubble.bottom(), origin.top() + 1) << "above its button";
    // The bubble's cream inside, left of the value.
    Rgb cream = at(bubble.x + 6, bubble.y + bubble.height / 2);
    EXPECT_GT(cream.r, 240);
    EXPECT_GT(cream.g, 230);
    EXPECT_GT(cream.b, 200);
    // The arrow under the bubble, pointing at the button's middle.
    auto arrow = callout->shownArrow()->getBounds(nullptr);
    EXPECT_NEAR(arrow.x + arrow.width / 2, origin.x + origin.width / 2, 1.0);
    Rgb tip = at(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
    EXPECT_GT(tip.r, 200) << "the arrow's cream";
    // The gold coin right of the value, and the value's ink.
    auto coin = content->getChildAt(1)->getBounds(nullptr);
    Rgb gold = at(coin.x + coin.width / 2, coin.y + coin.height / 2);
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 140);
    EXPECT_GT(gold.r, gold.b + 60);
    auto value = content->getChildByName("value")->getBounds(nullptr);
    EXPECT_GT(inkIn(value.x, value.y, value.right(), value.bottom(), cream), 40);
}
