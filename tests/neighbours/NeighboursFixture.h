// Shared set-up of the tests of the neighbours' commands, the map
// controller (over the headless map view) and the HUD controller:
// every process-wide holder starts fresh, the game clock reads the device
// clock (which starts at START_MS), the root clock (and with it "ui" and the
// game clock's ticker) is advanced by the tests in steps of 0.1 s, the real
// command table runs on the bus, the local progress store keeps its stores
// in a folder of the test's own, and the popup factory records every popup
// asked for and hands back a popup the test can end.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "quarryDeal/command/CommandFactory.h"
#include "quarryDeal/command/CommandRunner.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/MapController.h"
#include "quarryDeal/controller/TopHudController.h"
#include "quarryDeal/testing/HeadlessMapView.h"
#include "quarryDeal/testing/HeadlessTopHudView.h"
#include "quarryDeal/utils/RemoteDataParser.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "startup/StartupFixture.h"

namespace neighbours_test {

namespace fs = std::filesystem;
using platform::Value;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::controller::MapController;
using quarryDeal::controller::TopHudController;
using quarryDeal::testing::HeadlessTopHudView;
using quarryDeal::manager::TimingEventsManager;

constexpr std::int64_t START_MS = 1'700'000'000'000;

// A popup that ends when the test says so, as a real one reports its end.
class ScriptedPopup : public quarryDeal::view::BasePopup {
public:
    explicit ScriptedPopup(Value data) : BasePopup(std::move(data)) { setBuildsNoContent(); }
    void end(const std::string& exit, Value resultData = {}) {
        dispatchEventWith(POPUP_HIDDEN, false, Value::object({{"exit", exit}, {"resultData", resultData}}));
    }
};

struct OpenedPopup {
    std::string name;
    Value data;
    std::shared_ptr<ScriptedPopup> popup;
};

// A level record of the small map: `stars` of three flags, or null for a
// level never finished; an optional friend on it.
inline Value levelRecord(int number, Value stars = {}, const std::string& friendId = "") {
    Value record = Value::object({{"x_no", number},
                                  {"cardsDefinition", Value::array()},
                                  {"levelData", Value::object({{"objectives", Value::array({1, 0, 100 * number, 0})}})}});
    if (stars.isArray()) record.set("x_progress", Value::object({{"pT", 10 * number}, {"sT", stars}, {"ctr", 1}}));
    if (!friendId.empty()) record.set("x_friend", Value::object({{"ffbid", friendId}, {"fna", "Friend " + friendId}}));
    return record;
}

class NeighboursTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        platform::Time::reset();
        platform::Time::setDeviceNowMs(START_MS);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(QD_TEST_ARTIFACTS_DIR) / "neighbours" / info->test_suite_name() / info->name();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        platform::store::Stores::instance().setDataDirectory(_dir.string());
        platform::app::Application::instance().setAppDirectory(QD_TEST_APP_DIR);

        root = std::make_shared<platform::anim::Juggler>("root");
        quarryDeal::manager::JugglerManager::instance().init(root);
        TimingEventsManager::instance().initServerTime(static_cast<double>(START_MS));

        sender = std::make_shared<server_link_test::FakeSender>();
        quarryDeal::manager::RemoteManager::setSender(sender);
        GlobalConfig::API_URL = "https://api.test/zorezaviduzov/0.1.1/api/?";
        facebook = std::make_shared<platform::facebook::FakeFacebookExtension>();
        facebook->setSupported(false);
        platform::facebook::FacebookExtension::setInstance(facebook);
        quarryDeal::manager::FacebookManager::getInstance().init("1234");
        // Offline unless a test goes online.
        GlobalConfig::REMOTE = false;
        GlobalConfig::TEMPORAY_OFFLINE = false;

        using namespace quarryDeal;
        controller::MapController::services().makeView = [] { return std::make_shared<quarryDeal::testing::HeadlessMapView>(); };
        controllers.registerController<MapController>(config::ControllerNames::MAP_CONTROLLER);
        controllers.registerController<TopHudController>(config::ControllerNames::TOP_HUD_CONTROLLER);
        // Every command (heard before it runs) and the named events of interest, in order.
        recorder = std::make_unique<startup_test::BusRecorder>(std::vector<std::string>{
            "resetHud", "UPDATE_STARS_AMOUNT", "scheduleFullLivesNotification", "cancelFullLivesNotification",
            "TIMING_EVENT_ENERGY_UNLIMITED_UPDATE"});
        commands.registerCommands();
        runner = std::make_unique<command::CommandRunner>(commands, controllers);
        runner->listen();

        view::PopupFactory::instance().setOpener([this](const std::string& name, const Value& data, const std::string&) {
            auto popup = std::make_shared<ScriptedPopup>(data);
            popups.push_back({name, data, popup});
            return popup;
        });
    }

    void TearDown() override {
        recorder.reset();
        popups.clear();
        if (runner) runner->stopListening();
        runner.reset();
        resetAll();
        platform::Time::reset();
    }

    static void resetAll() {
        MapController::resetForTests();
        Reset::resetAll();
    }

    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }
    static quarryDeal::model::Player& player() { return *GlobalConfig::player; }

    void execute(const std::string& command, const Value& data = {}) { bus().execute(command, data); }
    // One turn of the main loop's task queue.
    static void runTurn() { platform::app::Application::instance().runTasks(); }

    // Moves the root clock on in steps of 0.1 s.
    void advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            platform::Time::advance(100);
            root->advanceTime(0.1);
        }
    }

    // Facades bind to the server client (the fake transport).
    static void goOnline() {
        GlobalConfig::REMOTE = true;
        GlobalConfig::TEMPORAY_OFFLINE = false;
    }

    // Three areas of three levels each: area1 all won, area2 level 1 won.
    static void useSmallMap() {
        const Value areas = Value::object(
            {{"area1", Value::object({{"x_order", 0},
                                      {"level_1", levelRecord(1, Value::array({1, 1, 1}))},
                                      {"level_2", levelRecord(2, Value::array({1, 0, 0}))},
                                      {"level_3", levelRecord(3, Value::array({1, 1, 0}), "77")}})},
             {"area2", Value::object({{"x_order", 1},
                                      {"level_1", levelRecord(1, Value::array({1, 0, 0}), "88")},
                                      {"level_2", levelRecord(2)},
                                      {"level_3", levelRecord(3)}})},
             {"area3", Value::object(
                           {{"x_order", 2}, {"level_1", levelRecord(1)}, {"level_2", levelRecord(2)}, {"level_3", levelRecord(3)}})}});
        GlobalConfig::mapData = quarryDeal::utils::RemoteDataParser::parseInitMapData(areas, Value::object());
    }

    // The top bar's layout from the built application folder (its pictures
    // show as placeholders).
    static void loadHudLayout() {
        auto& assets = quarryDeal::manager::MainAssetManager::instance();
        assets.initWithList(Value::object(
            {{"scenes", Value::array({Value::object(
                            {{"sceneName", "topHud"}, {"assets", Value::array({"./assets/topHud/topHud.json"})}})})}}));
        assets.preloadAssetsBySceneName("topHud", Value::object({{"notify", false}}));
        auto& app = platform::app::Application::instance();
        for (int turns = 0; app.hasPendingTasks() && turns < 100; ++turns) app.runTasks();
    }

    std::shared_ptr<TopHudController> hud() {
        return controllers.getController<TopHudController>(quarryDeal::config::ControllerNames::TOP_HUD_CONTROLLER);
    }
    // The headless bar of a HUD controller.
    static std::shared_ptr<HeadlessTopHudView> barOf(const std::shared_ptr<TopHudController>& controller) {
        return std::dynamic_pointer_cast<HeadlessTopHudView>(controller->hudView());
    }
    // The HUD as the start-up shows it.
    std::shared_ptr<TopHudController> shownHud() {
        loadHudLayout();
        auto controller = hud();
        controller->init(Value::object({{"lives", player().lives()}, {"isFull", false}, {"isUnlimited", 0}}));
        return controller;
    }

    // What the local progress store wrote to disk.
    Value storedProgress() const {
        std::ifstream in(_dir / "gameProgress.json");
        std::stringstream text;
        text << in.rdbuf();
        return Value::parse(text.str());
    }

    // The names of what was heard, in order; with a prefix only those.
    std::vector<std::string> heardNames(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const auto& name : recorder->names())
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        return out;
    }
    // The data of the last entry of that name (null when none).
    Value last(const std::string& what) const { return recorder->last(what); }
    void forgetHeard() { recorder->entries.clear(); }
    std::vector<std::string> popupNames() const {
        std::vector<std::string> out;
        for (const auto& p : popups) out.push_back(p.name);
        return out;
    }

    std::shared_ptr<platform::anim::Juggler> root;
    std::shared_ptr<server_link_test::FakeSender> sender;
    std::shared_ptr<platform::facebook::FakeFacebookExtension> facebook;
    quarryDeal::controller::ControllerFactory controllers;
    quarryDeal::command::CommandFactory commands;
    std::unique_ptr<quarryDeal::command::CommandRunner> runner;
    std::vector<OpenedPopup> popups;
    std::unique_ptr<startup_test::BusRecorder> recorder;

private:
    // The start-up tests' reset of every process-wide holder.
    struct Reset : startup_test::StartupTest {
        using StartupTest::resetAll;
    };
    fs::path _dir;
};

}  // namespace neighbours_test
