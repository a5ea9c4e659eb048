// Shared set-up of the start-up tests: every process-wide holder starts
// fresh; the data folder is the test's own; the application folder holds a
// seed of the test's choice next to the built assets (linked in); the
// server is a hand-answered transport; Facebook is the scriptable fake,
// answering on the main loop's next turns; the asset list is a small one
// with the files the start-up screens need. The main loop is driven by
// turns of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertisingService.h"
#include "platform/app/Application.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceExtension.h"
#include "platform/display/BitmapFont.h"
#include "platform/facebook/FakeFacebookExtension.h"
#include "platform/net/HttpClient.h"
#include "platform/sound/SoundManager.h"
#include "platform/store/Store.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Theme.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/GameManager.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"
#include "quarryDeal/manager/NotificationsManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/SupportMobileManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/GameView.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/preloader/PreloaderGraphics.h"
#include "server_link/ServerLinkFixture.h"

namespace startup_test {

namespace fs = std::filesystem;
using platform::Value;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::GameManager;
using quarryDeal::manager::OfflineProgressManager;
using server_link_test::FakeSender;

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t START_MS = 1700000000000;

// A seed of two small areas (three levels in area1, one in area2), the
// local economy and no daily reward.
inline Value smallSeed() {
    auto level = [](int n) {
        return Value::object({{"x_no", n},
                              {"cardsDefinition", Value::array()},
                              {"levelData", Value::object({{"objectives", Value::array({1, 1, 500, 0})}})}});
    };
    Value countries = Value::object();
    countries.set("area1", Value::object({{"x_order", 0}, {"level_1", level(1)}, {"level_2", level(2)},
                                          {"level_3", level(3)}}));
    countries.set("area2", Value::object({{"x_order", 1}, {"level_1", level(1)}}));
    Value settings = Value::array();
    for (const auto& [k, v] : std::vector<std::pair<const char*, int>>{
             {"energy.max", 5}, {"minigame.energy.lost", -1}, {"energy.refill", 1}, {"energy.refill.mins", 1}})
        settings.push(Value::object({{"k", k}, {"v", v}}));
    return Value::object({{"sC", 250},
                          {"hC", 7},
                          {"e", 5},
                          {"x_inventory", Value::object()},
                          {"x_boosters", Value::array()},
                          {"x_shop_items", Value::array()},
                          {"x_settings", settings},
                          {"x_events", Value::array()},
                          {"x_chests", Value::array()},
                          {"x_countries", countries}});
}

// Records, in order, the commands run over the bus ("cmd <name>") and the
// named bus events ("<name>"), with their data.
class BusRecorder {
public:
    struct Entry {
        std::string what;
        Value data;
    };
    explicit BusRecorder(std::vector<std::string> events) {
        auto& bus = quarryDeal::event::GameEventDispatcher::instance();
        bus.addEventListener(
            GameManager::UPDATE_GAME_MANAGER,
            [this](platform::Event& e) { entries.push_back({"cmd " + e.data().get("command").asString(), e.data()}); },
            _lifetime);
        for (const auto& name : events)
            bus.addEventListener(name, [this](platform::Event& e) { entries.push_back({e.type(), e.data()}); },
                                 _lifetime);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what);
        return out;
    }
    std::size_t count(const std::string& what) const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e.what == what;
        return n;
    }
    // The data of the last entry of that name (null when none).
    Value last(const std::string& what) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->what == what) return it->data;
        return {};
    }
    // Index of the first entry of that name, or -1.
    int indexOf(const std::string& what) const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].what == what) return static_cast<int>(i);
        return -1;
    }
    std::vector<Entry> entries;

private:
    platform::Lifetime _lifetime;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        platform::Time::reset();
        platform::Time::setDeviceNowMs(START_MS);
        platform::Time::setTimezoneOffsetMinutes(60);
        platform::Random::instance().seed(7);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = fs::path(QD_TEST_ARTIFACTS_DIR) / "startup" / info->test_suite_name() / info->name();
        fs::remove_all(_root);
        fs::create_directories(dataDir());
        platform::store::Stores::instance().setDataDirectory(dataDir().string());
        useSeed(smallSeed());
        auto& app = platform::app::Application::instance();
        app.setViewportSize(1365, 768);
        app.setDevice({"Linux", "Linux", "en"});

        sender = std::make_shared<FakeSender>();
        quarryDeal::manager::RemoteManager::setSender(sender);
        facebook = std::make_shared<platform::facebook::FakeFacebookExtension>();
        facebook->setSupported(false);
        facebook->deferred().setForwarder([](platform::facebook::DeferredCalls::Call call) {
            platform::app::Application::instance().callLater(std::move(call), platform::Lifetime::wholeRun());
        });
        platform::facebook::FacebookExtension::setInstance(facebook);
        recordedAds = std::make_shared<platform::ads::RecordingAdvertising>(false);
        platform::ads::AdvertisingService::setInstance(recordedAds);
        // The console is the console tests' business.
        GlobalConfig::ENVIRONMENT = "live";
    }

    void TearDown() override {
        game = nullptr;
        manager.reset();
        resetAll();
        platform::Time::reset();
    }

    static void resetAll() {
        using namespace quarryDeal;
        platform::ui::PopUpManager::resetForTests();
        view::PopupFactory::resetForTests();
        view::ButtonCallout::resetForTests();
        manager::PurchaseManager::resetForTests();
        manager::OfflineProgressManager::resetForTests();
        manager::SaveProgressManager::resetForTests();
        manager::RemoteManager::resetForTests();
        manager::FacebookManager::resetForTests();
        manager::MainAssetManager::resetForTests();
        manager::TimingEventsManager::resetForTests();
        manager::TutorialManager::resetForTests();
        manager::MobilePaymentsManager::resetForTests();
        manager::NotificationsManager::resetForTests();
        manager::SupportMobileManager::resetForTests();
        manager::LanguageManager::resetForTests();
        manager::JugglerManager::resetForTests();
        controller::MinigameController::resetServicesForTests();
        event::GameEventDispatcher::resetForTests();
        utils::Analytics::resetForTests();
        model::DifficultyBalance::resetForTests();
        model::LevelData::resetForTests();
        config::GlobalConfig::resetToDefaults();
        config::GameSettings::resetToDefaults();
        platform::console::Console::resetForTests();
        platform::facebook::FacebookExtension::resetForTests();
        platform::ads::AdvertisingService::resetForTests();
        platform::device::DeviceExtension::resetForTests();
        platform::sound::SoundManager::resetForTests();
        platform::net::HttpClient::resetForTests();
        platform::ui::Theme::resetForTests();
        platform::display::FontRegistry::resetForTests();
        platform::store::Stores::resetForTests();
        platform::app::Application::resetForTests();
    }

    fs::path dataDir() const { return _root / "data"; }

    // The application folder: `seed` as its local configuration, the built
    // assets linked in.
    void useSeed(const Value& seed) {
        const fs::path app = _root / "app";
        fs::create_directories(app);
        for (const char* part : {"assets", "assets_mobile", "anims"}) {
            const fs::path target = fs::path(QD_TEST_APP_DIR) / part;
            if (fs::exists(target) && !fs::exists(app / part)) fs::create_directory_symlink(target, app / part);
        }
        std::ofstream(app / "localConfig.json", std::ios::binary | std::ios::trunc) << seed.toJsonText();
        platform::app::Application::instance().setAppDirectory(app.string());
    }

    // Writes a store file as the program would have left it.
    void writeStore(const std::string& name, const Value& content) {
        std::ofstream(dataDir() / (name + ".json"), std::ios::binary | std::ios::trunc) << content.toJsonText();
    }

    // The small asset list: the popups and scene layouts the start-up shows.
    static Value smallAssetList() {
        auto group = [](const char* name, std::vector<std::string> files) {
            Value list = Value::array();
            for (auto& f : files) list.push(f);
            return Value::object({{"sceneName", name}, {"assets", list}});
        };
        return Value::object(
            {{"scenes", Value::array({group("common", {"./assets/common/popups/errorPopup.json",
                                                       "./assets/common/popups/pausePopup.json",
                                                       "./assets/common/sounds/popupButton_01.mp3"}),
                                      group("mapScene", {"./assets/map/mapScene.json"}),
                                      group("topHud", {"./assets/topHud/topHud.json"}),
                                      group("minigameScene", {"./assets/minigame/minigameScene.json"})})}});
    }

    // A logged-in Facebook player; with `storedId` the profile is on the device.
    void logInToFacebook(bool storedId) {
        facebook->setSupported(true);
        facebook->setLoggedIn(true);
        facebook->setUser("100001", "token-of-the-test");
        platform::facebook::FacebookProfile profile;
        profile.id = "100001";
        profile.name = "Tess Tester";
        profile.gender = "female";
        profile.locale = "de_DE";
        facebook->setProfile(profile);
        facebook->setGrantedPermissions({"public_profile", "publish_actions"});
        if (storedId)
            writeStore(quarryDeal::model::Player::STORE_NAME,
                       Value::object({{"fbId", "100001"}, {"name", "Tess Tester"}, {"gender", "female"}, {"sL", "en_EN"}}));
    }

    // Makes the game manager as the start-up class does, up to the
    // display-engine start.
    GameManager& startGame() {
        quarryDeal::manager::MainAssetManager::instance().initWithList(smallAssetList());
        manager = std::make_unique<GameManager>();
        manager->initSoundManager();
        manager->initEventDispatcher();
        manager->startDisplayEngine();
        game = manager.get();
        return *manager;
    }

    // One turn of the main loop: the tasks, then a frame of 1/60 s.
    static void turn(int count = 1) {
        auto& app = platform::app::Application::instance();
        for (int i = 0; i < count; ++i) {
            app.runTasks();
            app.runFrame(1.0 / 60);
        }
    }
    // Turns until `done` holds (at most `limit`); whether it did.
    static bool runUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            turn();
        }
        return done();
    }
    bool stepRun(const std::string& step) const {
        for (const auto& s : game->stepsRun())
            if (s == step) return true;
        return false;
    }
    bool firstSceneOpened() const { return game && stepRun(GameManager::INIT_FIRST_SCENE); }

    // The popup of that class on the default popup layer, or null.
    template <class T>
    std::shared_ptr<T> shownPopup() const {
        auto layer = game->gameView()->getLayerByName("defaultPopupLayer");
        for (int i = 0; layer && i < layer->numChildren(); ++i)
            if (auto popup = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) return popup;
        return nullptr;
    }

    // The form fields of transfer `index`, and of the latest, as an object.
    Value fieldsOf(std::size_t index) const {
        Value out = Value::object();
        for (const auto& f : sender->transfers[index].request.fields) out.set(f.name, f.value);
        return out;
    }
    Value lastFields() const { return fieldsOf(sender->count() - 1); }
    static std::string envelope(const Value& res) { return Value::object({{"ex", 0}, {"res", res}}).toJsonText(); }

    // Answers the pending Init with `res` and the friend check that follows
    // with no friends; returns once the chain has opened the first scene.
    void answerInitAndFriends(const Value& res) {
        const auto steps = game->stepsRun().size();
        const auto sent = sender->count();
        ASSERT_TRUE(sender->reply(envelope(res)));
        ASSERT_TRUE(runUntil([&] { return sender->count() == sent + 1; }));
        ASSERT_EQ(sender->last().name, "GetFBGiftFriends");
        ASSERT_TRUE(sender->reply(envelope(Value::array())));
        ASSERT_TRUE(runUntil([&] { return game->stepsRun().size() >= steps + 2; }));
    }

    static OfflineProgressManager& store() { return OfflineProgressManager::getInstance(); }
    static quarryDeal::model::Player& player() { return *GlobalConfig::player; }

    std::shared_ptr<FakeSender> sender;
    std::shared_ptr<platform::facebook::FakeFacebookExtension> facebook;
    std::shared_ptr<platform::ads::RecordingAdvertising> recordedAds;
    std::unique_ptr<GameManager> manager;
    // The game manager of the test: startGame's, or the start-up class's.
    GameManager* game = nullptr;
    fs::path _root;
};

}  // namespace startup_test
