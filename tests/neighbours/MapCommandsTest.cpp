// The map's commands: the refresh of an area's progress and the way back to
// the map, against the server (a transport answered by hand) and the local
// store; the level start by name.
#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"

namespace neighbours_test {
namespace {

class MapRefresh : public NeighboursTest {
protected:
    void SetUp() override {
        NeighboursTest::SetUp();
        useSmallMap();
        goOnline();
    }
    void refresh(const std::string& area, Value changeScene = {}) {
        Value data = Value::object({{"currentCountry", area}});
        if (!changeScene.isNull()) data.set("changeScene", changeScene);
        execute("refreshMapProgressa", data);
    }
    // Answers transfer `i` (in sending order) with the envelope.
    void answer(std::size_t i, const Value& envelope) {
        ASSERT_LT(i, sender->transfers.size());
        ASSERT_TRUE(sender->transfers[i].open);
        sender->transfers[i].open = false;
        auto transfer = sender->transfers[i];
        transfer.done(envelope.toJsonText());
    }
    std::vector<std::string> mapScenesOpened() const {
        std::vector<std::string> areas;
        for (const auto& h : recorder->entries)
            if (h.what == "cmd changeSceneCommand" && h.data.get("sceneName").asString() == "mapScene")
                areas.push_back(h.data.get("currentCountry").asString());
        return areas;
    }
    static Value progressOf(const char* level, Value stars) {
        return Value::object(
            {{"ex", 0},
             {"res", Value::object({{"levels", Value::object({{level, Value::object({{"x_progress",
                                                                                        Value::object({{"pT", 900},
                                                                                                       {"sT", stars},
                                                                                                       {"ctr", 2}})}})}})}})}});
    }
    static quarryDeal::model::LevelDataPtr level(const char* area, int n) {
        return GlobalConfig::mapData->getCountryDataByName(area)->getLevel(n);
    }
};

TEST_F(MapRefresh, TwoAreasInARowFetchBothAndOpenTheMapOnTheSecond) {
    refresh("area2", false);
    refresh("area3");
    ASSERT_EQ(sender->names(), (std::vector<std::string>{"GetCountryProgress", "GetCountryProgress"}));
    EXPECT_EQ(sender->transfers[0].request.url.find("GetCountryProgress&_c=1") != std::string::npos, true);
    auto field = [&](std::size_t i) {
        for (const auto& f : sender->transfers[i].request.fields)
            if (f.name == "country_id") return f.value;
        return std::string();
    };
    EXPECT_EQ(field(0), "area2");
    EXPECT_EQ(field(1), "area3");

    answer(0, progressOf("level_2", Value::array({1, 1, 0})));
    EXPECT_EQ(level("area2", 2)->starCount(), 2u) << "the progress model is patched";
    EXPECT_EQ(level("area2", 3)->unlocked(), true) << "the frontier moves on";
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{}) << "the first only refreshes";

    answer(1, progressOf("level_1", Value::array({1, 0, 0})));
    EXPECT_EQ(level("area3", 1)->starCount(), 1u);
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area3"});
    EXPECT_EQ(last("cmd changeSceneCommand").get("additionalScenesToPreload"), Value());
}

TEST_F(MapRefresh, TheSameAreaTwiceOpensTheMapOnEachReply) {
    refresh("area2", false);
    refresh("area2");
    answer(0, progressOf("level_2", Value::array({1, 0, 0})));
    answer(1, progressOf("level_2", Value::array({1, 0, 0})));
    EXPECT_EQ(mapScenesOpened(), (std::vector<std::string>{"area2", "area2"}));
}

TEST_F(MapRefresh, AReplyThatIsNoSuccessLeavesTheModelAndStillOpensTheMap) {
    refresh("area2");
    const auto before = level("area2", 2)->starCount();
    // 221 reaches the caller as an ordinary reply.
    answer(0, Value::object({{"ex", 221}, {"res", Value::object()}}));
    EXPECT_EQ(level("area2", 2)->starCount(), before);
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area2"});
}

TEST_F(MapRefresh, TheLocalStoreAnswersBeforeTheRequestReturns) {
    GlobalConfig::REMOTE = false;
    refresh("area1", false);
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{});
    refresh("area1");
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area1"}) << "heard on the store's own reply name";
    EXPECT_EQ(sender->count(), 0u);
}

TEST_F(MapRefresh, ALevelStartedByNameGoesStraightToTheCardGame) {
    GlobalConfig::REMOTE = false;
    auto store = std::make_shared<server_link_test::FakeLocalStore>();
    quarryDeal::manager::SaveProgressManager::LocalStore hooks;
    hooks.instance = [store] { return store; };
    quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
    player().setLives(5);

    execute("startMinigameCommand", Value::object({{"scene", "area2"}, {"level", 3}}));
    EXPECT_EQ(store->calls, std::vector<std::string>{"getData StartLevel"});
    EXPECT_EQ(store->lastParams,
              Value::object({{"country_id", "area2"}, {"level_id", "level_3"}, {"boosters", Value::array()}}));
    EXPECT_EQ(GlobalConfig::mapData->currentCountryId(), 1);
    EXPECT_EQ(player().lives(), 4);
    EXPECT_EQ(heardNames("cmd "), (std::vector<std::string>{"cmd startMinigameCommand", "cmd changeSceneCommand"}))
        << "no lives command";
    const Value scene = last("cmd changeSceneCommand");
    EXPECT_EQ(scene.get("sceneName").asString(), "minigameScene");
    EXPECT_EQ(scene.get("additionalScenesToPreload"), Value::array({"area2Minigame", "topHud"}));
    EXPECT_EQ(scene.get("softBoosters"), Value::array({false, false, false, false}));
    auto definition = scene.get("levelDefinition").as<quarryDeal::model::LevelDefinition>();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->levelNumber(), 3);
    EXPECT_EQ(definition->countryName(), "area2");
    EXPECT_EQ(definition->levelName(), "level_3");
    EXPECT_EQ(definition->globalLevelNumber(), 6);

    forgetHeard();
    execute("startMinigameCommand", Value::object({{"scene", "area2"}, {"level", 9}}));
    execute("startMinigameCommand", Value::object({{"scene", "area7"}, {"level", 1}}));
    EXPECT_EQ(heardNames("cmd changeScene"), std::vector<std::string>{}) << "no such level: nothing starts";
    EXPECT_EQ(player().lives(), 4);
}

}  // namespace
}  // namespace neighbours_test
