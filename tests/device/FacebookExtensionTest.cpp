/*
 * Drives a scripted fake of the Facebook extension and checks which events come out, in which turn
 * and with what data. A test sets the outcome, makes the call, and then runs pump(), which
 * delivers the waiting answers to listeners; listen() hands back a list that grows as events
 * arrive. Outcomes are scripted before the call they belong to, because later changes do not touch
 * answers already waiting. The fake also records its calls, and tests read them back to check
 * arguments. The last tests cover the desktop extension, which refuses requests, and the plain
 * helpers for picture addresses and recipient lists.
 */
#include "DeviceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/facebook/FakeFacebookExtension.h"

using platform::LogCapture;
using platform::Value;
using namespace platform::facebook;
using Outcome = FakeFacebookExtension::Outcome;

namespace {

const std::vector<std::string> READ = {"public_profile", "user_friends"};

class FacebookTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        fb.init("app-1");
    }
    void TearDown() override {
        // The shared instance() outlives a single test, and one test below adds listeners to it
        // that refer to a local counter. It is reset here so that the next test does not start
        // with them.
        FacebookExtension::resetForTests();
        DeviceTest::TearDown();
    }
    // Logs in and delivers the login.
    void loggedIn() {
        // The pump delivers whatever else is waiting too, so a request made before this helper is
        // answered inside it.
        fb.login(READ);
        fb.pump();
    }
    FakeFacebookExtension fb;
};

TEST_F(FacebookTest, LoginOutcomesArriveOnlyOnALaterTurn) {
    struct Case {
        Outcome outcome;
        const char* event;
        bool loggedIn;
    };
    for (const Case& c : {Case{Outcome::Accepted, FacebookExtension::LOGGED_IN, true},
                          Case{Outcome::Cancelled, FacebookExtension::LOGIN_CANCELLED, false},
                          Case{Outcome::Failed, FacebookExtension::LOGIN_FAILED, false}}) {
        // A new extension for each case: the login accepted in the first would otherwise still
        // hold when the cancelled and failed ones expect isLoggedIn() to be false.
        FakeFacebookExtension ext;
        ext.init("app-1");
        ext.setLoginOutcome(c.outcome);
        auto& events = listen(ext, c.event);
        ext.login(READ);
        // Neither the event nor the logged-in state may appear before pump(), so a caller can
        // still add its listeners right after login().
        EXPECT_TRUE(events.empty()) << c.event;
        EXPECT_FALSE(ext.isLoggedIn()) << c.event;
        EXPECT_EQ(ext.pump(), 1u);
        EXPECT_EQ(events.size(), 1u) << c.event;
        EXPECT_EQ(ext.isLoggedIn(), c.loggedIn) << c.event;
    }
}

TEST_F(FacebookTest, LoginWithoutAnAppIdFails) {
    // The fixture's fb already has an app id from SetUp, so this test needs its own extension on
    // which init() was not called.
    FakeFacebookExtension ext;
    auto& failed = listen(ext, FacebookExtension::LOGIN_FAILED);
    ext.login(READ);
    ext.pump();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(ext.isLoggedIn());
}

// A listener that makes a new request while pump() is delivering must not get its answer in the
// same pump. The first pump delivers the login and leaves one answer pending; the second delivers
// the profile.
TEST_F(FacebookTest, AnswersAskedForDuringDeliveryWaitForTheNextTurn) {
    fb.setProfile({"", "Ann Example", "Ann", "de_DE", "female", ""});
    fb.setUser("4242", "secret-token-value");
    auto& profiles = listen(fb, FacebookExtension::GRAPH_RESPONSE);
    fb.addEventListener(FacebookExtension::LOGGED_IN, [&](platform::Event&) { fb.requestProfile({"name", "locale"}); },
                        lifetime);
    fb.login(READ);
    fb.pump();
    EXPECT_TRUE(profiles.empty());
    EXPECT_EQ(fb.pendingAnswers(), 1u);
    fb.pump();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].get("path").asString(), "me");
    // Only the id and the fields asked for.
    EXPECT_EQ(profiles[0].get("data"), Value::object({{"id", "4242"}, {"name", "Ann Example"}, {"locale", "de_DE"}}));
}

TEST_F(FacebookTest, EveryCallIsRecordedButNeverTheToken) {
    // Opened before the login, so that whatever the login logs is searched as well.
    LogCapture log;
    fb.setUser("4242", "secret-token-value");
    fb.setRefusedPermissions({"publish_actions"});
    loggedIn();
    EXPECT_EQ(fb.accessToken(), "secret-token-value");
    EXPECT_TRUE(fb.hasPermission("user_friends"));
    fb.requestPermissions({"publish_actions"}, true);
    // Listening after the request is early enough, since the answer waits for pump().
    auto& declined = listen(fb, FacebookExtension::PERMISSION_DECLINED);
    fb.pump();

    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(fb.declinedPermissions(), std::vector<std::string>{"publish_actions"});
    EXPECT_FALSE(fb.hasPermission("publish_actions"));
    // lastCall() gives a pointer that is null when no such call was recorded, so it is checked
    // before it is followed.
    ASSERT_NE(fb.lastCall("login"), nullptr);
    EXPECT_EQ(fb.lastCall("login")->args.get("permissions").asString(), "public_profile,user_friends");
    EXPECT_EQ(fb.lastCall("requestPermissions")->args, Value::object({{"permissions", "publish_actions"}, {"publish", true}}));
    EXPECT_EQ(fb.lastCall("init")->args.get("appId").asString(), "app-1");
    // Reading the token is recorded as a call, but its result must not be: the loop below searches
    // the arguments of each recorded call for the start of the token.
    EXPECT_EQ(fb.callCount("accessToken"), 1u);
    for (const auto& c : fb.calls()) EXPECT_EQ(c.args.toJsonText().find("secret-token"), std::string::npos) << c.method;
    EXPECT_FALSE(log.contains("secret-token"));
}

TEST_F(FacebookTest, GameRequestDialogJoinsRecipientsWithPlainCommas) {
    loggedIn();
    auto& finished = listen(fb, FacebookExtension::DIALOG_FINISHED);
    // The leading and trailing commas yield blank entries, which are dropped, and the space before
    // 33 is trimmed: ",11,22, 33," ends up as "11,22,33".
    int id = fb.showGameRequestDialog({"Send Gift", "Gift", splitRecipients(",11,22, 33,"), ""});
    EXPECT_NE(id, 0);
    EXPECT_EQ(fb.lastCall("showGameRequestDialog")->args,
              Value::object({{"message", "Send Gift"}, {"title", "Gift"}, {"recipients", "11,22,33"}, {"data", ""}}));
    EXPECT_TRUE(finished.empty());
    fb.pump();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].get("recipients").asString(), "11,22,33");
    // The event carries the id that the call returned, which lets a caller match an answer to its
    // dialog.
    EXPECT_EQ(finished[0].get("requestId").asInt(), id);

    // The player keeps only some, or cancels.
    fb.setDialogOutcome(Outcome::Accepted, {"22"});
    fb.showGameRequestDialog({"Send Gift", "Gift", {"11", "22"}, ""});
    // The previous dialog is still waiting for its answer here, yet it finishes as accepted with
    // "22": each dialog keeps the outcome that was set when it was shown.
    fb.setDialogOutcome(Outcome::Cancelled);
    auto& cancelled = listen(fb, FacebookExtension::DIALOG_CANCELLED);
    fb.showGameRequestDialog({"Send Gift", "Gift", {"11"}, ""});
    fb.pump();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[1].get("recipients").asString(), "22");
    EXPECT_EQ(cancelled.size(), 1u);
}

// Five requests give three failures and two successes. Permission and result are settled when the
// request is made: the second request still fails although the permission is granted before the
// pump, and the third succeeds although "server down" is set before it is delivered.
TEST_F(FacebookTest, GraphPostsAnswerAsScripted) {
    auto& ok = listen(fb, FacebookExtension::GRAPH_RESPONSE);
    auto& failed = listen(fb, FacebookExtension::GRAPH_FAILED);
    Value story = Value::object({{"level", Value::object({{"og:title", "t"}})}});

    fb.graphRequest("me/ns:completed", "POST", story, "publish_actions");  // not logged in
    loggedIn();
    fb.graphRequest("me/ns:completed", "POST", story, "publish_actions");  // permission missing
    fb.setGrantedPermissions({"publish_actions"});
    fb.graphRequest("me/ns:completed", "POST", story, "publish_actions");
    fb.setPostResult(false, "server down");
    fb.graphRequest("me/ns:got", "POST", story, "publish_actions");
    fb.setGraphResult("me/friends", true, Value::object({{"data", Value::array({"x"})}}));
    fb.graphRequest("me/friends", "GET", Value::object(), "");
    fb.pump();

    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].get("error").asString(), "not logged in");
    EXPECT_NE(failed[1].get("error").asString().find("publish_actions"), std::string::npos);
    EXPECT_EQ(failed[2].get("error").asString(), "server down");
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[0].get("method").asString(), "POST");
    EXPECT_FALSE(ok[0].get("data").get("id").asString().empty());
    // The scripted result has a "data" key of its own, so the list sits one level deeper than the
    // event's "data".
    EXPECT_EQ(ok[1].get("data").get("data").size(), 1u);
    EXPECT_EQ(fb.lastCall("graphRequest")->args.get("path").asString(), "me/friends");
    EXPECT_EQ(fb.callCount("graphRequest"), 5u);
}

TEST_F(FacebookTest, DeliveriesCanBeForwardedToTheApplicationQueue) {
    // Declared before ext, so it outlives the forwarder that refers to it.
    std::vector<DeferredCalls::Call> appQueue;
    auto ext = std::make_unique<FakeFacebookExtension>();
    ext->deferred().setForwarder([&](DeferredCalls::Call c) { appQueue.push_back(std::move(c)); });
    ext->init("app-1");
    auto& in = listen(*ext, FacebookExtension::LOGGED_IN);
    ext->login(READ);
    ext->login(READ);
    ASSERT_EQ(appQueue.size(), 2u);
    // With a forwarder set, answers go straight to the application queue and nothing is left for
    // pump() to deliver.
    EXPECT_EQ(ext->pump(), 0u);
    appQueue[0]();
    EXPECT_EQ(in.size(), 1u);
    // The extension is gone before the queue runs: its answer is dropped.
    ext.reset();
    // The queued call outlives the extension and must not reach into it. The list behind "in" is
    // read afterwards, so it cannot belong to the extension either.
    appQueue[1]();
    EXPECT_EQ(in.size(), 1u);
}

TEST_F(FacebookTest, TheDesktopExtensionIsUnsupported) {
    LogCapture log;
    auto& ext = FacebookExtension::instance();
    int events = 0;
    for (const char* type : {FacebookExtension::LOGGED_IN, FacebookExtension::LOGIN_FAILED,
                             FacebookExtension::GRAPH_RESPONSE, FacebookExtension::GRAPH_FAILED,
                             FacebookExtension::DIALOG_FAILED})
        ext.addEventListener(type, [&](platform::Event&) { ++events; }, lifetime);
    ext.init("app-1");
    ext.login(READ);
    EXPECT_FALSE(ext.isSupported());
    EXPECT_FALSE(ext.isLoggedIn());
    EXPECT_TRUE(ext.userId().empty());
    EXPECT_TRUE(ext.accessToken().empty());
    EXPECT_FALSE(ext.hasPermission("public_profile"));
    EXPECT_TRUE(ext.grantedPermissions().empty());
    // Requests that return an id give 0 when refused. A caller has to check for that, since the
    // refusal shows up in the log and not as a failure event.
    EXPECT_EQ(ext.requestProfile({"name"}), 0);
    EXPECT_EQ(ext.graphRequest("me/ns:got", "POST", Value::object(), "publish_actions"), 0);
    EXPECT_EQ(ext.showGameRequestDialog({"Send Gift", "Gift", {"1"}, ""}), 0);
    ext.requestPermissions({"publish_actions"}, true);
    ext.logout();
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(log.contains("not available"));
}

TEST(FacebookPicture, AddressIsHostIdAndSquareSize) {
    struct Case {
        const char* host;
        const char* id;
        int size;
        const char* url;
    };
    // The second case has a host ending in a slash, which must not become a double slash before
    // the id.
    const Case cases[] = {
        {"https://pictures.example", "1234", 50, "https://pictures.example/1234/picture?type=square&height=50&width=50"},
        {"https://pictures.example/", "1234", 100, "https://pictures.example/1234/picture?type=square&height=100&width=100"},
        // An id from outside cannot leave its path segment or add to the query.
        {"https://pictures.example", "../x?a=1&b", 50, "https://pictures.example/..%2Fx%3Fa%3D1%26b/picture?type=square&height=50&width=50"},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureUrl(c.host, c.id, c.size), c.url) << c.id;
    DesktopFacebookExtension ext;
    ext.setPictureHost("https://p.example");
    EXPECT_EQ(ext.pictureUrl("7", 64), "https://p.example/7/picture?type=square&height=64&width=64");
}

TEST(FacebookRecipients, SplitAndJoinDropBlankEntries) {
    EXPECT_EQ(splitRecipients(",11,22,33"), (std::vector<std::string>{"11", "22", "33"}));
    // Input with nothing but blanks gives an empty list, not a list of empty strings.
    EXPECT_EQ(splitRecipients(" , ,"), std::vector<std::string>{});
    // Joining trims and drops blanks by itself, so a list that did not come from splitRecipients()
    // gets the same form.
    EXPECT_EQ(joinRecipients({"11", "", " 22 ", "33"}), "11,22,33");
}

}  // namespace
