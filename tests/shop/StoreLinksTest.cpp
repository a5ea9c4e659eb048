// The Android and iOS store links over the scripted store services: a
// purchase is consumed or finished only once the server has accepted its
// receipt, receipts are kept on disk until the pack is credited and sent
// again at the next start or once back online, pending products settle on a
// tap without a new purchase, and each purchase is credited by its own
// receipt.
#include <fstream>
#include <sstream>

#include "PaymentsFixture.h"
#include "platform/core/Log.h"
#include "platform/purchases/AppStoreService.h"
#include "platform/purchases/BillingService.h"
#include "platform/store/Store.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/manager/AndroidPaymentsManager.h"
#include "quarryDeal/manager/IOSPaymentsManager.h"
#include "quarryDeal/manager/ReceiptJournal.h"
#include "quarryDeal/model/ShopDataProvider.h"

namespace shop_test {
namespace {

using platform::purchases::AppStoreService;
using platform::purchases::BillingService;
using quarryDeal::manager::AndroidPaymentsManager;
using quarryDeal::manager::IOSPaymentsManager;
using quarryDeal::manager::ReceiptJournal;

// A reply counts as accepted with ex at 0; the refusal below has another code and no result at
// all.
const Value ACCEPTED = Value::object({{"ex", 0}, {"res", Value::object()}});
const Value REFUSED = Value::object({{"ex", 207}});

// A test picks a platform with android() or ios(), taps a pack, and answers the orders one by one
// with answer(). The fixture owns the store services while the links only hold references to them,
// so a service has to live longer than the front that uses it.
class StoreLinks : public PaymentsTest {
protected:
    void SetUp() override {
        PaymentsTest::SetUp();
        // Remembered here because restart() resets the stores and must then point them at the same
        // folder.
        _dir = platform::store::Stores::instance().dataDirectory();
        goOnline();
        bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    }
    void TearDown() override {
        BillingService::resetForTests();
        AppStoreService::resetForTests();
        PaymentsTest::TearDown();
    }

    // The store front of an Android device whose billing follows the script.
    MobilePaymentsManager& android(const Value& script) {
        // The device and the link maker are set before instance() is called. A test that already
        // has a front resets MobilePaymentsManager first, as restart() does, so that the new maker
        // is used.
        platform::app::Application::instance().setDevice({"Android", "Android 14", "en"});
        // The script is cloned because the constants are shared by several tests, and a service
        // must not work on the shared value.
        billing = std::make_shared<BillingService>(script.clone());
        // The maker captures the fixture, not the service, so it uses whichever billing service is
        // current when the link is made.
        MobilePaymentsManager::setLinkMaker([this](int) -> std::unique_ptr<quarryDeal::interfaces::IPaymentsController> {
            return std::make_unique<AndroidPaymentsManager>(*billing);
        });
        auto& front = MobilePaymentsManager::instance();
        // Lets the start-up run to its end, including receipts that are sent again for products
        // already owned. Tests can therefore count orders as soon as android() returns.
        settle();
        return front;
    }
    // The same steps as android(), with the App Store service and its link.
    MobilePaymentsManager& ios(const Value& script) {
        platform::app::Application::instance().setDevice({"iOS", "iPhone OS", "en"});
        appStore = std::make_shared<AppStoreService>(script.clone());
        MobilePaymentsManager::setLinkMaker([this](int) -> std::unique_ptr<quarryDeal::interfaces::IPaymentsController> {
            return std::make_unique<IOSPaymentsManager>(*appStore);
        });
        auto& front = MobilePaymentsManager::instance();
        settle();
        return front;
    }
    // The store's answers and the main loop's turns, until nothing is left.
    void settle() {
        // A fixed number of rounds, since an answer may cause a new store call that is only
        // answered a round later. Each round pumps the stores first and then runs one main-loop
        // turn. Usually just one service exists, hence the null checks.
        for (int i = 0; i < 20; ++i) {
            if (billing) billing->pump();
            if (appStore) appStore->pump();
            runTurn();
        }
    }
    // A tap on a real-money pack in the shop.
    void tap(const std::string& productId) {
        // buyProduct puts up a status popup, and the test itself reports that popup as shown,
        // because no real popup layer does it here. The last popup must be the one just opened.
        MobilePaymentsManager::instance().buyProduct(productId);
        popups.back().popup->dispatchEventWith("popupShown");
        settle();
    }
    // The server answers the receipt order in flight; the next one goes out.
    void answer(const Value& reply) {
        // ASSERT leaves only this helper when no order is waiting; the test is marked as failed
        // but runs on. The second that passes afterwards gives the next queued order time to go
        // out.
        ASSERT_TRUE(sender->reply(reply)) << "an Order was waiting";
        advance(1);
        settle();
    }
    // The program stops here (nothing more is answered) and starts again
    // on the same data folder; the store services keep their state on disk.
    void restart() {
        // The order matters: the front goes before the services its link refers to. Clearing the
        // popups keeps messages of the first run out of lastMessage(). Resetting the stores drops
        // what they hold in memory, so the next start has to read the files.
        MobilePaymentsManager::resetForTests();
        billing.reset();
        appStore.reset();
        popups.clear();
        layers.clear();
        platform::store::Stores::resetForTests();
        platform::store::Stores::instance().setDataDirectory(_dir);
        advance(1);
    }
    std::size_t orders() const {
        // Counts from the start of the test, because restart() does not touch the sender. One
        // order before a restart and one after it give 2.
        std::size_t n = 0;
        for (const auto& name : sender->names()) n += name == "Order";
        return n;
    }
    // Reads the file itself instead of asking Stores, so a test sees what has really been written
    // and not what is only held in memory.
    Value onDisk(const std::string& store) const {
        std::ifstream in(_dir + "/" + store + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return Value::parse(text.str());
    }
    // Needs at least one status popup; after a restart the list may be empty, so check that first.
    std::string lastMessage() const { return lastStatus().get("message").asString(); }

    std::shared_ptr<BillingService> billing;
    std::shared_ptr<AppStoreService> appStore;
    std::string _dir;
};

// Supplies only what the store shows. The credited amount does not come from here:
// hard_currency_pack_3 is not listed, and still another test is credited 600 gold for it.
const Value GOLD_SCRIPT = Value::object(
    {{"items", Value::array({Value::object({{"productId", "hard_currency_pack_1"},
                                            {"price", "0.99 USD"},
                                            {"priceMicros", 990000},
                                            {"currencyCode", "USD"},
                                            {"title", "100 gold"}})})}});

// Runs through three program starts: the first is cut off before the reply, the second delivers
// the receipt, and the third shows that nothing is left to deliver.
TEST_F(StoreLinks, AnAndroidPurchaseIsConsumedOnlyAfterItsReceiptIsAcceptedAndSurvivesAKill) {
    auto& front = android(GOLD_SCRIPT);
    EXPECT_EQ(front.paymentsController()->getProductData("hard_currency_pack_1"),
              Value::object({{"offerPrice", "0.99 USD"}, {"offerDescription", "100 gold"}}));
    tap("hard_currency_pack_1");
    ASSERT_EQ(orders(), 1u);
    // Killed before the reply: the store still owns the pack and the receipt is on disk.
    EXPECT_EQ(billing->ownedProducts(), std::vector<std::string>{"hard_currency_pack_1"});
    EXPECT_EQ(billing->callCount("consume"), 0u);
    // Receipts are kept in an object and not in an array, so the test reads the only entry through
    // its first key.
    const Value kept = onDisk(ReceiptJournal::STORE_NAME).get("receipts");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.get(kept.keys()[0]).get("productId").asString(), "hard_currency_pack_1");
    restart();

    android(GOLD_SCRIPT);
    ASSERT_EQ(orders(), 2u) << "the kept purchase is sent again at start";
    answer(ACCEPTED);
    EXPECT_EQ(player().hardCurrency(), 100);
    EXPECT_TRUE(billing->ownedProducts().empty());
    EXPECT_EQ(onDisk(ReceiptJournal::STORE_NAME).get("receipts").size(), 0u) << "settled receipts are forgotten";
    restart();
    android(GOLD_SCRIPT);
    // Still the two orders from before: the product is consumed and the journal is empty, so a
    // third start has nothing to send.
    EXPECT_EQ(orders(), 2u);
    EXPECT_EQ(player().hardCurrency(), 100) << "credited once";
}

TEST_F(StoreLinks, ARefusedReceiptIsKeptAndCreditedAfterARetryAtTheNextStart) {
    android(GOLD_SCRIPT);
    tap("hard_currency_pack_1");
    answer(REFUSED);
    EXPECT_EQ(lastMessage(), text("transaction_failed_contact"));
    EXPECT_EQ(player().hardCurrency(), 0);
    EXPECT_EQ(billing->callCount("consume"), 0u) << "not consumed: the store still owns it";
    restart();

    android(GOLD_SCRIPT);
    // No tap comes before this. The check inside answer() thus also proves that the start alone
    // sent the refused receipt again.
    answer(ACCEPTED);
    EXPECT_EQ(player().hardCurrency(), 100);
    // Either no popup was opened since the restart or the last one does not report the failure.
    // The empty check comes first because lastStatus() needs a popup.
    EXPECT_TRUE(popups.empty() || lastStatus().get("message").asString() != text("transaction_failed_contact"));
}

TEST_F(StoreLinks, AnUnansweredReceiptIsSentAgainOnceBackOnline) {
    android(GOLD_SCRIPT);
    tap("hard_currency_pack_1");
    // One second past the limit. The player is told of a failure, but the receipt stays in the
    // journal, as the second order below shows.
    advance(quarryDeal::command::ReceiptOrders::ANSWER_TIMEOUT + 1);
    EXPECT_EQ(lastMessage(), text("transaction_failed_contact"));
    // Ends the request still in flight, so that the reset that follows can send the kept receipt
    // as a new order.
    sender->fail();
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    settle();
    ASSERT_EQ(orders(), 2u);
    answer(ACCEPTED);
    EXPECT_EQ(player().hardCurrency(), 100);
}

TEST_F(StoreLinks, AfterAFailedConsumeATapConsumesAgainWithoutANewPurchase) {
    struct Case {
        // An unconsumed product can come from a purchase in this run or be owned already when the
        // program starts; the tap must retry the consume in both.
        const char* how;
        bool ownedAtStart;
    } cases[] = {{"bought now", false}, {"owned at start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one fixture, so each begins with a restart, an empty balance and a
        // cleared billing state. Otherwise the second case would start with the 100 gold of the
        // first.
        restart();
        player().setHardCurrency(0);
        platform::store::Stores::instance().open(BillingService::STATE_STORE)->clear();
        Value script = GOLD_SCRIPT.clone();
        // Only one outcome is scripted: the first consume fails and the second, with no entry
        // left, succeeds.
        script.set("consumes", Value::array({Value::object({{"errorCode", 6}, {"message", "busy"}})}));
        if (c.ownedAtStart) script.set("owned", Value::array({"hard_currency_pack_1"}));
        android(script);
        // An owned product needs no tap here, since android() has already sent its receipt.
        if (!c.ownedAtStart) tap("hard_currency_pack_1");
        answer(ACCEPTED);
        EXPECT_EQ(lastMessage(), text("consume_failed"));
        // The server has accepted the receipt, yet nothing is credited until the consume succeeds
        // as well.
        EXPECT_EQ(player().hardCurrency(), 0);

        tap("hard_currency_pack_1");
        // Each case has a new service, so counts start at 0: one purchase if bought now, none if
        // owned. The two consumes are the failed one and its retry.
        EXPECT_EQ(billing->callCount("purchase"), c.ownedAtStart ? 0u : 1u) << "no new purchase";
        EXPECT_EQ(billing->callCount("consume"), 2u);
        EXPECT_EQ(player().hardCurrency(), 100);
    }
}

TEST_F(StoreLinks, TwoOwnedGoldPacksAtStartGiveTwoOrdersEachWithItsOwnReceipt) {
    Value script = GOLD_SCRIPT.clone();
    script.set("owned", Value::array({"hard_currency_pack_1", "hard_currency_pack_3"}));
    android(script);
    ASSERT_EQ(orders(), 1u) << "one at a time";
    // Read before answering, because after the answer the sender's field belongs to the second
    // order.
    std::vector<Value> receipts{Value::parse(sender->field("receipt"))};
    answer(ACCEPTED);
    ASSERT_EQ(orders(), 2u);
    receipts.push_back(Value::parse(sender->field("receipt")));
    answer(ACCEPTED);
    EXPECT_EQ(player().hardCurrency(), 100 + 600);
    ASSERT_EQ(receipts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Value data = Value::parse(receipts[i].get("jsonData").asString());
        EXPECT_EQ(data.get("productId").asString(), i == 0 ? "hard_currency_pack_1" : "hard_currency_pack_3");
        // The scripted signature ends in what follows the first six characters of the purchase
        // token: a token of abcdef7 must come with signature-7. A receipt sent with the other
        // pack's signature would fail here.
        EXPECT_EQ(receipts[i].get("signature").asString(),
                  "signature-" + data.get("purchaseToken").asString().substr(6))
            << "its own signature";
    }
    EXPECT_TRUE(billing->ownedProducts().empty());
}

TEST_F(StoreLinks, AFailedAndroidPurchaseTellsACancelFromOtherFailures) {
    struct Case {
        // Only the store's own cancel code gives the cancel message; the two other codes, one
        // positive and one negative, share the general failure.
        int code;
        const char* key;
    } cases[] = {{BillingService::ERROR_USER_CANCELLED, "transaction_canceled"}, {6, "transaction_fail"}, {-1006, "transaction_fail"}};
    Value outcomes = Value::array();
    // The outcomes are used in order, one for each purchase, so the list has to match the order of
    // the taps below.
    for (const auto& c : cases) outcomes.push(Value::object({{"errorCode", c.code}, {"message", "no"}}));
    Value script = GOLD_SCRIPT.clone();
    script.set("purchases", outcomes);
    android(script);
    std::size_t tries = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tap("soft_currency_pack_0");
        EXPECT_EQ(billing->callCount("purchase"), ++tries) << "not pending after a failure: a new purchase";
        EXPECT_EQ(lastMessage(), text(c.key));
    }
    // A silver pack is accepted without a request.
    tap("soft_currency_pack_0");
    // The three scripted failures are used up, so this fourth purchase succeeds and the 500 silver
    // of pack 0 are credited without the server.
    EXPECT_EQ(orders(), 0u);
    EXPECT_EQ(player().softCurrency(), 500);
}

TEST_F(StoreLinks, AndroidPricesReachTheGoldPacksAndTheKeyStaysOutOfTheLog) {
    // A catalogue of one pack with a price of 1, so the text checked below can only have come from
    // the store. The test keeps its own pointer to the pack to read the price afterwards.
    GlobalConfig::shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
    auto gold = std::make_shared<quarryDeal::model::ShopItemDescription>(
        quarryDeal::model::Price(1, quarryDeal::model::Price::REAL_CURRENCY), 100,
        quarryDeal::model::ShopItemDescription::TYPE_HARD_CURRENCY_SHOP_ITEM);
    gold->setIngameType("hard_currency_pack_1");
    GlobalConfig::shop->addItem(gold);
    // The key and the log capture are both in place before android(), because the key is handed
    // over during the start.
    GlobalConfig::BILLING_PUBLIC_KEY = "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAsecretkey";
    platform::LogCapture log;
    android(GOLD_SCRIPT);
    EXPECT_EQ(gold->stringPrice(), "0.99 USD");
    ASSERT_FALSE(billing->calls().empty());
    // The recorded call notes only that a key was passed, not the key itself.
    EXPECT_EQ(billing->calls()[0].argument, "key given");
    EXPECT_EQ(log.joined().find("secretkey"), std::string::npos);
    GlobalConfig::BILLING_PUBLIC_KEY.clear();

    // Without billing on the device nothing starts.
    MobilePaymentsManager::resetForTests();
    android(Value::object({{"supported", false}}));
    tap("hard_currency_pack_1");
    EXPECT_EQ(lastMessage(), text("billing_not_supported_info"));
    // The tap is answered with a message by the front and its link; the billing service sees no
    // call at all.
    EXPECT_TRUE(billing->calls().empty());
}

// Store product ids carry a prefix that the game's ids lack, so the link has to translate between
// the two: the test taps hard_currency_pack_4, while the inventory on disk is keyed by the longer
// id.
const Value IOS_SCRIPT = Value::object({{"products", Value::array({Value::object({{"productId", "meridian_hard_currency_pack_4"},
                                                                                  {"price", 9.99},
                                                                                  {"localeId", "en_US@currency=USD"},
                                                                                  {"localizedPrice", "$9.99"},
                                                                                  {"title", "1250 gold"}})})}});

TEST_F(StoreLinks, AnIosTransactionIsFinishedOnlyAfterItsReceiptIsAccepted) {
    ios(IOS_SCRIPT);
    tap("hard_currency_pack_4");
    ASSERT_EQ(orders(), 1u);
    EXPECT_EQ(sender->field("vendor"), "ios");
    answer(REFUSED);
    EXPECT_EQ(lastMessage(), text("transaction_failed_contact"));
    EXPECT_EQ(player().hardCurrency(), 0);
    EXPECT_FALSE(onDisk(IOSPaymentsManager::PURCHASES_STORE).get("inventory").has("meridian_hard_currency_pack_4"))
        << "a refusal writes nothing";
    // The transaction stays open at the store after a refusal, and that is what brings it back
    // after the restart.
    EXPECT_EQ(appStore->unfinishedCount(), 1u);
    restart();

    // The store delivers the unfinished transaction again.
    ios(IOS_SCRIPT);
    // One order from before the restart and one for the redelivered transaction, again without a
    // tap.
    ASSERT_EQ(orders(), 2u);
    answer(ACCEPTED);
    EXPECT_EQ(player().hardCurrency(), 1250);
    EXPECT_EQ(appStore->unfinishedCount(), 0u);
    EXPECT_EQ(onDisk(IOSPaymentsManager::PURCHASES_STORE).get("inventory"),
              Value::object({{"meridian_hard_currency_pack_4", "purchased"}}));
}

TEST_F(StoreLinks, IosRefusesWhatItCannotCreditBeforeAnyPurchase) {
    ios(IOS_SCRIPT);
    tap("soft_currency_pack_0");
    EXPECT_EQ(lastMessage(), text("transaction_fail"));
    EXPECT_EQ(appStore->callCount("purchase"), 0u);

    // A success the link did not ask for, of a product it cannot credit,
    // ends as a failure: the status popup goes and no order is sent.
    MobilePaymentsManager::resetForTests();
    // The additional product goes into a clone, so IOS_SCRIPT keeps its single product for the
    // other tests.
    Value stray = IOS_SCRIPT.clone();
    stray.get("products").arrayPtr()->push(Value::object({{"productId", "meridian_soft_currency_pack_0"}}));
    auto& front = ios(stray);
    // Called directly and not through tap(), so popupShown is not sent. The purchase on the next
    // line is made on the service itself, and the success therefore names a product other than the
    // one requested.
    front.buyProduct("hard_currency_pack_4");
    appStore->purchase("meridian_soft_currency_pack_0");
    settle();
    EXPECT_EQ(lastMessage(), text("transaction_fail"));
    EXPECT_EQ(orders(), 0u);
    EXPECT_EQ(player().softCurrency(), 0);

    MobilePaymentsManager::resetForTests();
    Value unavailable = IOS_SCRIPT.clone();
    // With the store unavailable the tap ends in a message and no purchase reaches the service.
    unavailable.set("available", false);
    ios(unavailable);
    tap("hard_currency_pack_4");
    EXPECT_EQ(lastMessage(), IOSPaymentsManager::NOT_AVAILABLE);
    EXPECT_EQ(appStore->callCount("purchase"), 0u);
}

// Needs no fixture, as the function is static and works on the text alone. Only the first equals
// sign counts, so "de_DE@currency=EUR=x" gives "EUR=x"; text without one comes back whole, and
// empty text stays empty.
TEST(IosLocale, TheCurrencyCodeFollowsTheFirstEqualsSign) {
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {{"en_US@currency=USD", "USD"}, {"de_DE@currency=EUR=x", "EUR=x"}, {"EUR", "EUR"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(IOSPaymentsManager::currencyOfLocale(c.locale), c.code) << c.locale;
}

}  // namespace
}  // namespace shop_test
