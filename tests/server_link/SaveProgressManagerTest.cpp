// The request facade: binding, rebinding, the copy of replies, the mirror and
// the offline purchase record, against a stand-in local store and the
// hand-answered transport.
#include <gmock/gmock.h>

#include "quarryDeal/event/EventNames.h"
#include "server_link/ServerLinkFixture.h"

namespace server_link_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SaveProgressManagerTest : public ServerLinkTest {
protected:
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
    for (Case c : {Case{false, true, false, true}, Case{true, true, false, false}, Case{false, false, false, false},
                   Case{false, true, true, false}}) {
        GlobalConfig::REMOTE = c.remote;
        GlobalConfig::TEMPORAY_OFFLINE = c.offline;
        SaveProgressManager facade(c.forceLocal);
        EXPECT_EQ(facade.isOnline(), c.online);
        EXPECT_EQ(facade.boundManager() == store, !c.online);
        EXPECT_EQ(std::dynamic_pointer_cast<RemoteManager>(facade.boundManager()) != nullptr, c.online);
    }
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

    facade.getData("Ping", "POST");
    ASSERT_EQ(sender->count(), 1u);
    sender->reply(reply(Value::object()));
    EXPECT_EQ(heardOld->count(), 0u);
    EXPECT_THAT(store->calls, IsEmpty());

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
    for (Case c : {Case{"Buy", "saveProgressDone", true, true}, Case{"LevelFinished", "LevelFinished", true, true},
                   Case{"GetCountryProgress", "saveProgressDone_area3", true, true},
                   Case{"Buy", "", true, false}, Case{"Init", "", true, false},
                   Case{"GetNotifications", "GetNotifications", true, false},
                   Case{"StartLevel", "saveProgressDone", false, false}}) {
        SCOPED_TRACE(std::string(c.request) + " / " + c.replyName);
        store->calls.clear();
        SaveProgressManager facade;
        facade.setRequestResponseEventName(c.replyName);
        const std::string heardName = *c.replyName ? c.replyName : "saveProgressDone";
        facade.addEventListener(
            heardName, [this](platform::Event&) { store->calls.push_back("caller"); }, owner);
        facade.getData(c.request, "POST", Value::object({{"id", "x"}}));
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
    EXPECT_EQ(sender->count(), 1u) << "CollectChest goes to the server as well; UseBooster never does";
    EXPECT_EQ(sender->last().name, "CollectChest");

    store->calls.clear();
    GlobalConfig::REMOTE = false;
    SaveProgressManager offline;
    Value buy = Value::object({{"id", "b1"}, {"type", "booster"}});
    offline.getData("Buy", "POST", buy);
    offline.getData("CollectChest", "POST", Value::object({{"chest_id", "c1"}}));
    EXPECT_THAT(store->calls, ElementsAre("savePurchasedItem", "getData Buy", "getData CollectChest"));
    EXPECT_EQ(buy, Value::object({{"id", "b1"}, {"type", "booster"}})) << "the caller's object is not changed";
}

TEST_F(SaveProgressManagerTest, AReplyAfterTheFacadeWasCleanedOrDestroyedNeverCallsIntoIt) {
    for (bool destroy : {false, true}) {
        store->calls.clear();
        auto heard = std::make_shared<int>(0);
        {
            auto facade = std::make_unique<SaveProgressManager>();
            facade->setRequestResponseEventName("saveProgressDone");
            facade->addEventListener(
                "saveProgressDone", [heard](platform::Event&) { ++*heard; }, owner);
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
