// The error, maintenance and advertisement popups. The error popup's OK
// always leads somewhere: a refused purchase closes, a connection-lost popup
// has its server client send the waiting request again, a refresh popup asks
// for a new session.
#include "ScreensTestSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/view/popups/AdPopup.h"
#include "quarryDeal/view/popups/ErrorPopup.h"
#include "quarryDeal/view/popups/MaintenancePopup.h"

using namespace screens_test;
using platform::Value;
using quarryDeal::config::PopupNames;
using quarryDeal::manager::LanguageManager;
using quarryDeal::manager::RemoteManager;
using quarryDeal::view::BasePopup;
using quarryDeal::view::ErrorPopup;

namespace {

// A transport that keeps every transfer for the test to end.
class HeldSender : public quarryDeal::manager::RequestSender {
public:
    // Holds both ways a transfer can end. The test plays the server by calling complete with a
    // reply body or fail with a reason.
    struct Sent {
        std::string name;
        Completion complete;
        Failure fail;
    };
    // An entry stays here after its transfer has ended, so the size counts the transfers started
    // so far and back() is the newest one.
    std::vector<Sent> sent;
    // Neither callback runs in here, so the client sees its request in flight until the test ends
    // it. That lets a test choose the moment of a failure on the test clock.
    Handle send(const quarryDeal::manager::OutgoingRequest& request, const platform::Lifetime&, Completion onComplete,
                Failure onFailure) override {
        sent.push_back({request.name, std::move(onComplete), std::move(onFailure)});
        // The handle is the list's new size, so the first one is 1 and no two sends share a
        // handle.
        return sent.size();
    }
    // A cancelled transfer keeps its entry, so cancelling does not lower the counts that the tests
    // compare.
    void cancel(Handle) override {}
};

// Puts a HeldSender under the server client and counts the refresh requests that reach the bus, so
// a test can tell the two ways out of the error popup apart: a new entry in sent, or a higher
// refreshes.
class ServerPopups : public ScreensTest {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, so the sender and the listener come and go
        // while what the base provides still stands.
        ScreensTest::SetUp();
        sender = std::make_shared<HeldSender>();
        // The sender is set on the class and not on one client. It is in place before a test body
        // calls RemoteManager::create().
        RemoteManager::setSender(sender);
        // Requests that go to an opener's own onRefresh callback do not pass here and leave the
        // count alone.
        bus().addEventListener(ErrorPopup::GAME_REFRESH_REQUESTED, [this](platform::Event&) { ++refreshes; }, owner);
    }
    void TearDown() override {
        // The sender is static state and would otherwise carry over into the next test.
        RemoteManager::resetForTests();
        ScreensTest::TearDown();
    }
    static std::string text(const BasePopup& popup, const std::string& name) {
        auto field = std::dynamic_pointer_cast<platform::display::TextField>(popup.contentChild(name));
        return field ? field->text() : "<none>";
    }
    // Shows the popup, presses OK and lets it slide out.
    void pressOk(const std::shared_ptr<BasePopup>& popup) {
        // One STEP more than the duration takes the clock past the end of the slide, so OK is
        // tapped on a popup that stands still.
        advance(BasePopup::SHOW_DURATION + STEP);
        // A fatal assertion returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_NE(popup->okButton(), nullptr);
        tap(*popup->okButton());
        // What OK leads to happens after the popup has slid out, so callers can check the outcome
        // as soon as this returns.
        advance(BasePopup::HIDE_DURATION + STEP);
    }

    std::shared_ptr<HeldSender> sender;
    int refreshes = 0;
    // Declared last and so destroyed first among these members: the listener bound to it captures
    // this and writes to refreshes.
    platform::Lifetime owner;
};

}  // namespace

TEST_F(ServerPopups, ConnectionLostPopupOfTheServerClientRetriesThroughIt) {
    auto client = RemoteManager::create();
    client->getData("GetCountryProgress", "POST", Value::object({{"country_id", "area1"}}));
    ASSERT_EQ(sender->sent.size(), 1u);
    // The transfer fails, and then its three retries, 3 s apart.
    sender->sent.back().fail("timeout");
    // With three retries the list grows to 2, 3 and 4 entries. The failure of the fourth transfer
    // is the one that makes the client give up.
    for (int retry = 1; retry <= RemoteManager::MAX_RETRY_COUNT; ++retry) {
        advance(RemoteManager::RETRY_DELAY + STEP);
        ASSERT_EQ(sender->sent.size(), 1u + retry);
        sender->sent.back().fail("timeout");
    }
    // The client opened the error popup on the default layer.
    auto shown = queue()->popUps();
    // Exactly one popup after four failures: the client reports giving up, not each failed
    // transfer.
    ASSERT_EQ(shown.size(), 1u);
    auto popup = std::dynamic_pointer_cast<ErrorPopup>(shown[0]);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(*popup, ErrorPopup::MESSAGE_TEXT), LanguageManager::byKey("game_connection_lost"));
    EXPECT_EQ(text(*popup, "poptop_text"), "OOPS!");
    // The client passed itself to the popup it opened, so OK retries instead of refreshing. The
    // hidden close button leaves OK as the way out.
    EXPECT_FALSE(popup->refreshMode());
    EXPECT_EQ(popup->okButton()->label(), "RETRY");
    EXPECT_FALSE(popup->closeButton()->visible());

    HiddenLog log;
    // Watching has to start before OK is pressed, because the popup hides within pressOk.
    log.watch(*popup, clock);
    pressOk(popup);
    ASSERT_EQ(log.entries.size(), 1u) << "OK closes it";
    EXPECT_EQ(log.entries[0].exit, Value("ok"));
    EXPECT_FALSE(queue()->isPopupShowing());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ServerPopups, RetryAfterTheClientGaveUpSendsTheFailedRequestAgain) {
    auto client = RemoteManager::create();
    client->getData("GetCountryProgress", "POST", Value::object({{"country_id", "area1"}}));
    // This request waits behind the first one. Until that is given up, sent.back() is still
    // GetCountryProgress, which is what the failures below end.
    client->getData("Leaderboards", "POST", Value::object());
    sender->sent.back().fail("timeout");
    for (int retry = 1; retry <= RemoteManager::MAX_RETRY_COUNT; ++retry) {
        advance(RemoteManager::RETRY_DELAY + STEP);
        sender->sent.back().fail("timeout");
    }
    // One first transfer and three retries; Leaderboards has not been sent yet.
    ASSERT_EQ(sender->sent.size(), 4u);
    // The queue goes on without the failed request while the popup is open.
    advance(RemoteManager::NEXT_REQUEST_DELAY + STEP);
    ASSERT_EQ(sender->sent.size(), 5u);
    EXPECT_EQ(sender->sent.back().name, "Leaderboards");
    // Ending this transfer leaves nothing in flight or waiting, so the next entry in sent can only
    // come from the popup's retry.
    sender->sent.back().complete(R"({"ex":0,"res":{}})");

    auto shown = queue()->popUps();
    ASSERT_EQ(shown.size(), 1u);
    auto popup = std::dynamic_pointer_cast<ErrorPopup>(shown[0]);
    ASSERT_NE(popup, nullptr);
    pressOk(popup);
    // Four tries of the first request, one Leaderboards and the retry make six.
    ASSERT_EQ(sender->sent.size(), 6u) << "the retry sends the request that was given up";
    EXPECT_EQ(sender->sent.back().name, "GetCountryProgress");
    // Sent once: a second retry has nothing given up to send.
    client->forceRetry();
    EXPECT_EQ(sender->sent.size(), 6u);
}

TEST_F(ServerPopups, RetryHasTheClientSendItsWaitingRequestAgainOnceThePopupIsGone) {
    auto client = RemoteManager::create();
    client->getData("StartLevel", "POST", Value::object());
    sender->sent.back().fail("timeout");  // the client waits 3 s before its retry
    // Here the test opens the popup itself and hands the client over as "manager", while the
    // client is still waiting for its own first retry.
    auto popup = make(PopupNames::ERROR_POPUP,
                      Value::object({{"label", "game_connection_lost"}, {"manager", Value::ref(client)}}));
    add(popup);
    advance(BasePopup::SHOW_DURATION + STEP);
    // Showing the popup takes less time than the retry delay. If it did not, the client's own
    // retry would already be in the list and the checks below would prove nothing.
    ASSERT_EQ(sender->sent.size(), 1u);
    popup->autoOKClick();
    EXPECT_EQ(sender->sent.size(), 1u) << "not while the popup still slides out";
    advance(BasePopup::HIDE_DURATION + STEP);
    ASSERT_EQ(sender->sent.size(), 2u) << "sent again at once, not after the client's own delay";
    EXPECT_EQ(sender->sent.back().name, "StartLevel");
    // The forced resend counts as the first retry, just as the delayed one would have.
    EXPECT_EQ(client->retryCount(), 1);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ServerPopups, RefreshPopupAsksForANewSession) {
    // Without a label the popup falls back to the refresh text and mode. Both are settled when it
    // is made, before it is added to a layer.
    auto popup = std::dynamic_pointer_cast<ErrorPopup>(make(PopupNames::ERROR_POPUP, Value::object()));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->refreshMode());
    EXPECT_EQ(text(*popup, ErrorPopup::MESSAGE_TEXT), LanguageManager::byKey("game_refresh"));
    EXPECT_EQ(popup->okButton()->label(), "REFRESH");
    add(popup);
    pressOk(popup);
    EXPECT_EQ(refreshes, 1);
    // Two more seconds show that the request for a new session goes out once and is not repeated.
    advance(2);
    EXPECT_EQ(refreshes, 1);

    // An opener's own callback takes the place of the bus event; a
    // connection-lost popup without a client to retry through refreshes.
    int called = 0;
    // No "manager" is passed, so there is nothing to retry through. The callback runs within
    // pressOk, while the local counter it captures is still alive.
    auto withCallback = make(PopupNames::ERROR_POPUP,
                             Value::object({{"label", "game_connection_lost"},
                                            {"onRefresh", Value::function([&](const platform::ValueList&) {
                                                 ++called;
                                                 return Value();
                                             })}}));
    add(withCallback);
    pressOk(withCallback);
    EXPECT_EQ(called, 1);
    // Still 1 from the first popup: the callback replaced the event instead of running beside it.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ServerPopups, RefusedPurchaseClosesAndTheQueueGoesOn) {
    auto popup = std::dynamic_pointer_cast<ErrorPopup>(
        make(PopupNames::ERROR_POPUP, Value::object({{"label", "purchase_error_not_enough"}, {"unlocked", true}})));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(*popup, ErrorPopup::MESSAGE_TEXT), LanguageManager::byKey("purchase_error_not_enough"));
    // The label follows the mode, so a refused purchase reads RETRY too although its OK just
    // closes the popup.
    EXPECT_EQ(popup->okButton()->label(), "RETRY");
    auto next = make(PopupNames::MINIGAME_PAUSE_POPUP);
    // Added first, so it shows at once and the pause popup has to wait behind it.
    add(popup);
    add(next);
    pressOk(popup);
    EXPECT_TRUE(popup->isCleaned());
    EXPECT_TRUE(onStage(*next)) << "the next waiting popup shows";
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ServerPopups, EqualTextsMeanRefreshMode) {
    auto table = Value::object({{"game_refresh", "Try again later."},
                                {"game_connection_lost", "Try again later."},
                                {"refresh", "REFRESH"},
                                {"retry", "RETRY"}});
    // The texts must be replaced before the popup is made, since it picks its mode and label at
    // that point.
    LanguageManager::initWithParsedJson(table);
    auto popup = std::dynamic_pointer_cast<ErrorPopup>(
        make(PopupNames::ERROR_POPUP, Value::object({{"label", "game_connection_lost"}})));
    ASSERT_NE(popup, nullptr);
    // The label passed is game_connection_lost, yet the mode is refresh: the popup goes by the
    // resolved text, not by the key.
    EXPECT_TRUE(popup->refreshMode());
    EXPECT_EQ(popup->okButton()->label(), "REFRESH");
}

TEST_F(ServerPopups, MaintenanceStopsTheRootClockOnceShown) {
    auto popup = make(PopupNames::MAINTENANCE_POPUP, Value::object());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->okButton(), nullptr);
    ASSERT_NE(popup->closeButton(), nullptr);
    EXPECT_FALSE(popup->closeButton()->visible());
    // rfind with position 0 can match at the very start only, so a result of 0 means the text
    // begins with this phrase.
    EXPECT_EQ(text(*popup, quarryDeal::view::MaintenancePopup::MESSAGE_TEXT).rfind("The game is being improved", 0), 0u)
        << "the layout's own message stays";

    // One counter on each clock, both ticking every half second, tells whether time still passes
    // there.
    int uiCalls = 0, rootCalls = 0;
    auto& clocks = quarryDeal::manager::JugglerManager::instance();
    clocks.ui()->repeatCall([&] { ++uiCalls; }, 0.5, 0, owner);
    app().juggler()->repeatCall([&] { ++rootCalls; }, 0.5, 0, owner);
    add(popup);
    advance(BasePopup::SHOW_DURATION + STEP);
    const int ui = uiCalls, root = rootCalls;
    // The ui clock must have ticked before the popup was fully shown; otherwise an unchanged count
    // later would not prove that it stopped.
    EXPECT_GT(ui, 0);
    // A running clock would add about ten calls in these 5 s.
    advance(5);
    EXPECT_EQ(uiCalls, ui) << "the ui clock no longer runs";
    EXPECT_EQ(rootCalls, root);
    EXPECT_TRUE(onStage(*popup)) << "it stays for the rest of the run";
}

TEST_F(ServerPopups, AdvertisementShowsItsPictureUnderAnInvisibleOkButton) {
    auto popup = std::dynamic_pointer_cast<quarryDeal::view::AdPopup>(
        make(PopupNames::AD_POPUP, Value::object({{"adAsset", "popup_background"}})));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->picture(), nullptr);
    // The picture's place in the layout is scaled by 1.28, so 510 by 330 becomes 652.8 by 422.4.
    EXPECT_NEAR(popup->picture()->width(), 510 * 1.28, 1e-9);
    EXPECT_NEAR(popup->picture()->height(), 330 * 1.28, 1e-9);
    // The button and the picture are compared in global coordinates because local ones would be
    // relative to each one's own parent.
    auto okAt = popup->okButton()->localToGlobal({0, 0}), pictureAt = popup->picture()->localToGlobal({0, 0});
    EXPECT_NEAR(okAt.x, pictureAt.x, 1e-9);
    EXPECT_NEAR(okAt.y, pictureAt.y, 1e-9);
    EXPECT_NEAR(popup->okButton()->width(), popup->picture()->width(), 1e-9);
    EXPECT_NEAR(popup->okButton()->height(), popup->picture()->height(), 1e-9);
    // A child with a higher index is drawn later and gets touches first, so the invisible button
    // has to come after the picture.
    EXPECT_GT(popup->content()->getChildIndex(popup->okButton()->parent()),
              popup->content()->getChildIndex(popup->picture()->parent()))
        << "the OK button lies over the picture";
    HiddenLog log;
    log.watch(*popup, clock);
    add(popup);
    pressOk(popup);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].exit, Value("ok"));
    // OK opens the advertisement's page exactly once.
    ASSERT_EQ(app().openedUrls().size(), 1u);
    EXPECT_EQ(app().openedUrls()[0], quarryDeal::view::AdPopup::adPageUrl());

    auto plain = std::dynamic_pointer_cast<quarryDeal::view::AdPopup>(
        make(PopupNames::AD_POPUP, Value::object({{"adAsset", "noSuchPicture"}})));
    ASSERT_NE(plain, nullptr);
    // An unknown asset leaves the picture null but still gives a popup. The button takes its size
    // from the layout, not from a loaded picture, so the popup can still be answered.
    EXPECT_EQ(plain->picture(), nullptr);
    ASSERT_NE(plain->okButton(), nullptr);
    EXPECT_NEAR(plain->okButton()->width(), 510 * 1.28, 1e-9) << "the OK button still covers the picture's place";
}
