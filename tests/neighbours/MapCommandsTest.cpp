// The map's commands: the refresh of an area's progress and the way back to
// the map, against the server (a transport answered by hand) and the local
// store; the level start by name.
#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"

namespace neighbours_test {
namespace {

// These tests run the refresh and level-start commands through the fixture's command registry and
// read the outcome from the recorded commands, the model and the store. Online, a refresh leaves
// an open transfer in the sender; a test answers it by hand, the reply patches the progress model,
// and the map scene opens on a later turn. Offline, the local store replies and no transfer is
// made. Reply and turn are separate steps, so a test must run a turn before it expects a scene
// change.
class MapRefresh : public NeighboursTest {
protected:
    void SetUp() override {
        NeighboursTest::SetUp();
        useSmallMap();
        goOnline();
    }
    void refresh(const std::string& area, Value changeScene = {}) {
        // A null changeScene leaves the key out of the data, which the command treats as a wish to
        // open the map. Passing false has to be explicit to get a refresh alone.
        Value data = Value::object({{"currentCountry", area}});
        if (!changeScene.isNull()) data.set("changeScene", changeScene);
        execute("refreshMapProgressa", data);
    }
    // Answers transfer `i` (in sending order) with the envelope.
    void answer(std::size_t i, const Value& envelope) {
        // A failed ASSERT leaves this helper, not the calling test, so later expectations in the
        // test still run.
        ASSERT_LT(i, sender->transfers.size());
        ASSERT_TRUE(sender->transfers[i].open);
        sender->transfers[i].open = false;
        // The transfer is copied and already marked closed before its callback runs. A handler may
        // send another request, which can grow the list and invalidate a reference into it.
        auto transfer = sender->transfers[i];
        transfer.done(envelope.toJsonText());
    }
    std::vector<std::string> mapScenesOpened() const {
        // Scene changes to anything but the map are skipped and the order heard is kept, so a map
        // opened twice shows up as two entries.
        std::vector<std::string> areas;
        for (const auto& h : recorder->entries)
            if (h.what == "cmd changeSceneCommand" && h.data.get("sceneName").asString() == "mapScene")
                areas.push_back(h.data.get("currentCountry").asString());
        return areas;
    }
    // Builds a successful reply, with ex 0, that carries progress for one level. Each 1 in the
    // stars array is a star won, so {1, 1, 0} gives a starCount of 2.
    static Value progressOf(const char* level, Value stars) {
        return Value::object(
            {{"ex", 0},
             {"res", Value::object({{"levels", Value::object({{level, Value::object({{"x_progress",
                                                                                        Value::object({{"pT", 900},
                                                                                                       {"sT", stars},
                                                                                                       {"ctr", 2}})}})}})}})}});
    }
    static quarryDeal::model::LevelDataPtr level(const char* area, int n) {
        // The level is looked up afresh at each call, so an expectation reads the model as it
        // stands after the reply.
        return GlobalConfig::mapData->getCountryDataByName(area)->getLevel(n);
    }
};

TEST_F(MapRefresh, TwoAreasInARowFetchBothAndOpenTheMapOnTheSecond) {
    // Both requests are in flight before either is answered. The first asks for no scene change,
    // and the second leaves the flag out and so asks for the map.
    refresh("area2", false);
    refresh("area3");
    ASSERT_EQ(sender->names(), (std::vector<std::string>{"GetCountryProgress", "GetCountryProgress"}));
    EXPECT_EQ(sender->transfers[0].request.url.find("GetCountryProgress&_c=1") != std::string::npos, true);
    // Returns the area a transfer asked for, or an empty string when the request has no such
    // field, which then fails the comparison.
    auto field = [&](std::size_t i) {
        for (const auto& f : sender->transfers[i].request.fields)
            if (f.name == "country_id") return f.value;
        return std::string();
    };
    EXPECT_EQ(field(0), "area2");
    EXPECT_EQ(field(1), "area3");

    // Level 2 of area2 gets two stars, and that alone unlocks level 3, although the reply says
    // nothing about level 3.
    answer(0, progressOf("level_2", Value::array({1, 1, 0})));
    runTurn();
    EXPECT_EQ(level("area2", 2)->starCount(), 2u) << "the progress model is patched";
    EXPECT_EQ(level("area2", 3)->unlocked(), true) << "the frontier moves on";
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{}) << "the first only refreshes";

    answer(1, progressOf("level_1", Value::array({1, 0, 0})));
    // The model is patched inside the reply callback, before any turn runs. The scene change waits
    // for the turn, which the two checks around runTurn tell apart.
    EXPECT_EQ(level("area3", 1)->starCount(), 1u);
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{}) << "on the next turn";
    runTurn();
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area3"});
    // The way back to the map names no extra scenes, so the field is null and not an empty array.
    EXPECT_EQ(last("cmd changeSceneCommand").get("additionalScenesToPreload"), Value());
}

// Replies in the order sent, a turn apart (online), or at once (offline); each sequence
// of executions made together opens the map exactly once, where the last
// execution that asked for it says.
struct RefreshCase {
    const char* name;
    std::vector<std::pair<const char*, bool>> executions;  // area, changeScene
    // When not empty it needs one code per execution, since it is read by the same index as the
    // replies.
    std::vector<int> exCodes;                               // per reply; empty: all 0
    bool offline;
    // The areas the map must have opened on, in order. One entry also proves that no second
    // opening followed.
    std::vector<std::string> opened;
};

// With {"area2", true} then {"area3", false}, both areas are fetched but the map opens on area2,
// because the later execution did not ask for it. Two requests for area2 still give one opening.
TEST_F(MapRefresh, ExecutionsMadeTogetherOpenTheMapOnceOnTheAreaAskedForLast) {
    const RefreshCase cases[] = {
        {"a refresh, then the area to open", {{"area2", false}, {"area3", true}}, {}, false, {"area3"}},
        {"the same area twice", {{"area2", true}, {"area2", true}}, {}, false, {"area2"}},
        {"the same area, the first only refreshing", {{"area2", false}, {"area2", true}}, {}, false, {"area2"}},
        {"the area to open, then a refresh", {{"area2", true}, {"area3", false}}, {}, false, {"area2"}},
        {"refused replies", {{"area2", false}, {"area3", true}}, {221, 5}, false, {"area3"}},
        {"offline: the same area twice", {{"area2", true}, {"area2", true}}, {}, true, {"area2"}},
        {"offline: a refresh, then the area to open", {{"area2", false}, {"area3", true}}, {}, true, {"area3"}},
        {"offline: the area to open, then a refresh", {{"area2", true}, {"area3", false}}, {}, true, {"area2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what was heard and sent must be dropped first. Otherwise
        // an earlier opening would be counted again and answer(0) would meet a transfer already
        // closed. Progress patched by earlier cases stays, which does no harm as the scenes opened
        // are all that is compared.
        forgetHeard();
        sender->transfers.clear();
        GlobalConfig::REMOTE = !c.offline;
        // No turn runs between the executions, which is what makes them count as made together.
        for (const auto& [area, change] : c.executions) refresh(area, change);
        if (!c.offline) {
            ASSERT_EQ(sender->transfers.size(), c.executions.size());
            for (std::size_t i = 0; i < c.executions.size(); ++i) {
                // In the refused case the replies carry 221 and then 5, each with an empty result.
                // The map must open on area3 all the same.
                const int ex = c.exCodes.empty() ? 0 : c.exCodes[i];
                answer(i, ex == 0 ? progressOf("level_1", Value::array({1, 0, 0}))
                                  : Value::object({{"ex", ex}, {"res", Value::object()}}));
                // The server's replies come on turns of their own.
                runTurn();
            }
        }
        // Offline this is where the opening happens. The spare turn gives a wrongly repeated
        // opening the chance to be recorded before the comparison.
        runTurn();
        runTurn();
        EXPECT_EQ(mapScenesOpened(), c.opened);
    }
}

TEST_F(MapRefresh, AReplyThatIsNoSuccessLeavesTheModelAndStillOpensTheMap) {
    refresh("area2");
    // Taken before the reply, so the check does not depend on the stars the small map starts with.
    const auto before = level("area2", 2)->starCount();
    // A code the facade would otherwise keep to itself (its error popup).
    answer(0, Value::object({{"ex", 5}, {"res", Value::object()}}));
    runTurn();
    EXPECT_EQ(level("area2", 2)->starCount(), before);
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area2"});
}

TEST_F(MapRefresh, AFailedTransferStillLeadsBackToTheMap) {
    refresh("area2");
    ASSERT_EQ(sender->transfers.size(), 1u);
    // The failure callback is called directly, as the answer helper can only deliver a reply.
    // Closing and copying the transfer follow the same order as there.
    sender->transfers[0].open = false;
    auto transfer = sender->transfers[0];
    transfer.failed("no connection");
    runTurn();
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area2"}) << "the loading screen does not stay up";
    EXPECT_EQ(sender->transfers.size(), 1u) << "not retried";
}

TEST_F(MapRefresh, AReplyAfterTheCommandIsCleanedLeadsNowhere) {
    refresh("area2");
    answer(0, progressOf("level_2", Value::array({1, 0, 0})));
    // The clean falls between the reply and the turn on which the map would open. It must cancel
    // that pending step, or a command already cleaned would still change the scene.
    commands.getCommandByName("refreshMapProgressa")->clean();
    runTurn();
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{});
}

TEST_F(MapRefresh, TheLocalStoreAnswersBeforeTheRequestReturns) {
    // With REMOTE off the refresh goes to the local store, which is why the sender's count stays
    // at 0 to the end.
    GlobalConfig::REMOTE = false;
    refresh("area1", false);
    runTurn();
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{});
    refresh("area1");
    runTurn();
    EXPECT_EQ(mapScenesOpened(), std::vector<std::string>{"area1"}) << "heard on the store's own reply name";
    EXPECT_EQ(sender->count(), 0u);
}

TEST_F(MapRefresh, ALevelStartedByNameGoesStraightToTheCardGame) {
    GlobalConfig::REMOTE = false;
    auto store = std::make_shared<server_link_test::FakeLocalStore>();
    quarryDeal::manager::SaveProgressManager::LocalStore hooks;
    // The hook captures the shared pointer by value, so the fake store lives as long as the hook
    // does and the test can still read its calls.
    hooks.instance = [store] { return store; };
    quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
    player().setLives(5);

    // The level comes as a number and reaches the store as the id "level_3". No boosters are
    // given, so an empty array is sent.
    execute("startMinigameCommand", Value::object({{"scene", "area2"}, {"level", 3}}));
    EXPECT_EQ(store->calls, std::vector<std::string>{"getData StartLevel"});
    EXPECT_EQ(store->lastParams,
              Value::object({{"country_id", "area2"}, {"level_id", "level_3"}, {"boosters", Value::array()}}));
    // Areas are indexed from 0, so area2 is 1.
    EXPECT_EQ(GlobalConfig::mapData->currentCountryId(), 1);
    EXPECT_EQ(player().lives(), 4);
    // The order matters: the life is taken before the scene changes.
    EXPECT_EQ(heardNames("cmd "), (std::vector<std::string>{"cmd startMinigameCommand", "cmd updateLivesCommand",
                                                            "cmd changeSceneCommand"}))
        << "the life is spent through the lives command";
    EXPECT_EQ(last("cmd updateLivesCommand").get("lives").asInt(), 4);
    const Value scene = last("cmd changeSceneCommand");
    EXPECT_EQ(scene.get("sceneName").asString(), "minigameScene");
    EXPECT_EQ(scene.get("additionalScenesToPreload"), Value::array({"area2Minigame", "topHud"}));
    // The scene gets one flag per soft booster slot even when none was chosen, whereas the store
    // gets an empty list.
    EXPECT_EQ(scene.get("softBoosters"), Value::array({false, false, false, false}));
    auto definition = scene.get("levelDefinition").as<quarryDeal::model::LevelDefinition>();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->levelNumber(), 3);
    EXPECT_EQ(definition->countryName(), "area2");
    EXPECT_EQ(definition->levelName(), "level_3");
    // The global number counts on from the areas before: area1 has three levels, so level 3 of
    // area2 is 3 + 3 = 6.
    EXPECT_EQ(definition->globalLevelNumber(), 6);

    // The successful start above has already recorded a scene change, which would hide the effect
    // of the two bad requests. The first names a missing level of a real area, the second a
    // missing area.
    forgetHeard();
    execute("startMinigameCommand", Value::object({{"scene", "area2"}, {"level", 9}}));
    execute("startMinigameCommand", Value::object({{"scene", "area7"}, {"level", 1}}));
    EXPECT_EQ(heardNames("cmd changeScene"), std::vector<std::string>{}) << "no such level: nothing starts";
    EXPECT_EQ(player().lives(), 4);

    // Without a life nothing starts.
    player().setLives(0);
    // Cleared so that the empty list below proves the check for lives comes before the store is
    // told of a start.
    store->calls.clear();
    execute("startMinigameCommand", Value::object({{"scene", "area2"}, {"level", 1}}));
    EXPECT_EQ(heardNames("cmd changeScene"), std::vector<std::string>{});
    EXPECT_EQ(heardNames("cmd updateLives"), std::vector<std::string>{});
    EXPECT_EQ(store->calls, std::vector<std::string>{});
    EXPECT_EQ(player().lives(), 0);
}

}  // namespace
}  // namespace neighbours_test
