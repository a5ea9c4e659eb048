// The gift-count polling on the virtual "ui" clock against a transport
// answered by hand.
#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/command/UpdateNotificationsCommand.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/SingleNotification.h"

namespace neighbours_test {
namespace {

class Polling : public NeighboursTest {
protected:
    void SetUp() override {
        NeighboursTest::SetUp();
        goOnline();
        badge = barOf(shownHud());
    }
    void command(const char* type) { execute("updateNotificationsCommand", Value::object({{"type", type}})); }
    static Value count(int n) { return Value::object({{"ex", 0}, {"res", Value::object({{"nR", n}})}}); }
    static Value gift(const char* id) { return Value::object({{"_id", Value::object({{"$id", id}})}, {"na", "Ann"}}); }
    static void hold(const char* id) {
        GlobalConfig::notificationsData->addNotification(std::make_shared<quarryDeal::model::SingleNotification>(gift(id)));
    }
    std::size_t sent(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& t : sender->transfers) n += t.request.name == name;
        return n;
    }
    std::shared_ptr<HeadlessTopHudView> badge;
};

TEST_F(Polling, TheCountIsAskedThirtySecondsAfterTheStartAndAfterEachReplyAndANewCountFetchesTheList) {
    hold("g1");
    command("startDelay");
    advance(29.9);
    EXPECT_EQ(sender->count(), 0u);
    advance(0.1);
    ASSERT_EQ(sender->names(), std::vector<std::string>{"GetNotificationsCount"});

    // Three on the server, one held: the list is fetched.
    ASSERT_TRUE(sender->reply(count(3)));
    advance(0.5);
    ASSERT_EQ(sender->names(), (std::vector<std::string>{"GetNotificationsCount", "GetNotifications"}));
    EXPECT_EQ(badge->text("giftCounter"), "0") << "a count reply does not change the badge";
    ASSERT_TRUE(sender->reply(Value::object({{"ex", 0}, {"res", Value::array({gift("g1"), gift("g2"), gift("g3")})}})));
    EXPECT_EQ(GlobalConfig::notificationsData->notificationsCount(), 3);
    EXPECT_EQ(badge->text("giftCounter"), "3") << "known ids are not added twice";

    // The next poll 30 s after the count reply; a count not above what the
    // device holds fetches nothing and removes nothing.
    advance(29.3);
    EXPECT_EQ(sent("GetNotificationsCount"), 1u);
    advance(0.2);
    EXPECT_EQ(sent("GetNotificationsCount"), 2u);
    ASSERT_TRUE(sender->reply(count(2)));
    advance(1);
    EXPECT_EQ(sent("GetNotifications"), 1u);
    EXPECT_EQ(GlobalConfig::notificationsData->notificationsCount(), 3);
}

TEST_F(Polling, StopDelayDisarmsThePollButNotARequestUnderWay) {
    command("startDelay");
    advance(10);
    command("stopDelay");
    advance(60);
    EXPECT_EQ(sender->count(), 0u);

    command("startDelay");
    advance(30);
    ASSERT_EQ(sent("GetNotificationsCount"), 1u);
    command("stopDelay");  // a level starts while the count is asked
    ASSERT_TRUE(sender->reply(count(0)));
    advance(30);
    EXPECT_EQ(sent("GetNotificationsCount"), 2u) << "the reply arms the next poll";
}

TEST_F(Polling, ACountWithoutAnAnswerStopsThePollingUntilTheNextStart) {
    command("startDelay");
    advance(30);
    ASSERT_TRUE(sender->fail());
    advance(120);
    EXPECT_EQ(sent("GetNotificationsCount"), 1u);

    // The local store answers neither request.
    GlobalConfig::REMOTE = false;
    bus().dispatchEventWith("RESET_REMOTING");
    command("startDelay");
    advance(120);
    EXPECT_EQ(sent("GetNotificationsCount"), 1u);

    GlobalConfig::REMOTE = true;
    bus().dispatchEventWith("RESET_REMOTING");
    command("startDelay");
    advance(30);
    EXPECT_EQ(sent("GetNotificationsCount"), 2u);
}

TEST_F(Polling, RepeatedStartsKeepOnePollAndTheOldFacadesRepliesAreNotHeard) {
    command("startDelay");
    advance(20);
    command("startDelay");  // the end of a level while a poll counts down
    advance(20);
    EXPECT_EQ(sent("GetNotificationsCount"), 0u) << "the later start took the earlier one's place";
    advance(10);
    ASSERT_EQ(sent("GetNotificationsCount"), 1u);
    advance(120);
    EXPECT_EQ(sent("GetNotificationsCount"), 1u) << "one poll chain, waiting for its reply";

    // A change of the online state: the reply to the old binding goes unheard.
    bus().dispatchEventWith("RESET_REMOTING");
    sender->reply(Value::object({{"ex", 0}, {"res", Value::object({{"nR", 5}})}}));
    advance(60);
    EXPECT_EQ(sender->count(), 1u);

    command("updateCount");
    EXPECT_EQ(badge->text("giftCounter"), "0");
    hold("g7");
    command("updateCount");
    EXPECT_EQ(badge->text("giftCounter"), "1");
}

}  // namespace
}  // namespace neighbours_test
