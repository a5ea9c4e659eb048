// The Facebook link over the fake extension (answers arrive on pump()).
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/facebook/FakeFacebookExtension.h"
#include "platform/store/Store.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/Player.h"
#include "server_link/ServerLinkFixture.h"

namespace server_link_test {
namespace {

using platform::facebook::FacebookProfile;
using platform::facebook::FakeFacebookExtension;
using quarryDeal::manager::FacebookManager;

// Each test starts with a store directory of its own, a fake extension holding one user and one
// profile, a new player and a manager initialised with an application id. A test then picks its
// path by setting the fake's login state and permissions, calls the manager through fb(), and lets
// settle() hand over the answers.
class FacebookManagerTest : public ServerLinkTest {
protected:
    void SetUp() override {
        ServerLinkTest::SetUp();
        // The directory carries the name of the running test, so a profile saved by one test is
        // not loaded by another. It is removed first because files from an earlier run would still
        // be there. name() leaves out the suite, so a suite sharing this parent directory must not
        // reuse a test name.
        auto dir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "server-link-stores" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        platform::store::Stores::resetForTests();
        platform::store::Stores::instance().setDataDirectory(dir.string());
        fake = std::make_shared<FakeFacebookExtension>();
        fake->setUser("10001", "token-SECRET");
        FacebookProfile profile;
        profile.name = "Ada Player";
        profile.gender = "female";
        profile.locale = "de_DE";
        fake->setProfile(profile);
        // The fake has to be in place before fb().init(), so that the manager meets it and not the
        // extension of the platform. A test that swaps the extension resets the manager afterwards
        // for the same reason.
        platform::facebook::FacebookExtension::setInstance(fake);
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>();
        fb().init("app-1");
    }
    void TearDown() override {
        // The Open Graph test loads texts of its own, and these would outlast it. What this class
        // set up is undone before the base class tears down the rest.
        quarryDeal::manager::LanguageManager::resetForTests();
        platform::store::Stores::resetForTests();
        ServerLinkTest::TearDown();
    }
    static FacebookManager& fb() { return FacebookManager::getInstance(); }
    // Delivers the fake's answers until none is left.
    void settle() {
        // An answer can make the manager ask for something more, as login leads on to the profile,
        // so one pump() may not be enough. The limit of ten rounds ends the loop even if the
        // questions never stop.
        for (int i = 0; i < 10 && fake->pump() > 0; ++i) {
        }
    }

    std::shared_ptr<FakeFacebookExtension> fake;
};

TEST_F(FacebookManagerTest, LoginReadsAndKeepsTheProfileAndRaisesExactlyOneRequestResponse) {
    for (bool alreadyGranted : {false, true}) {
        for (bool refuses : {false, true}) {
            // A permission that is already granted is not asked for, so there is nothing to
            // refuse. That leaves three rounds: asked, asked and refused, granted before.
            if (alreadyGranted && refuses) continue;
            SCOPED_TRACE(std::string(alreadyGranted ? "granted before" : "asked") + (refuses ? ", refused" : ""));
            FacebookManager::resetForTests();
            fb().init("app-1");
            fake->setLoggedIn(false);
            fake->setGrantedPermissions(alreadyGranted ? std::vector<std::string>{"publish_actions"}
                                                       : std::vector<std::string>{});
            fake->setRefusedPermissions(refuses ? std::vector<std::string>{"publish_actions"}
                                                : std::vector<std::string>{});
            // The fake serves all three rounds and keeps its record of calls. Clearing it after
            // init() makes the counts below cover this round's login alone; otherwise the second
            // round would find two requestPermissions calls instead of one.
            fake->clearCalls();
            platform::LogCapture log;
            auto responses = listen(fb(), FacebookManager::FACEBOOK_REQUEST_RESPONSE);

            fb().login();
            EXPECT_EQ(responses->count(), 0u) << "nothing inside the call";
            settle();

            // The refused round expects the same single event and the same login state as the
            // others: refusing the publish permission does not undo the login.
            EXPECT_EQ(responses->count(), 1u);
            EXPECT_TRUE(fb().fbAuthenticated());
            EXPECT_EQ(fake->lastCall("login")->args.get("permissions").asString(), "public_profile,user_friends");
            EXPECT_EQ(fake->lastCall("requestProfile")->args.get("fields").asString(), "name,gender,locale");
            EXPECT_EQ(fake->callCount("requestPermissions"), alreadyGranted ? 0u : 1u);
            EXPECT_EQ(GlobalConfig::player->fbId(), "10001");
            EXPECT_EQ(GlobalConfig::player->name(), "Ada Player");
            EXPECT_EQ(GlobalConfig::LOCALE, "de_DE");
            EXPECT_EQ(GlobalConfig::FB_AT.value_or(""), "token-SECRET");
            EXPECT_FALSE(log.contains("token-SECRET"));

            // A second Player that knows nothing but what loadProfile() reads shows that the
            // profile was written to the store, and not merely set on GlobalConfig::player.
            quarryDeal::model::Player stored;
            stored.loadProfile();
            EXPECT_EQ(stored.fbId(), "10001") << "the profile is kept on the device";
        }
    }
}

TEST_F(FacebookManagerTest, AnswerForTheFriendsPathChangesNothing) {
    fake->setLoggedIn(true);
    ASSERT_TRUE(fb().isFBAutenticated());
    auto responses = listen(fb(), FacebookManager::FACEBOOK_REQUEST_RESPONSE);
    // The request goes to the fake directly, so its answer reaches the manager without the manager
    // having asked. Were it taken for a profile, the locale would turn from en_GB to the fake's
    // de_DE and the player would get an id.
    fake->graphRequest("me/friends", "GET", Value::object(), "");
    settle();
    EXPECT_EQ(GlobalConfig::player->fbId(), "");
    EXPECT_EQ(GlobalConfig::LOCALE, "en_GB");
    EXPECT_EQ(responses->count(), 0u);
}

TEST_F(FacebookManagerTest, WithoutFacebookEveryQueryIsFalseAndEveryActionDoesNothing) {
    platform::facebook::FacebookExtension::resetForTests();  // the desktop extension
    FacebookManager::resetForTests();
    fb().init("app-1");
    platform::LogCapture log;
    EXPECT_FALSE(fb().isSupported());
    EXPECT_FALSE(fb().isFBAutenticated());
    fb().login();
    fb().publishOpenGraph("completed", "level", 12);
    fb().sendRequest(",11,22");
    EXPECT_FALSE(fb().created());
    EXPECT_TRUE(log.contains("login ignored"));

    // A supported extension without an application id: logged, nothing started.
    platform::facebook::FacebookExtension::setInstance(fake);
    // The reset drops the application id given above, and init() is left out on purpose. The
    // extension is now a supported one, so the missing id alone must make isSupported() false.
    FacebookManager::resetForTests();
    EXPECT_FALSE(fb().isSupported());
    EXPECT_TRUE(log.contains("Need to set appID frist. Call init."));
    EXPECT_EQ(fake->callCount("init"), 0u);
}

// Action and object make up the text key: "completed" and "level" give og_completed_level for the
// title, the same with _desc for the description and with .png for the picture. The description
// holds -$name- twice, which shows that each occurrence is replaced and not just the first.
TEST_F(FacebookManagerTest, OpenGraphPostFillsTheTextsAndNamesThePictureAfterTheTitleKey) {
    quarryDeal::manager::LanguageManager::initWithParsedJson(
        Value::object({{"og_completed_level", "Level done"},
                       {"og_completed_level_desc", "-$name- finished level -$level-! -$name- rocks"}}));
    fake->setLoggedIn(true);
    ASSERT_TRUE(fb().isSupported());  // started: the saved profile (none here) is loaded
    // The name is set after the manager has started, so that loading the saved profile cannot
    // replace it.
    GlobalConfig::player->setName("Ada");
    GlobalConfig::APP_FB_NAME = "quarryns";
    fake->setGrantedPermissions({"publish_actions"});
    fb().publishOpenGraph("completed", "level", 12);

    const auto* call = fake->lastCall("graphRequest");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args.get("path").asString(), "me/quarryns:completed");
    EXPECT_EQ(call->args.get("method").asString(), "POST");
    EXPECT_EQ(call->args.get("requiredPermission").asString(), "publish_actions");
    const Value& post = call->args.get("params").get("level");
    EXPECT_EQ(post.get("og:title").asString(), "Level done");
    EXPECT_EQ(post.get("og:description").asString(), "Ada finished level 12! Ada rocks");
    EXPECT_EQ(post.get("og:image").asString(), GlobalConfig::OG_ASSETS_URL + "og_completed_level.png");
    EXPECT_EQ(post.get("og:url").asString(), GlobalConfig::APP_FB_URL);
}

TEST_F(FacebookManagerTest, GameRequestGoesToTheListedFriendsJoinedWithPlainCommas) {
    fake->setLoggedIn(true);
    // The list comes with a comma before each id. The leading one must go, or the recipients would
    // begin with an empty entry: ",11,22,33" becomes "11,22,33".
    fb().sendRequest(",11,22,33", "item-1");
    const auto* call = fake->lastCall("showGameRequestDialog");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args.get("recipients").asString(), "11,22,33");
    EXPECT_EQ(call->args.get("message").asString(), "Send Gift");
    EXPECT_EQ(call->args.get("title").asString(), "Gift");
}

}  // namespace
}  // namespace server_link_test
