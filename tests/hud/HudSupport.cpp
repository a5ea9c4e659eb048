/*
 * Prepares and takes down the state the top bar's tests run on, and gives them helpers to build
 * the bar, move the pointer and save a picture. The screens fixture is set up first and torn down
 * last, since the steps here build on it. Stores, device time and timing events outlive a single
 * test, so they are set anew before it; the topHud assets are loaded just when they are missing.
 */
#include "HudSupport.h"

#include "platform/store/Store.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/Player.h"
#include "screens/ScreensTestSupport.cpp"
#include "support/StageShot.h"

namespace hud_test {

using namespace quarryDeal;
namespace fs = std::filesystem;

void HudTest::SetUp() {
    ScreensTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the folder, and it is emptied first, so a store file from an
    // earlier run cannot leak into this one.
    dataDir = fs::path(QD_TEST_ARTIFACTS_DIR) / "hud" / info->test_suite_name() / info->name();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    platform::store::Stores::resetForTests();
    platform::store::Stores::instance().setDataDirectory(dataDir.string());
    platform::Time::setDeviceNowMs(START_MS);
    manager::TimingEventsManager::resetForTests();

    auto& assets = manager::MainAssetManager::instance();
    if (assets.group(config::SceneNames::TOP_HUD)->getJson("topHud").isNull()) {
        assets.preloadAssetsBySceneName(config::SceneNames::TOP_HUD, Value::object({{"notify", false}}));
        runTasks();
    }
    auto& sounds = platform::sound::SoundManager::instance();
    sounds.restoreMuteStates();
    sounds.group("music").setMuteId("music");
    for (const char* sub : {config::SceneNames::COMMON, config::SceneNames::MAP, config::SceneNames::MINIGAME})
        sounds.group("sounds").group(sub).setMuteId("sounds");
    config::GlobalConfig::player->setSoftCurrency(600);
    config::GlobalConfig::player->setHardCurrency(20);
}

void HudTest::TearDown() {
    manager::TimingEventsManager::resetForTests();
    ScreensTest::TearDown();
}

std::shared_ptr<view::hud::TopHudView> HudTest::bar(const std::string& look) {
    auto made = std::make_shared<view::hud::TopHudView>();
    made->createView();
    made->customizeHud(look);
    // Without a HUD layer the bar is still returned, built but without a parent.
    if (auto layer = gameView->getLayerByName(config::LayerNames::HUD_LAYER)) layer->addChild(made);
    return made;
}

void HudTest::hover(const platform::display::DisplayObject& object) {
    auto r = object.getBounds(nullptr);
    touch(platform::display::TouchPhase::Hover, r.x + r.width / 2, r.y + r.height / 2);
}

void HudTest::keepPicture(const std::string& name) {
    support::writeStageShot(*stage(), fs::path(QD_TEST_ARTIFACTS_DIR) / ("hud_" + name + ".png"));
}

}  // namespace hud_test
