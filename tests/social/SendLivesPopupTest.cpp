// Sending lives and inviting: the two tabs over the friend lists, select
// all, the spinners while the lists load, the "SendNotification" requests
// and the game-request dialog, and a catalogue without a heart item.
#include "SocialSupport.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/utils/Utf8Text.h"
#include "quarryDeal/view/popups/SendLivesPopup.h"

namespace social_test {
namespace {

using quarryDeal::view::SendLivesPopup;
// Tab numbers that also pick the list and spinner of a tab, so ALL and GAME go to list(),
// spinner(), tab() and chooseTab() alike.
constexpr int ALL = SendLivesPopup::ALL_FRIENDS;
constexpr int GAME = SendLivesPopup::GAME_FRIENDS;

class SendLives : public SocialTest {
protected:
    // The send-lives form and the invite form are one class opened under two names. The cast gives
    // null if another kind of popup opens, so each test checks the result before using it.
    std::shared_ptr<SendLivesPopup> openPopup(const std::string& name = "sendLives") {
        return std::dynamic_pointer_cast<SendLivesPopup>(open(name, Value::object()));
    }
    // Ids count up from firstId: fbFriends(3, 11) yields 11, 12 and 13. The picture address of id
    // 11 is found as "11_picture" among the files writePicture() makes.
    static Value fbFriends(int n, int firstId = 1) {
        Value list = Value::array();
        for (int k = 0; k < n; ++k) {
            const std::string id = std::to_string(firstId + k);
            list.push(Value::object({{"id", id},
                                     {"name", "Friend " + id},
                                     {"picture", Value::object({{"data", Value::object({{"url", std::string(PICTURE_HOST) + "/" + id + "/picture?type=square"}})}})}}));
        }
        return Value::object({{"ex", 0}, {"res", list}});
    }
    // The two ids differ on purpose: player 0 has fid "u0" and ffbid "500", so a test can tell
    // which of them a request carries.
    static Value gameFriends(int n) {
        Value list = Value::array();
        for (int k = 0; k < n; ++k)
            list.push(Value::object({{"fid", "u" + std::to_string(k)}, {"fna", "Player " + std::to_string(k)},
                                     {"ffbid", std::to_string(500 + k)}}));
        return Value::object({{"ex", 0}, {"res", list}});
    }
    // Answers the two friend requests in the order they went out.
    void answerFriends(const Value& game, const Value& facebookFriends) {
        // The order matters, because answer() always closes the oldest open transfer and the popup
        // asks for the game friends first. Swapped replies would fill each list with the other's
        // rows.
        ASSERT_TRUE(answer(game));
        ASSERT_TRUE(answer(facebookFriends));
    }
    // Null as long as no dialog was asked for, which is how the tests state that nothing went to
    // Facebook.
    const platform::facebook::FakeFacebookExtension::Call* dialog() const {
        return facebook->lastCall("showGameRequestDialog");
    }
};

TEST_F(SendLives, ListsShowOnceTheirRepliesAreInAndSpinnersTurnMeanwhile) {
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(sender->names(), (std::vector<std::string>{"GetGiftFriends", "GetFBGiftFriends"}))
        << "asked once the popup has shown";
    EXPECT_FALSE(popup->list(ALL)->visible());
    EXPECT_TRUE(popup->spinner(ALL)->visible());
    // This reply belongs to GetGiftFriends. The list on the shown tab waits for the Facebook
    // reply, so it stays hidden even though three players are now loaded.
    ASSERT_TRUE(answer(gameFriends(3)));
    EXPECT_FALSE(popup->list(GAME)->visible()) << "the game list's tab is not shown";
    EXPECT_FALSE(popup->list(ALL)->visible());
    // A Facebook reply without res changes nothing.
    ASSERT_TRUE(answer(Value::object({{"ex", 0}})));
    EXPECT_FALSE(popup->list(ALL)->visible());
    EXPECT_TRUE(popup->spinner(ALL)->visible());
    // The game list appears from the reply received earlier, with no further answer needed. The
    // other tab's spinner goes away with its tab, although its own list never came.
    popup->chooseTab(GAME);
    EXPECT_TRUE(popup->list(GAME)->visible());
    EXPECT_EQ(popup->list(GAME)->dataProvider()->length(), 3);
    EXPECT_FALSE(popup->spinner(ALL)->visible());
}

TEST_F(SendLives, SelectAllTakesTheFirstFiftyAndATabSwitchClearsTheSelection) {
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    // 120 friends are well above the limit of 50, so a selection without a limit would show up as
    // 120.
    answerFriends(gameFriends(2), fbFriends(120));
    ASSERT_TRUE(popup->list(ALL)->visible());
    tap(*popup->selectAllToggle());
    ASSERT_EQ(popup->list(ALL)->selectedIndices().size(), 50u);
    EXPECT_EQ(popup->list(ALL)->selectedIndices().front(), 0);
    EXPECT_EQ(popup->list(ALL)->selectedIndices().back(), 49);
    EXPECT_TRUE(popup->selectAllToggle()->isSelected());
    tap(*popup->selectAllToggle());
    EXPECT_TRUE(popup->list(ALL)->selectedIndices().empty());
    EXPECT_FALSE(popup->selectAllToggle()->isSelected());

    // Selected anew so that the tab switch has something to clear. The second tap above had
    // already emptied the selection.
    tap(*popup->selectAllToggle());
    tap(*popup->tab(GAME));
    EXPECT_TRUE(popup->list(GAME)->visible());
    EXPECT_FALSE(popup->list(ALL)->visible());
    EXPECT_FALSE(popup->selectAllToggle()->isSelected());
    tap(*popup->tab(ALL));
    EXPECT_TRUE(popup->list(ALL)->selectedIndices().empty()) << "choosing a tab again clears its selection";
    EXPECT_EQ(popup->selectedTab(), ALL);
}

TEST_F(SendLives, SixtyLivesGoOutInSelectionOrderAlsoAfterThePopupIsCleaned) {
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    // 70 players leave room for 60 picks, more than select all would take: the limit of 50 belongs
    // to that toggle and not to sending. The single Facebook friend only serves to answer the
    // second request.
    answerFriends(gameFriends(70), fbFriends(1));
    popup->chooseTab(GAME);
    std::vector<int> picked;
    // Picked from 59 down to 0, the reverse of the list's order. Sending in list order would put
    // u0 first, while the test expects u59 first and u0 last.
    for (int k = 59; k >= 0; --k) picked.push_back(k);
    popup->list(GAME)->setSelectedIndices(picked);
    tap(*popup->sendButton());
    advance(1);
    EXPECT_EQ(endOf().exit, Value("close"));
    EXPECT_TRUE(popup->isCleaned());
    // The popup is already cleaned when these replies arrive. answer() returns false for a
    // transfer whose owner has expired, so each passing round shows that the sending does not hang
    // on the popup's life.
    for (int k = 0; k < 60; ++k) ASSERT_TRUE(answer(Value::object({{"ex", 0}, {"res", Value::object()}}))) << k;
    const auto lives = sent("SendNotification");
    ASSERT_EQ(lives.size(), 60u);
    for (int k = 0; k < 60; ++k) {
        EXPECT_EQ(field(*lives[k], "dst_user"), "u" + std::to_string(59 - k));
        // The first of the two hearts that SetUp() puts into the catalogue.
        EXPECT_EQ(field(*lives[k], "item"), "heart-1");
        EXPECT_EQ(field(*lives[k], "type"), "4");
        EXPECT_EQ(field(*lives[k], "item_type"), "3");
    }
    // Game friends are served by requests alone; the dialog belongs to the other tab.
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(SendLives, FacebookFriendsGetOneDialogWithTheirIdsJoinedByCommas) {
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    Value friends = fbFriends(3, 11);
    Value list = friends.get("res");  // shared, as objects and arrays are
    // These handles point into the reply itself, so the two changes turn its ids from 11, 12, 13
    // into 11, 22, 33.
    Value second = list.at(1), third = list.at(2);
    second.set("id", "22");
    third.set("id", "33");
    // An id with a comma in it would count as two recipients once the ids are joined, so it has to
    // be left out of the dialog.
    list.push(Value::object({{"id", "44,55"}, {"name", "Not an id"}}));
    answerFriends(gameFriends(0), friends);
    tap(*popup->sendButton());
    EXPECT_TRUE(ends.entries.empty()) << "nothing selected: nothing happens";
    // In selection order the ids are 11, 22, "44,55", 33. The third is dropped from the middle and
    // the rest keep their order, which gives "11,22,33".
    popup->list(ALL)->setSelectedIndices({0, 1, 3, 2});
    tap(*popup->sendButton());
    advance(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->args.get("recipients").asString(), "11,22,33");
    EXPECT_EQ(endOf().exit, Value("close"));
    EXPECT_TRUE(sent("SendNotification").empty());
}

TEST_F(SendLives, WithoutAHeartItemNothingCanBeSent) {
    // An empty catalogue takes the place of the one with two hearts, before the popup opens.
    quarryDeal::config::GlobalConfig::shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    answerFriends(gameFriends(2), fbFriends(2));
    EXPECT_FALSE(popup->sendButton()->isEnabled());
    popup->list(ALL)->setSelectedIndices({0, 1});
    // Called directly, past the disabled button, to show that send() itself refuses: no dialog
    // comes up and the popup does not even end.
    popup->send();
    advance(1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(ends.entries.empty());
}

TEST_F(SendLives, LoggedOutTheSendButtonLogsInAndCloses) {
    // Must come before the opening, since the test looks at what the popup builds for a logged-out
    // player: the spinner object exists but hangs on no parent.
    facebook->setLoggedIn(false);
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->spinner(ALL)->parent(), nullptr) << "no spinners for a player not logged in";
    tapAndSettle(*popup->sendButton());
    EXPECT_EQ(facebook->callCount("login"), 1u);
    EXPECT_EQ(endOf().exit, Value("close"));
}

TEST_F(SendLives, TheInviteFormHasOneTabNoPictureAndNeverShowsTheGameList) {
    auto popup = openPopup("invitePopup");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isInviteVersion());
    auto header = std::dynamic_pointer_cast<platform::display::TextField>(popup->contentChild("poptop_text"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), quarryDeal::manager::LanguageManager::byKey("invite_friends_poptop"));
    EXPECT_EQ(popup->tab(GAME), nullptr);
    int picturesShown = 0;
    // The picture is recognised by its 150-pixel texture, looked for among the direct children of
    // the content. Each visible match adds one.
    for (const auto& child : popup->content()->children())
        if (auto image = std::dynamic_pointer_cast<platform::display::Image>(child))
            picturesShown += image->visible() && image->texture() && image->texture()->width() == 150;
    EXPECT_EQ(picturesShown, 0) << "the send-lives picture is hidden";
    answerFriends(gameFriends(4), fbFriends(3, 11));
    // There is no game tab to tap, so the method is called directly. The list stays hidden
    // although its four players have arrived.
    popup->chooseTab(GAME);
    EXPECT_FALSE(popup->list(GAME)->visible());
    // The ids are 11, 12 and 13, so index 2 is 13.
    popup->list(ALL)->setSelectedIndices({2});
    tap(*popup->sendButton());
    advance(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->args.get("recipients").asString(), "13");
    EXPECT_TRUE(sent("SendNotification").empty());
}

TEST_F(SendLives, Screenshot) {
    // The names follow the ids 1 to 7 that fbFriends(7) gives out. The files have to exist before
    // the rows ask for them.
    for (int k = 1; k <= 7; ++k) writePicture(std::to_string(k) + "_picture", 16);
    auto popup = openPopup();
    ASSERT_TRUE(popup);
    answerFriends(gameFriends(3), fbFriends(7));
    popup->list(ALL)->validate();
    advance(0.2);
    // Row 0 is among the selected ones, which is why its marker is expected to be visible below.
    popup->list(ALL)->setSelectedIndices({0, 3});
    shoot("send_lives");
    auto row = std::dynamic_pointer_cast<quarryDeal::view::SendLivesSlot>(popup->list(ALL)->rendererForIndex(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->pictureContainer()->numChildren(), 1);
    EXPECT_TRUE(row->marker()->visible());
}

// The select-all label is the language's text in upper case.
TEST(Utf8Text, UpperCaseCoversTheLettersOfTheGamesLanguagesAndKeepsTheRest) {
    // The hard cases lie where a fixed distance between small and capital letters breaks down. In
    // Latin-1 it is 0x20, but ÷ (U+00F7) would then turn into × (U+00D7), and ß has no capital
    // there. The Polish ł (U+0142) and Ł (U+0141) are only one apart. The emoji takes four bytes,
    // and the last case ends in a lead byte without its second byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Select Top 50", "SELECT TOP 50"},
        {"Top 50 auswählen", "TOP 50 AUSWÄHLEN"},
        {"Wybierz żółć łąk", "WYBIERZ ŻÓŁĆ ŁĄK"},
        {"élève ñ ø å", "ÉLÈVE Ñ Ø Å"},
        {"ß ÷ 😀", "ß ÷ 😀"},
        {std::string("a\xC3"), std::string("A\xC3")},  // a cut sequence stays as it is
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(quarryDeal::utils::utf8::upper(text), upper) << text;
}

}  // namespace
}  // namespace social_test
