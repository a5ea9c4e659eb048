// Fixture of the top bar's tests: the screens fixture (a 1365 x 768 stage,
// the "common" group, English texts, the theme, a recording mixer, frames of
// 1/60 s) plus the "topHud" group, a player, the sound groups with their mute
// ids, the persistent stores in a folder of the test's own and the game
// clock. bar() builds the bar on the HUD layer as the start-up shows it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "quarryDeal/view/hud/TopHudView.h"
#include "screens/ScreensTestSupport.h"

namespace hud_test {

using platform::Value;

class HudTest : public screens_test::ScreensTest {
protected:
    static constexpr std::int64_t START_MS = 1'700'000'000'000;

    void SetUp() override;
    void TearDown() override;

    // A built bar on the HUD layer, in its map look unless told otherwise.
    std::shared_ptr<quarryDeal::view::hud::TopHudView> bar(const std::string& look = "mapScene");
    // Keeps the stage's picture among the test artefacts as hud_<name>.png.
    void keepPicture(const std::string& name);
    // Hovers the pointer over the middle of an object.
    void hover(const platform::display::DisplayObject& object);

    std::filesystem::path dataDir;
};

}  // namespace hud_test
