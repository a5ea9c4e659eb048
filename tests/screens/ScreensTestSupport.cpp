/*
 * Builds the world of each test from nothing and takes it down again, while the loaded assets stay
 * for the whole program. Set-up resets the singletons first, then fills them in order of need:
 * application, clocks, texts, theme, sounds, and last the root view with its popup queues. After
 * that a test moves time with advance, which runs tasks and frames in turn, and sends touches
 * through the stage. Nothing here waits for real time.
 */
#include "ScreensTestSupport.h"

#include <cstdio>
#include <cstring>

#include "platform/display/BitmapFont.h"
#include "quarryDeal/view/preloader/PreloaderGraphics.h"

namespace screens_test {

using namespace quarryDeal;

void ScreensTest::SetUpTestSuite() {
    auto& assets = manager::MainAssetManager::instance();
    // Called once for each suite, but the assets outlive a suite, so later suites leave here.
    if (assets.isInitialized()) return;
    platform::app::Application::resetForTests();
    platform::app::Application::instance().setAppDirectory(QD_TEST_APP_DIR);
    assets.init();
    assets.preloadAssetsBySceneName("common");
    // Loading goes on in posted tasks. The cap ends the loop even if tasks keep posting new ones.
    for (int turns = 0; platform::app::Application::instance().hasPendingTasks() && turns < 100000; ++turns)
        platform::app::Application::instance().runTasks();
}

void ScreensTest::SetUp() {
    platform::app::Application::resetForTests();
    app().setAppDirectory(QD_TEST_APP_DIR);
    app().setViewportSize(1920, 1080);  // a 1365 x 768 stage
    platform::Time::reset();
    platform::ui::PopUpManager::resetForTests();
    platform::ui::Theme::resetForTests();
    event::GameEventDispatcher::resetForTests();
    manager::JugglerManager::resetForTests();
    // Must follow both resets: it takes the juggler of the new application.
    manager::JugglerManager::instance().init(app().juggler());
    config::GlobalConfig::resetToDefaults();
    manager::LanguageManager::resetForTests();
    view::PopupFactory::resetForTests();
    view::ButtonCallout::resetForTests();
    view::PreloaderGraphics::resetForTests();
    view::PreloaderView::resetStorePageUrls();

    // English texts from the application folder.
    bool ok = false;
    auto table = platform::Value::parse(
        [] {
            std::FILE* f = std::fopen((std::string(QD_TEST_APP_DIR) + "/assets/langs/en_EN.json").c_str(), "rb");
            std::string text;
            // A file that cannot be opened gives an empty text; the check of ok comes after
            // parsing.
            if (!f) return text;
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
            std::fclose(f);
            return text;
        }(),
        &ok);
    // A fatal failure in set-up makes GoogleTest skip the test's body, though TearDown still runs.
    ASSERT_TRUE(ok) << "the English language file";
    manager::LanguageManager::initWithParsedJson(table);
    ASSERT_TRUE(view::Theme::initialize(QD_TEST_APP_DIR));

    mixer = std::make_shared<RecordingMixer>();
    platform::sound::SoundManager::resetForTests();
    platform::sound::SoundManager::setBackendForTests(mixer);
    auto& sounds = platform::sound::SoundManager::instance().group("sounds").group("common");
    for (const char* name : {view::QueuePopupManager::SHOW_SOUND, view::QueuePopupManager::HIDE_SOUND})
        sounds.addSound(name, RecordingMixer::namedSound(name));

    gameView = std::make_shared<view::GameView>();
    stage()->addChild(gameView);
    // The layers must exist before the queues are made for them.
    gameView->initLayers(stage().get());
    view::QueuePopupManager::createLayerManagers(*gameView);
    clock = 0;
}

void ScreensTest::TearDown() {
    view::ButtonCallout::resetForTests();
    platform::ui::PopUpManager::resetForTests();
    platform::ui::Theme::resetForTests();
    view::PopupFactory::resetForTests();
    platform::sound::SoundManager::resetForTests();
    // Drops the manager's hold on this test's mixer, so that no later test records into it.
    platform::sound::SoundManager::setBackendForTests(nullptr);
    event::GameEventDispatcher::resetForTests();
    manager::JugglerManager::resetForTests();
    platform::app::Application::resetForTests();
}

void ScreensTest::runTasks() {
    // Tasks may post further tasks, hence the repeated turns; the cap stops an endless chain.
    for (int turns = 0; app().hasPendingTasks() && turns < 1000; ++turns) app().runTasks();
}

void ScreensTest::advance(double seconds) {
    // Whole frames; a hair of slack so that 0.4 s is 24 frames, not 23.
    const int frames = static_cast<int>(seconds / STEP + 1e-6);
    for (int i = 0; i < frames; ++i) {
        app().runTasks();
        // Time counts in milliseconds, runFrame in seconds. Time moves first, so the frame already
        // sees its new value.
        platform::Time::advance(STEP * 1000);
        app().runFrame(STEP);
        clock += STEP;
    }
    // Runs what the last frame posted, so that the caller sees its results.
    app().runTasks();
}

std::shared_ptr<view::BasePopup> ScreensTest::make(const std::string& name, const platform::Value& data) {
    auto popup = view::PopupFactory::instance().createPopupByName(name, data);
    // Not fatal: the caller still receives the null pointer.
    EXPECT_NE(popup, nullptr) << name;
    return popup;
}

void ScreensTest::add(const std::shared_ptr<view::BasePopup>& popup, const std::string& layer) {
    platform::ui::PopUpManager::addPopUp(popup, true, false, layer);
}

std::shared_ptr<view::QueuePopupManager> ScreensTest::queue(const std::string& layer) const {
    // Null if the layer's manager is of another type.
    return std::dynamic_pointer_cast<view::QueuePopupManager>(platform::ui::PopUpManager::getLayerPopupManager(layer));
}

void ScreensTest::tap(const platform::display::DisplayObject& object) {
    auto r = object.getBounds(nullptr);
    // Worked out before the press, so the release lands on the same point even if the object
    // moves. The stage decides what is hit there: an object lying on top would take the tap.
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    touch(platform::display::TouchPhase::Began, x, y);
    touch(platform::display::TouchPhase::Ended, x, y);
}

}  // namespace screens_test
