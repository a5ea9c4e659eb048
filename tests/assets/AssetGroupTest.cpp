// Asset groups against small fixture folders: loading over turns of the
// main loop, progress by files, completion and its scene data, abandoned
// and late loads, lookups, one-off files and kinds by extension.
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/sound/Sound.h"

using platform::Value;
using quarryDeal::manager::MainAssetManager;
using quarryDeal::manager::SceneAssetManager;

namespace {

// cloud_10 stands before cloud_02 here, so a result in name order can be told from one in file
// order. The clouds are 4 wide and the sun 8, which lets a region be recognised by its width, and
// all three fit the 16 x 8 picture written for this atlas.
constexpr const char* ATLAS_XML = R"(<TextureAtlas imagePath="atlas.png">
  <SubTexture name="cloud_10" x="0" y="0" width="4" height="4"/>
  <SubTexture name="cloud_02" x="4" y="0" width="4" height="4"/>
  <SubTexture name="sun" x="8" y="0" width="8" height="8"/>
</TextureAtlas>)";

// A font whose page is the region "tiny" of the atlas loaded with it.
constexpr const char* FONT_FNT = R"(<font><info face="tiny" size="8"/><common lineHeight="8" base="7"/>
  <chars><char id="65" x="0" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="5"/></chars></font>)";
constexpr const char* FONT_ATLAS_XML = R"(<TextureAtlas imagePath="fonts.png">
  <SubTexture name="tiny" x="0" y="0" width="8" height="8"/>
</TextureAtlas>)";

// Records what the loads report, so a test starts a load, pumps the main loop and then reads the
// two vectors. Nothing empties them between loads: a test that runs several loads clears them
// itself or counts the sum.
class AssetGroups : public AssetTest {
protected:
    // The base set-up resets the dispatcher and the facade, so the listeners are added after it;
    // added before, they would sit on state that is then reset.
    void SetUp() override {
        AssetTest::SetUp();
        // Progress is heard on the game's dispatcher while completion is heard on the facade
        // itself; each listener has to sit on the right one or its vector stays empty.
        bus().addEventListener(
            MainAssetManager::PRELOAD_PROGRESS,
            [this](platform::Event& e) { progress.push_back(e.data().get("progress").asNumber()); }, owner);
        assets().addEventListener(
            MainAssetManager::PRELOAD_COMPLETE, [this](platform::Event& e) { completions.push_back(e.data()); },
            owner);
    }

    // "mapScene": n JSON files named map_0 ... map_{n-1}.
    void initMapGroup(int n) {
        // The list follows the number order, and the file name without folder and extension
        // becomes the lookup name: ./assets/map/map_7.json is read back as "map_7".
        std::vector<std::string> paths;
        for (int i = 0; i < n; ++i) {
            const std::string path = "./assets/map/map_" + std::to_string(i) + ".json";
            write(path, "{\"i\": " + std::to_string(i) + "}");
            paths.push_back(path);
        }
        assets().initWithList(listOf({{"mapScene", paths}}));
    }

    platform::Lifetime owner;
    std::vector<double> progress;
    std::vector<Value> completions;
};

}  // namespace

TEST_F(AssetGroups, LoadRunsOverTurnsAndCountsProgressByFiles) {
    initMapGroup(10);
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"currentCountry", "area2"}}));
    EXPECT_TRUE(progress.empty()) << "nothing is read inside the call";
    EXPECT_TRUE(assets().group("mapScene")->isLoading());

    const int turns = pump();
    // The division rounds down, so the bound is a loose lower limit: were FILES_PER_TURN 4, ten
    // files would need three turns and the check would ask for two.
    EXPECT_GE(turns, 10 / SceneAssetManager::FILES_PER_TURN) << "a few files per turn, not all at once";
    ASSERT_EQ(progress.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(progress[i], (i + 1) * 10.0);
    EXPECT_EQ(progress.back(), 100.0) << "the last report is exactly 100";

    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].toJsonText(), R"({"currentCountry":"area2","sceneName":"mapScene"})");
    EXPECT_EQ(assets().getJson("map_7", "mapScene").get("i").asInt(), 7);
    EXPECT_EQ(assets().getJson("map_7").get("i").asInt(), 7) << "found without naming the group";
}

TEST_F(AssetGroups, CompletionCarriesACopyOfTheSceneDataWithTheGroupsName) {
    initMapGroup(1);
    Value level = Value::object({{"n", 3}});
    // The sender's own "sceneName" collides with the member the manager sets, which is the case
    // where a copy matters: written into the sender's object, the group's name would replace
    // "elsewhere".
    Value data = Value::object({{"sceneName", "elsewhere"}, {"levelDefinition", level}});
    assets().preloadAssetsBySceneName("mapScene", data);
    pump();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].get("sceneName").asString(), "mapScene") << "the group's name wins";
    // The copy is shallow. A handler that changes the level object changes the sender's too.
    EXPECT_TRUE(completions[0].get("levelDefinition").sameAs(level)) << "objects inside are the sender's";
    EXPECT_EQ(data.get("sceneName").asString(), "elsewhere") << "the sender's object is not changed";

    completions.clear();
    assets().preloadAssetsBySceneName("mapScene");
    pump();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].toJsonText(), R"({"sceneName":"mapScene"})");
}

TEST_F(AssetGroups, NotifyFalseReportsProgressButNoCompletion) {
    initMapGroup(3);
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"notify", false}}));
    pump();
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(assets().getJson("map_2", "mapScene").isNull()) << "the files are loaded all the same";

    // Anything but false (missing, true, a number) still notifies.
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"notify", 0}}));
    pump();
    // The first load added no entry, so this one belongs to the second. 0 is a number and not the
    // boolean false, so it does not silence the event.
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(AssetGroups, ALoadStartedAgainOrDisposedNeverCompletesLate) {
    // Twelve files have to be more than one turn reads, or the single turns run below would not
    // leave a load half-way.
    initMapGroup(12);
    // Started twice before anything ran: one completion, with the second data.
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"load", 1}}));
    // The second call replaces the queued load instead of joining it, so one completion comes and
    // it carries the newer data.
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"load", 2}}));
    pump();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].get("load").asInt(), 2);

    // Started again half-way: the first load's remaining turns are dropped.
    completions.clear();
    progress.clear();
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"load", 3}}));
    app().runTasks();
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"load", 4}}));
    pump();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].get("load").asInt(), 4);
    // Load 4 starts from the first file again and reports all twelve. Were FILES_PER_TURN 4, the
    // sum would be 16, and one more leftover turn of load 3 would make it 20.
    EXPECT_EQ(progress.size(), SceneAssetManager::FILES_PER_TURN + 12u) << "the first load reported one turn only";

    // Disposed half-way: nothing completes, nothing stays.
    completions.clear();
    assets().preloadAssetsBySceneName("mapScene", Value::object({{"load", 5}}));
    app().runTasks();
    // Disposing has to cancel the turns still queued; otherwise the pump that follows would fill
    // the emptied group again and raise its completion.
    assets().disposeAssetManagerBySceneName("mapScene");
    pump();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(assets().group("mapScene")->assetCount(), 0u);
    EXPECT_FALSE(assets().group("mapScene")->isLoading());
}

TEST_F(AssetGroups, EmptyGroupCompletesWithFullProgress) {
    assets().initWithList(listOf({{"topHud", {}}}));
    assets().preloadAssetsBySceneName("topHud", Value::object({{"lives", 5}}));
    pump();
    // With no file to report for, a single 100 still goes out, so a listener that waits for full
    // progress is not left waiting.
    EXPECT_EQ(progress, (std::vector<double>{100.0}));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].get("sceneName").asString(), "topHud");
}

TEST_F(AssetGroups, UnreadableFilesAreSkippedAndTheLoadStillCompletes) {
    write("./assets/good.json", R"({"ok": true})");
    write("./assets/broken.json", "{not json");
    write("./assets/broken_picture.png", "not a picture");
    // The good file comes last: that it can be read afterwards shows the load went on past all
    // three failures, which are a missing file, bad JSON and bad picture data.
    assets().initWithList(listOf({{"common", {"./assets/missing.json", "./assets/broken.json",
                                              "./assets/broken_picture.png", "./assets/good.json"}}}));
    platform::LogCapture log;
    assets().preloadAssetsBySceneName("common");
    pump();
    EXPECT_EQ(progress.size(), 4u) << "every listed file counts";
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(log.contains("missing.json"));
    EXPECT_TRUE(log.contains("broken.json"));
    EXPECT_TRUE(assets().getJson("good", "common").get("ok").asBool());

    // Lookups of what is not there give null and an error line, never a crash.
    log.clear();
    // The log was cleared first, so the names checked below come from the lookups and not from the
    // load, which had logged missing.json as well.
    EXPECT_TRUE(assets().getJson("missing").isNull());
    EXPECT_TRUE(assets().getJson("broken", "common").isNull());
    EXPECT_EQ(assets().getTexture("broken_picture"), nullptr);
    EXPECT_EQ(assets().getXML("nothing"), nullptr);
    EXPECT_EQ(assets().getZIP("nothing"), nullptr);
    EXPECT_TRUE(assets().getTextures("nothing").empty());
    // "good" is loaded, but in another group: a named group that does not exist gives null, with
    // no search through the others.
    EXPECT_TRUE(assets().getJson("good", "noSuchGroup").isNull());
    EXPECT_TRUE(log.contains("\"missing\""));
    EXPECT_TRUE(log.contains("noSuchGroup"));
}

TEST_F(AssetGroups, KindsByExtension) {
    writePng("./assets/atlas.png", 16, 8, 0xFF20A040);
    write("./assets/atlas.xml", ATLAS_XML);
    writePng("./assets/single_picture.png", 3, 5, 0xFFFF0000);
    writePng("./assets/fonts/fonts.png", 8, 8, 0xFFFFFFFF);
    write("./assets/fonts/fonts.xml", FONT_ATLAS_XML);
    write("./assets/fonts/tiny.fnt", FONT_FNT);
    write("./assets/burst.pex", R"(<particleEmitterConfig><maxParticles value="20"/></particleEmitterConfig>)");
    write("./assets/plain.xml", "<data a=\"1\"/>");
    // The length is given in full and checked later: two letters, two escaped bytes and eight
    // letters make 12. The bytes begin like a zip but hold no archive, so they must be kept
    // without unpacking.
    write("./assets/bundle.zip", std::string("PK\x03\x04zipbytes", 12));
    write("./assets/sounds/undo_02.mp3", "ID3 not decoded until played");
    // The font comes before its atlas: it waits for the page.
    assets().initWithList(listOf({{"minigameScene",
                                   {"./assets/fonts/tiny.fnt", "./assets/atlas.xml", "./assets/single_picture.png",
                                    "./assets/atlas.png", "./assets/fonts/fonts.png", "./assets/fonts/fonts.xml",
                                    "./assets/burst.pex", "./assets/plain.xml", "./assets/bundle.zip",
                                    "./assets/sounds/undo_02.mp3"}}}));
    assets().preloadAssetsBySceneName("minigameScene");
    pump();
    ASSERT_EQ(completions.size(), 1u);

    auto single = assets().getTexture("single_picture");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->width(), 3);
    EXPECT_EQ(assets().getTexture("atlas", "minigameScene"), nullptr) << "an atlas picture is not a texture itself";
    ASSERT_NE(assets().getTexture("sun"), nullptr);
    EXPECT_EQ(assets().getTexture("sun")->width(), 8);

    auto font = platform::display::getBitmapFont("tiny");
    ASSERT_NE(font, nullptr) << "registered under its face name";
    ASSERT_NE(font->getChar(65), nullptr);
    // The font registry is shared by the whole process, so the group keeps the names of the fonts
    // it put there; the disposal below has to take them out again.
    EXPECT_EQ(assets().group("minigameScene")->fontNames(), (std::vector<std::string>{"tiny"}));

    auto pex = assets().getXML("burst");
    ASSERT_NE(pex, nullptr);
    EXPECT_EQ(pex->child("particleEmitterConfig").child("maxParticles").attribute("value").as_int(), 20);
    EXPECT_NE(assets().getXML("plain"), nullptr);

    auto zip = assets().getZIP("bundle");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->size(), 12u);
    EXPECT_EQ(assets().getZIP("bundle")->front(), 'P') << "read from the start every time";

    EXPECT_EQ(assets().getSound("undo_02", ""), nullptr) << "sounds are never looked up across groups";
    ASSERT_NE(assets().getSound("undo_02", "minigameScene"), nullptr);

    assets().disposeAssetManagerBySceneName("minigameScene");
    EXPECT_EQ(assets().getSound("undo_02", "minigameScene"), nullptr);
    EXPECT_EQ(assets().getTexture("sun"), nullptr);
    EXPECT_EQ(platform::display::getBitmapFont("tiny"), nullptr) << "a freed group's fonts go with it";
}

TEST_F(AssetGroups, TexturesByPrefixComeInNameOrderAcrossAtlasAndSingles) {
    writePng("./assets/atlas.png", 16, 8, 0xFF20A040);
    write("./assets/atlas.xml", ATLAS_XML);
    writePng("./assets/cloud_05.png", 2, 2, 0xFF0000FF);
    assets().initWithList(listOf({{"common", {"./assets/atlas.png", "./assets/atlas.xml", "./assets/cloud_05.png"}}}));
    assets().preloadAssetsBySceneName("common");
    pump();
    // Names compare as text, and the two-digit numbers make that the number order: 02, 05, 10. An
    // unpadded "cloud_5" would sort after "cloud_10".
    EXPECT_EQ(assets().group("common")->textureNames("cloud_"),
              (std::vector<std::string>{"cloud_02", "cloud_05", "cloud_10"}));
    auto frames = assets().getTextures("cloud_", "common");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1]->width(), 2) << "the single picture sorts between the atlas regions";
    EXPECT_EQ(assets().getTextures("cloud_").size(), 3u);
    EXPECT_TRUE(assets().getTextures("cloud_", "mapScene").empty());
}

TEST_F(AssetGroups, OneOffFileLoadsWithoutItsQueryAndIsGoneAfterItsEvent) {
    write("./assets/langs/de_DE.json", R"({"button_ok": "OK!"})");
    assets().init();
    std::vector<std::string> readInHandler;
    assets().addEventListener(
        MainAssetManager::LOAD_RAW_ASSET_COMPLETE,
        [&](platform::Event&) {
            readInHandler.push_back(assets().getJson("language", "notCached").get("button_ok").asString());
        },
        owner);
    // The lookup name comes from the first argument and not from the file, so de_DE.json is read
    // back as "language". The part from the question mark on is cut off before the disk is read,
    // where the file has no such suffix.
    assets().loadRawAsset("language", "./assets/langs/de_DE.json?v=1.0.0&ab=yzdzjzv");
    pump();
    EXPECT_EQ(readInHandler, (std::vector<std::string>{"OK!"}));
    EXPECT_EQ(progress.back(), 100.0);
    EXPECT_TRUE(completions.empty()) << "one-off loads raise no group completion";
    EXPECT_TRUE(assets().getJson("language", "notCached").isNull()) << "emptied right after the event";

    // A file that cannot be read still ends the load; the reader finds null.
    readInHandler.clear();
    assets().loadRawAsset("language", "./assets/langs/xx_XX.json?v=1.0.0");
    pump();
    EXPECT_EQ(readInHandler, (std::vector<std::string>{""}));
}

TEST_F(AssetGroups, AOneOffLoadStartedByTheHandlerOfAnotherGoesOn) {
    write("./assets/first.json", R"({"n": 1})");
    write("./assets/second.json", R"({"n": 2})");
    assets().init();
    std::vector<std::int64_t> read;
    assets().addEventListener(
        MainAssetManager::LOAD_RAW_ASSET_COMPLETE,
        [&](platform::Event&) {
            read.push_back(assets().getJson("file", "notCached").get("n").asInt());
            // Started while the first event is still being handed out, under the same name and
            // group. Emptying the group after that event must not drop the new load or its file.
            // The size check stops the chain: at the second event the size is 2.
            if (read.size() == 1) assets().loadRawAsset("file", "./assets/second.json");
        },
        owner);
    assets().loadRawAsset("file", "./assets/first.json");
    pump();
    EXPECT_EQ(read, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(AssetGroups, LanguageFilesComeThroughTheFacade) {
    using quarryDeal::manager::LanguageManager;
    write("./assets/langs/en_EN.json", R"({"button_ok": "Fine"})");
    assets().init();
    // Set before the first loadLanguage, which fetches its file through this loader and so over
    // the same main loop turns; the pump below brings the result.
    LanguageManager::setFileLoader(std::make_shared<quarryDeal::manager::AssetLanguageFileLoader>());
    std::vector<bool> results;
    LanguageManager::loadLanguage("en_EN", "", [&](bool ok) { results.push_back(ok); });
    pump();
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(LanguageManager::byKey("button_ok"), "Fine");

    LanguageManager::loadLanguage("pl_PL", "", [&](bool ok) { results.push_back(ok); });
    pump();
    EXPECT_EQ(results, (std::vector<bool>{true, false})) << "a missing file keeps the table";
    EXPECT_EQ(LanguageManager::byKey("button_ok"), "Fine");
}
