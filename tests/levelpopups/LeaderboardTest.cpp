// The kept leaderboards: the request and its reply, refused and unreadable
// replies, cached-only reads, and the merge of the player's points.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/MinigameController.h"
#include "LevelPopupsSupport.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"

namespace {

using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::LeaderboardManager;
using quarryDeal::manager::SaveProgressManager;
using platform::Value;
using levelpopups_test::ScriptedStore;

// A test asks the singleton manager for a board, plays the server's answer through a scripted
// store under the event name "level:country", and then compares the kept list with the
// announcements collected in events. The request has to come before the reply, because the manager
// listens for a level only while a request for it is waiting. Wins reported through
// updateUserPosition change the kept list without any request or announcement. As manager, player
// and application are global, they are reset on both sides of each test.
class Leaderboards : public ::testing::Test {
protected:
    void SetUp() override {
        platform::app::Application::resetForTests();
        GlobalConfig::resetToDefaults();
        GlobalConfig::REMOTE = false;
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>("fb-me", "Me");
        // The manager is reset before the listener is added below, so the listener sits on the
        // instance that the test goes on to use.
        LeaderboardManager::resetForTests();
        store = std::make_shared<ScriptedStore>();
        SaveProgressManager::LocalStore hooks;
        hooks.instance = [s = store] { return s; };
        SaveProgressManager::setLocalStore(hooks);
        manager().addEventListener(
            LeaderboardManager::LEADERBOARD_DATA, [this](platform::Event& e) { events.push_back(e.data()); }, owner);
    }
    void TearDown() override {
        // The listener writes to this fixture's events, so it is let go before the manager and the
        // application are reset.
        owner.reset();
        LeaderboardManager::resetForTests();
        SaveProgressManager::resetForTests();
        quarryDeal::controller::MinigameController::resetServicesForTests();
        GlobalConfig::resetToDefaults();
        platform::app::Application::resetForTests();
    }
    static LeaderboardManager& manager() { return LeaderboardManager::instance(); }
    void reply(const std::string& event, Value data) {
        store->dispatchEventWith(event, false, std::move(data));
        auto& app = platform::app::Application::instance();
        // Work the reply leaves queued is run here, so callers can check the outcome at once. The
        // limit of 100 rounds keeps a task that queues itself again from hanging the test.
        for (int i = 0; app.hasPendingTasks() && i < 100; ++i) app.runTasks();
    }
    static Value row(const char* name, int points, bool player = false) {
        Value r = Value::object({{"x_na", name}, {"pT", points}});
        // The key is set for the player alone; other rows leave it out instead of carrying false.
        if (player) r.set("player", true);
        return r;
    }
    // "name points" of a list, in order.
    static std::vector<std::string> rows(const LeaderboardManager::BoardPtr& board) {
        // A null board and an empty one both give an empty list, so tests that must tell them
        // apart look at keptBoard itself. The player's row ends in "*", as in "Me 30*".
        std::vector<std::string> out;
        if (board)
            for (const auto& e : *board)
                out.push_back(e->userName() + " " + std::to_string(int(e->points())) + (e->isPlayer() ? "*" : ""));
        return out;
    }
    // A kept list of the server's rows for level_1:area1.
    void keep(std::initializer_list<Value> serverRows) {
        manager().getLeaderboards("level_1", "area1");
        reply("level_1:area1", Value::object({{"ex", 0}, {"res", Value::array(serverRows)}}));
        // The announcement of this preparing reply is dropped, so a test counts only what follows.
        events.clear();
    }

    std::shared_ptr<ScriptedStore> store;
    std::vector<Value> events;
    platform::Lifetime owner;
};

TEST_F(Leaderboards, RequestIsSentAndAGoodReplyIsKeptSortedAndAnnounced) {
    // Null means nothing is kept for the level yet; the list arrives later with the event.
    EXPECT_EQ(manager().getLeaderboards("level_5", "area2"), nullptr);
    ASSERT_EQ(store->requests.size(), 1u);
    const auto& sent = store->requests[0];
    EXPECT_EQ(sent.name, "Leaderboards");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.params.get("country_id").asString(), "area2");
    EXPECT_EQ(sent.params.get("level_id").asString(), "level_5");
    EXPECT_EQ(sent.replyEvent, "level_5:area2");
    EXPECT_FALSE(store->handleErrorsSet) << "every reply reaches the manager, no error popup";
    EXPECT_TRUE(events.empty());

    reply("level_5:area2", Value::object({{"ex", 0}, {"res", Value::array({row("Ann", 10), row("Bob", 30), row("Cid", 20)})}}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get("level").asString(), "level_5");
    EXPECT_EQ(events[0].get("country").asString(), "area2");
    const auto board = LeaderboardManager::boardOf(events[0]);
    EXPECT_EQ(rows(board), (std::vector<std::string>{"Bob 30", "Cid 20", "Ann 10"}));
    // Pointers are compared, not contents: the event hands out the kept list itself, not a copy.
    EXPECT_EQ(board, manager().keptBoard("level_5", "area2"));

    // The request's listener is gone with its reply.
    reply("level_5:area2", Value::object({{"ex", 0}, {"res", Value::array()}}));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(manager().pendingRequests(), 0u);
}

TEST_F(Leaderboards, RefusedOrUnreadableRepliesKeepNothingAndRaiseNothing) {
    // In turn: an error code beside good rows, no code at all, a code of 0 with something other
    // than a list, and a reply that is no object. Good rows alone are therefore not enough; the
    // code must be there and be 0.
    const std::vector<Value> replies = {Value::object({{"ex", 3}, {"res", Value::array({row("Ann", 1)})}}),
                                        Value::object({{"res", Value::array({row("Ann", 1)})}}),
                                        Value::object({{"ex", 0}, {"res", "not a list"}}), Value("<html>")};
    for (const auto& r : replies) {
        SCOPED_TRACE(r.toJsonText());
        manager().getLeaderboards("level_2", "area1");
        reply("level_2:area1", r);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(manager().keptBoard("level_2", "area1"), nullptr);
    }
}

TEST_F(Leaderboards, AnEmptyGoodReplyIsKeptAndAnnounced) {
    manager().getLeaderboards("level_3", "area1");
    reply("level_3:area1", Value::object({{"ex", 0}, {"res", Value::array()}}));
    ASSERT_EQ(events.size(), 1u);
    // A kept empty list is not the same as null: the level was fetched and has no entries.
    ASSERT_TRUE(manager().keptBoard("level_3", "area1"));
    EXPECT_TRUE(manager().keptBoard("level_3", "area1")->empty());
}

TEST_F(Leaderboards, CachedOnlyReadOfAnUnfetchedLevelStoresAnEmptyListThatAWinJoins) {
    // The third argument asks for kept data only. An unfetched level then gets a new empty list,
    // announced at once, where the plain call would return null and send a request.
    auto board = manager().getLeaderboards("level_9", "area4", true);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->empty());
    EXPECT_TRUE(store->requests.empty()) << "no request for a cached-only read";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(LeaderboardManager::boardOf(events[0]), board);

    manager().updateUserPosition("level_9", "area4", 120);
    // The board fetched earlier shows the win without being read again, so a merge must change the
    // kept list in place. Putting a new list in its place would leave callers with a stale one.
    EXPECT_EQ(rows(board), std::vector<std::string>{"Me 120*"}) << "the caller shares the kept list";
    EXPECT_EQ(board->front()->facebookId(), "fb-me");
    EXPECT_TRUE(events.size() == 1u) << "a merge raises nothing";
}

TEST_F(Leaderboards, FirstWinOfANeverFetchedLevelKeepsThePlayerAlone) {
    // With no list kept, the merge makes one. The name "Me" comes from the global player, as no
    // server row supplies it.
    manager().updateUserPosition("level_4", "area1", 77);
    EXPECT_EQ(rows(manager().keptBoard("level_4", "area1")), std::vector<std::string>{"Me 77*"});
    EXPECT_TRUE(store->requests.empty());
}

struct Merge {
    // Also used as the name of the test case, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* what;
    bool playerListed;
    int points;
    std::vector<std::string> expected;
};

class LeaderboardMerge : public Leaderboards, public ::testing::WithParamInterface<Merge> {};

TEST_P(LeaderboardMerge, PlayersPointsAreMergedAndTheListSortedAgain) {
    const Merge& m = GetParam();
    // Ann with 50 and Bob with 10 are in both starting lists; the player begins with 30 or is
    // absent.
    if (m.playerListed) keep({row("Ann", 50), row("Me", 30, true), row("Bob", 10)});
    else keep({row("Ann", 50), row("Bob", 10)});
    manager().updateUserPosition("level_1", "area1", m.points);
    EXPECT_EQ(rows(manager().keptBoard("level_1", "area1")), m.expected);
}

// The better score counts: 20 against a listed 30 leaves 30, while 60 replaces it and moves the
// player above Ann. In a tie at 50 the player goes below Ann, so an equal score does not overtake
// the row already there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardMerge,
    ::testing::Values(Merge{"fewerPointsKeepTheListedOnes", true, 20, {"Ann 50", "Me 30*", "Bob 10"}},
                      Merge{"morePointsMoveThePlayerUp", true, 60, {"Me 60*", "Ann 50", "Bob 10"}},
                      Merge{"notListedIsAddedByPoints", false, 20, {"Ann 50", "Me 20*", "Bob 10"}},
                      Merge{"notListedWithTheLeastGoesLast", false, 5, {"Ann 50", "Bob 10", "Me 5*"}},
                      Merge{"aTieKeepsBothRows", false, 50, {"Ann 50", "Me 50*", "Bob 10"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Leaderboards, ALaterGoodReplyReplacesAMergedList) {
    keep({row("Ann", 50)});
    manager().updateUserPosition("level_1", "area1", 70);
    // The new reply has no row for the player, and the merged 70 points vanish with the old list.
    // A good reply is taken whole, not merged with what was kept.
    keep({row("Ann", 50), row("Bob", 40)});
    EXPECT_EQ(rows(manager().keptBoard("level_1", "area1")), (std::vector<std::string>{"Ann 50", "Bob 40"}));
}

TEST_F(Leaderboards, TheLevelRulesReportAWinToTheManagerByDefault) {
    // Puts the default services back, so that the callback tested is the one the level rules start
    // with.
    quarryDeal::controller::MinigameController::resetServicesForTests();
    const auto& report = quarryDeal::controller::MinigameController::services().updateUserPosition;
    ASSERT_TRUE(report);
    report("level_6", "area3", 42);
    EXPECT_EQ(rows(manager().keptBoard("level_6", "area3")), std::vector<std::string>{"Me 42*"});
}

// A reply that will never come (the facades were bound anew, the transfer
// failed) leaves no request behind, and only the newest request of a level
// is answered, so an older reply cannot replace a newer list.
TEST_F(Leaderboards, OnlyTheNewestRequestOfALevelWaitsAndLostRepliesLeaveNothingPending) {
    manager().getLeaderboards("level_1", "area1");
    manager().getLeaderboards("level_1", "area1");
    // Two requests for one level leave one waiting. The first reply uses it up, so the second
    // finds no listener and "New 9" stays.
    EXPECT_EQ(manager().pendingRequests(), 1u);
    reply("level_1:area1", Value::object({{"ex", 0}, {"res", Value::array({row("New", 9)})}}));
    reply("level_1:area1", Value::object({{"ex", 0}, {"res", Value::array({row("Old", 5)})}}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(rows(manager().keptBoard("level_1", "area1")), std::vector<std::string>{"New 9"});
    EXPECT_EQ(manager().pendingRequests(), 0u);

    manager().getLeaderboards("level_2", "area1");
    manager().getLeaderboards("level_3", "area1");
    // Two different levels each wait on their own, and the single reset event must clear both.
    ASSERT_EQ(manager().pendingRequests(), 2u);
    quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    EXPECT_EQ(manager().pendingRequests(), 0u) << "a rebind drops the facades' listeners";

    manager().getLeaderboards("level_4", "area1");
    // The error event names no level, yet the waiting request is dropped and nothing is announced.
    reply(quarryDeal::config::SaveProgressEvents::SAVE_PROGRESS_ERROR, Value("timeout"));
    EXPECT_EQ(manager().pendingRequests(), 0u) << "a failed transfer";
    reply("level_4:area1", Value::object({{"ex", 0}, {"res", Value::array({row("Late", 1)})}}));
    // The one event is still that of "New 9": the late reply for level_4 came after its request
    // was dropped and is ignored.
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
