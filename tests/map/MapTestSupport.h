// Shared fixture of the map tests: the screens fixture (a 1365 x 768 stage,
// the "common" group, English texts, the theme, frames of 1/60 s) with the
// "mapScene" group loaded too, the seed's nine areas with the first
// `areasWon` areas won, and the map controller over the real map view on
// the map layer.
#pragma once

#include <memory>
#include <string>

#include "quarryDeal/controller/MapController.h"
#include "quarryDeal/view/map/MapView.h"
#include "screens/ScreensTestSupport.h"

namespace map_test {

class MapTest : public screens_test::ScreensTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The progress model: the seed's areas, levels of the first `areasWon`
    // areas won with stars {1, 1, 0}, and `extraLevels` more levels won in
    // the next area.
    static void useProgress(int areasWon, int extraLevels = 0);
    // Makes the map on `area` as the scene framework does and lets it build.
    void enter(const platform::Value& data);
    // A screenshot of the stage into the artifacts folder as map_<name>.png.
    void shoot(const std::string& name);

    std::shared_ptr<quarryDeal::controller::MapController> controller;
    std::shared_ptr<quarryDeal::view::MapView> view;
};

}  // namespace map_test
