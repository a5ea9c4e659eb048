#include <SDL_image.h>

#include <filesystem>

#include "LevelPopupsSupport.h"
#include "platform/display/RenderSupport.h"

namespace levelpopups_test {

void LevelPopupsTest::TearDown() {
    ends.owner.reset();
    ScreensTest::TearDown();
}

std::shared_ptr<quarryDeal::view::BasePopup> LevelPopupsTest::open(const std::string& name, const platform::Value& data,
                                                                   double seconds) {
    auto popup = make(name, data);
    if (!popup) return nullptr;
    ends.watch(*popup, clock);
    add(popup);
    advance(seconds);
    return popup;
}

void LevelPopupsTest::tapAndSettle(const platform::display::DisplayObject& object) {
    tap(object);
    advance(0.6);
}

const screens_test::HiddenLog::Entry& LevelPopupsTest::endOf() const {
    static const screens_test::HiddenLog::Entry none{{}, {}, -1};
    EXPECT_EQ(ends.entries.size(), 1u);
    return ends.entries.empty() ? none : ends.entries.front();
}

void LevelPopupsTest::shoot(const std::string& name, int width) {
    // An even width, one pixel column more than an odd stage: the software
    // renderer crashes drawing large pictures into a surface of odd width.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width + width % 2, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        platform::display::Renderer renderer(sdl);
        renderer.renderStage(*stage());
        SDL_RenderFlush(sdl);
    }
    std::filesystem::create_directories(QD_TEST_ARTIFACTS_DIR);
    const auto png = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / ("levelpopups_" + name + ".png");
    EXPECT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace levelpopups_test
