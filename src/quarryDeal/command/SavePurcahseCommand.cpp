/*
 * Carries a purchase's receipt to the server and pairs each reply with its order.
 * SavePurcahseCommand builds the parameters and gives them to a shared ReceiptOrders, whose send
 * queues the order, starts its time-out and calls the facade. Replies enter through onReply, which
 * takes the front of _waiting; time-outs come from the root clock. Both end in answer, where the
 * answered flag lets one of them reach the callback. A new binding moves waiting orders to
 * _orphans, out of reach of later replies.
 */
#include "quarryDeal/command/SavePurcahseCommand.h"

#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/utils/ObjectDumper.h"

namespace quarryDeal::command {

using config::SaveProgressEvents;
using platform::Log;
using platform::Value;

namespace {

const char* const LOG = config::ConsoleChannelNames::PAYMENTS_CHANNEL;

// rfind with position 0 tries a match at the start alone, so "soft_10" matches "soft_" and
// "my_soft_10" does not.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// An "error" member outweighs ex, so {error: "x", ex: 0} is refused. A string must be exactly "0":
// {ex: "0"} is accepted, {ex: "00"} is not.
bool receiptAccepted(const Value& reply) {
    if (reply.has("error")) return false;
    if (!reply.has("ex")) return true;
    const Value& ex = reply.get("ex");
    if (ex.isNumber()) return ex.asNumber() == 0;
    return ex.isString() && ex.asString() == "0";
}

// ---------------------------------------------------------------------------
// ReceiptOrders

ReceiptOrders::ReceiptOrders() : _facade(std::make_unique<manager::SaveProgressManager>()) {
    _facade->setHandleErrors(false);
    _replyListener.set([this](platform::Event& e) { onReply(e); });
    // The facade binds anew on the same event and drops the old binding's
    // listeners: the replies of the waiting orders can no longer come, and a
    // reply on the new binding belongs to an order sent after it.
    event::GameEventDispatcher::instance().addEventListener(
        event::EventNames::RESET_REMOTING,
        [this](platform::Event&) {
            if (!_waiting.empty())
                Log::warn(LOG, std::to_string(_waiting.size()) +
                                   " receipt order(s) lost their reply to a new binding; they end at their time-out");
            // Kept until their time-out answers them.
            for (auto& order : _waiting)
                if (!order->answered) _orphans.push_back(std::move(order));
            _waiting.clear();
        },
        _lifetime);
}

ReceiptOrders::~ReceiptOrders() {
    _lifetime.reset();
    if (_facade) _facade->clean();
}

void ReceiptOrders::send(const Value& parameters, Answer onAnswer) {
    auto order = std::make_shared<Order>();
    order->onAnswer = std::move(onAnswer);
    // The order owns its delayed call; a strong pointer captured in that call would make the two
    // keep each other alive.
    std::weak_ptr<Order> weak = order;
    order->timeout = manager::JugglerManager::instance().root()->delayedCall(
        [this, weak] {
            auto held = weak.lock();
            if (!held || held->answered) return;
            // Takes effect for an order of an earlier binding. One still in _waiting is left
            // there, marked as answered.
            std::erase(_orphans, held);
            Log::warn(LOG, "receipt order got no reply in time");
            // It stays in the queue while its binding lasts: the server client
            // answers in order, so the next reply to come is still its own.
            answer(held, Value::object({{"error", TIMEOUT_ERROR}}));
        },
        ANSWER_TIMEOUT, _lifetime);
    // Queued before getData, because the local store replies inside that call and onReply needs
    // the order at the front.
    _waiting.push_back(order);

    _facade->setHandleErrors(false);
    _facade->setRequestResponseEventName(SaveProgressEvents::SAVE_PROGRESS_DONE);
    // onReply takes the listener off when the queue runs empty, so each send puts it on again.
    _facade->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replyListener);
    // True just for the length of getData and just when bound to the local store; onReply uses it
    // to tell this request's local reply from others of the same name.
    _sendingLocally = !_facade->isOnline();
    _facade->getData(config::RequestNames::ORDER, "POST", parameters);
    _sendingLocally = false;
}

void ReceiptOrders::onReply(platform::Event& event) {
    if (!_facade->isOnline() && !_sendingLocally) return;
    if (_waiting.empty()) return;
    const Value reply = event.data();
    Log::debug(LOG, "Order reply " + utils::ObjectDumper::dump(manager::RemoteManager::loggable(reply)));
    auto order = _waiting.front();
    _waiting.pop_front();
    // Done before the callback runs: a callback that sends another order adds the listener again,
    // and removing it afterwards would lose that order's reply.
    if (_waiting.empty()) _facade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replyListener);
    // If order A timed out and B still waits, the next reply is A's: it is taken off the queue
    // here without a callback, and B stays for the reply after it.
    if (order->answered) {
        Log::warn(LOG, std::string("a reply came after its order had timed out (") +
                           (receiptAccepted(reply) ? "accepted" : "refused") + "); the order keeps its receipt");
        return;
    }
    answer(order, reply);
}

void ReceiptOrders::answer(const std::shared_ptr<Order>& order, const Value& reply) {
    if (order->answered) return;
    order->answered = true;
    if (order->timeout) order->timeout->cancel();
    order->timeout.reset();
    // The callback is moved out and the flag set before it runs, so a nested call for the same
    // order returns early, and whatever the callback captured is released when this method ends.
    Answer onAnswer = std::move(order->onAnswer);
    if (onAnswer) onAnswer(reply);
}

// ---------------------------------------------------------------------------
// SavePurcahseCommand

SavePurcahseCommand::SavePurcahseCommand(std::string productId, std::string signature, std::string purchaseData,
                                         std::string vendor, std::string receipt,
                                         std::shared_ptr<ReceiptOrders> orders)
    : _productId(std::move(productId)),
      _signature(std::move(signature)),
      _purchaseData(std::move(purchaseData)),
      _vendor(std::move(vendor)),
      _receipt(std::move(receipt)),
      _orders(std::move(orders)) {}

Value SavePurcahseCommand::orderParameters() const {
    if (_vendor == VENDOR_ANDROID) {
        // The receipt travels as JSON text inside the parameters, not as a nested object, so the
        // server gets one string for either vendor.
        const Value receipt = Value::object({{"jsonData", _purchaseData}, {"signature", _signature}});
        return Value::object({{"vendor", VENDOR_ANDROID}, {"receipt", receipt.toJsonText()}});
    }
    // Any vendor other than Android is sent as "ios". A receipt text "abc" goes out as "YWJj".
    return Value::object({{"vendor", VENDOR_IOS}, {"receipt", platform::base64Encode(_receipt)}});
}

void SavePurcahseCommand::execute(Response onResponse) {
    const std::string productId = _productId;
    // An empty _orders marks a command that has dropped its receipt; onResponse is not called in
    // that case.
    if (!_orders) {
        Log::warn(LOG, "receipt command of " + productId + " run again after its answer");
        return;
    }
    // The prefixes count for Android alone: "soft_10" is answered here with an empty object, which
    // receiptAccepted accepts, while the same id from iOS is sent as an order.
    if (_vendor == VENDOR_ANDROID && (startsWith(productId, "soft_") || startsWith(productId, "energy_"))) {
        drop();
        if (onResponse) onResponse(productId, Value::object());
        return;
    }
    Log::info(LOG, "Order for " + (productId.empty() ? std::string("an ") + _vendor + " purchase" : productId));
    // The order can outlive this command, so the callback checks the token before it touches
    // members. productId is captured by value for the same reason, and onResponse still runs when
    // the command is gone.
    platform::Lifetime::Token self = _lifetime.token();
    _orders->send(orderParameters(), [this, self, productId, onResponse = std::move(onResponse)](const Value& reply) {
        // A timed-out order keeps its receipt for another execute.
        const bool timedOut = reply.get("error").asString() == ReceiptOrders::TIMEOUT_ERROR;
        if (!self.expired() && !timedOut) drop();
        if (onResponse) onResponse(productId, reply);
    });
}

// Clearing _orders is what makes holdsReceipt false and stops another execute. The product id and
// vendor stay, so productId() still answers.
void SavePurcahseCommand::drop() {
    _signature.clear();
    _purchaseData.clear();
    _receipt.clear();
    _orders.reset();
}

}  // namespace quarryDeal::command
