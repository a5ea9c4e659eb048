/*
 * Sets up what the map tests share and clears it afterwards: the scene's assets load once and
 * stay, while the controller, view and picture loader singletons are reset around each test. A
 * test calls useProgress first, which fills GlobalConfig::mapData, and then enter, which builds
 * the map from that model and steps frames until it is ready. Changes to the model therefore
 * belong between the two calls.
 */
#include "MapTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pictures/PictureLoader.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/RemoteDataParser.h"
#include "screens/ScreensTestSupport.cpp"
#include "support/StageShot.h"

namespace map_test {

using namespace quarryDeal;
using platform::Value;

void MapTest::SetUpTestSuite() {
    ScreensTest::SetUpTestSuite();
    auto& assets = manager::MainAssetManager::instance();
    // Suites in one process share the asset manager, so a later suite finds the group filled and
    // skips the load.
    if (assets.group("mapScene") && assets.group("mapScene")->assetCount() > 0) return;
    assets.preloadAssetsBySceneName("mapScene", Value::object({{"notify", false}}));
    // The bound on turns ends the loop even if tasks keep queuing new ones.
    for (int turns = 0; platform::app::Application::instance().hasPendingTasks() && turns < 100000; ++turns)
        platform::app::Application::instance().runTasks();
}

void MapTest::SetUp() {
    ScreensTest::SetUp();
    controller::MapController::resetForTests();
    view::MapView::resetForTests();
    platform::pictures::PictureLoader::resetForTests();
    config::GlobalConfig::player = std::make_shared<model::Player>();
    config::GlobalConfig::player->setLives(5);
    config::GlobalConfig::firstTimeMap = false;
    // The map's own popups are not what these tests look at.
    view::PopupFactory::instance().setOpener(
        [](const std::string&, const Value&, const std::string&) { return std::shared_ptr<view::BasePopup>(); });
}

void MapTest::TearDown() {
    // The controller is null when a test never entered the map or has already cleaned and reset
    // it.
    if (controller) controller->clean();
    controller.reset();
    view.reset();
    view::MapView::resetForTests();
    controller::MapController::resetForTests();
    platform::pictures::PictureLoader::resetForTests();
    config::GlobalConfig::mapData = nullptr;
    ScreensTest::TearDown();
}

void MapTest::useProgress(int areasWon, int extraLevels) {
    std::ifstream in(std::filesystem::path(QD_TEST_APP_DIR) / "localConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    const Value seed = Value::parse(text.str());
    // The clone keeps the progress written below out of seed, which the parser receives as well.
    Value areas = seed.get("x_countries").clone();
    for (int a = 1; a <= 9; ++a) {
        Value area = areas.get("area" + std::to_string(a));
        // With areasWon 1 and extraLevels 3, area1 gets 20 won levels, area2 gets 3 and the rest
        // none.
        const int won = a <= areasWon ? 20 : a == areasWon + 1 ? extraLevels : 0;
        for (int k = 1; k <= won; ++k) {
            Value level = area.get("level_" + std::to_string(k));  // shared with the area
            level.set("x_progress", Value::object({{"pT", 100 * k}, {"sT", Value::array({1, 1, 0})}, {"ctr", 1}}));
        }
    }
    config::GlobalConfig::mapData = utils::RemoteDataParser::parseInitMapData(areas, seed);
}

void MapTest::enter(const Value& data) {
    view = std::make_shared<view::MapView>();
    controller = std::make_shared<controller::MapController>(view);
    controller->init(data);
    gameView->getLayerByName(config::LayerNames::MAP_LAYER)->addChild(controller->currentView());
    // Gives up silently after 20 frames, so tests that depend on a finished map assert isBuilt
    // themselves.
    for (int i = 0; i < 20 && !controller->isBuilt(); ++i) advance(STEP);
}

void MapTest::shoot(const std::string& name) {
    support::writeStageShot(*stage(), std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / ("map_" + name + ".png"));
}

}  // namespace map_test
