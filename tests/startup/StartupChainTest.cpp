// The start-up chain: the order of construction, display-engine start, root
// view and steps; the stage sizes and the resize fan-out; the first scene;
// the one-shot language listener.
#include <algorithm>

#include "MainMobile.h"
#include "platform/app/StageSize.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/popups/QueuePopupManager.h"
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

using quarryDeal::config::ControllerNames;

// The position of the first log line holding `fragment`, or -1.
int lineIndex(const platform::LogCapture& log, const std::string& fragment) {
    const auto& lines = log.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST_F(StartupTest, ANewPlayerStartsInTheOrderOfTheChainAndPlaysLevelOneOfAreaOne) {
    platform::LogCapture log;
    BusRecorder bus({GameManager::COMPLEX_PRELOAD, "constructScenesPreloader", "UPDATE_HARD_CURRENCY"});
    quarryDeal::manager::MainAssetManager::instance().initWithList(smallAssetList());
    auto& app = platform::app::Application::instance();
    MainMobile main(app);
    game = &main.gameManager();

    // The set-up itself: sound groups with their mute ids, the device kept
    // awake, the root view on the stage; the layers wait for the next turn.
    auto& sounds = platform::sound::SoundManager::instance();
    ASSERT_NE(sounds.findGroup("music"), nullptr);
    EXPECT_EQ(sounds.findGroup("music")->muteId(), "music");
    EXPECT_EQ(sounds.findGroup("sounds")->muteId(), "");
    for (const char* sub : {"sounds/common", "sounds/Map", "sounds/Minigame"})
        EXPECT_EQ(sounds.findGroup(sub)->muteId(), "sounds") << sub;
    EXPECT_TRUE(app.keepsAwake());
    EXPECT_TRUE(quarryDeal::manager::SupportMobileManager::instance().initialized());
    ASSERT_TRUE(game->gameView());
    EXPECT_EQ(game->gameView()->stage(), app.stage().get());
    EXPECT_TRUE(game->stepsRun().empty());
    EXPECT_EQ(platform::ui::PopUpManager::getLayerPopupManager("middlePopupLayer"), nullptr);

    ASSERT_TRUE(runUntil([&] { return stepRun(GameManager::INIT_FIRST_SCENE); })) << log.joined();
    // Layers and the three queues before step 1; the steps in their order.
    for (const char* layer : {"defaultPopupLayer", "middlePopupLayer", "topPopupLayer"})
        EXPECT_TRUE(std::dynamic_pointer_cast<quarryDeal::view::QueuePopupManager>(
            platform::ui::PopUpManager::getLayerPopupManager(layer)))
            << layer;
    EXPECT_EQ(game->stepsRun(), (std::vector<std::string>{"initAssets", "initLanguages", "initRemote",
                                                         "INIT_PAYMENTS", "initFirstScene"}));
    const std::vector<std::string> order = {"game manager is made", "sound groups", "commands run from the bus",
                                            "display engine started", "root view", "step initAssets",
                                            "step initRemote", "Init sent to the local store", "Init applied",
                                            "language file", "step INIT_PAYMENTS", "scene: minigameScene area1 level_1"};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(lineIndex(log, order[i - 1]), lineIndex(log, order[i])) << order[i - 1] << " / " << order[i];

    // The loading screen first, the common group's end before the session;
    // the gold shown once after the (empty) replay; the lives announced
    // before the first scene: HUD overlay, then the level.
    const auto names = bus.names();
    auto at = [&](const std::string& what) { return bus.indexOf(what); };
    EXPECT_LT(at("cmd initSceneCommand"), at(GameManager::COMPLEX_PRELOAD));
    EXPECT_EQ(bus.last("cmd initSceneCommand").get("controllerName").asString(), ControllerNames::PRELOADER_CONTROLLER);
    EXPECT_EQ(bus.last(GameManager::COMPLEX_PRELOAD).get("numPreloads").asInt(), 2);
    EXPECT_LT(at("constructScenesPreloader"), at("UPDATE_HARD_CURRENCY"));
    EXPECT_EQ(bus.count("UPDATE_HARD_CURRENCY"), 1u);
    EXPECT_EQ(bus.last("UPDATE_HARD_CURRENCY").asInt(), 7);
    EXPECT_LT(at("UPDATE_HARD_CURRENCY"), at("cmd updateUnlimitedLivesCommand"));
    std::vector<std::string> tail;
    for (const auto& e : bus.entries)
        if (e.what == "cmd updateLivesCommand" || e.what == "cmd updateUnlimitedLivesCommand" ||
            e.what == "cmd updateNotificationsCommand" || e.what == "cmd changeSceneCommand")
            tail.push_back(e.what + (e.what == "cmd changeSceneCommand" ? " " + e.data.get("sceneName").asString() : ""));
    EXPECT_EQ(tail, (std::vector<std::string>{"cmd updateLivesCommand", "cmd updateUnlimitedLivesCommand",
                                              "cmd updateNotificationsCommand", "cmd updateLivesCommand",
                                              "cmd changeSceneCommand topHud", "cmd changeSceneCommand minigameScene"}));

    // The first level: level 1 of area1, a life spent, the HUD as overlay.
    Value hud, level;
    for (const auto& e : bus.entries) {
        if (e.what != "cmd changeSceneCommand") continue;
        (e.data.get("sceneName").asString() == "topHud" ? hud : level) = e.data;
    }
    EXPECT_TRUE(hud.get("overlayScene").asBool());
    EXPECT_TRUE(hud.get("omitInPreload").asBool());
    EXPECT_EQ(hud.get("lives").asInt(), 4);
    EXPECT_FALSE(hud.get("isFull").asBool());
    auto definition = level.get("levelDefinition").as<quarryDeal::model::LevelDefinition>();
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->countryName(), "area1");
    EXPECT_EQ(definition->levelName(), "level_1");
    EXPECT_EQ(definition->levelNumber(), 1);
    EXPECT_EQ(definition->globalLevelNumber(), 1);
    EXPECT_TRUE(level.get("isNew").asBool());
    EXPECT_EQ(level.get("softBoosters"), Value::array({false, false, false, false}));
    EXPECT_EQ(GlobalConfig::mapData->currentCountryId(), 0);
    EXPECT_EQ(player().lives(), 4);
    // Start-up's store front and tutorial layer; the seed applied and
    // marked as no longer new.
    EXPECT_TRUE(quarryDeal::manager::MobilePaymentsManager::exists());
    EXPECT_EQ(quarryDeal::manager::TutorialManager::instance().tutorialLayer(),
              game->gameView()->getLayerByName("tutorialLayer"));
    EXPECT_FALSE(store().gameProgress().get("x_is_new").asBool(true));
    EXPECT_EQ(sender->count(), 0u) << "not logged in: nothing goes to the server";
}

TEST_F(StartupTest, AReturningPlayerOpensTheMapAndTheHud) {
    // The device already played: the store is seeded and no longer new.
    Value progress = smallSeed();
    progress.set("x_is_new", false);
    progress.set("e", 3);
    progress.set("tTNR", START_MS / 1000 + 30);
    writeStore(OfflineProgressManager::GAME_PROGRESS, progress);
    BusRecorder bus({});
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));

    std::vector<Value> scenes;
    for (const auto& e : bus.entries)
        if (e.what == "cmd changeSceneCommand") scenes.push_back(e.data);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].get("sceneName").asString(), "mapScene");
    EXPECT_EQ(scenes[0].get("currentCountry").asString(), "area1");
    EXPECT_TRUE(scenes[0].get("isInit").asBool());
    EXPECT_EQ(scenes[1].get("sceneName").asString(), "topHud");
    EXPECT_TRUE(scenes[1].get("overlayScene").asBool());
    EXPECT_FALSE(scenes[1].has("omitInPreload"));
    EXPECT_EQ(scenes[1].get("lives").asInt(), 3);
    EXPECT_EQ(player().lives(), 3) << "no life is spent on the map";
}

TEST_F(StartupTest, StageSizesAndTheResizeFanOut) {
    struct Size {
        int w, h, stageWidth;
    };
    for (const Size& s : {Size{1024, 768, 1024}, Size{1920, 1080, 1365}, Size{2160, 1080, 1536}})
        EXPECT_EQ(platform::app::stageSizeFor(s.w, s.h).width, s.stageWidth) << s.w << "x" << s.h;

    // Controllers whose views record the fan-out in one list.
    std::vector<std::string> asked;
    struct RecordingView : quarryDeal::view::BaseView {
        std::vector<std::string>* asked = nullptr;
        std::string name;
        void reorganizeAssets() override {
            asked->push_back(name);
            BaseView::reorganizeAssets();
        }
    };
    struct RecordingController : quarryDeal::interfaces::IController {
        std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
        void init(const Value&) override {}
        std::shared_ptr<platform::display::DisplayObject> currentView() override { return view; }
        void clean() override {}
    };
    auto& controllers = startGame().controllerFactory();
    for (const char* name : {ControllerNames::SCENE_CONTROLLER, ControllerNames::MAP_CONTROLLER,
                             ControllerNames::MINIGAME_CONTROLLER, ControllerNames::TOP_HUD_CONTROLLER,
                             ControllerNames::PRELOADER_CONTROLLER}) {
        controllers.registerController(name, [&asked, name] {
            auto c = std::make_shared<RecordingController>();
            c->view->asked = &asked;
            c->view->name = name;
            return c;
        });
    }
    // A level is shown: the HUD, the level and the loading screen exist.
    for (const char* name : {ControllerNames::SCENE_CONTROLLER, ControllerNames::MINIGAME_CONTROLLER,
                             ControllerNames::TOP_HUD_CONTROLLER, ControllerNames::PRELOADER_CONTROLLER})
        controllers.getControllerByID(name);
    auto& bus = quarryDeal::event::GameEventDispatcher::instance();
    platform::Lifetime owner;
    bus.addEventListener(GameManager::REORGANIZE_ASSETS, [&](platform::Event&) { asked.push_back("bus"); }, owner);
    auto& tutorial = quarryDeal::manager::TutorialManager::instance();

    EXPECT_EQ(GlobalConfig::gameWidth, 800);
    EXPECT_EQ(GlobalConfig::gameHeight, 600);
    platform::app::Application::instance().setViewportSize(2160, 1080);
    EXPECT_EQ(GlobalConfig::gameWidth, 1536);
    EXPECT_EQ(GlobalConfig::gameHeight, 768);
    ASSERT_EQ(asked.size(), 4u);
    std::vector<std::string> views(asked.begin(), asked.begin() + 3);
    std::sort(views.begin(), views.end());
    EXPECT_EQ(views, (std::vector<std::string>{"minigameController", "preloaderController", "topHudController"}));
    EXPECT_EQ(tutorial.reorganizeCount(), 1);
    EXPECT_EQ(asked.back(), "bus") << "the popups come last";
    // The game layer takes its shift again too, so that the scene views in
    // it sit as at a start at that width.
    const auto& layer = startGame().gameView()->gameLayer();
    EXPECT_DOUBLE_EQ(layer->x(), quarryDeal::view::BaseView::shiftFor(1536));
    platform::app::Application::instance().setViewportSize(1024, 768);
    EXPECT_DOUBLE_EQ(layer->x(), 0.0);
}

TEST_F(StartupTest, ALaterLanguageSwitchRunsNoStartUpStepAgain) {
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    EXPECT_EQ(quarryDeal::manager::LanguageManager::byKey("game_refresh"), "The game will now refresh.");
    const auto steps = manager->stepsRun();
    BusRecorder bus({});

    // The HUD's switch: a new language, its file loaded as the raw asset.
    quarryDeal::manager::LanguageManager::switchLang("pl_PL");
    bool switched = false;
    quarryDeal::manager::LanguageManager::loadLanguage("en_EN", "", [&](bool) { switched = true; });
    ASSERT_TRUE(runUntil([&] { return switched; }));
    turn(5);
    EXPECT_EQ(manager->stepsRun(), steps);
    EXPECT_EQ(bus.count("cmd changeSceneCommand"), 0u);
    EXPECT_EQ(bus.count("cmd updateLivesCommand"), 0u);
}

}  // namespace
}  // namespace startup_test
