// The request facade: binding, rebinding, the copy of replies, the mirror and
// the offline purchase record, against a stand-in local store and the
// hand-answered transport.
#include <gmock/gmock.h>

#include <algorithm>

#include "quarryDeal/event/EventNames.h"
#include "server_link/ServerLinkFixture.h"

namespace server_link_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives SaveProgressManager through its public calls and checks what reaches the store's call
// list, the hand-answered transport and the popup list. The facade binds from the GlobalConfig
// flags when it is built, so a test sets them first, or changes them later and fires
// RESET_REMOTING. An online request stays open until the test replies. The store hooks and some
// listeners write into the same call list, which is how the order of keeping, hearing and copying
// is checked.
class SaveProgressManagerTest : public ServerLinkTest {
protected:
    // No facade is passed in: a live one hears the event through the process-wide dispatcher and
    // binds again from the flags as they stand at that moment.
    static void resetRemoting() {
        quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith(
            quarryDeal::event::EventNames::RESET_REMOTING);
    }
    static Value reply(Value res) { return Value::object({{"ex", 0}, {"res", std::move(res)}}); }
};

TEST_F(SaveProgressManagerTest, OnlineOnlyWhenNotForcedLocalRemoteSetAndNotTemporarilyOffline) {
    struct Case {
        bool forceLocal, remote, offline, online;
    };
    // The first row meets all three conditions and each later row breaks just one, so a failing
    // row points at the condition that was ignored.
    for (Case c : {Case{false, true, false, true}, Case{true, true, false, false}, Case{false, false, false, false},
                   Case{false, true, true, false}}) {
        GlobalConfig::REMOTE = c.remote;
        GlobalConfig::TEMPORAY_OFFLINE = c.offline;
        SaveProgressManager facade(c.forceLocal);
        EXPECT_EQ(facade.isOnline(), c.online);
        EXPECT_EQ(facade.boundManager() == store, !c.online);
        // The check above would also pass online with a null binding; the cast proves that a
        // RemoteManager is there.
        EXPECT_EQ(std::dynamic_pointer_cast<RemoteManager>(facade.boundManager()) != nullptr, c.online);
    }
    // The last row left TEMPORAY_OFFLINE set, which would bind both facades to the one shared
    // store.
    GlobalConfig::REMOTE = true;
    GlobalConfig::TEMPORAY_OFFLINE = false;
    SaveProgressManager a, b;
    EXPECT_NE(a.boundManager(), b.boundManager()) << "every online facade has a client of its own";
}

TEST_F(SaveProgressManagerTest, ResetRemotingRebindsAndDropsListenersNameAndSettings) {
    GlobalConfig::REMOTE = false;
    SaveProgressManager facade;
    facade.setRequestResponseEventName("old");
    auto heardOld = listen(facade, "saveProgressDone");
    EXPECT_TRUE(store->hasEventListener("saveProgressDone"));

    GlobalConfig::REMOTE = true;
    resetRemoting();
    ASSERT_TRUE(facade.isOnline());
    EXPECT_FALSE(store->hasEventListener("saveProgressDone")) << "listeners of the old binding are dropped";
    EXPECT_EQ(facade.requestResponseEventName(), "");
    EXPECT_TRUE(facade.boundManager()->handleErrors());

    // Sent through the new binding: the transport gets it, while the store and the listener added
    // before the reset see nothing.
    facade.getData("Ping", "POST");
    ASSERT_EQ(sender->count(), 1u);
    sender->reply(reply(Value::object()));
    EXPECT_EQ(heardOld->count(), 0u);
    EXPECT_THAT(store->calls, IsEmpty());

    // REMOTE is still true here, so this shows that the offline flag wins and leads back to the
    // same store object.
    GlobalConfig::TEMPORAY_OFFLINE = true;
    resetRemoting();
    EXPECT_EQ(facade.boundManager(), store);
    facade.getData("StartLevel", "POST", Value::object({{"country_id", "area1"}}));
    EXPECT_THAT(store->calls, ElementsAre("getData StartLevel"));

    facade.clean();
    EXPECT_EQ(facade.boundManager(), nullptr);
    resetRemoting();
    EXPECT_EQ(facade.boundManager(), nullptr) << "a cleaned facade stays unbound";
}

TEST_F(SaveProgressManagerTest, RepliesOfSaveStateRequestsAreCopiedAfterTheCallersListenerOnlyWithAReplyName) {
    struct Case {
        const char* request;
        const char* replyName;  // "" for none
        bool withRes;
        bool copied;
    };
    // A copy needs a reply name, a res and a request that saves state. Buy, LevelFinished and
    // GetCountryProgress have all three; the second Buy and Init lack the name, GetNotifications
    // is the wrong kind of request, and StartLevel gets no res.
    for (Case c : {Case{"Buy", "saveProgressDone", true, true}, Case{"LevelFinished", "LevelFinished", true, true},
                   Case{"GetCountryProgress", "saveProgressDone_area3", true, true},
                   Case{"Buy", "", true, false}, Case{"Init", "", true, false},
                   Case{"GetNotifications", "GetNotifications", true, false},
                   Case{"StartLevel", "saveProgressDone", false, false}}) {
        SCOPED_TRACE(std::string(c.request) + " / " + c.replyName);
        store->calls.clear();
        SaveProgressManager facade;
        facade.setRequestResponseEventName(c.replyName);
        // Without a reply name the answer is raised as "saveProgressDone", so the caller is heard
        // in those rows too.
        const std::string heardName = *c.replyName ? c.replyName : "saveProgressDone";
        facade.addEventListener(
            heardName, [this](platform::Event&) { store->calls.push_back("caller"); }, owner);
        facade.getData(c.request, "POST", Value::object({{"id", "x"}}));
        store->calls.clear();  // a kept result is another test's
        // There is no lUL in this res, so the LevelFinished row adds no levelResultDelivered entry
        // between the two expected calls.
        Value res = Value::object({{"hC", 77}, {"x_countries", Value::object()}});
        sender->reply(c.withRes ? reply(res) : Value::object({{"ex", 0}}));
        if (c.copied) {
            EXPECT_THAT(store->calls, ElementsAre("caller", "saveState"));
            EXPECT_EQ(store->savedStates.at(store->savedStates.size() - 1), res);
        } else {
            EXPECT_THAT(store->calls, ElementsAre("caller"));
        }
        facade.clean();
    }
}

TEST_F(SaveProgressManagerTest, OnlineMirrorsAtOnceAndOfflineRecordsABuyBeforeTheStoreAnswers) {
    SaveProgressManager online;
    online.getData("CollectChest", "POST", Value::object({{"chest_id", "c1"}}));
    online.getData("UseBooster", "POST", Value::object({{"booster_id", "b1"}}));
    online.getData("Buy", "POST", Value::object({{"id", "b1"}, {"type", "booster"}}));
    EXPECT_THAT(store->calls, ElementsAre("duplicateForOffline CollectChest", "duplicateForOffline UseBooster"));
    // Buy was requested as well but is not among the transfers yet: CollectChest is still
    // unanswered and no clock has moved.
    EXPECT_EQ(sender->count(), 1u) << "CollectChest goes to the server as well; UseBooster never does";
    EXPECT_EQ(sender->last().name, "CollectChest");

    store->calls.clear();
    GlobalConfig::REMOTE = false;
    // A second facade is needed because the first keeps its remote binding until a RESET_REMOTING
    // arrives.
    SaveProgressManager offline;
    Value buy = Value::object({{"id", "b1"}, {"type", "booster"}});
    offline.getData("Buy", "POST", buy);
    offline.getData("CollectChest", "POST", Value::object({{"chest_id", "c1"}}));
    EXPECT_THAT(store->calls, ElementsAre("savePurchasedItem", "getData Buy", "getData CollectChest"));
    EXPECT_EQ(buy, Value::object({{"id", "b1"}, {"type", "booster"}})) << "the caller's object is not changed";
}

TEST_F(SaveProgressManagerTest, AWonLevelIsKeptBeforeItIsSentAndDeliveredOnlyByAReplyThatCarriesItsResult) {
    const Value won = Value::object({{"country_id", "area1"}, {"level_id", "level_1"},
                                     {"stars", Value::array({1, 0, 0})}, {"points", 300}, {"tip", 0}});
    struct Case {
        const char* what;
        Value reply;
        bool delivered;
    };
    // An ex of 0 is not enough to count as delivered: the third and fourth rows have it, but only
    // the last has a res with lUL and x_best_score.
    const Case cases[] = {
        {"refused", Value::parse(R"({"ex": 9})"), false},
        {"dropped code", Value::parse(R"({"ex": 81})"), false},
        {"no result", Value::parse(R"({"ex": 0})"), false},
        {"a result of something else", Value::parse(R"({"ex": 0, "res": {"hC": 3}})"), false},
        {"its result", Value::parse(R"({"ex": 0, "res": {"lUL": "area1", "x_best_score": true}})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->calls.clear();
        SaveProgressManager facade;
        facade.setReportFailures(true);
        facade.setRequestResponseEventName("LevelFinished");
        facade.getData("LevelFinished", "POST", won);
        ASSERT_THAT(store->calls, ElementsAre("keepLevelResult")) << "kept before it leaves";
        const std::string id = sender->field("request_id");
        // The hook numbers its ids from 1 within a test, so row index 0 gives "kept-1" and index 4
        // gives "kept-5". The subtraction works only while c is a reference into cases, not a
        // copy.
        EXPECT_EQ(id, "kept-" + std::to_string(&c - cases + 1));
        facade.clean();  // the controller may be gone before the reply
        // FakeSender returns false once a transfer's owner is gone, so this also proves that
        // clean() did not end the client.
        ASSERT_TRUE(sender->reply(c.reply));
        const bool delivered =
            std::find(store->calls.begin(), store->calls.end(), "levelResultDelivered " + id) != store->calls.end();
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_TRUE(popups.empty());
        advance(1);
    }

    // Sent again under the id it was kept with: not kept twice.
    store->calls.clear();
    SaveProgressManager again;
    Value resent = won.clone();
    resent.set("request_id", "kept-1");
    again.getData("LevelFinished", "POST", resent);
    EXPECT_THAT(store->calls, IsEmpty());
    EXPECT_EQ(sender->field("request_id"), "kept-1");
}

TEST_F(SaveProgressManagerTest, AReplyAfterTheFacadeWasCleanedOrDestroyedNeverCallsIntoIt) {
    for (bool destroy : {false, true}) {
        store->calls.clear();
        auto heard = std::make_shared<int>(0);
        {
            auto facade = std::make_unique<SaveProgressManager>();
            facade->setRequestResponseEventName("saveProgressDone");
            // Tied to the fixture's owner and not to the facade, so the listener survives both
            // ways of ending it.
            facade->addEventListener(
                "saveProgressDone", [heard](platform::Event&) { ++*heard; }, owner);
            // A Buy with a reply name and a res is copied for a live facade, so an empty call list
            // below is due to the facade being gone.
            facade->getData("Buy", "POST", Value::object({{"id", "b1"}}));
            if (!destroy) facade->clean();
        }
        ASSERT_TRUE(sender->reply(reply(Value::object({{"hC", 5}}))))
            << "the client lives on while its transfer is under way";
        EXPECT_EQ(*heard, 1) << "listeners still on the client hear the reply";
        EXPECT_THAT(store->calls, IsEmpty()) << "no copy into the store from a facade that is gone";
    }
}

}  // namespace
}  // namespace server_link_test
