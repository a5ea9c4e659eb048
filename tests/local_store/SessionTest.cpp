// A whole offline session over the file-backed stores: start, a level won
// with two stars, a booster bought, a restart and the next start; and the
// same session killed at every write, which must leave whole stores that
// the next start can use.
#include "LocalStoreFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace local_store_test {
namespace {

const std::string DONE = OfflineProgressManager::SAVE_PROGRESS_DONE;

class Session : public LocalStoreTest {
protected:
    // Start, StartLevel, LevelFinished [1, 1, 0], an offline booster "Buy".
    void playSession() {
        applyInit(init());
        auto& p = player();

        p.setLives(p.lives() - 1);
        store().getData("StartLevel", "POST",
                        Value::object({{"country_id", "area1"}, {"level_id", "level_1"}, {"boosters", Value::array()}}));

        // The level end gives the life back and pays two new stars and the tip.
        p.setLives(p.lives() + 1);
        // With 25 coins a star this is 2 * 25 + 15 = 65. It goes into the balance and, separately,
        // into the offline record that is replayed to the server.
        const std::int64_t paid = 2 * GameSettings::COINS_PER_STAR + 15;
        p.setSoftCurrency(p.softCurrency() + paid);
        store().saveOfflineSCDiff(paid);
        store().getData("LevelFinished", "POST",
                        Value::object({{"country_id", "area1"}, {"level_id", "level_1"},
                                       {"stars", Value::array({1, 1, 0})}, {"points", 1200}, {"tip", 15}}));

        // An offline purchase: recorded for the replay, answered, paid in the reply.
        const Value buy = Value::object({{"id", "b1"}, {"type", "booster"}});
        platform::Lifetime buyer;
        // The listener charges 6 on whatever DONE reply it hears, so it is added after StartLevel
        // and LevelFinished have been answered. Its owner is local to this method, so later
        // requests are not charged: 20 - 6 = 14.
        store().addEventListener(DONE, [](platform::Event&) { player().setHardCurrency(player().hardCurrency() - 6); },
                                 buyer);
        store().savePurchasedItem(buy);
        store().getData("Buy", "POST", buy);
    }
};

// Checks one session from four sides after a restart: the profile, the Init reply, the model built
// from that reply and the snapshot for the server.
TEST_F(Session, SurvivesARestartAsStored) {
    playSession();
    ASSERT_EQ(player().hardCurrency(), 14);
    ASSERT_EQ(player().softCurrency(), 500 + 65);
    player().setName("Ada");
    player().setLanguageID("pl_PL");
    player().saveProfile();

    restart();
    player().loadProfile();
    EXPECT_EQ(player().name(), "Ada");
    EXPECT_EQ(player().languageID(), "pl_PL");
    EXPECT_EQ(player().fbId(), "");
    // The clock moves on by a minute, so llm in the snapshot must show the time of this start and
    // not that of the first.
    platform::Time::setDeviceNowMs(START_MS + 60000);
    const Value res = init().get("res");
    EXPECT_FALSE(res.get("x_is_new").asBool());
    EXPECT_EQ(res.get("sC").asInt(), 565);
    EXPECT_EQ(res.get("hC").asInt(), 14);
    EXPECT_EQ(res.get("e").asInt(), 5);
    EXPECT_EQ(res.get("x_countries").get("area1").get("level_1").get("x_progress"),
              Value::object({{"pT", 1200}, {"sT", Value::array({1, 1, 0})}, {"ctr", 1}}));
    bool found = false;
    for (const auto& entry : *res.get("x_inventory").arrayPtr())
        if (entry.get("id").asString() == "b1") found = entry.get("c").asInt() == 1;
    EXPECT_TRUE(found) << res.get("x_inventory").toJsonText();
    // There is no hc key, since the session made no SaveOrder. The 6 coins spent show in the
    // stored hC alone.
    EXPECT_EQ(onDisk("purchasedItems"),
              Value::object({{"sc", 65}, {"items", Value::array({Value::object({{"id", "b1"}, {"type", "booster"}})})}}));

    applyInit(res);
    EXPECT_EQ(player().boosters().at(1)->value(), 1u);
    EXPECT_EQ(GlobalConfig::mapData->getCountry(0)->getLevel(1)->starCount(), 2u);
    // Winning level 1 opens the next one, so the furthest level is 2.
    EXPECT_EQ(GlobalConfig::mapData->maxPlayerGlobalLevel(), 2);

    const Value snapshot = store().getCurrentProgress();
    // Compared as exact text, key order included. Areas without progress still appear, as empty
    // records.
    EXPECT_EQ(snapshot.get("lpm").asString(),
              "{\"area1\":{\"level_1\":{\"lID\":\"level_1\",\"sT\":[1,1,0],\"pT\":1200,\"ctr\":1}},\"area2\":{},"
              "\"area3\":{},\"area4\":{},\"area5\":{},\"area6\":{},\"area7\":{},\"area8\":{},\"area9\":{}}");
    EXPECT_EQ(snapshot.get("scm"), Value(565));
    EXPECT_EQ(snapshot.get("hcm"), Value(14));
    EXPECT_EQ(snapshot.get("ohcd"), Value(0));
    EXPECT_EQ(snapshot.get("oscd"), Value(65));
    EXPECT_EQ(snapshot.get("llm"), Value((START_MS + 60000) / 1000));
    EXPECT_EQ(snapshot.get("lBlocking").toJsonText(),
              "[{\"areaID\":\"area1\",\"userID\":null,\"locked\":0,\"invitesAccepted\":0,\"invitesAcceptedUIDs\":[]}]");

    // A collected chest joins the snapshot whole.
    store().getData("CollectChest", "POST", Value::object({{"chest_id", "c1"}}));
    const Value lpm = Value::parse(store().getCurrentProgress().get("lpm").asString());
    EXPECT_EQ(lpm.get("area1").get("x_chests").size(), 1u);
    EXPECT_EQ(lpm.get("area1").get("x_chests").at(0).get("_id").get("$id").asString(), "c1");
}

TEST_F(Session, KilledAtAnyWriteLeavesWholeStoresTheNextStartUses) {
    // The states the files pass through, in a run that is not killed.
    std::vector<std::string> states[2];
    const char* names[2] = {"gameProgress", "purchasedItems"};
    int writes = 0;
    // The hook runs at each stage of a flush, so writes counts stages, not files. States are taken
    // at Renamed, when a file has its new content. Both files are read each time, and the repeats
    // do no harm to a membership check.
    platform::store::Store::setFlushHookForTests([&](platform::store::Store::FlushStage stage) {
        ++writes;
        if (stage == platform::store::Store::FlushStage::Renamed)
            for (int i = 0; i < 2; ++i) states[i].push_back(onDisk(names[i]).toJsonText());
        return true;
    });
    playSession();
    platform::store::Store::setFlushHookForTests(nullptr);
    // Without this, a hook that was not called would leave the loop below with no rounds, and the
    // test would pass having killed nothing.
    ASSERT_GT(writes, 8);

    for (int killAt = 1; killAt <= writes; ++killAt) {
        SCOPED_TRACE(killAt);
        // Each round must start from the same empty device as the recorded run, or its states
        // would not match.
        freshDevice();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            platform::store::Store::setFlushHookForTests([&](platform::store::Store::FlushStage) {
                // _exit skips destructors and exit handlers, so nothing is tidied up on disk after
                // the chosen stage. Status 0 tells the parent that the stop happened where it was
                // meant to.
                if (++seen == killAt) ::_exit(0);
                return true;
            });
            // If the session runs to its end, the chosen stage was not reached, and status 1 makes
            // the parent fail. The child must not return from here, or it would go on running the
            // test program.
            playSession();
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child was stopped at its write";

        for (int i = 0; i < 2; ++i) {
            // A kill before the first rename of a store leaves no file under its name, which is a
            // valid state.
            if (!std::filesystem::exists(_dataDir / (std::string(names[i]) + ".json"))) continue;
            const std::string text = onDisk(names[i]).toJsonText();
            EXPECT_NE(std::find(states[i].begin(), states[i].end(), text), states[i].end())
                << names[i] << " holds a state no write made: " << text;
        }
        // The child wrote from its own process, so the parent's store knows nothing of these files
        // until it starts again. The corruption flag is checked separately, since a store that
        // recovered from a damaged file could still answer Init well.
        restart();
        EXPECT_FALSE(platform::store::Stores::instance().open("gameProgress")->openedFromCorruptFile());
        const Value reply = init();
        EXPECT_EQ(reply.get("ex").asInt(), 0);
        EXPECT_EQ(reply.get("res").get("x_countries").size(), 9u);
    }
}

}  // namespace
}  // namespace local_store_test
