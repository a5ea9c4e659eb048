// The fault matrix: each fault the test server can play, during the Init,
// during the report of a won level and during a purchase, against the real
// server client on loopback HTTPS. Whatever the fault, the player is never
// left behind a screen without a way on, the won level is on the map and in
// the stores after a restart, it reaches the server once when the server
// answers again, and the server applies no request twice.
#include <gmock/gmock.h>

#include <map>

#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/popups/ErrorPopup.h"
#include "startup/StartupFixture.h"
#include "support/TestServer.h"

namespace startup_test {
namespace {

using quarryDeal::manager::PurchaseManager;
using quarryDeal::manager::RemoteManager;
using quarryDeal::manager::SaveProgressManager;
using quarryDeal::view::ErrorPopup;

struct Fault {
    const char* name;
    const char* rule;  // the fault rule's own keys, as JSON
};

const Fault FAULTS[] = {
    {"ex 9", R"({"ex": 9, "count": 50})"},
    {"ex 81", R"({"ex": 81, "count": 50})"},
    {"unreadable body", R"({"body": "garbage", "count": 50})"},
    {"JSON that is not an object", R"({"body": "not_object", "count": 50})"},
    {"a reply without its result", R"({"raw": "{\"ex\": 0}", "count": 50})"},
    {"a connection that keeps dropping", R"({"drop": true, "count": 50})"},
    // Later than the transfer time-out of these tests (1 s); applied first.
    {"a slow server", R"({"delay": 2})"},
};

const char* const REQUESTS[] = {"Init", "LevelFinished", "Buy"};

const Value WON = Value::object({{"country_id", "area1"},
                                 {"level_id", "level_1"},
                                 {"stars", Value::array({1, 1, 0})},
                                 {"points", 900},
                                 {"tip", 5}});

class FaultMatrixTest : public StartupTest {
protected:
    static inline std::unique_ptr<qdtest::TestServer> server;
    static inline std::string skipReason;

    static void SetUpTestSuite() {
        skipReason = qdtest::TestServer::missingTools();
        if (!skipReason.empty()) return;
        server = std::make_unique<qdtest::TestServer>();
        qdtest::TestServer::Options options;
        options.script = qdtest::TestServer::defaultScript();
        if (!server->start(options, skipReason)) server.reset();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        StartupTest::SetUp();
        if (!server) GTEST_SKIP() << skipReason;
    }

    // The program's own transport, to the test server, with a short time-out.
    void startOnline() {
        quarryDeal::manager::RemoteManager::resetForTests();
        logInToFacebook(true);
        startGame();
        GlobalConfig::API_URL = server->apiUrl();
        GlobalConfig::CA_FILE = server->caFile();
        platform::net::HttpClient::instance().setDefaultTimeout(1);
    }

    // As after the program was closed and started again on the same device.
    void restart() {
        game = nullptr;
        manager.reset();
        resetAll();
        platform::Time::reset();
        platform::Time::setDeviceNowMs(START_MS + 3600 * 1000);
        platform::store::Stores::instance().setDataDirectory(dataDir().string());
        useSeed(smallSeed());
        auto& app = platform::app::Application::instance();
        app.setViewportSize(1365, 768);
        app.setDevice({"Linux", "Linux", "en"});
        facebook = std::make_shared<platform::facebook::FakeFacebookExtension>();
        facebook->deferred().setForwarder([](platform::facebook::DeferredCalls::Call call) {
            platform::app::Application::instance().callLater(std::move(call), platform::Lifetime::wholeRun());
        });
        platform::facebook::FacebookExtension::setInstance(facebook);
        platform::ads::AdvertisingService::setInstance(recordedAds);
        platform::Random::instance().seed(7);
        GlobalConfig::ENVIRONMENT = "live";
        startOnline();
    }

    // Turns of the main loop for `seconds` of game time, the transfers polled
    // as the program's frame hook does.
    static void play(double seconds) {
        auto& http = platform::net::HttpClient::instance();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (http.activeCount() > 0) http.waitForActivity(5);
            http.poll();
            turn();
        }
    }
    bool playUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10) && !done(); ++i) play(0.1);
        return done();
    }

    void fault(const char* request, const char* rule) {
        Value command = Value::parse(rule);
        command.set("cmd", "fault");
        command.set("name", request);
        ASSERT_TRUE(server->control(command));
    }

    // Every error popup shown has its button; each is pressed in turn until
    // none is left. The messages shown, in order.
    std::vector<std::string> leaveErrorPopups() {
        std::vector<std::string> shown;
        for (int i = 0; i < 4; ++i) {
            auto popup = shownPopup<ErrorPopup>();
            if (!popup) break;
            play(1.5);  // shown whole
            shown.push_back(popup->message());
            EXPECT_THAT(popup->message(), ::testing::Not(::testing::HasSubstr("KEY:")));
            EXPECT_TRUE(popup->okButton() && popup->okButton()->touchable()) << popup->message();
            popup->autoOKClick();
            play(1);
            // A refresh waits for its Init, retries and all.
            playUntil([&] { return shownPopup<ErrorPopup>() || !game->initPending(); }, 30);
        }
        EXPECT_FALSE(shownPopup<ErrorPopup>()) << "an error popup is still up after four presses";
        return shown;
    }

    // The level is won as the level controller reports it, then the map
    // asks for the area's progress as it does after the outro.
    void winLevelAndRefreshTheMap() {
        SaveProgressManager facade;
        facade.setReportFailures(true);
        facade.setRequestResponseEventName(quarryDeal::config::RequestNames::LEVEL_FINISHED);
        facade.getData(quarryDeal::config::RequestNames::LEVEL_FINISHED, "POST", WON);
        play(15);
        facade.clean();
        quarryDeal::event::GameEventDispatcher::instance().execute(
            "refreshMapProgressa", Value::object({{"currentCountry", "area1"}, {"changeScene", false}}));
        play(15);
    }

    static bool mapShowsTheWin() {
        const auto& map = GlobalConfig::mapData;
        const auto area = map ? map->getCountryDataByName("area1") : nullptr;
        const auto level = area ? area->getLevel(1) : nullptr;
        return level && level->stars()[0] && level->stars()[1] && level->points() == 900;
    }

    static Value storedWin() {
        return OfflineProgressManager::getInstance().gameProgress().get("x_countries").get("area1").get("level_1").get(
            "x_progress");
    }
};

TEST_F(FaultMatrixTest, EveryFaultDuringInitTheWonLevelOrAPurchaseLeavesTheGamePlayableAndLosesOrRepeatsNothing) {
    for (const Fault& f : FAULTS) {
        for (const char* request : REQUESTS) {
            const std::string where = std::string(f.name) + " during " + request;
            SCOPED_TRACE(where);
            TearDown();
            SetUp();
            ASSERT_TRUE(server->control(Value::object({{"cmd", "reset"}})));
            const bool initFails = std::string(request) == "Init" && std::string(f.name) != "a slow server";

            if (std::string(request) == "Init") fault(request, f.rule);
            startOnline();
            ASSERT_TRUE(playUntil([&] { return firstSceneOpened(); }, 30));
            const auto shown = leaveErrorPopups();
            if (initFails) {
                // The refresh failed too: the device plays, and says so once.
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_EQ(shown[0], "The game will now refresh.");
                EXPECT_EQ(shown[1], "The server cannot be reached. You are playing offline; your progress is kept "
                                    "on this device.");
                EXPECT_TRUE(GlobalConfig::TEMPORAY_OFFLINE);
                EXPECT_FALSE(game->answeredOnline());
            } else {
                EXPECT_THAT(shown, ::testing::IsEmpty());
                EXPECT_TRUE(game->answeredOnline());
            }
            EXPECT_TRUE(firstSceneOpened());
            EXPECT_FALSE(game->initPending());

            if (std::string(request) == "LevelFinished") fault(request, f.rule);
            winLevelAndRefreshTheMap();
            EXPECT_TRUE(mapShowsTheWin()) << "at once, whatever the server said";
            EXPECT_EQ(storedWin().get("sT"), Value::array({1, 1, 0}));

            if (std::string(request) == "Buy") {
                fault(request, f.rule);
                int settled = 0;
                PurchaseManager::instance().purchaseRemote(
                    PurchaseManager::PURCHASE_BOOSTER, "booster-db-booster_0", quarryDeal::model::Price(5), 1, false,
                    [&](const std::string&, std::int32_t, const std::string&, const Value&) { ++settled; },
                    [&](const std::string&, std::int32_t, const std::string&, const Value&) { ++settled; });
                EXPECT_TRUE(playUntil([&] { return settled == 1; }, 30)) << "the purchase ends one way or the other";
                leaveErrorPopups();
            }

            // The server answers again: the level reaches it, by a report
            // sent again or by the merge of the next session.
            ASSERT_TRUE(server->control(Value::object({{"cmd", "clear_faults"}})));
            play(GameManager::RESULT_RESEND_SECONDS + 5);
            restart();
            ASSERT_TRUE(playUntil([&] { return firstSceneOpened(); }, 30));
            EXPECT_THAT(leaveErrorPopups(), ::testing::IsEmpty());
            EXPECT_TRUE(game->answeredOnline());
            EXPECT_TRUE(mapShowsTheWin()) << "after a restart";
            EXPECT_EQ(storedWin().get("sT"), Value::array({1, 1, 0}));
            EXPECT_EQ(OfflineProgressManager::getInstance().keptLevelResults().size(), 0u) << "the server has it";

            const Value level = server->state().get("player").get("x_countries").get("area1").get("level_1");
            EXPECT_EQ(level.get("x_progress").get("sT"), Value::array({1, 1, 0})) << level.toJsonText();
            EXPECT_EQ(level.get("x_progress").get("ctr").asInt(), 1) << "counted once";
            const Value log = server->requestLog();
            std::map<std::string, int> applied;
            int finishesApplied = 0;
            for (const auto& entry : *log.arrayPtr()) {
                if (!entry.get("applied").asBool()) continue;
                ++applied[entry.get("request_id").asString()];
                if (entry.get("name").asString() == "LevelFinished") ++finishesApplied;
            }
            for (const auto& [id, times] : applied) EXPECT_EQ(times, 1) << "request " << id << " applied twice";
            EXPECT_LE(finishesApplied, 1);
            int buys = 0;
            for (const auto& entry : *log.arrayPtr())
                buys += entry.get("name").asString() == "Buy" && entry.get("applied").asBool();
            EXPECT_LE(buys, 1);
        }
    }
}

}  // namespace
}  // namespace startup_test
