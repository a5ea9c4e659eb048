// The receipt of one store purchase, carried to the game's server for
// checking with "Order", and the reply handed back to the store link that
// made the command. Silver and lives packs bought on Android are not sent:
// their command answers at once with an empty object.
//
// A store link makes one ReceiptOrders and hands it to all its commands: it
// holds the link's request facade (error handling off, so an error reply
// reaches the command instead of the error popup) and the orders waiting for
// their replies. The server client answers queued requests one at a time in
// the order they were sent, so each reply answers the oldest waiting order,
// and every order gets exactly one answer of its own.
//
// An order that gets no reply within ANSWER_TIMEOUT seconds (a transfer that
// hangs, or the facade bound anew between server and local store while it
// waited) is answered with {error: "timeout"}, which the reply check refuses;
// the command keeps its receipt so that it can be sent again with another
// execute. A timed-out order keeps its place in the queue, so a reply that
// comes late is taken for it (logged and dropped) and never for a later
// order. Orders waiting when the facade is bound anew leave the queue at once
// (their replies can no longer come) and end at their time-out.
//
// Receipts, signatures and purchase data never reach a log line.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::command {

// The reply check of the store links: a reply with a member "error", or with
// an "ex" other than 0 or "0", refuses the purchase; anything else (the
// empty object too) accepts it.
bool receiptAccepted(const platform::Value& reply);

class ReceiptOrders {
public:
    // Seconds on the root clock before an unanswered order is refused.
    static constexpr double ANSWER_TIMEOUT = 60;
    // The marker of an order refused for want of a reply.
    static constexpr const char* TIMEOUT_ERROR = "timeout";

    using Answer = std::function<void(const platform::Value& reply)>;

    ReceiptOrders();
    ~ReceiptOrders();
    ReceiptOrders(const ReceiptOrders&) = delete;
    ReceiptOrders& operator=(const ReceiptOrders&) = delete;

    // Sends "Order" (POST) with the parameters; `onAnswer` runs exactly once,
    // with the reply or the time-out marker, while this object lives.
    void send(const platform::Value& parameters, Answer onAnswer);
    // Orders waiting for a reply of the bound facade.
    std::size_t waitingCount() const { return _waiting.size(); }
    manager::SaveProgressManager& facade() { return *_facade; }

private:
    struct Order {
        Answer onAnswer;
        std::shared_ptr<platform::anim::DelayedCall> timeout;
        bool answered = false;
    };
    void onReply(platform::Event& event);
    static void answer(const std::shared_ptr<Order>& order, const platform::Value& reply);

    std::unique_ptr<manager::SaveProgressManager> _facade;
    std::deque<std::shared_ptr<Order>> _waiting;
    // Orders of an earlier binding, waiting for their time-out.
    std::vector<std::shared_ptr<Order>> _orphans;
    platform::Listener _replyListener;
    // Bound to the local store, replies come inside getData; any other reply
    // of that name belongs to another facade's request.
    bool _sendingLocally = false;
    platform::Lifetime _lifetime;
};

class SavePurcahseCommand {
public:
    static constexpr const char* VENDOR_ANDROID = "android";
    static constexpr const char* VENDOR_IOS = "ios";

    // (product id given at construction, reply)
    using Response = std::function<void(const std::string& productId, const platform::Value& reply)>;

    // productId, signature and purchaseData are the Android purchase's (none
    // on iOS); receipt is the iOS store's receipt text (the Android link
    // passes the purchase token, which the request does not use).
    SavePurcahseCommand(std::string productId, std::string signature, std::string purchaseData, std::string vendor,
                        std::string receipt, std::shared_ptr<ReceiptOrders> orders);

    // Sends the order, or answers at once for Android silver and lives
    // packs; `onResponse` is called once per execute. After an accepted or
    // refused reply the command lets go of everything; after a time-out it
    // keeps the receipt, so execute may send it again.
    void execute(Response onResponse);

    // The parameters of "Order": Android {vendor, receipt: JSON text
    // {jsonData, signature}}, otherwise {vendor, receipt: Base64 of the
    // receipt text}.
    platform::Value orderParameters() const;
    bool holdsReceipt() const { return _orders != nullptr; }
    const std::string& productId() const { return _productId; }

private:
    void drop();

    std::string _productId, _signature, _purchaseData, _vendor, _receipt;
    std::shared_ptr<ReceiptOrders> _orders;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::command
