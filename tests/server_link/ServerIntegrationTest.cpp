// The real server client against the team's API test server on loopback
// HTTPS. Transfers are polled as the main loop does; the "ui" clock is
// advanced by fixed steps for the spacing and the retries.
#include <gmock/gmock.h>

#include "platform/net/HttpClient.h"
#include "quarryDeal/config/PopupNames.h"
#include "server_link/ServerLinkFixture.h"
#include "support/TestServer.h"

namespace server_link_test {
namespace {

using ::testing::ElementsAre;

// Runs the real client over HTTPS against two local servers and checks both ends: the events the
// facade raises and the request log the server keeps. The servers start once for the suite, and
// each test first sends the trusted one a reset, on which the exact log sizes rely. Two kinds of
// time must be driven by hand: sockets move in pollUntil, while retry delays pass only through
// advance(). A start that fails leaves a skip reason, and the tests are then skipped.
struct Servers {
    std::string skipReason;
    // Members are destroyed in reverse order, so untrusted has to stay declared after trusted to
    // be the first to go.
    qdtest::TestServer trusted, untrusted;

    // The trusted server must be up first, because its certificate folder is handed to the second
    // one. The same options are reused, so both run the same script.
    Servers() {
        skipReason = qdtest::TestServer::missingTools();
        if (!skipReason.empty()) return;
        std::string error;
        qdtest::TestServer::Options options;
        options.script = qdtest::TestServer::defaultScript();
        if (!trusted.start(options, error)) {
            skipReason = error;
            return;
        }
        options.certDir = trusted.certDir();
        options.untrusted = true;
        if (!untrusted.start(options, error)) skipReason = error;
    }
};

class ServerIntegrationTest : public ServerLinkTest {
protected:
    static inline std::unique_ptr<Servers> servers;
    static void SetUpTestSuite() { servers = std::make_unique<Servers>(); }
    // The untrusted server goes first: its certificates live in the trusted one's folder.
    static void TearDownTestSuite() { servers.reset(); }

    // The base set-up has to run first: it resets GlobalConfig and installs a FakeSender and a
    // test address, which the lines below replace. A skip or a failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        ServerLinkTest::SetUp();
        if (!servers->skipReason.empty()) GTEST_SKIP() << servers->skipReason;
        RemoteManager::resetForTests();  // the real transport
        GlobalConfig::API_URL = servers->trusted.apiUrl();
        GlobalConfig::CA_FILE = servers->trusted.caFile();
        ASSERT_TRUE(server().control(Value::object({{"cmd", "reset"}})));
    }

    static qdtest::TestServer& server() { return servers->trusted; }

    // Polls the program's client until `done` holds (rounds of at most 20 ms
    // waiting on the sockets).
    static bool pollUntil(const std::function<bool()>& done, int rounds = 500) {
        auto& client = platform::net::HttpClient::instance();
        // done is asked before each round, so a condition that already holds costs no wait. The
        // default 500 rounds of at most 20 ms bound the waiting on sockets at about 10 seconds.
        for (int i = 0; i < rounds && !done(); ++i) {
            client.waitForActivity(20);
            client.poll();
        }
        // Asked once more because the last poll may have been the one that made it true.
        return done();
    }
};

TEST_F(ServerIntegrationTest, InitThenLevelFinishedWhosePayloadTheServerDecodes) {
    SaveProgressManager session;
    auto init = listen(session, "saveProgressDone");
    session.getData("Init", "POST", Value::object({{"fb_id", "10001"}, {"fb_name", "Ada"}, {"fb_at", "token"}}));
    ASSERT_TRUE(pollUntil([&] { return init->count() > 0; }));
    const Value& res = init->data[0].get("res");
    // The fallback of -1 keeps a reply without ex from passing as a success.
    ASSERT_EQ(init->data[0].get("ex").asInt(-1), 0);
    ASSERT_FALSE(res.get("encKey").asString().empty());
    // The test itself carries the token, session and key from the Init reply into GlobalConfig.
    // The LevelFinished request depends on them: the log entry below must show session_ok and a
    // payload the server could decode.
    GlobalConfig::API_TOKEN = res.get("api_token").asString();
    GlobalConfig::phpSessionId = res.get("x_sid").asString();
    GlobalConfig::X_KEY = res.get("encKey").asString();
    EXPECT_THAT(store->calls, ::testing::IsEmpty()) << "the start-up Init sets no reply name: not copied";

    SaveProgressManager level;
    level.setRequestResponseEventName("LevelFinished");
    auto finished = listen(level, "LevelFinished");
    level.getData("LevelFinished", "POST",
                  Value::object({{"country_id", "area1"},
                                 {"level_id", "level_1"},
                                 {"stars", Value::array({1, 1, 0})},
                                 {"points", 420},
                                 {"tip", 15}}));
    ASSERT_TRUE(pollUntil([&] { return finished->count() > 0; }));
    EXPECT_EQ(finished->data[0].get("ex").asInt(-1), 0) << finished->data[0].toJsonText();
    EXPECT_EQ(finished->data[0].get("res").get("lUL").asString(), "area1");
    EXPECT_THAT(store->calls, ElementsAre("keepLevelResult", "levelResultDelivered kept-1", "saveState"))
        << "kept before it was sent, delivered by the reply that carries it";
    EXPECT_TRUE(store->savedStates.at(0).has("x_countries"));

    Value log = server().requestLog();
    // Exactly Init and LevelFinished: a retry or a second send of the kept result would add an
    // entry.
    ASSERT_EQ(log.size(), 2u);
    const Value& entry = log.at(1);
    EXPECT_EQ(entry.get("query").asString(), "LevelFinished");
    EXPECT_TRUE(entry.get("session_ok").asBool());
    EXPECT_TRUE(entry.get("error").isNull()) << entry.get("error").asString();
    std::vector<std::string> names;
    for (const auto& f : *entry.get("fields").arrayPtr()) names.push_back(f.at(0).asString());
    EXPECT_THAT(names, ElementsAre("api_token", "session_id", "data", "request_id"));
    EXPECT_EQ(entry.get("request_id").asString(), "kept-1");
    // Not quite what the caller passed: the client sends stars under the key "stars[]" and adds
    // mobile.
    EXPECT_EQ(entry.get("payload"), Value::object({{"country_id", "area1"},
                                                   {"level_id", "level_1"},
                                                   {"stars[]", Value::array({1, 1, 0})},
                                                   {"points", 420},
                                                   {"tip", 15},
                                                   {"mobile", true}}));
    EXPECT_EQ(log.at(0).get("query").asString(), "Init&_c=1");
}

TEST_F(ServerIntegrationTest, MaintenanceReplyOpensItsPopupAndStopsTheRootClock) {
    // The fault names no request, so it meets whichever arrives first, here GetNotificationsCount.
    ASSERT_TRUE(server().control(Value::object({{"cmd", "fault"}, {"ex", 218}})));
    int ticks = 0;
    platform::Lifetime ticker;
    root->repeatCall([&] { ++ticks; }, 0.1, 0, ticker);
    SaveProgressManager facade;
    facade.getData("GetNotificationsCount", "POST");
    // Asked for while the first request is unanswered, so it has to wait; the log at the end shows
    // that it never left.
    facade.getData("GetNotifications", "POST");
    ASSERT_TRUE(pollUntil([&] { return !popups.empty(); }));

    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].name, quarryDeal::config::PopupNames::MAINTENANCE_POPUP);
    advance(5);
    EXPECT_EQ(ticks, 0) << "nothing on the root clock runs any more";
    EXPECT_FALSE(quarryDeal::manager::JugglerManager::instance().isAttached(
        quarryDeal::manager::JugglerManager::instance().ui()));
    // The condition never holds, so all 10 rounds run, up to 200 ms, giving the waiting request a
    // chance to go out. The false result is expected and ignored.
    pollUntil([] { return false; }, 10);
    EXPECT_EQ(server().requestLog().size(), 1u) << "the waiting request is not sent";
}

TEST_F(ServerIntegrationTest, DroppedConnectionIsRetriedThreeTimesThenReported) {
    // Four drops cover the first attempt and its three retries, so no attempt gets through.
    ASSERT_TRUE(server().control(
        Value::object({{"cmd", "fault"}, {"name", "GetGiftFriends"}, {"drop", true}, {"count", 4}})));
    SaveProgressManager facade;
    auto failures = listen(facade, "saveProgressError");
    facade.getData("GetGiftFriends", "POST");
    for (std::size_t attempt = 1; attempt <= 4; ++attempt) {
        ASSERT_TRUE(pollUntil([&] { return failures->count() == attempt; })) << "attempt " << attempt;
        // Polling does not move the "ui" clock, so each retry needs this step. After the fourth
        // failure none is due, and the single popup must already be there.
        if (attempt < 4) advance(RemoteManager::RETRY_DELAY);
    }
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].data.get("label").asString(), "game_connection_lost");
    Value log = server().requestLog();
    ASSERT_EQ(log.size(), 4u);
    for (const auto& entry : *log.arrayPtr()) EXPECT_EQ(entry.get("name").asString(), "GetGiftFriends");
}

TEST_F(ServerIntegrationTest, ServerCertificateIsRefusedUnlessItsCaIsTrusted) {
    GlobalConfig::API_URL = servers->untrusted.apiUrl();
    for (bool trustIt : {false, true}) {
        // Each pass starts with a fresh client, so nothing from the refused attempt is carried
        // into the one that should succeed.
        platform::net::HttpClient::resetForTests();
        GlobalConfig::CA_FILE = trustIt ? servers->untrusted.untrustedCaFile() : servers->trusted.caFile();
        SaveProgressManager facade;
        // With error handling off, a failed transfer also ends in a "saveProgressDone" that
        // carries {"error": 1}. That is why waiting on replies works in both passes, without clock
        // steps for retries.
        facade.setHandleErrors(false);
        auto failures = listen(facade, "saveProgressError");
        auto replies = listen(facade, "saveProgressDone");
        facade.getData("Ping", "POST");
        ASSERT_TRUE(pollUntil([&] { return replies->count() > 0; }));
        if (trustIt) {
            EXPECT_EQ(failures->count(), 0u);
            EXPECT_EQ(replies->data[0].get("ex").asInt(-1), 0);
        } else {
            ASSERT_EQ(failures->count(), 1u);
            EXPECT_THAT(failures->data[0].asString(), ::testing::HasSubstr("certificate"));
            EXPECT_EQ(replies->data[0], Value::object({{"error", 1}}));
        }
    }
}

}  // namespace
}  // namespace server_link_test
