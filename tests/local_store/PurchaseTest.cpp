// Coin spending: affordability, local charges and refunds, and purchases
// through "Buy" offline (answered by the store inside the call) and online
// against a scripted transport under the real server client, where replies
// settle purchases in the order they were made.
#include "LocalStoreFixture.h"

#include "platform/anim/Juggler.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace local_store_test {
namespace {

using quarryDeal::manager::PurchaseManager;
using quarryDeal::manager::RemoteManager;
using quarryDeal::manager::RequestSender;
using quarryDeal::model::Price;

// The server as the tests script it: transfers wait until completed or failed.
class ScriptedSender : public RequestSender {
public:
    // A request with the two callbacks that can settle it. The owner is held as a token, so the
    // test can tell whether the sender's owner still exists when the reply arrives.
    struct Transfer {
        quarryDeal::manager::OutgoingRequest request;
        platform::Lifetime::Token owner;
        Completion onComplete;
        Failure onFailure;
        bool done = false;
    };
    Handle send(const quarryDeal::manager::OutgoingRequest& request, const platform::Lifetime& owner,
                Completion onComplete, Failure onFailure) override {
        // Nothing is answered here; the transfer waits until the test calls complete() or fail().
        // The handle is the index plus one, so the first handle is 1, and cancel() subtracts it
        // again.
        transfers.push_back({request, owner.token(), std::move(onComplete), std::move(onFailure)});
        return transfers.size();
    }
    void cancel(Handle handle) override { transfers.at(handle - 1).done = true; }

    std::string field(std::size_t i, const std::string& name) const {
        // A field that was not sent reads as empty text, so a check against a real value fails
        // instead of throwing.
        for (const auto& f : transfers.at(i).request.fields)
            if (f.name == name) return f.value;
        return "";
    }
    // The reply goes through its JSON text, so the real server client has to parse it just as it
    // would a server's answer.
    void complete(std::size_t i, const Value& reply) { finish(i, [&](Transfer& t) { t.onComplete(reply.toJsonText()); }); }
    void fail(std::size_t i) { finish(i, [](Transfer& t) { t.onFailure("connection reset"); }); }

    std::vector<Transfer> transfers;

private:
    template <class F>
    void finish(std::size_t i, F f) {
        Transfer& t = transfers.at(i);
        // A transfer can be settled once. Completing one that was cancelled or already answered
        // fails the test.
        ASSERT_FALSE(t.done);
        t.done = true;
        // Callbacks of an owner that has been destroyed are not run, since they may refer to it.
        if (!t.owner.expired()) f(t);
    }
};

// One call of a purchase callback. The list of these shows which callback ran and in what order;
// "data" carries the tag given to buy(), which tells the purchases apart.
struct Outcome {
    std::string kind;  // "success" or "fail"
    std::string item;
    std::int32_t amount;
    std::string remoteID;
    Value data;
};

class Purchases : public LocalStoreTest {
protected:
    // The base set-up goes first because it resets the global state. The juggler and the sender
    // have to be in place before any request is made, and Init comes last, leaving the player with
    // the fixture's 500 silver and 20 gold.
    void SetUp() override {
        LocalStoreTest::SetUp();
        _root = std::make_shared<platform::anim::Juggler>("root");
        quarryDeal::manager::JugglerManager::instance().init(_root);
        _sender = std::make_shared<ScriptedSender>();
        RemoteManager::setSender(_sender);
        // Popups are only noted down by name and data. Returning null means that no popup is
        // built.
        quarryDeal::view::PopupFactory::instance().setOpener([this](const std::string& name, const Value& data, const std::string&) {
            popups.push_back(Value::object({{"name", name}, {"data", data}}));
            return nullptr;
        });
        applyInit(init());
    }
    // The managers reset here are not covered by the base class. The opener has to be removed too,
    // as it refers to this test object.
    void TearDown() override {
        PurchaseManager::resetForTests();
        quarryDeal::manager::SaveProgressManager::resetForTests();
        RemoteManager::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        quarryDeal::view::PopupFactory::instance().setOpener(nullptr);
        LocalStoreTest::TearDown();
    }

    static void goOnline(bool online) {
        // The flags are changed before the event is sent, so that its listeners find the new state
        // when they react.
        GlobalConfig::REMOTE = online;
        GlobalConfig::TEMPORAY_OFFLINE = false;
        quarryDeal::event::GameEventDispatcher::instance().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    }
    // Lets the server client's 0.5 s spacing pass.
    void wait(double seconds) {
        // Time moves in steps of 0.1 s: wait(0.5) makes 5 steps, and anything under 0.1 makes
        // none.
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) _root->advanceTime(0.1);
    }
    PurchaseManager::Callback record(const std::string& kind) {
        return [this, kind](const std::string& item, std::int32_t amount, const std::string& remoteID, const Value& data) {
            outcomes.push_back({kind, item, amount, remoteID, data});
        };
    }
    void buy(const std::string& item, const std::string& id, const Price& price, const char* tag) {
        // The amount is fixed at 1. The tag comes back untouched in the outcome, whichever
        // callback runs.
        PurchaseManager::instance().purchaseRemote(item, id, price, 1, true, record("success"), record("fail"), Value(tag));
    }

    std::shared_ptr<platform::anim::Juggler> _root;
    std::shared_ptr<ScriptedSender> _sender;
    std::vector<Value> popups;
    std::vector<Outcome> outcomes;
};

TEST_F(Purchases, AffordabilityComparesTheCoinsOfThePricesCurrency) {
    struct Case {
        double value;
        const char* currency;
        std::int32_t amount;
        std::int64_t silver, gold;
        bool affordable;
    };
    // Value times amount is compared with the balance, and an exact match is enough: 30 × 2 = 60
    // silver is affordable with 60, while 5 × 3 = 15 gold is not with 14. Heart and real prices
    // are measured against gold: 5 gold is enough with no silver, and 100 silver does not help
    // when there are only 4 gold.
    const Case cases[] = {
        {30, Price::SOFT_CURRENCY, 1, 29, 100, false}, {30, Price::SOFT_CURRENCY, 2, 60, 0, true},
        {5, Price::HARD_CURRENCY, 3, 100, 14, false},  {5, Price::HEART_CURRENCY, 1, 0, 5, true},
        {5, Price::REAL_CURRENCY, 1, 100, 4, false},
    };
    for (const auto& c : cases) {
        player().setSoftCurrency(c.silver);
        player().setHardCurrency(c.gold);
        EXPECT_EQ(PurchaseManager::instance().canAfford(Price(c.value, c.currency), c.amount), c.affordable)
            << c.value << " " << c.currency << " x" << c.amount;
    }
}

// A local charge (a pre-level booster) changes the coins in memory; the
// stored coins and the silver difference for the merge reach the disk
// together, at the next store of the coins, so a stop before it leaves both.
TEST_F(Purchases, LocalChargesReachTheDiskOnlyWithTheStoredCoinsAndTellTheTopBarWhenAsked) {
    BusRecorderLite hud({OfflineProgressManager::UPDATE_SOFT_CURRENCY, OfflineProgressManager::UPDATE_HARD_CURRENCY});
    auto& purchases = PurchaseManager::instance();
    // Takes 2 × 150 = 300 silver. Only this call passes true as its last argument, so the refund
    // and the gold charge after it change the coins without an event, and the bus shows the single
    // value 200.
    purchases.purchaseLocal("soft_booster_1", Price(150, Price::SOFT_CURRENCY), 2, true);
    purchases.refundLocal("soft_booster_1", Price(150, Price::SOFT_CURRENCY));
    purchases.purchaseLocal("x", Price(3, Price::HARD_CURRENCY));
    EXPECT_EQ(player().softCurrency(), 500 - 300 + 150);
    EXPECT_EQ(player().hardCurrency(), 17);
    EXPECT_EQ(hud.values(), (std::vector<std::string>{"UPDATE_SOFT_CURRENCY 200"}));
    // The difference waiting in memory is not reported before the coins are stored, so both still
    // agree with the disk at this point.
    EXPECT_EQ(store().getOfflineSCDiff(), 0);
    EXPECT_EQ(onDisk("gameProgress").get("sC").asInt(), 500) << "local charges leave the stored coins";
    EXPECT_EQ(onDisk("purchasedItems").get("sc").asInt(), 0) << "and the difference record";

    store().saveAllCurrencies();
    EXPECT_EQ(onDisk("gameProgress").get("sC").asInt(), 350);
    EXPECT_EQ(onDisk("gameProgress").get("hC").asInt(), 17);
    // The net of the charge and the refund: -300 + 150 = -150.
    EXPECT_EQ(onDisk("purchasedItems").get("sc").asInt(), -150);
    // Storing the same coins again must not add the difference a second time, or the later merge
    // would take the 150 twice.
    store().saveSc(player().softCurrency());
    EXPECT_EQ(onDisk("purchasedItems").get("sc").asInt(), -150) << "taken once";

    // Logged in to Facebook the silver coins are the device's own: no record.
    _loggedIn = true;
    // The login check reads _loggedIn at the time of the call, so the change counts at once. The
    // stored coins fall from 350 to 300, while the record stays at -150.
    purchases.purchaseLocal("soft_booster_0", Price(50, Price::SOFT_CURRENCY));
    store().saveSc(player().softCurrency());
    EXPECT_EQ(onDisk("gameProgress").get("sC").asInt(), 300);
    EXPECT_EQ(onDisk("purchasedItems").get("sc").asInt(), -150);
}

TEST_F(Purchases, OfflinePurchaseCompletesInsideTheCall) {
    PurchaseManager::instance().purchaseRemote(PurchaseManager::PURCHASE_BOOSTER, "b0", Price(5), 1, false,
                                               record("success"), record("fail"), Value("slot 0"));
    // No turn of the main loop is needed: the callback has already run when purchaseRemote()
    // returns.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, "success");
    EXPECT_EQ(outcomes[0].remoteID, "b0");
    EXPECT_EQ(outcomes[0].data, Value("slot 0"));
    EXPECT_EQ(PurchaseManager::instance().pendingCount(), 0u);
    EXPECT_EQ(player().hardCurrency(), 15);
    // A clone, because the id is erased below and the store's own list must keep it for the
    // replay.
    Value recorded = store().getPurchasedItems().at(0).clone();
    // The id is not predictable, so it is only checked for being present and then removed, which
    // lets the rest be compared exactly.
    EXPECT_FALSE(recorded.get("request_id").asString().empty()) << "replayed under an id of its own";
    recorded.erase("request_id");
    EXPECT_EQ(recorded, Value::object({{"id", "b0"}, {"type", "booster"}}));
    const Value disk = onDisk("gameProgress");
    EXPECT_EQ(disk.get("hC").asInt(), 15) << "stored after the price was taken off";
    EXPECT_EQ(disk.get("x_inventory").at(0).get("c").asInt(), 2 + 3);
    EXPECT_TRUE(_sender->transfers.empty());
}

TEST_F(Purchases, OnlineRepliesSettlePurchasesInTheOrderTheyWereMade) {
    goOnline(true);
    buy(PurchaseManager::PURCHASE_BOOSTER, "b4", Price(8), "first");
    buy(PurchaseManager::PURCHASE_MAP_UNBLOCK, "area2", Price(40), "second");
    // The second purchase is held back until the first has been answered and the spacing has
    // passed.
    ASSERT_EQ(_sender->transfers.size(), 1u) << "one request at a time";
    EXPECT_EQ(_sender->field(0, "id"), "b4");
    EXPECT_EQ(_sender->field(0, "type"), "booster");

    BusRecorderLite hud({OfflineProgressManager::UPDATE_HARD_CURRENCY});
    // The balance in the reply differs on purpose from the local result. 20 - 8 gives 12, the
    // server says 11, and the server's number has to win.
    _sender->complete(0, Value::object({{"ex", 0}, {"res", Value::object({{"hC", 11}})}}));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, "success");
    EXPECT_EQ(outcomes[0].data, Value("first"));
    EXPECT_EQ(hud.values(), (std::vector<std::string>{"UPDATE_HARD_CURRENCY 12", "UPDATE_HARD_CURRENCY 11"}))
        << "the price taken off, then the server's balance copied";
    EXPECT_EQ(player().hardCurrency(), 11);
    bool stored = false;
    // Looks through the whole inventory, as the place of the new entry does not matter.
    for (const auto& e : *progress().get("x_inventory").arrayPtr()) stored = stored || e.get("id").asString() == "b4";
    EXPECT_TRUE(stored) << "the local store applied the accepted purchase";

    wait(0.5);
    ASSERT_EQ(_sender->transfers.size(), 2u);
    EXPECT_EQ(_sender->field(1, "id"), "area2");
    // A nonzero "ex" is a refusal, and its balance is in "ad" instead of "res". The 12 is copied
    // from there: the price of 40 is not taken off the 11.
    _sender->complete(1, Value::object({{"ex", 5}, {"ad", Value::object({{"hC", 12}})}}));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].kind, "fail");
    EXPECT_EQ(outcomes[1].item, "map_unblock");
    EXPECT_EQ(outcomes[1].data, Value("second"));
    EXPECT_EQ(player().hardCurrency(), 12);
    // The balance from a refusal is stored as well, not only held in memory.
    EXPECT_EQ(onDisk("gameProgress").get("hC").asInt(), 12);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], Value::object({{"name", quarryDeal::config::PopupNames::ERROR_POPUP},
                                        {"data", Value::object({{"label", "purchase_error_not_enough"}, {"unlocked", true}})}}));
    EXPECT_TRUE(store().getPurchasedItems().size() == 0) << "online purchases are not kept for a replay";
}

TEST_F(Purchases, PurchasesWhoseReplyCannotComeAreFailedAndNeverTakeALaterReply) {
    goOnline(true);
    buy(PurchaseManager::PURCHASE_SHOP_ITEM, "shop4", Price(3), "lost in transfer");
    buy(PurchaseManager::PURCHASE_SHOP_ITEM, "shop5", Price(2), "after it");
    // The connection fails without any answer from the server. The purchase at the head of the
    // queue is failed and leaves it, so the next reply belongs to "after it". Unlike a refusal,
    // this opens no popup.
    _sender->fail(0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, "fail");
    EXPECT_EQ(outcomes[0].data, Value("lost in transfer"));
    EXPECT_EQ(player().hardCurrency(), 20) << "nothing taken off";
    EXPECT_TRUE(popups.empty());

    wait(0.5);
    ASSERT_EQ(_sender->transfers.size(), 2u);
    // The reply names no balance, so the local sum stands: 20 - 2 = 18.
    _sender->complete(1, Value::object({{"ex", 0}, {"res", Value::object()}}));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].kind, "success");
    EXPECT_EQ(outcomes[1].data, Value("after it"));
    EXPECT_EQ(player().hardCurrency(), 18);

    // Waiting for a reply when the online state changes.
    buy(PurchaseManager::PURCHASE_BOOSTER, "b1", Price(6), "cut off");
    ASSERT_EQ(_sender->transfers.size(), 3u);
    // Going offline settles the waiting purchase as failed within this call. Its transfer is left
    // open, so that the test can still deliver a reply to it later.
    goOnline(false);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].kind, "fail");
    EXPECT_EQ(outcomes[2].data, Value("cut off"));
    EXPECT_EQ(PurchaseManager::instance().pendingCount(), 0u);

    // Back online with a new purchase waiting: the old reply is not its.
    goOnline(true);
    buy(PurchaseManager::PURCHASE_BOOSTER, "b2", Price(4), "new");
    ASSERT_EQ(_sender->transfers.size(), 4u);
    // Transfer 2 belongs to "cut off", which has already failed. Its late reply must neither
    // settle "new", now first in the queue, nor bring in its balance of 99.
    _sender->complete(2, Value::object({{"ex", 0}, {"res", Value::object({{"hC", 99}})}}));
    EXPECT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(player().hardCurrency(), 18);
    // The reply to the new purchase's own transfer settles it, and its price is taken off: 18 - 4
    // = 14.
    _sender->complete(3, Value::object({{"ex", 0}, {"res", Value::object()}}));
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[3].kind, "success");
    EXPECT_EQ(outcomes[3].remoteID, "b2");
    EXPECT_EQ(player().hardCurrency(), 14);
}

}  // namespace
}  // namespace local_store_test
