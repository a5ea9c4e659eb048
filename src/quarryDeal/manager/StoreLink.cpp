/*
 * Sends the receipts kept in _journal to the server and hands each answer to the derived store
 * link. sendReceipt builds a command from the stored record, and its reply frees the key and calls
 * onReceiptAnswered. startOrders must run first, because without _orders nothing is sent.
 * retryReceipts goes through the same path quietly.
 */
#include "quarryDeal/manager/StoreLink.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "quarryDeal/command/SavePurcahseCommand.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"

namespace quarryDeal::manager {

using platform::Log;
using platform::Value;

namespace {
const char* const LOG = config::ConsoleChannelNames::PAYMENTS_CHANNEL;
}

StoreLink::StoreLink(std::string vendor) : _vendor(std::move(vendor)) {}

// _lifetime is declared before _orders, _sending and _commands, so it would be destroyed after
// them. Resetting it here cuts off callbacks that hold `this` while those members still exist.
StoreLink::~StoreLink() { _lifetime.reset(); }

Value StoreLink::getProductData(const std::string& productId) {
    auto it = _details.find(productId);
    return it == _details.end() ? Value() : it->second;
}

void StoreLink::startOrders() {
    _orders = std::make_shared<command::ReceiptOrders>();
    // Once the facade is bound to the server again, the receipts it could
    // not settle before are sent again (on the next turn: the facade binds
    // anew on the same event).
    event::GameEventDispatcher::instance().addEventListener(
        event::EventNames::RESET_REMOTING,
        [this](platform::Event&) {
            platform::app::Application::instance().callLater(
                [this] {
                    if (_orders && _orders->facade().isOnline()) retryReceipts();
                },
                _lifetime);
        },
        _lifetime);
}

void StoreLink::retryReceipts() {
    for (const auto& key : _journal.keys()) {
        const Value record = _journal.find(key);
        // The journal can hold receipts of other vendors, which are left alone. A record without
        // "accepted" counts as not accepted.
        if (record.get("vendor").asString() != _vendor || record.get("accepted").asBool(false) || isSending(key))
            continue;
        Log::info(LOG, "sending the kept receipt of " + record.get("productId").asString() + " again");
        sendReceipt(key, true);
    }
}

void StoreLink::sendReceipt(const std::string& key, bool quiet) {
    if (!_orders || isSending(key)) return;
    const Value record = _journal.find(key);
    // Without a stored record nothing is sent, and onReceiptAnswered is not called.
    if (!record.isObject()) return;
    auto order = std::make_shared<command::SavePurcahseCommand>(
        record.get("productId").asString(), record.get("signature").asString(),
        record.get("purchaseData").asString(), _vendor, record.get("receipt").asString(), _orders);
    // Marked before execute, so that even an answer given during that call finds the key to clear.
    _sending.insert(key);
    _commands[key] = order;
    platform::Lifetime::Token self = _lifetime.token();
    const std::string productId = record.get("productId").asString();
    order->execute([this, self, key, productId, quiet](const std::string&, const Value& reply) {
        if (self.expired()) return;
        // Dropped after this answer, which is its last call.
        auto done = std::move(_commands[key]);
        _commands.erase(key);
        _sending.erase(key);
        const bool accepted = command::receiptAccepted(reply);
        Log::info(LOG, "receipt of " + productId + (accepted ? " accepted" : " refused; it is kept"));
        // Comes after the key is released, so the handler may send the same receipt again without
        // being stopped by isSending.
        onReceiptAnswered(key, productId, accepted, quiet);
    });
}

// Quiet failures stay in the log; the others reach the player through the payments manager.
void StoreLink::reportFail(const std::string& message, bool quiet) {
    if (quiet) {
        Log::info(LOG, "not shown: " + message);
        return;
    }
    MobilePaymentsManager::instance().transactionFail(message);
}

void StoreLink::reportSuccess(const std::string& productId) {
    MobilePaymentsManager::instance().transactionSuccess(LanguageManager::byKey("transaction_success"), productId);
}

}  // namespace quarryDeal::manager
