// Receipt orders: the reply check, the parameters of "Order", replies taken
// by the orders in the order they were sent, orders that never get a reply,
// and receipts kept out of the log.
#include "PaymentsFixture.h"

#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "quarryDeal/event/EventNames.h"

namespace shop_test {
namespace {

using quarryDeal::command::ReceiptOrders;
using quarryDeal::command::receiptAccepted;
using quarryDeal::command::SavePurcahseCommand;

struct Answer {
    std::string productId;
    Value reply;
};

class Receipts : public PaymentsTest {
protected:
    // The callback writes into the fixture's answers, so a test can count replies as well as read
    // them. An order answered twice shows up as an extra entry.
    SavePurcahseCommand::Response record() {
        return [this](const std::string& id, const Value& reply) { answers.push_back({id, reply}); };
    }
    // Builds a command whose signature and receipt text both derive from the product id, while the
    // token is the same for every order. The command shares the fixture's orders, so commands made
    // by one test wait in the same queue.
    std::shared_ptr<SavePurcahseCommand> android(const std::string& productId) {
        return std::make_shared<SavePurcahseCommand>(productId, "SIG-" + productId,
                                                     "{\"productId\":\"" + productId + "\",\"purchaseToken\":\"TOKEN-9\"}",
                                                     "android", "TOKEN-9", orders);
    }
    // The form field of transfer i.
    std::string field(std::size_t i, const std::string& name) const {
        // The at() throws when there is no transfer i, whereas a field that is missing from an
        // existing transfer reads as an empty string.
        for (const auto& f : sender->transfers.at(i).request.fields)
            if (f.name == name) return f.value;
        return {};
    }
    void SetUp() override {
        PaymentsTest::SetUp();
        orders = std::make_shared<ReceiptOrders>();
    }
    void TearDown() override {
        // The fixture's hold on the orders is given up before the base class takes down what it
        // set up, the reverse of the order in SetUp.
        orders.reset();
        PaymentsTest::TearDown();
    }
    std::shared_ptr<ReceiptOrders> orders;
    std::vector<Answer> answers;
};

TEST(ReceiptCheck, OnlyExZeroOrNoExAccepts) {
    // Two rows are easy to get wrong. An "error" refuses even beside "ex" 0, and an "ex" that is
    // present but null refuses, although a reply with no "ex" at all is accepted.
    struct Case {
        Value reply;
        bool accepted;
    } cases[] = {
        {Value::object({{"ex", 0}}), true},
        {Value::object({{"ex", "0"}}), true},
        {Value::object(), true},
        {Value::object({{"res", Value::object()}}), true},
        {Value::object({{"ex", 207}}), false},
        {Value::object({{"ex", "207"}}), false},
        {Value::object({{"error", 1}}), false},
        {Value::object({{"ex", 0}, {"error", 1}}), false},
        {Value::object({{"ex", Value()}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(receiptAccepted(c.reply), c.accepted) << c.reply.toJsonText();
}

TEST_F(Receipts, OrderParametersCarryTheReceiptAsEachStoreWantsIt) {
    const Value androidParams = android("hard_currency_pack_1")->orderParameters();
    EXPECT_EQ(androidParams.get("vendor").asString(), "android");
    // The receipt parameter is JSON text inside a string, hence the parse. Its jsonData stays a
    // string as well and must be the store's text unchanged, since the signature belongs to
    // exactly that text.
    const Value receipt = Value::parse(androidParams.get("receipt").asString());
    EXPECT_EQ(receipt, Value::object({{"jsonData", "{\"productId\":\"hard_currency_pack_1\",\"purchaseToken\":\"TOKEN-9\"}"},
                                      {"signature", "SIG-hard_currency_pack_1"}}));

    // The bytes include a two-byte UTF-8 character, a control byte and 0xff, which is not valid in
    // UTF-8. A receipt passed through any text handling would come back changed.
    static const char bytes[] = "{\"signature\" = \"MIIT\xc3\xa9\";}\x01\xff";
    // The length is given explicitly, and the minus one drops the terminating zero that the
    // literal adds.
    const std::string raw(bytes, sizeof bytes - 1);
    const Value iosParams = SavePurcahseCommand("", "", "", "ios", raw, orders).orderParameters();
    EXPECT_EQ(iosParams.get("vendor").asString(), "ios");
    bool ok = false;
    EXPECT_EQ(platform::base64Decode(iosParams.get("receipt").asString(), ok), raw);
    EXPECT_TRUE(ok);
}

TEST_F(Receipts, AndroidSilverAndLivesPacksAreAnsweredAtOnceWithoutARequest) {
    goOnline();
    // Online and with the facade bound, so the count of zero transfers below is the command's own
    // doing and not the effect of a missing connection.
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    for (const char* id : {"soft_currency_pack_2", "energy_pack_4"}) {
        auto command = android(id);
        command->execute(record());
        // Nothing was sent and nothing is left to retry, so the command must not keep the receipt.
        EXPECT_FALSE(command->holdsReceipt());
    }
    EXPECT_EQ(sender->count(), 0u);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].productId, "energy_pack_4");
    // The answer is an empty object, which receiptAccepted takes as accepted because it has
    // neither "ex" nor "error".
    EXPECT_EQ(answers[1].reply, Value::object());
}

TEST_F(Receipts, OrdersOnOneFacadeTakeTheRepliesInTurnEachOnce) {
    goOnline();
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    auto first = android("hard_currency_pack_1");
    auto second = android("hard_currency_pack_3");
    first->execute(record());
    second->execute(record());
    ASSERT_EQ(sender->count(), 1u) << "the server client sends one at a time";
    EXPECT_EQ(field(0, "vendor"), "android");
    sender->reply(Value::object({{"ex", 0}, {"res", Value::object()}}));
    ASSERT_EQ(answers.size(), 1u) << "the first reply answers the first order only";
    EXPECT_EQ(answers[0].productId, "hard_currency_pack_1");
    // The second order goes out only once the clock moves on after the first reply.
    advance(1);
    ASSERT_EQ(sender->count(), 2u);
    sender->reply(Value::object({{"ex", 207}}));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].productId, "hard_currency_pack_3");
    EXPECT_FALSE(receiptAccepted(answers[1].reply));
    // Had a time-out survived its answer, it would fire within this step and add a refusal, making
    // three or four answers instead of two.
    advance(ReceiptOrders::ANSWER_TIMEOUT + 1);
    EXPECT_EQ(answers.size(), 2u) << "answered orders have no time-out left";
    EXPECT_EQ(orders->waitingCount(), 0u);
}

TEST_F(Receipts, AnOrderThatNeverGetsAReplyIsRefusedAfterItsTimeOutAndKeepsItsReceipt) {
    struct Case {
        const char* why;
        bool rebind;
    } cases[] = {{"the server never answers", false}, {"the facade is bound anew while it waits", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        answers.clear();
        goOnline();
        bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
        orders = std::make_shared<ReceiptOrders>();
        answers.clear();
        // The sender keeps its transfers across the cases, so the counts below are relative to
        // this one.
        const std::size_t sent = sender->count();
        auto command = android("hard_currency_pack_2");
        command->execute(record());
        // The order was sent over the old binding. Its reply can no longer be relied on, yet its
        // time-out must still run.
        if (c.rebind) bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
        // This step and the next bracket the limit: nothing one unit before it, the refusal one
        // unit after it.
        advance(ReceiptOrders::ANSWER_TIMEOUT - 1);
        EXPECT_TRUE(answers.empty());
        advance(2);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(receiptAccepted(answers[0].reply));
        EXPECT_TRUE(command->holdsReceipt()) << "kept for a retry";

        // A new order is answered by its own reply, never by the late one of the old order.
        auto next = android("hard_currency_pack_0");
        next->execute(record());
        // The unanswered transfer still occupies the server client, so the new order waits. Its
        // late reply is a refusal on purpose: were it handed to the new order, the last check
        // below would see 207 instead of 0. After a rebind the new order is sent without waiting.
        if (!c.rebind) {
            EXPECT_EQ(sender->count(), sent + 1) << "waits behind the hanging transfer";
            sender->reply(Value::object({{"ex", 207}}));
            advance(1);
        }
        EXPECT_EQ(sender->count(), sent + 2);
        sender->reply(Value::object({{"ex", 0}}));
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[1].productId, "hard_currency_pack_0");
        EXPECT_TRUE(receiptAccepted(answers[1].reply));
    }
}

TEST_F(Receipts, AnUnansweredOrderEndsTheButtonlessStatusPopupWithTheContactMessage) {
    goOnline();
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    // Comes before onBuy is set, because the scripted link exists only after the store front has
    // asked for it.
    auto& front = storeFront("Android");
    // Held outside the callback so that the command, and the receipt it keeps, is still there for
    // the second try below.
    std::shared_ptr<SavePurcahseCommand> command;
    // The link as a store link works: consumed, the receipt goes to the server.
    link->onBuy = [&](const std::string& id) {
        command = android(id);
        command->execute([&front](const std::string& productId, const Value& reply) {
            if (receiptAccepted(reply)) front.transactionSuccess("ok", productId);
            else front.transactionFail(quarryDeal::manager::LanguageManager::byKey("transaction_failed_contact"));
        });
    };
    front.buyProduct("hard_currency_pack_2");
    popups[0].popup->dispatchEventWith("popupShown");
    ASSERT_TRUE(command);
    advance(ReceiptOrders::ANSWER_TIMEOUT + 1);
    EXPECT_TRUE(popups[0].popup->isHiding() || popups[0].popup->isCleaned());
    EXPECT_EQ(lastStatus(), Value::object({{"message", text("transaction_failed_contact")}}));
    EXPECT_EQ(player().hardCurrency(), 0);

    // Sent again, the kept receipt is accepted and credited.
    command->execute([&front](const std::string& productId, const Value& reply) {
        if (receiptAccepted(reply)) front.creditProduct(productId);
    });
    sender->reply(Value::object({{"ex", 0}}));  // the hanging transfer's, at last
    EXPECT_EQ(player().hardCurrency(), 0) << "a late reply credits nothing";
    // The retry was queued behind the old transfer and is sent in this step, so the next reply is
    // the one that belongs to it.
    advance(1);
    sender->reply(Value::object({{"ex", 0}}));
    EXPECT_EQ(player().hardCurrency(), 250);
}

TEST_F(Receipts, ReceiptsSignaturesAndTokensNeverReachTheLog) {
    platform::LogCapture log;
    goOnline();
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESET_REMOTING);
    android("hard_currency_pack_1")->execute(record());
    // The reply repeats a token and a signature, so the logging of answers is tested along with
    // the logging of requests.
    sender->reply(Value::object({{"ex", 0}, {"res", Value::object({{"receipt", "TOKEN-9"}, {"signature", "SIG-x"}})}}));
    // The command is a temporary and is gone at the end of this statement. Its answer must still
    // arrive, as the count of two below shows.
    SavePurcahseCommand("", "", "", "ios", "APPLE-RECEIPT", orders).execute(record());
    advance(1);
    sender->reply(Value::object({{"ex", 207}}));
    ASSERT_EQ(answers.size(), 2u);
    const std::string all = log.joined();
    // The Apple receipt is looked for in base64 as well, because that is the form in which it
    // travels.
    for (const std::string& secret : {std::string("TOKEN-9"), std::string("SIG-"), std::string("APPLE-RECEIPT"),
                                      platform::base64Encode("APPLE-RECEIPT")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // Guards the loop above: an empty log would hold no secrets either and would pass for the
    // wrong reason.
    EXPECT_NE(all.find("Order"), std::string::npos) << "the orders are logged, their secrets not";
}

}  // namespace
}  // namespace shop_test
