// The gift inbox: its rows, accepting one gift or all of them, the lives
// credited (also for replies that come after the inbox has closed), the
// gift-count polling stopped and started, and the inbox logged out.
#include "SocialSupport.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/popups/GiftsPopup.h"

namespace social_test {
namespace {

using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::view::AcceptGiftItem;
using quarryDeal::view::GiftAcceptSession;
using quarryDeal::view::GiftsPopup;

// Gifts are put in with hold() and leave GlobalConfig::notificationsData as they are accepted.
// Tests watch three traces: the pending ids on the device, the AffectNotifications requests to the
// server and the commands that drive the count polling and the lives.
class Gifts : public SocialTest {
protected:
    // Null if nothing opened or if the popup is of another type, so tests check it before use.
    std::shared_ptr<GiftsPopup> openInbox() {
        return std::dynamic_pointer_cast<GiftsPopup>(open("giftsPopup", Value::object()));
    }
    static std::vector<std::shared_ptr<AcceptGiftItem>> rows(const GiftsPopup& popup) {
        std::vector<std::shared_ptr<AcceptGiftItem>> out;
        // The list is validated first so that its renderers match the current data. The result is
        // a snapshot: after an accept the rows move up, and a test has to call this again.
        popup.list()->validate();
        for (const auto& r : popup.list()->renderers())
            if (auto row = std::dynamic_pointer_cast<AcceptGiftItem>(r)) out.push_back(row);
        return out;
    }
    // The ids keep the order of the pending list, so comparing them checks the order too.
    static std::vector<std::string> pendingIds() {
        std::vector<std::string> ids;
        for (const auto& n : GlobalConfig::notificationsData->pendingNotifications()) ids.push_back(n->id());
        return ids;
    }
    // Lists the type of each polling command in the order sent, so a test can check that the
    // polling stops before it starts again.
    std::vector<std::string> pollingCommands() const {
        std::vector<std::string> out;
        for (const auto& c : commands("updateNotificationsCommand")) out.push_back(c.data.get("type").asString());
        return out;
    }
    // The number of lives comes from the server's reply and not from the gift, so a test can have
    // a reply grant 0 or 3 lives for one gift.
    static Value accepted(int lives) { return Value::object({{"ex", 0}, {"res", Value::object({{"x_accepted", lives}})}}); }
    static void setLives(int lives) { GlobalConfig::player->setLives(lives); }
};

TEST_F(Gifts, EachRowAcceptsItsOwnGiftByItsActionAndLeavesTheList) {
    // Only this picture exists, so the row of sender 1002 must do without one.
    writePicture("1001_picture");
    // The number after the id is the gift's action: 1 accepts, 2 accepts and sends one back, and 7
    // is an action the inbox does not know.
    hold({gift("g1", 1, "heart-1", "Ann Smith"), gift("g2", 2, "heart-1", "Bo Tan Lee", "1002"), gift("g3", 7)});
    auto popup = openInbox();
    ASSERT_TRUE(popup);
    EXPECT_EQ(pollingCommands(), std::vector<std::string>{"stopDelay"}) << "no poll while the inbox is open";
    auto shown = rows(*popup);
    advance(0.1);  // the pictures arrive on a later turn
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->button()->label(), "ACCEPT");
    EXPECT_EQ(shown[1]->button()->label(), quarryDeal::manager::LanguageManager::byKey("gift_accept_and_send"));
    EXPECT_EQ(shown[0]->textField()->text(), "Ann\nSmith");
    EXPECT_EQ(shown[1]->textField()->text(), "Bo\nTan Lee") << "only the first blank breaks the line";
    EXPECT_EQ(shown[0]->pictureContainer()->numChildren(), 1) << "the sender's picture";
    EXPECT_EQ(shown[1]->pictureContainer()->numChildren(), 0) << "a picture that cannot be loaded is left out";

    // The second row: accept and send back.
    tap(*shown[1]->button());
    advance(0.1);
    ASSERT_EQ(sent("AffectNotifications").size(), 1u);
    EXPECT_EQ(field(*sent("AffectNotifications")[0], "accept_send"), "g2");
    EXPECT_EQ(field(*sent("AffectNotifications")[0], "accept"), "");
    // The gift leaves the device at the tap; no reply has been given yet.
    EXPECT_EQ(pendingIds(), (std::vector<std::string>{"g1", "g3"}));
    EXPECT_EQ(pollingCommands().back(), "updateCount");
    // The rows closed up; each keeps accepting its own gift.
    shown = rows(*popup);
    // With g2 gone, g3 has moved from the third place to the second, so the rows are fetched again
    // before the next tap.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->notification()->id(), "g3");
    tap(*shown[1]->button());
    advance(0.1);
    // A gift with an unknown action leaves the list like any other.
    EXPECT_EQ(pendingIds(), std::vector<std::string>{"g1"});
    tap(*rows(*popup)[0]->button());
    advance(0.1);
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_EQ(popup->list()->dataProvider()->length(), 0);
    EXPECT_TRUE(ends.entries.empty()) << "accepting the last row leaves the inbox open";

    // The requests go out one after the other; an unknown action sends both lists empty.
    ASSERT_TRUE(answer(accepted(1)));
    // Three gifts were accepted but just one request is out at first. Each answer releases the
    // next, so two answers bring the total to three.
    ASSERT_TRUE(answer(accepted(0)));
    ASSERT_EQ(sent("AffectNotifications").size(), 3u);
    // The joined text is empty only if both fields are.
    EXPECT_EQ(field(*sent("AffectNotifications")[1], "accept") + field(*sent("AffectNotifications")[1], "accept_send"), "");
    EXPECT_EQ(field(*sent("AffectNotifications")[2], "accept"), "g1");
}

TEST_F(Gifts, AcceptAllSendsTheHeartGiftsByItemInCatalogueOrderAndClears) {
    // Gift a comes first in the inbox but is of heart-2, so it must follow b in the request. Gift
    // c is no heart, and d has the action that sends one back.
    hold({gift("a", 1, "heart-2"), gift("b", 1, "heart-1"), gift("c", 1, "booster-1"), gift("d", 2, "heart-1")});
    auto popup = openInbox();
    ASSERT_TRUE(popup);
    tapAndSettle(*popup->acceptAllButton());
    EXPECT_EQ(endOf().exit, Value("ok"));
    advance(0.5);
    // All gifts share a single request, unlike the row buttons, which send one each.
    ASSERT_EQ(sent("AffectNotifications").size(), 1u);
    const auto& request = *sent("AffectNotifications")[0];
    EXPECT_EQ(field(request, "accept"), "b,a");
    EXPECT_EQ(field(request, "accept_send"), "d");
    EXPECT_TRUE(pendingIds().empty()) << "the gift of another item is dropped from the device too";
    // The count is refreshed once for the whole batch, and the regular polling resumes with the
    // close.
    EXPECT_EQ(pollingCommands(), (std::vector<std::string>{"stopDelay", "updateCount", "startDelay"}));
}

TEST_F(Gifts, AcceptedLivesAreCappedAndEveryLateReplyIsCreditedAfterTheClose) {
    // The limit is set here so that the sums below do not depend on the game's setting.
    GameSettings::ENERGY_MAX = 5;
    setLives(1);
    hold({gift("g1", 1), gift("g2", 1), gift("g3", 1)});
    auto popup = openInbox();
    ASSERT_TRUE(popup);
    // The rows are fetched anew for each tap, so tapping the first row twice accepts g1 and then
    // g2; g3 stays.
    tap(*rows(*popup)[0]->button());
    tap(*rows(*popup)[0]->button());
    tap(*popup->closeButton());
    advance(0.6);
    EXPECT_EQ(endOf().exit, Value("close"));
    EXPECT_EQ(pollingCommands().back(), "startDelay");
    // One session serves the whole inbox, so the count is 1 even with two replies open. It has to
    // outlive the popup, or the lives in those replies would be lost.
    EXPECT_EQ(GiftAcceptSession::liveSessions(), 1u) << "two replies are still to come";

    // Taken after the close, so only the refreshes caused by the late replies are counted.
    const auto before = commands("updateNotificationsCommand").size();
    ASSERT_TRUE(answer(accepted(1)));
    EXPECT_EQ(GlobalConfig::player->lives(), 2);
    ASSERT_TRUE(answer(accepted(1)));
    EXPECT_EQ(GlobalConfig::player->lives(), 3) << "the second late reply is credited as well";
    const auto lives = commands("updateLivesCommand");
    ASSERT_EQ(lives.size(), 2u);
    EXPECT_EQ(lives.back().data.get("lives").asInt(), 3);
    EXPECT_EQ(commands("updateNotificationsCommand").size(), before + 2) << "each late reply refreshes the badge";
    advance(0.1);
    // The session ends once its last reply is in; the short advance gives it time to go.
    EXPECT_EQ(GiftAcceptSession::liveSessions(), 0u);

    // A reply of 3 with 4 lives and a maximum of 5 leaves 5.
    setLives(4);
    hold({gift("g4", 1)});
    popup = openInbox();
    tap(*rows(*popup)[0]->button());
    advance(0.1);
    ASSERT_TRUE(answer(accepted(3)));
    EXPECT_EQ(GlobalConfig::player->lives(), 5);
    EXPECT_EQ(commands("updateLivesCommand").back().data.get("lives").asInt(), 5);
}

TEST_F(Gifts, OnTheLocalStoreAcceptingCreditsNothingAndHearsNoOtherReplies) {
    // The local store works on files, so it gets the test's own folder before REMOTE is switched
    // off.
    platform::store::Stores::instance().setDataDirectory(dir.string());
    GlobalConfig::REMOTE = false;
    setLives(2);
    hold({gift("g1", 1)});
    auto popup = openInbox();
    ASSERT_TRUE(popup);
    tap(*rows(*popup)[0]->button());
    // The local store answers without any reply from the test, and its answer grants no lives. The
    // lives command is still sent once, with the balance unchanged.
    EXPECT_EQ(GlobalConfig::player->lives(), 2);
    EXPECT_TRUE(pendingIds().empty());
    EXPECT_EQ(commands("updateLivesCommand").size(), 1u);
    // Another request answered by the store under the same reply name is not
    // taken for an accept.
    quarryDeal::manager::SaveProgressManager other;
    // Goes through a separate manager. If the session still listened for replies after its own
    // accept, this one would add a second lives command.
    other.getData("Order", "POST", Value::object());
    EXPECT_EQ(commands("updateLivesCommand").size(), 1u);
}

TEST_F(Gifts, LoggedOutTheInboxHasNoAcceptAllAndItsFacebookButtonLogsInAndStays) {
    // Set before the inbox is opened, so that it is built in its logged-out form.
    facebook->setLoggedIn(false);
    hold({gift("g1", 1)});
    auto popup = openInbox();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->acceptAllButton()->visible());
    // Checked apart from visibility, so that a hidden button cannot take a tap either.
    EXPECT_FALSE(popup->acceptAllButton()->touchable());
    shoot("gifts_logged_out");
    // The same button has two uses: logged out it logs in and leaves the inbox open, logged in it
    // leads to the send-lives popup and closes the inbox.
    tap(*popup->sendLivesButton());
    advance(0.6);
    EXPECT_EQ(facebook->callCount("login"), 1u);
    EXPECT_TRUE(ends.entries.empty());
    tap(*rows(*popup)[0]->button());
    advance(0.1);
    EXPECT_EQ(sent("AffectNotifications").size(), 1u) << "the rows still accept";
}

TEST_F(Gifts, LoggedInTheSendLivesButtonQueuesSendLivesAndCloses) {
    for (const char* id : {"1001", "1002", "1003"}) writePicture(std::string(id) + "_picture");
    hold({gift("g1", 1, "heart-1", "Ann Smith", "1001"), gift("g2", 2, "heart-1", "Bo Lee", "1002"),
          gift("g3", 2, "heart-1", "Cid", "1003")});
    auto popup = openInbox();
    ASSERT_TRUE(popup);
    // Called only for the list's validation, which creates the rows; the advance after it gives
    // their pictures time to load before the screenshot.
    rows(*popup);
    advance(0.2);
    shoot("gifts_logged_in");
    std::vector<std::string> opened;
    // Replaces the opener after the inbox is open. It notes the requested name and returns null,
    // so the test checks the request without building the next popup.
    quarryDeal::view::PopupFactory::instance().setOpener([&](const std::string& name, const Value&, const std::string&) {
        opened.push_back(name);
        return nullptr;
    });
    tapAndSettle(*popup->sendLivesButton());
    // Compares the whole list, so a second popup or a repeated request would fail as well.
    EXPECT_EQ(opened, std::vector<std::string>{"sendLives"});
    EXPECT_EQ(endOf().exit, Value("close"));
}

}  // namespace
}  // namespace social_test
