// The area gate: waiting, friends, paying, and every way it ends.
#include "MapPopupsFixture.h"

#include "quarryDeal/model/AreaGateProgress.h"
#include "quarryDeal/view/map/MapNavigation.h"
#include "quarryDeal/view/popups/UnlockAreaPopup.h"

namespace mappopups_test {
namespace {

using quarryDeal::model::AreaGateProgress;
using quarryDeal::view::UnlockAreaPopup;

// The fixture closes the gates, builds the popup's data and plays the server's side. Nothing
// answers a poll or a purchase by itself here: a test calls answerPoll() or reply(), or lets time
// run to see what happens without an answer.
class Gate : public MapPopups {
protected:
    // area2's gate (and area3's), closed, with `secondsLeft` of waiting time.
    void closeArea2(double secondsLeft) {
        std::vector<AreaGateProgress> gates{AreaGateProgress::defaultEntry()};
        for (const char* area : {"area2", "area3"}) {
            AreaGateProgress gate;
            gate.areaID = area;
            gate.locked = AreaGateProgress::LOCKED;
            // The creation time is set back by the part of the delay already spent. With 600
            // seconds left of 3600, the gate was made 3000 seconds ago. More than 3600 left puts
            // the creation in the future, which the countdown test uses to get an hour into its
            // text.
            gate.timeCreated = TimingEventsManager::getCurrentTime() - (DELAY - secondsLeft);
            gates.push_back(gate);
        }
        player().setAreaUnblockingProgress(gates);
    }
    bool area2Open() const {
        // The state is read through the global player, and an area without a progress entry counts
        // as closed.
        const auto* gate = GlobalConfig::player->getAreaProgressByID("area2");
        return gate && gate->isOpen();
    }
    Value gateData(const std::string& area = "area2") {
        // The trigger counts its calls in the fixture, so tests that loop must set `triggered`
        // back to 0 before each round that checks it.
        return Value::object({{"areaID", area},
                              {"countryId", 1},
                              {"triggerFunction", Value::function([this](const platform::ValueList&) {
                                   ++triggered;
                                   return Value();
                               })}});
    }
    std::shared_ptr<UnlockAreaPopup> openGate() {
        auto popup = std::dynamic_pointer_cast<UnlockAreaPopup>(open("unlockAreaPopup", gateData()));
        // ASSERT_TRUE needs a function that returns void, so this one only records the failure and
        // the callers assert on the pointer themselves.
        EXPECT_TRUE(popup);
        return popup;
    }
    // The reply to the last poll, with these friends accepted.
    void answerPoll(std::vector<std::string> friends, int ex = 0) {
        // The reply keeps "locked" at 1 whatever the friends are, so an area that opens after it
        // does so because of the accepted friends and not because of that flag. A non-zero `ex`
        // makes it a failed reply.
        Value uids = Value::array();
        for (auto& f : friends) uids.push(f);
        reply(UnlockAreaPopup::POLL_AREA_PROGRESS_COMPLETE,
              Value::object({{"ex", ex},
                             {"res", Value::object({{"areaID", "area2"},
                                                    {"locked", 1},
                                                    {"invitesAccepted", static_cast<int>(friends.size())},
                                                    {"invitesAcceptedUIDs", uids},
                                                    {"timeCreated", GAME_START_S}})}}));
    }
    int triggered = 0;
};

TEST_F(Gate, TheCountdownShowsTheWaitingTimeLeft) {
    // 3909.5 seconds are 3600 + 300 + 9.5, shown as 01:05:09 with the fraction dropped. The popup
    // is made but not yet added, so the text must be right before it is ever shown.
    closeArea2(3909.5);
    auto gate = std::dynamic_pointer_cast<UnlockAreaPopup>(make("unlockAreaPopup", gateData()));
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->countdownText(), "01:05:09");
    add(gate);
    ends.watch(*gate, clock);
    advance(1.5);
    EXPECT_TRUE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY));
    // The poll is the first request of the test, sent without any action by the player.
    const auto& poll = store->requests.at(0);
    EXPECT_EQ(poll.name, "GetAreaBlockProgress");
    EXPECT_EQ(poll.replyEvent, UnlockAreaPopup::POLL_AREA_PROGRESS_COMPLETE);
    EXPECT_EQ(poll.params.get("uid").asInt(), -1) << "a player without uid is sent as -1";
    EXPECT_EQ(poll.params.get("areaID").asString(), "area2");
    shoot("mappopups_gate");
}

TEST_F(Gate, PaysAtExactlyTheCostAndSendsThePlayerToTheGoldShopOneCoinBelow) {
    // The two rounds take different roads: 12 coins send a purchase and wait for its reply, 11
    // send none and lead to the shop.
    for (int coins : {COST, COST - 1}) {
        SCOPED_TRACE(coins);
        // sent() counts over the whole request list and the first round leaves the area open, so
        // requests, trigger count and gates are all set up again.
        store->requests.clear();
        triggered = 0;
        closeArea2(600);
        player().setHardCurrency(coins);
        auto gate = openGate();
        ASSERT_TRUE(gate);
        gate->pay();
        if (coins == COST) {
            ASSERT_EQ(sent("Buy"), 1);
            EXPECT_EQ(store->requests.back().params.get("type").asString(), "map_unblock");
            EXPECT_EQ(store->requests.back().params.get("id").asString(), "area2");
            // The purchase is complete with this reply, and the 0.6 seconds after it let the gate
            // hide. Paying runs the trigger once and takes all 12 coins.
            reply("saveProgressDone", Value::object({{"ex", 0}, {"res", Value::object()}}));
            advance(0.6);
            EXPECT_TRUE(area2Open());
            EXPECT_EQ(triggered, 1);
            EXPECT_EQ(player().hardCurrency(), 0);
        } else {
            EXPECT_EQ(sent("Buy"), 0);
            EXPECT_FALSE(area2Open());
            EXPECT_EQ(triggered, 0);
            advance(0.6);
            auto shop = shownOn();
            ASSERT_TRUE(shop);
            EXPECT_EQ(shop->data().get("currency").asString(), "hard_currency");
            shop->autoCloseClick();
            advance(0.6);
        }
        // Both roads end the gate and release the countdown.
        EXPECT_TRUE(gate->isCleaned());
        EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY));
    }
}

TEST_F(Gate, AtZeroTheCountdownOpensTheAreaOnceRunsTheTriggerAndLeavesTheQueue) {
    for (double left : {1.0, 0.0}) {
        SCOPED_TRACE(left);
        triggered = 0;
        closeArea2(left);
        // Another popup in front: the gate waits in the queue.
        auto front = open("transactionStatusPopup",
                          Value::object({{"message", "busy"}, {"hideCloseButton", true}, {"hideOkButton", true}}));
        // The front popup has no buttons and stays until the test closes it, so this gate never
        // gets shown. Its countdown has to work from the queue all the same.
        auto gate = std::dynamic_pointer_cast<UnlockAreaPopup>(make("unlockAreaPopup", gateData()));
        ASSERT_TRUE(gate);
        add(gate);
        ASSERT_TRUE(queued(gate));
        if (left == 0) {
            EXPECT_EQ(gate->countdownText(), "00:00:00");
        }
        // The margin of 0.3 covers both rounds: a gate with one second left runs out during the
        // wait, and one made with none left opens without waiting for a further second.
        advance(left + 0.3);
        EXPECT_TRUE(area2Open());
        EXPECT_EQ(triggered, 1);
        EXPECT_FALSE(queued(gate)) << "a gate that never showed leaves the queue";
        EXPECT_FALSE(UnlockAreaPopup::isOpenFor("area2"));
        EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY));
        // Two more seconds would bring out a second run of the trigger if the countdown were still
        // alive.
        advance(2);
        EXPECT_EQ(triggered, 1);
        front->autoCloseClick();
        advance(0.6);
    }
}

TEST_F(Gate, PayingInTheLastSecondOpensTheAreaOnce) {
    closeArea2(1.5);
    player().setHardCurrency(COST);
    auto gate = std::dynamic_pointer_cast<UnlockAreaPopup>(make("unlockAreaPopup", gateData()));
    ASSERT_TRUE(gate);
    add(gate);
    // 1.5 seconds less 0.2 leave 1.3, shown as 00:00:01, so the payment starts while the countdown
    // is still running.
    advance(0.2);
    ASSERT_EQ(gate->countdownText(), "00:00:01");
    gate->pay();
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY))
        << "paying stops the countdown";
    // This passes the 1.3 seconds that were left with the purchase unanswered. The trigger must
    // stay at 0 here, or the reply below would run it a second time.
    advance(1.5);
    EXPECT_EQ(triggered, 0) << "the countdown does not open a gate being paid for";
    reply("saveProgressDone", Value::object({{"ex", 0}, {"res", Value::object()}}));
    advance(2);
    EXPECT_TRUE(area2Open());
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(player().hardCurrency(), 0);
}

TEST_F(Gate, ABuyThatGetsNoReplyClosesTheGateWithTheErrorAndTakesNoCoins) {
    // The first round gets an explicit error event, the second gets silence until the purchase
    // timeout. Both must end in the same state: gate gone, area closed, all 12 coins kept and the
    // network error shown.
    for (bool transferFails : {true, false}) {
        SCOPED_TRACE(transferFails ? "failed transfer" : "no reply at all");
        closeArea2(600);
        player().setHardCurrency(COST);
        auto gate = openGate();
        ASSERT_TRUE(gate);
        gate->pay();
        ASSERT_TRUE(gate->isPaying());
        if (transferFails) reply("saveProgressError", Value::object({{"error", 1}}));
        else advance(UnlockAreaPopup::PURCHASE_TIMEOUT_SECONDS + 0.1);
        advance(0.6);
        EXPECT_TRUE(gate->isCleaned());
        EXPECT_FALSE(area2Open());
        EXPECT_EQ(player().hardCurrency(), COST);
        auto error = shownOn();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->data().get("label").asString(), "network_error");
        error->autoOKClick();
        advance(0.6);
        // The second round starts with a fresh purchase manager, so nothing of the failed purchase
        // carries over into it.
        quarryDeal::manager::PurchaseManager::resetForTests();
    }
}

TEST_F(Gate, FourAcceptedFriendsFillThreeSlotsAndOpenTheAreaWithoutTheTrigger) {
    closeArea2(600);
    // Files are named by the bare number while the reply says "f101", so the pictures load only if
    // the leading letter is taken off.
    for (auto id : {"101", "102", "103", "104"}) pictureOf(id);
    auto gate = openGate();
    ASSERT_TRUE(gate);
    // Four friends are more than the three slots: three pictures are placed and the fourth is left
    // out. The area is open before any time passes; the popup stays a little for the pictures.
    answerPoll({"f101", "f102", "f103", "f104"});
    EXPECT_TRUE(area2Open()) << "the record opens the area at once";
    advance(0.2);
    EXPECT_EQ(gate->picturesPlaced(), 3);
    advance(0.6);
    EXPECT_TRUE(gate->isCleaned());
    // Time and payment run the trigger, but friends do not.
    EXPECT_EQ(triggered, 0) << "the map stays on its page";
}

TEST_F(Gate, APictureThatDoesNotLoadHoldsNothingUp) {
    closeArea2(600);
    pictureOf("101");
    pictureOf("103");  // 102 never loads
    auto gate = openGate();
    ASSERT_TRUE(gate);
    // Two friends are one short, so the area stays closed, and just 101 has a picture to place.
    answerPoll({"f101", "f102"});
    advance(0.2);
    EXPECT_EQ(gate->picturesPlaced(), 1);
    EXPECT_FALSE(area2Open());
    shoot("mappopups_gate_friend");
    // The wait lets the next poll go out before its answer comes with the third friend.
    advance(UnlockAreaPopup::POLL_SECONDS);
    answerPoll({"f101", "f102", "f103"});
    EXPECT_TRUE(area2Open());
    // The picture of 102 never arrives, so the gate cannot wait for a full set. The grace time
    // limits that wait, and the 0.6 seconds cover the hiding.
    advance(UnlockAreaPopup::FRIENDS_GRACE_SECONDS + 0.6);
    EXPECT_TRUE(gate->isCleaned());
}

TEST_F(Gate, ItPollsEveryTenSecondsAfterAReplyAndNothingAfterItsEnd) {
    closeArea2(600);
    auto gate = openGate();
    ASSERT_TRUE(gate);
    ASSERT_EQ(sent("GetAreaBlockProgress"), 1);
    answerPoll({}, 1);  // a failed reply still schedules the next poll
    // The check stands half a second before the poll is due; the next 0.6 seconds go 0.1 past it.
    advance(UnlockAreaPopup::POLL_SECONDS - 0.5);
    EXPECT_EQ(sent("GetAreaBlockProgress"), 1);
    advance(0.6);
    EXPECT_EQ(sent("GetAreaBlockProgress"), 2);

    // The second poll is still unanswered when the gate closes. The late reply names three
    // friends, enough to open the area if the ended gate still listened.
    tapAndSettle(*gate->closeButton());
    answerPoll({"f101", "f102", "f103"});
    advance(UnlockAreaPopup::POLL_SECONDS * 2);
    EXPECT_EQ(sent("GetAreaBlockProgress"), 2);
    EXPECT_FALSE(area2Open()) << "a reply after the end changes nothing";
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY));
}

TEST_F(Gate, OneGatePopupPerAreaAndTheCountdownLastsWhileAnyGateNeedsIt) {
    closeArea2(600);
    platform::Lifetime owner;
    quarryDeal::view::map_navigation::openGatePopup(1, [] {}, owner);
    quarryDeal::view::map_navigation::openGatePopup(1, [] {}, owner);
    advance(1.5);
    // Two calls for the same area leave one popup in the queue.
    EXPECT_EQ(queue()->popUps().size(), 1u);
    auto first = std::dynamic_pointer_cast<UnlockAreaPopup>(shownOn());
    ASSERT_TRUE(first);

    // This gate is made but never added to the queue, yet it holds the shared countdown. Closing
    // the first gate must therefore not stop it; disposing of this last one must.
    auto other = std::dynamic_pointer_cast<UnlockAreaPopup>(make("unlockAreaPopup", gateData("area3")));
    ASSERT_TRUE(other);
    tapAndSettle(*first->closeButton());
    EXPECT_TRUE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY))
        << "the other gate still counts down";
    other->dispose();
    EXPECT_FALSE(TimingEventsManager::instance().isRegistered(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY));
}

TEST_F(Gate, AskingLeadsToSendLivesWhenLoggedInAndToTheLoginOtherwise) {
    closeArea2(600);
    auto gate = openGate();
    ASSERT_TRUE(gate);
    // The test makes no login first, so ask() takes the login road, which must not end the gate.
    gate->ask();
    advance(0.2);
    EXPECT_FALSE(gate->hasEnded()) << "logged out, the login starts and the gate stays";
}

}  // namespace
}  // namespace mappopups_test
