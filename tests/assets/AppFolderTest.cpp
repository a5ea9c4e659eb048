// The built application folder against the built-in asset list: every
// listed file is there and loads, names are unique across the groups, the
// animation bundles hold their frames and description, every layout builds
// without a missing texture, and the tutorial deal is the shipped one.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AssetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "quarryDeal/command/CommandFactory.h"
#include "quarryDeal/command/CommandRunner.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/controller/LevelStart.h"
#include "quarryDeal/controller/MapController.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/controller/TopHudController.h"
#include "quarryDeal/utils/RemoteDataParser.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/view/hud/TopHudView.h"
#include "quarryDeal/view/map/MapView.h"

using platform::Value;
using quarryDeal::manager::MainAssetManager;
using quarryDeal::manager::SceneAssetManager;
using quarryDeal::view::LayoutTool;

namespace {

// These strings serve both as the sceneName entries searched for in the asset list and as the
// group names passed to the asset manager, so they must match both.
const std::vector<std::string> SCENE_GROUPS = {"common", "mapScene", "topHud", "minigameScene"};

// Returns the extension with its dot, as in ".json". The callers compare it case-sensitively, so
// ".JSON" would fall through their branches.
std::string extensionOf(const std::string& path) {
    return std::filesystem::path(SceneAssetManager::stripQuery(path)).extension().string();
}

// Counts the placeholders shown for textures that are not loaded.
int missingTextures(const platform::display::DisplayObject& object) {
    // Counts the object itself first and then recurses into containers, so a placeholder is found
    // at any depth. An object that is not a container ends the recursion.
    int n = dynamic_cast<const quarryDeal::view::MissingTexturePlaceholder*>(&object) ? 1 : 0;
    if (auto* c = dynamic_cast<const platform::display::DisplayObjectContainer*>(&object))
        for (const auto& child : c->children()) n += missingTextures(*child);
    return n;
}

// Shared ground for the tests below. SetUp points the app at the built folder and reads the
// built-in list; a test that needs loaded assets then calls loadAll itself, while the plain file
// checks skip that cost.
class AppFolder : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The folder is set before the asset manager is initialised and before any path is
        // resolved, so lookups go to the built files.
        app().setAppDirectory(QD_TEST_APP_DIR);
        list = MainAssetManager::builtInAssetList();
        assets().init();
    }
    // Loads the scene groups, collecting the loader's log lines.
    void loadAll(platform::LogCapture& log) {
        // Requests all the groups first and lets one pump work through them. The log is read after
        // that pump, as the complaints do not exist before it. The capture has to be created by
        // the caller before this call to see the loader's lines.
        for (const auto& g : SCENE_GROUPS) assets().preloadAssetsBySceneName(g, Value::object({{"notify", false}}));
        pump();
        // Lines below Warning are ignored, so ordinary progress messages do not count as
        // complaints.
        for (const auto& line : log.lines())
            if (line.level >= platform::LogLevel::Warning) loaderComplaints.push_back(line.text);
    }
    // Walks the list of scenes and copies the entries of the matching group in list order, keeping
    // duplicates. A name the list does not have gives an empty vector, which is what the
    // "notCached" check relies on.
    std::vector<std::string> paths(const std::string& group) const {
        std::vector<std::string> out;
        const Value& scenes = list.get("scenes");
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (scenes.at(i).get("sceneName").asString() == group)
                for (std::size_t k = 0; k < scenes.at(i).get("assets").size(); ++k)
                    out.push_back(scenes.at(i).get("assets").at(k).asString());
        return out;
    }

    // The built-in asset list as a JSON-like value, filled in SetUp; paths() reads from it.
    Value list;
    std::vector<std::string> loaderComplaints;
};

}  // namespace

TEST_F(AppFolder, TheListHasItsGroupsAndEveryFileIsThere) {
    std::map<std::string, std::size_t> counts;
    for (const auto& g : SCENE_GROUPS) counts[g] = paths(g).size();
    // The listed files, plus the game's own atlases (theme, particles,
    // screens, ...) and three popup layouts at the end of "common".
    EXPECT_EQ(counts["mapScene"], 38u);
    // A lower bound, unlike the exact counts around it, so a further atlas in "common" does not
    // fail the test. The other three groups have to be updated here whenever their lists change.
    EXPECT_GE(counts["common"], 67u + 7u);
    EXPECT_EQ(counts["topHud"], 1u);
    EXPECT_EQ(counts["minigameScene"], 45u);
    const auto common = paths("common");
    // The three popup layouts are compared by position, so an entry appended to "common" after
    // them fails here even if the file is fine.
    EXPECT_EQ(std::vector<std::string>(common.end() - 3, common.end()),
              (std::vector<std::string>{"./assets/common/popups/adPopup.json", "./assets/common/popups/bonusPopup.json",
                                        "./assets/common/popups/FriendsPermissionPopup.json"}));
    EXPECT_TRUE(paths("notCached").empty());

    // Missing files are gathered instead of asserted one by one, so a single run names all of
    // them.
    std::vector<std::string> absent;
    for (const auto& g : SCENE_GROUPS)
        for (const auto& p : paths(g))
            if (!std::filesystem::is_regular_file(app().appPath(SceneAssetManager::stripQuery(p)))) absent.push_back(p);
    EXPECT_TRUE(absent.empty()) << "not in the application folder: " << testing::PrintToString(absent);
}

TEST_F(AppFolder, EveryFileLoadsAndIsFoundByNameInItsGroup) {
    platform::LogCapture log;
    loadAll(log);
    EXPECT_TRUE(loaderComplaints.empty()) << testing::PrintToString(loaderComplaints);

    for (const auto& g : SCENE_GROUPS) {
        // Each asset is looked up in the group that lists it, by its asset name rather than its
        // path. A file that landed in another group therefore counts as not found.
        SceneAssetManager* group = assets().group(g);
        for (const auto& p : paths(g)) {
            SCOPED_TRACE(p);
            const std::string name = SceneAssetManager::assetNameOf(p), ext = extensionOf(p);
            // Stays true for extensions without a branch, such as pictures and atlas XML. Those
            // are covered by the loader's complaints and the texture checks after the loop.
            bool found = true;
            // Fonts differ from the other kinds: they are asked for in the display library's own
            // registry, not in the group.
            if (ext == ".json") found = group->getJson(name).isObject();
            else if (ext == ".pex") found = group->getXML(name) != nullptr;
            else if (ext == ".mp3") found = group->getSound(name) != nullptr;
            else if (ext == ".zip") found = group->getZIP(name) != nullptr;
            else if (ext == ".fnt") found = platform::display::getBitmapFont(name) != nullptr;
            EXPECT_TRUE(found);
        }
    }
    // Lone pictures are textures of their own name; atlases fill their groups.
    EXPECT_NE(assets().getTexture("background_metal_circle", "common"), nullptr);
    EXPECT_NE(assets().getTexture("message_header", "common"), nullptr);
    // "topHud" is left out, since its single listed file is not required to bring textures.
    for (const char* g : {"common", "mapScene", "minigameScene"})
        EXPECT_GT(assets().group(g)->textureNames().size(), 10u) << g;
    EXPECT_NE(platform::display::getBitmapFont(quarryDeal::config::FontNames::MAIN_FONT), nullptr);
}

// A lookup without a group could return either of two assets that share a name. The test collects
// the clashes of files and of textures in one list, so a failure shows them together.
TEST_F(AppFolder, NamesFoundWithoutAGroupAreUniqueAcrossGroups) {
    // File names of the kinds looked up by name.
    std::map<std::string, std::string> owner;
    // Shared by both passes; texture entries carry the prefix "texture " to tell them apart.
    std::vector<std::string> clashes;
    for (const auto& g : SCENE_GROUPS)
        for (const auto& p : paths(g)) {
            const std::string ext = extensionOf(p);
            // Other kinds are skipped: an atlas XML and its PNG, for instance, may properly share
            // a name. The four kinds kept here share one name space, so a .json and an .mp3 of the
            // same name clash too, even within one group.
            if (ext != ".json" && ext != ".mp3" && ext != ".pex" && ext != ".zip") continue;
            const std::string name = SceneAssetManager::assetNameOf(p);
            // emplace leaves an existing entry alone, so on a clash it->second still names the
            // group that had the name first.
            auto [it, fresh] = owner.emplace(name, g);
            if (!fresh) clashes.push_back(name + " in " + it->second + " and " + g);
        }
    // Texture names of the atlases and pictures.
    platform::LogCapture log;
    loadAll(log);
    // A separate map from the one for files, so a texture may be called the same as a layout or a
    // sound without being reported.
    std::map<std::string, std::string> textureOwner;
    for (const auto& g : SCENE_GROUPS)
        for (const auto& name : assets().group(g)->textureNames()) {
            auto [it, fresh] = textureOwner.emplace(name, g);
            if (!fresh) clashes.push_back("texture " + name + " in " + it->second + " and " + g);
        }
    EXPECT_TRUE(clashes.empty()) << testing::PrintToString(clashes);
}

TEST_F(AppFolder, AnimationBundlesHoldTheirFramesAndDescription) {
    platform::LogCapture log;
    loadAll(log);
    for (const char* name : {"brambleHovering", "butterflyFlight", "fishAnimation", "whirlLastLevel", "frogJumpAnimation"}) {
        SCOPED_TRACE(name);
        auto zip = assets().getZIP(name, "mapScene");
        ASSERT_NE(zip, nullptr);
        // A view with an explicit length, because an archive contains zero bytes that would end a
        // C string. It does not own the data and is valid as long as zip is.
        const std::string_view bytes(reinterpret_cast<const char*>(zip->data()), zip->size());
        // ZIP records begin with the letters "PK", so this tells an archive from some other file
        // under the same name.
        EXPECT_EQ(bytes.substr(0, 2), "PK");
        // A ZIP stores member names as plain text in its headers, even when the contents are
        // compressed. Searching the raw bytes therefore finds them without unpacking. The picture
        // and its XML must carry the bundle's own name.
        for (const std::string& member : {std::string("animation.json"), std::string(name) + ".png", std::string(name) + ".xml"})
            EXPECT_NE(bytes.find(member), std::string_view::npos) << member;
    }
}

// Goes through every listed layout twice over: first that each builds with no placeholder in its
// tree, then that selected ones contain the parts expected by name.
TEST_F(AppFolder, EveryLayoutBuildsWithItsTexturesAndNamedParts) {
    platform::LogCapture log;
    loadAll(log);
    for (const auto& g : SCENE_GROUPS)
        for (const auto& p : paths(g)) {
            const std::string name = SceneAssetManager::assetNameOf(p);
            // The tutorial definition is a .json too, but it holds card deals and not a display
            // tree, so it is left out.
            if (extensionOf(p) != ".json" || name == "tutorialCardsDefinition") continue;
            SCOPED_TRACE(name);
            auto tree = LayoutTool::prepareLayoutByName(name);
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(missingTextures(*tree), 0);
        }

    // Returns the names that were not found, so comparing with an empty list prints exactly what
    // is missing. If the tree is null or not a container, every name comes back as missing instead
    // of crashing the test.
    auto has = [](const platform::display::DisplayObjectPtr& tree, std::initializer_list<const char*> names) {
        auto* root = dynamic_cast<platform::display::DisplayObjectContainer*>(tree.get());
        std::vector<std::string> missing;
        for (const char* n : names)
            if (!root || !root->getChildByName(n)) missing.push_back(n);
        return missing;
    };
    const std::vector<std::string> none;
    EXPECT_EQ(has(LayoutTool::prepareLayoutByName("minigameScene"),
                  {"spawning_point", "counter_background", "deck_size", "deck", "shadowDeck", "hand",
                   "jocker_placeholder", "jocker_counter", "jockerAdd", "end_game", "buy_cards"}),
              none);
    EXPECT_EQ(has(LayoutTool::prepareLayoutByName("topHud"),
                  {"mapElements", "minigameElements", "hardCurrencyContainer", "pauseContainer", "soundsContainer",
                   "musicContainer", "languageContainer", "langPanel"}),
              none);
    EXPECT_EQ(has(LayoutTool::prepareLayoutByName("errorPopup"), {"poptop_text", "boostersTitle", "okButton", "closeButton"}),
              none);
    EXPECT_EQ(has(LayoutTool::prepareLayoutByName("maintenanceModePopup"), {"text", "closeButton"}), none);
    EXPECT_EQ(has(LayoutTool::prepareLayoutByName("adPopup"), {"adContainer", "okButton", "closeButton"}), none);
    EXPECT_EQ(has(LayoutTool::prepareLayoutByName("mapScene"), {"bookMap", "arrowLeft", "arrowRight", "countryName", "stars"}),
              none);
    // Nine area pages with twenty levels each, 180 level containers in total. The layout names run
    // from "area1Map" to "area9Map" and the children from "level_1" to "level_20".
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        auto page = LayoutTool::prepareLayoutByName("area" + std::to_string(n) + "Map");
        std::vector<std::string> levels;
        for (int k = 1; k <= 20; ++k) levels.push_back("level_" + std::to_string(k));
        auto* root = dynamic_cast<platform::display::DisplayObjectContainer*>(page.get());
        ASSERT_NE(root, nullptr);
        for (const auto& l : levels) {
            // The cast gives null both when the child is absent and when it is not a container, so
            // the assertion covers the two cases before its parts are looked up.
            auto level = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(root->getChildByName(l));
            ASSERT_NE(level, nullptr) << l;
            EXPECT_NE(level->getChildByName("plateButton"), nullptr);
            EXPECT_NE(level->getChildByName("levelNumber"), nullptr);
            EXPECT_NE(level->getChildByName("starsContainer"), nullptr);
        }
    }
}

// Compares the deals as JSON text, so a changed card, a changed position and a changed order of
// keys all fail.
TEST_F(AppFolder, TutorialDealsOfTheFirstTwoLevels) {
    platform::LogCapture log;
    loadAll(log);
    Value deals = assets().getJson("tutorialCardsDefinition", "common");
    EXPECT_EQ(deals.keys(), (std::vector<std::string>{"area1_level_1", "area1_level_2"}));
    EXPECT_EQ(deals.get("area1_level_1").toJsonText(),
              R"({"0":"A","1":"K","2":"A","3":"2","4":"J","5":"Q","6":"10","7":"3","8":"4","9":"5","10":"6","11":"7","12":"8","13":"2","14":"9"})");
    // The second deal names 9 positions, from 4 to 20 with gaps, whereas the first covers 0 to 14
    // without any.
    EXPECT_EQ(deals.get("area1_level_2").toJsonText(),
              R"({"4":"5","5":"A","9":"10","13":"A","16":"2","17":"J","18":"4","19":"3","20":"8"})");
}

// Wires up the controllers, commands and display layers, then drives them through scene change
// commands alone. The map and the HUD come up together, then the level replaces the map while the
// HUD remains. The order of the steps matters: registration and listening first, layers next, then
// the common assets, and last the scenes.
TEST_F(AppFolder, ScenesRunEndToEndWithTheMapTheHudAndTheLevel) {
    using namespace quarryDeal::controller;
    using quarryDeal::config::ControllerNames;
    using quarryDeal::config::LayerNames;
    ControllerFactory controllers;
    controllers.registerController<SceneController>(ControllerNames::SCENE_CONTROLLER);
    controllers.registerController<MapController>(ControllerNames::MAP_CONTROLLER);
    // The seed's progress: a page to build.
    {
        // Read straight from the built folder, so the map is created from the same seed progress
        // that was put there.
        std::ifstream in(std::filesystem::path(QD_TEST_APP_DIR) / "localConfig.json");
        std::stringstream text;
        text << in.rdbuf();
        const Value seed = Value::parse(text.str());
        // Global state shared with the controllers. It is filled before the first scene change, as
        // the map and level definitions come from it, and set back to null at the end so that
        // later tests do not inherit it.
        quarryDeal::config::GlobalConfig::mapData =
            quarryDeal::utils::RemoteDataParser::parseInitMapData(seed.get("x_countries"), seed);
    }
    controllers.registerController<MinigameController>(ControllerNames::MINIGAME_CONTROLLER);
    controllers.registerController<TopHudController>(ControllerNames::TOP_HUD_CONTROLLER);
    // Installs the real top bar view in the controller's shared services, so its pictures can be
    // checked below. resetServicesForTests undoes this at the end.
    TopHudController::services().makeView = [] { return std::make_shared<quarryDeal::view::hud::TopHudView>(); };
    quarryDeal::command::CommandFactory commands;
    commands.registerCommands();
    quarryDeal::command::CommandRunner runner(commands, controllers);
    // Scene changes are sent over the bus, so the runner has to be listening before the first one
    // is executed.
    runner.listen();
    auto stage = std::make_shared<platform::display::Stage>(1024, 768);
    auto root = std::make_shared<quarryDeal::view::GameView>();
    stage->addChild(root);
    // Creates the layers that getLayerByName finds below, and runs before the scene controller is
    // given the view.
    root->initLayers();
    controllers.getController<SceneController>(ControllerNames::SCENE_CONTROLLER)
        ->init(Value::object({{"gameView", Value::ref(root)}}));
    // The common group is loaded and pumped through before any scene is requested; both scenes
    // then start with it in place.
    assets().preloadAssetsBySceneName("common");
    pump();

    platform::LogCapture log;
    bus().executeChangeSceneCommand("mapScene", Value(), Value::object({{"currentCountry", "area3"}, {"isInit", true}}));
    // Marked as an overlay, so it joins the map instead of replacing it: the checks below find
    // both views attached, each on its own layer.
    bus().executeChangeSceneCommand("topHud", Value(), Value::object({{"overlayScene", true}, {"lives", 5}}));
    pump();
    auto map = controllers.getController<MapController>(ControllerNames::MAP_CONTROLLER, true);
    ASSERT_NE(map, nullptr);
    auto mapView = std::dynamic_pointer_cast<quarryDeal::view::MapView>(map->view());
    ASSERT_NE(mapView, nullptr);
    EXPECT_EQ(mapView->parent(), root->getLayerByName(LayerNames::MAP_LAYER).get());
    // Asserted before the children and the page are examined, since those exist once the view has
    // been built.
    ASSERT_TRUE(map->isBuilt());
    ASSERT_EQ(mapView->numChildren(), 2) << "the background and the book";
    ASSERT_NE(mapView->page(), nullptr);
    EXPECT_EQ(mapView->levels().size(), 20u);
    EXPECT_EQ(missingTextures(*mapView), 0);
    // Five is the number of animation bundles checked for their frames above. The clips are
    // static, shared by all map views, which is why resetForTests is called at the end.
    EXPECT_EQ(quarryDeal::view::MapView::clips().size(), 5u) << "every decoration bundle converts";
    // The whole argument object is matched as text, including the order of its keys, so the
    // capture has to exist before the map scene is requested.
    EXPECT_TRUE(log.contains(R"(MapController init {"currentCountry":"area3","isInit":true})"));
    auto hud = controllers.getController<TopHudController>(ControllerNames::TOP_HUD_CONTROLLER, true);
    ASSERT_NE(hud, nullptr);
    auto bar = std::dynamic_pointer_cast<quarryDeal::view::hud::TopHudView>(hud->hudView());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), root->getLayerByName(LayerNames::HUD_LAYER).get());
    EXPECT_TRUE(bar->isBuilt());
    EXPECT_EQ(missingTextures(*bar), 0) << "every picture of both looks of the top bar is drawn";

    // The first level of the seed's map, on the level controller with its
    // default (headless) board view.
    const auto level = level_start::levelDefinitionFor("area1", 1);
    ASSERT_NE(level, nullptr);
    // Sent without "overlayScene", so this scene takes the place of the map. The checks after the
    // pump rely on that difference.
    bus().executeChangeSceneCommand(
        "minigameScene", Value(),
        Value::object({{"levelDefinition", Value::ref(level)}, {"softBoosters", level_start::noSoftBoosters()}}));
    pump();
    auto game = controllers.getController<MinigameController>(ControllerNames::MINIGAME_CONTROLLER, true);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->levelDefinition().levelName(), level->levelName());
    EXPECT_FALSE(game->board().empty()) << "the level is dealt from the seed's definition";
    // The local shared pointer keeps the old view alive after the scene has dropped it, so its
    // emptied state and its missing parent can still be examined.
    EXPECT_EQ(mapView->numChildren(), 0) << "the map was cleaned";
    EXPECT_EQ(mapView->parent(), nullptr);
    quarryDeal::view::MapView::resetForTests();
    quarryDeal::config::GlobalConfig::mapData = nullptr;
    // Leaving the scene must also release its assets, not just detach the view.
    EXPECT_EQ(assets().group("mapScene")->assetCount(), 0u);
    // The same bar object as before is still on the HUD layer, so an ordinary scene change leaves
    // the overlay in place.
    EXPECT_EQ(bar->parent(), root->getLayerByName(LayerNames::HUD_LAYER).get()) << "the HUD stays";
    // Ends the listening begun above before the local runner, and the commands and controllers it
    // was given, go out of scope.
    runner.stopListening();
    TopHudController::resetServicesForTests();
}
