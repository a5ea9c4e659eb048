// The leaderboard rows' pictures, the connect and passed-friend popups, and
// the popups nobody opens yet (like, friends permission, bonus, share).
#include <cmath>

#include "SocialSupport.h"
#include "platform/core/Random.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/popups/LeaderboardItemView.h"
#include "quarryDeal/view/popups/MinigameIntroPopup.h"
#include "quarryDeal/view/popups/SocialPopups.h"

namespace social_test {
namespace {

using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::LanguageManager;
using quarryDeal::view::BonusPopup;
using quarryDeal::view::PassedFriendPopup;

class Social : public SocialTest {
protected:
    // The leaderboard manager is one instance for the whole run, so it is reset here to keep one
    // test's rows from reaching the next.
    void TearDown() override {
        quarryDeal::manager::LeaderboardManager::resetForTests();
        SocialTest::TearDown();
    }
    // Null when the child is missing or is no container, so callers check it before looking
    // inside.
    static std::shared_ptr<platform::display::DisplayObjectContainer> group(const quarryDeal::view::BasePopup& popup,
                                                                            const std::string& name) {
        return std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(popup.contentChild(name));
    }
    // Looks among the children of a group already found. The parent is used unchecked and must not
    // be null.
    static std::shared_ptr<platform::display::DisplayObjectContainer> inner(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, const std::string& name) {
        return std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(parent->getChildByName(name));
    }
    // A missing or differently typed child gives "?", so the comparison fails with a readable
    // value instead of a crash. The parent itself must exist.
    static std::string textOf(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                              const std::string& name) {
        auto f = std::dynamic_pointer_cast<platform::display::TextField>(parent->getChildByName(name));
        return f ? f->text() : "?";
    }
    // The players travel as references inside the data. An empty friendId stands for a friend
    // without a picture to fetch; the user has the id that SetUp() logs in with.
    static Value passedData(const std::string& friendId) {
        auto me = std::make_shared<quarryDeal::model::Player>("100001", "Eve Tester");
        auto passed = std::make_shared<quarryDeal::model::Player>(friendId, "Bob Friend");
        return Value::object({{"friend", Value::ref(passed)}, {"user", Value::ref(me)}});
    }
    // Rotations are held in radians, while the tests state their bounds in degrees.
    static double degrees(double radians) { return radians * 180 / 3.14159265358979323846; }
};

TEST_F(Social, LeaderboardRowsShowFriendsPicturesByIdAndThePlaceholderWithoutOne) {
    // Only 2001 and 100001 get a file. The row with id 2009 has none, which makes its fetch fail.
    // The two sides differ from each other and from the frame's size, so scaling is put to the
    // test as well.
    writePicture("2001_picture", 45);
    writePicture("100001_picture", 35);
    auto level = std::make_shared<quarryDeal::model::LevelDefinition>(
        Value::array(), Value::object({{"objectives", Value::array({1, 0, 800, 0})}}));
    // Named before the popup opens, because the leaderboard request goes out with the opening.
    level->setLevelName("level_3");
    level->setCountryName("area2");
    auto popup = std::dynamic_pointer_cast<quarryDeal::view::MinigameIntroPopup>(
        open("minigameIntroPopup", Value::object({{"levelDefinition", Value::ref(level)}, {"lives", 3}})));
    ASSERT_TRUE(popup);
    ASSERT_EQ(sent("Leaderboards").size(), 1u);
    // One row for each way a picture can turn out: a friend's, the player's own, no id at all, an
    // id without a file, and an id that is no number.
    const Value rows = Value::array({
        Value::object({{"x_na", "Ann"}, {"pT", 900}, {"x_ffbid", "2001"}}),
        Value::object({{"x_na", "Me"}, {"pT", 800}, {"x_ffbid", "100001"}, {"player", true}}),
        Value::object({{"x_na", "Nobody"}, {"pT", 700}}),
        Value::object({{"x_na", "Gone"}, {"pT", 600}, {"x_ffbid", "2009"}}),
        Value::object({{"x_na", "Sly"}, {"pT", 500}, {"x_ffbid", "../2001"}}),
    });
    ASSERT_TRUE(answer(Value::object({{"ex", 0}, {"res", rows}})));
    advance(0.2);
    // Rows stand in the order of the reply, so k is the index in the array above.
    auto picture = [&](int k) { return inner(popup->rows()[k]->group(), "pictureContainer"); };
    ASSERT_EQ(picture(0)->numChildren(), 1);
    // The 45-pixel file is drawn 38 * 1.28 = 48.64 wide: the frame sets the size, not the file.
    EXPECT_NEAR(picture(0)->getChildAt(0)->width(), 38 * 1.28, 0.01);
    EXPECT_EQ(picture(1)->numChildren(), 1) << "the player's own, smaller picture";
    ASSERT_EQ(picture(2)->numChildren(), 1) << "the placeholder";
    EXPECT_EQ(picture(3)->numChildren(), 0) << "a picture that cannot be loaded leaves the frame empty";
    EXPECT_EQ(picture(4)->numChildren(), 0) << "an id that is no number is never fetched";
    // The three are 2001, 100001 and 2009. A failed fetch counts too, while the placeholder and
    // the refused id cause none.
    EXPECT_EQ(pictures->fetches(), 3);
    shoot("leaderboard_pictures");
}

TEST_F(Social, TheConnectPopupEndsOkByPlayAndByConnectAndCloseByItsCloseButton) {
    // Round 0 taps play, round 1 connect and round 2 the close button.
    for (int which = 0; which < 3; ++which) {
        // Ends add up over the rounds, so the last round's entry has to go before the next popup
        // is judged.
        ends.entries.clear();
        auto popup = std::dynamic_pointer_cast<quarryDeal::view::FacebookConnectPopup>(open("connectPopup"));
        ASSERT_TRUE(popup);
        // The fake counts logins over the whole test. Taking the number before the tap leaves just
        // this round's share, which is 1 for connect and 0 for the others.
        const auto logins = facebook->callCount("login");
        tapAndSettle(which == 0 ? *popup->okButton() : which == 1 ? *popup->connectButton() : *popup->closeButton());
        EXPECT_EQ(endOf().exit, Value(which == 2 ? "close" : "ok")) << which;
        EXPECT_EQ(facebook->callCount("login") - logins, which == 1 ? 1u : 0u) << which;
    }
}

TEST_F(Social, ThePassedFriendPopupShowsBothInTurnedFramesAndScattersItsStars) {
    writePicture("100001_picture", 104);
    // A fixed seed makes the stars fall the same way in each run, so the screenshot and the
    // comparison of the two openings stay repeatable.
    platform::Random::instance().seed(7);
    // The empty id is the passed friend's, so only the player's own frame gets a picture.
    auto popup = open("passedFriendPopup", passedData(""));
    ASSERT_TRUE(popup);
    auto player = group(*popup, "framePlayer"), passed = group(*popup, "frameFriend");
    ASSERT_TRUE(player && passed);
    EXPECT_NEAR(degrees(player->rotation()), -5, 1e-9);
    EXPECT_NEAR(degrees(passed->rotation()), 4, 1e-9);
    EXPECT_EQ(textOf(player, "userName"), "Eve Tester");
    EXPECT_EQ(textOf(passed, "userName"), "Bob Friend");
    EXPECT_EQ(inner(player, "innerPicture")->numChildren(), 1);
    EXPECT_EQ(inner(passed, "innerPicture")->numChildren(), 0) << "a friend without an id: an empty frame";

    std::vector<double> first;
    for (int k = 0; k < PassedFriendPopup::STARS; ++k) {
        auto star = popup->contentChild("star_" + std::to_string(k));
        ASSERT_TRUE(star) << k;
        // The layout alone scales a star by 31 * 1.28 / 40 = 0.992. Dividing by that leaves the
        // random part, which must lie from 0.5 up to but not including 1. The small tolerance at
        // the lower bound absorbs rounding.
        const double scale = star->scaleX() / (31 * 1.28 / 40);  // the layout's size of the 40-pixel star
        EXPECT_GE(scale, 0.5 - 1e-9) << k;
        EXPECT_LT(scale, 1.0) << k;
        EXPECT_GE(degrees(star->rotation()), -90 - 1e-9) << k;
        EXPECT_LT(degrees(star->rotation()), 90) << k;
        first.push_back(star->rotation());
    }
    shoot("passed_friend");
    // The generator is not seeded again, so this opening draws the next numbers of the same
    // sequence. With a new seed(7) before it, the stars could fall as they did the first time.
    auto again = open("passedFriendPopup", passedData("1"));
    ASSERT_TRUE(again);
    EXPECT_NE(again->contentChild("star_0")->rotation(), first[0]) << "two openings differ";

    // SHARE posts "beat" on "friend" and ends "ok".
    ends.entries.clear();
    // Two popups are open by now and only the first one is clicked, so exactly one end may be
    // recorded.
    popup->autoOKClick();
    advance(0.6);
    ASSERT_EQ(ends.entries.size(), 1u);
    EXPECT_EQ(ends.entries[0].exit, Value("ok"));
}

TEST_F(Social, TheBonusSaysItsAmountWithThePluralAboveOne) {
    // "plurals" is an ending put straight after the coin word, whereas lives have a word of their
    // own for the plural.
    const std::string coin = LanguageManager::byKey("coin"), plural = LanguageManager::byKey("plurals");
    // The first argument chooses the kind: 1 and 2 both read as coins and differ only in their
    // picture, 3 reads as lives. The second is the amount, and only an amount of 1 takes the
    // singular.
    EXPECT_EQ(BonusPopup::bonusText(1, 10), "10 " + coin + plural);
    EXPECT_EQ(BonusPopup::bonusText(2, 1), "1 " + coin);
    EXPECT_EQ(BonusPopup::bonusText(3, 1), "1 " + LanguageManager::byKey("life"));
    EXPECT_EQ(BonusPopup::bonusText(3, 4), "4 " + LanguageManager::byKey("lives"));
    EXPECT_EQ(BonusPopup::pictureOf(1), "silverCoin_1");
    EXPECT_EQ(BonusPopup::pictureOf(2), "goldCoin_1");

    auto popup = std::dynamic_pointer_cast<BonusPopup>(open("bonusPopup"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(textOf(popup->content(), "bonusLabel"), "10 " + coin + plural) << "without data: 10 silver coins";
    tapAndSettle(*popup->okButton());
    EXPECT_TRUE(ends.entries.empty()) << "share leaves it open";
    // The popup is still open after the share, so this link is what ends it, with "close".
    tapAndSettle(*popup->dontClaimLink());
    EXPECT_EQ(endOf().exit, Value("close"));
}

TEST_F(Social, TheUnopenedPopupsKeepOpenOnTheirActionsAndCloseByTheirCloseButton) {
    // okEnds tells whether the OK button already ends the popup. Where it does not, the popup has
    // to be ended by its close button.
    struct Case {
        const char* name;
        bool okEnds;
    };
    for (const Case& c : {Case{"likePopup", true}, Case{"FriendsPermissionPopup", false}, Case{"confirmShare", false}}) {
        ends.entries.clear();
        auto popup = open(c.name);
        ASSERT_TRUE(popup) << c.name;
        // The fake's counts of both calls are added up, so the check further down holds whichever
        // of the two the share uses.
        const auto posts = facebook->callCount("publishOpenGraph") + facebook->callCount("graphRequest");
        tapAndSettle(*popup->okButton());
        EXPECT_EQ(ends.entries.size(), c.okEnds ? 1u : 0u) << c.name;
        if (std::string(c.name) == "confirmShare")
            EXPECT_GT(facebook->callCount("publishOpenGraph") + facebook->callCount("graphRequest"), posts)
                << "the share posts";
        // A popup that OK has ended is done with; tapping its close button as well would test a
        // closed popup.
        if (!c.okEnds) {
            tapAndSettle(*popup->closeButton());
            EXPECT_EQ(endOf().exit, Value("close")) << c.name;
        }
    }
}

}  // namespace
}  // namespace social_test
