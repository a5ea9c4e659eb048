// Scene changes through the bus against fake controllers and small asset
// groups: the order of clean, free, load and start; the overlay; scene data
// that starts nothing; what a controller's init sees; the root view's layers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "platform/display/Stage.h"
#include "quarryDeal/command/CommandFactory.h"
#include "quarryDeal/command/CommandRunner.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/GameView.h"

using platform::Value;
using quarryDeal::config::ControllerNames;
using quarryDeal::config::LayerNames;
using quarryDeal::controller::SceneController;
using quarryDeal::view::BaseView;
using quarryDeal::view::GameView;

namespace {

// Stands in for a scene's real controller and writes what happens to it into the shared log as
// name, dot and event. The tests compare that log whole, so an extra, missing or reordered call
// fails them. The log is held by reference and belongs to the fixture, so a fake must not be
// called after the fixture's log is gone.
class FakeController : public quarryDeal::interfaces::IController {
public:
    // The entry is built from _name because the name parameter has already been moved from when
    // the body runs.
    FakeController(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {
        _log.push_back(_name + ".made");
    }
    // Keeps the data for later checks and notes whether the view already has a parent. A view
    // attached too early adds the suffix to the entry, and the exact log comparisons then fail.
    void init(const Value& data) override {
        inits.push_back(data);
        // The view is put into its layer only after init.
        _log.push_back(_name + ".init" + (view->parent() ? " (view already shown)" : ""));
    }
    std::shared_ptr<platform::display::DisplayObject> currentView() override { return view; }
    // The note is taken before the view leaves its layer, so it describes the moment the clean
    // begins. An empty std::function would throw when called, hence the test for it; without a
    // hook the entry is plain.
    void clean() override {
        _log.push_back(_name + ".clean" + (whileCleaning ? whileCleaning() : std::string()));
        view->removeFromParent();
    }
    std::shared_ptr<BaseView> view = std::make_shared<BaseView>();
    // What the clean notes about the moment it runs.
    std::function<std::string()> whileCleaning;
    // One entry for each init call, so its size counts the starts and back() is the latest data.
    std::vector<Value> inits;

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// Joins a real SceneController, command runner and view tree to fake scene controllers. Tests send
// commands on the bus, call pump() to let loads finish, then compare the log, the live controllers
// and the layers.
class Scenes : public AssetTest {
protected:
    // The order matters: the asset files and group list come first, then the controllers and
    // commands, then the listening runner. The scene controller is fetched and given the root view
    // last, when its name is registered and the layers exist.
    void SetUp() override {
        AssetTest::SetUp();
        // One small file per scene group, so each load takes a turn or two.
        for (const char* group : {"mapScene", "minigameScene", "topHud"})
            write(std::string("./assets/") + group + ".json", "{}");
        // The common group is listed with no files, which gives a load that can complete without
        // belonging to a scene that starts.
        assets().initWithList(listOf({{"mapScene", {"./assets/mapScene.json"}},
                                      {"minigameScene", {"./assets/minigameScene.json"}},
                                      {"topHud", {"./assets/topHud.json"}},
                                      {"common", {}}}));
        // The lambda copies the name pointer, so each registered maker keeps its own name after
        // the loop moves on. It runs when the factory needs a controller, not here, which is why
        // ".made" entries show the moment of creation.
        for (const char* name : {ControllerNames::MAP_CONTROLLER, ControllerNames::MINIGAME_CONTROLLER,
                                 ControllerNames::TOP_HUD_CONTROLLER})
            controllers.registerController(name, [this, name] {
                auto c = std::make_shared<FakeController>(name, log);
                // Each fake asks about the map group, whichever controller it is. The minigame's
                // clean can therefore also report that the map group is loaded, as the notify test
                // expects.
                c->whileCleaning = [this] { return loaded("mapScene") ? " (map group still loaded)" : ""; };
                // A second owner keeps each fake alive after the factory lets go of it, so a test
                // can still look at its view and inits.
                made.push_back(c);
                return c;
            });
        controllers.registerController<SceneController>(ControllerNames::SCENE_CONTROLLER);
        commands.registerCommands();
        runner.listen();

        stage = std::make_shared<platform::display::Stage>(1024, 768);
        root = std::make_shared<GameView>();
        // The root is on the stage before the layers are made; the popup layers end up as the
        // stage's children, not the root's.
        stage->addChild(root);
        root->initLayers();
        // The scene controller receives the view tree by reference, so the layers the tests
        // inspect are the ones it fills.
        scenes()->init(Value::object({{"gameView", Value::ref(root)}}));
    }
    void TearDown() override {
        // Listening ends while the factories the runner was built from still exist and before the
        // base fixture is torn down.
        runner.stopListening();
        AssetTest::TearDown();
    }

    std::shared_ptr<SceneController> scenes() {
        return controllers.getController<SceneController>(ControllerNames::SCENE_CONTROLLER);
    }
    // With true as the second argument, a name that has no live controller gives null, which the
    // tests use to show that a clean has dropped one. The cast also gives null for a controller
    // that is not a fake.
    std::shared_ptr<FakeController> live(const char* name) {
        return std::dynamic_pointer_cast<FakeController>(controllers.getControllerByID(name, true));
    }
    // Whether a group holds anything now.
    bool loaded(const char* group) { return assets().group(group)->assetCount() > 0; }
    // Sends an ordinary scene change. Nothing is pumped here, so a test can look at the state
    // between the bus call and the end of the load.
    void changeScene(const std::string& scene, Value data = Value::object()) {
        bus().executeChangeSceneCommand(scene, Value(), data);
    }
    // Sends the same command with the overlay mark added to the data. Callers pass a newly built
    // object, so adding the key disturbs nothing they check later.
    void overlay(const std::string& scene, Value data) {
        data.set("overlayScene", true);
        bus().executeChangeSceneCommand(scene, Value(), data);
    }

    quarryDeal::controller::ControllerFactory controllers;
    quarryDeal::command::CommandFactory commands;
    // Declared after both factories because it is built from them; members are destroyed in
    // reverse order, so it also goes before them.
    quarryDeal::command::CommandRunner runner{commands, controllers};
    std::shared_ptr<platform::display::Stage> stage;
    std::shared_ptr<GameView> root;
    std::vector<std::string> log;
    std::vector<std::shared_ptr<FakeController>> made;
};

}  // namespace

// Follows one full change in two steps, first the state inside the bus call and then the state
// after the load, with a HUD overlay present that must survive both.
TEST_F(Scenes, MapToLevelCleansFreesLoadsThenStarts) {
    changeScene("mapScene", Value::object({{"currentCountry", "area1"}, {"isInit", true}}));
    overlay("topHud", Value::object({{"lives", 5}}));
    // Both the map and the HUD loads complete here, so one pump is enough for two scenes.
    pump();
    auto map = live(ControllerNames::MAP_CONTROLLER);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->view->parent(), root->getLayerByName(LayerNames::MAP_LAYER).get());
    auto hud = live(ControllerNames::TOP_HUD_CONTROLLER);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->view->parent(), root->getLayerByName(LayerNames::HUD_LAYER).get());
    EXPECT_TRUE(loaded("mapScene"));
    EXPECT_FALSE(scenes()->changingInProgress());
    // Drops the entries of the setup so that the comparisons below hold the level change alone.
    log.clear();

    // The level, as the map starts it.
    Value level = Value::object({{"levelNumber", 3}});
    changeScene("minigameScene", Value::object({{"levelDefinition", level}, {"softBoosters", Value::array()}}));
    // Inside the bus call: the map is cleaned, then its group freed; the new
    // group's load has started but nothing is started yet.
    EXPECT_EQ(log, (std::vector<std::string>{"mapController.clean (map group still loaded)"}));
    EXPECT_EQ(live(ControllerNames::MAP_CONTROLLER), nullptr);
    EXPECT_FALSE(loaded("mapScene"));
    // The parent is gone because the fake's own clean removed the view; the local pointer keeps
    // the old controller readable.
    EXPECT_EQ(map->view->parent(), nullptr);
    EXPECT_TRUE(assets().group("minigameScene")->isLoading());
    EXPECT_TRUE(scenes()->changingInProgress());
    // The name already changes when the change begins, so it does not tell whether the scene has
    // started; the flag above does.
    EXPECT_EQ(scenes()->currentSceneName(), "minigameScene");

    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"mapController.clean (map group still loaded)",
                                             "minigameController.made", "minigameController.init"}));
    auto game = live(ControllerNames::MINIGAME_CONTROLLER);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->view->parent(), root->getLayerByName(LayerNames::MINI_GAME_LAYER).get());
    // Identity is checked, not equal content: a copied level would pass a comparison of values but
    // fail here.
    EXPECT_TRUE(game->inits.at(0).get("levelDefinition").sameAs(level)) << "the sender's own objects";
    EXPECT_FALSE(scenes()->changingInProgress());
    EXPECT_EQ(live(ControllerNames::TOP_HUD_CONTROLLER), hud) << "the HUD is untouched";
    // A single init, together with the same pointer above, shows that the HUD was neither remade
    // nor started again.
    EXPECT_EQ(hud->inits.size(), 1u);
    EXPECT_EQ(hud->view->parent(), root->getLayerByName(LayerNames::HUD_LAYER).get());
}

// Asking for the scene that is already current is not skipped: the old controller is cleaned and a
// new one is made with the new data.
TEST_F(Scenes, MapToMapMakesANewController) {
    changeScene("mapScene");
    pump();
    auto first = live(ControllerNames::MAP_CONTROLLER);
    changeScene("mapScene", Value::object({{"currentCountry", "area2"}}));
    pump();
    auto second = live(ControllerNames::MAP_CONTROLLER);
    ASSERT_NE(second, nullptr);
    // Since first still owns the old controller, the new one cannot reuse its address, so
    // different pointers do mean different objects.
    EXPECT_NE(second, first);
    EXPECT_EQ(log, (std::vector<std::string>{"mapController.made", "mapController.init",
                                             "mapController.clean (map group still loaded)", "mapController.made",
                                             "mapController.init"}));
    EXPECT_EQ(second->inits.at(0).get("currentCountry").asString(), "area2");
    EXPECT_TRUE(loaded("mapScene"));
}

TEST_F(Scenes, OverlayLeavesTheCurrentSceneAndTheFlagAlone) {
    changeScene("mapScene");
    EXPECT_TRUE(scenes()->changingInProgress());
    overlay("topHud", Value::object({{"lives", 4}}));
    EXPECT_TRUE(scenes()->changingInProgress()) << "the HUD neither sets nor clears the flag";
    EXPECT_EQ(scenes()->currentSceneName(), "mapScene");
    // Neither scene may create its controller while its load is pending.
    EXPECT_TRUE(log.empty());
    pump();
    EXPECT_FALSE(scenes()->changingInProgress());

    // The HUD controller looked up before its scene starts is the one started.
    auto early = controllers.getControllerByID(ControllerNames::TOP_HUD_CONTROLLER);
    overlay("topHud", Value::object({{"lives", 3}}));
    pump();
    auto hud = live(ControllerNames::TOP_HUD_CONTROLLER);
    EXPECT_EQ(hud, early);
    // The HUD was already started with lives 4, so the latest entry is read; the first would still
    // hold the old value.
    EXPECT_EQ(hud->inits.back().get("lives").asInt(), 3);
    EXPECT_EQ(live(ControllerNames::MAP_CONTROLLER)->inits.size(), 1u);
}

TEST_F(Scenes, NotifyFalseLoadsWithoutStartingAnything) {
    changeScene("minigameScene");
    pump();
    log.clear();
    // The level's background reload of the map group.
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"notify", false}}));
    pump();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(loaded("mapScene"));
    EXPECT_EQ(live(ControllerNames::MAP_CONTROLLER), nullptr);

    // The same through a scene change: the group loads, nothing starts.
    changeScene("mapScene", Value::object({{"notify", false}}));
    pump();
    // The clean reports the map group as loaded because the background preload above filled it,
    // although the map is only now being changed to.
    EXPECT_EQ(log, (std::vector<std::string>{"minigameController.clean (map group still loaded)"}));
    EXPECT_EQ(live(ControllerNames::MAP_CONTROLLER), nullptr);
    EXPECT_TRUE(scenes()->changingInProgress()) << "no start: the change stays under way";
}

// Control keys such as layerName and sceneName steer the start but must not reach init, while the
// sender's other keys pass through with their values uncopied.
TEST_F(Scenes, InitSeesOnlyTheSendersSceneData) {
    Value boosters = Value::array({true, false, false, false});
    bus().executeInitSceneCommand(ControllerNames::MAP_CONTROLLER,
                                  Value::object({{"layerName", LayerNames::MAP_LAYER},
                                                 {"sceneName", "mapScene"},
                                                 {"additionalScenesToPreload", Value::array({"x"})},
                                                 {"currentCountry", "area4"},
                                                 {"omitInPreload", true},
                                                 {"softBoosters", boosters}}));
    // No pump is needed: the init command makes and starts the controller inside the bus call.
    auto map = live(ControllerNames::MAP_CONTROLLER);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->inits.at(0).keys(), (std::vector<std::string>{"currentCountry", "omitInPreload", "softBoosters"}));
    EXPECT_TRUE(map->inits.at(0).get("softBoosters").sameAs(boosters));
    // The layer name was filtered out of the init data, yet it still decides where the view goes.
    EXPECT_EQ(map->view->parent(), root->getLayerByName(LayerNames::MAP_LAYER).get());
    EXPECT_EQ(log, (std::vector<std::string>{"mapController.made", "mapController.init"}));

    // A start through the scene change: the same filter over the whole message.
    changeScene("minigameScene", Value::object({{"isNew", true}}));
    pump();
    auto game = live(ControllerNames::MINIGAME_CONTROLLER);
    ASSERT_NE(game, nullptr);
    // Comparing the whole text catches any key that the scene change adds for its own use and lets
    // through.
    EXPECT_EQ(game->inits.at(0).toJsonText(), R"({"isNew":true})");
}

TEST_F(Scenes, ACommonLoadStartsNothingAndEndsTheChange) {
    changeScene("mapScene");
    EXPECT_TRUE(scenes()->changingInProgress());
    // The map's own load is held back here, so only "common" completes.
    assets().disposeAssetManagerBySceneName("mapScene");
    assets().preloadAssetsBySceneName("common");
    pump();
    // With no controller made, the flag can't have been cleared by a start; the completed common
    // load alone ends the change.
    EXPECT_FALSE(scenes()->changingInProgress());
    EXPECT_TRUE(log.empty());
}

TEST_F(Scenes, LayersInTheirOrderAndPopupLayersOnTheStage) {
    const auto& game = root->gameLayer();
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_EQ(root->getChildAt(0), game);
    std::vector<std::string> inGame;
    for (const auto& child : game->children()) inGame.push_back(child->name());
    EXPECT_EQ(inGame, (std::vector<std::string>{"mapLayer", "miniGameLayer", "hudLayer", "tutorialLayer",
                                                "preloaderLayer"}));
    std::vector<std::string> onStage;
    for (const auto& child : stage->children()) onStage.push_back(child->name());
    // The unnamed first child is the root view itself. The popup layers follow it, so they are
    // drawn above the whole game.
    EXPECT_EQ(onStage, (std::vector<std::string>{"", "defaultPopupLayer", "middlePopupLayer", "topPopupLayer"}));
    EXPECT_EQ(root->getLayerByName("noSuchLayer"), nullptr);
    // An unknown layer name is refused with false, and the lookup above gives null for it.
    EXPECT_FALSE(root->addViewToLayer("noSuchLayer", std::make_shared<BaseView>()));
    EXPECT_EQ(scenes()->currentView(), game);

    auto first = std::make_shared<BaseView>(), second = std::make_shared<BaseView>();
    root->addViewToLayer(LayerNames::TUTORIAL_LAYER, first);
    root->addViewToLayer(LayerNames::TUTORIAL_LAYER, second);
    EXPECT_EQ(root->getLayerByName(LayerNames::TUTORIAL_LAYER)->getChildAt(1), second) << "added on top";
}

// The width is scaled to a height of 768 and cut to a whole number, then a quarter of what exceeds
// 1024 is the shift. For 1920 by 1080 that is 1365, so 341 / 4 = 85.25; for 768 by 768 it is -256
// / 4 = -64.
TEST(BaseViewShift, QuarterOfTheWidthBeyondTheDesign) {
    struct Case {
        int pixelWidth, pixelHeight;
        double shift;
    };
    for (const Case& c : {Case{1920, 1080, 85.25}, Case{1024, 768, 0.0}, Case{2160, 1080, 128.0},
                          Case{768, 768, -64.0}}) {
        SCOPED_TRACE(c.pixelWidth);
        // The application is one shared instance, so each case starts from a reset and not from
        // the previous viewport.
        platform::app::Application::resetForTests();
        platform::app::Application::instance().setViewportSize(c.pixelWidth, c.pixelHeight);
        auto layer = std::make_shared<BaseView>();
        auto scene = std::make_shared<BaseView>();
        layer->addChild(scene);
        EXPECT_DOUBLE_EQ(layer->x(), c.shift);
        // Layer and scene each shift themselves, and nesting adds the two: 85.25 twice is 170.5,
        // half of the extra 341.
        EXPECT_DOUBLE_EQ(scene->localToGlobal({0, 0}).x, 2 * c.shift) << "shifted twice, the design is centred";
    }
    // A view made before a resize takes the new shift on reorganizeAssets.
    platform::app::Application::instance().setViewportSize(1024, 768);
    auto view = std::make_shared<BaseView>();
    platform::app::Application::instance().setViewportSize(1920, 1080);
    // A resize alone leaves an existing view where it was.
    EXPECT_DOUBLE_EQ(view->x(), 0.0);
    view->reorganizeAssets();
    EXPECT_DOUBLE_EQ(view->x(), 85.25);
    // Leaves no changed viewport behind for tests that run later in the same process.
    platform::app::Application::resetForTests();
}
