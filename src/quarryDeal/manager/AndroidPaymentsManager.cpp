/*
 * Turns the billing service's events into settled purchases, with a journal of receipts on disk
 * and a set of pending product ids in memory. Events drive the flow: a ready service loads the
 * products, loaded products load the inventory, and each owned purchase then takes the same path
 * as one just bought. Along that path the journal record's accepted mark decides whether the next
 * step is the server or the store. The credit comes last, after the store confirms the consume, or
 * at the first inventory for a purchase whose confirmation never arrived.
 */
#include "quarryDeal/manager/AndroidPaymentsManager.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/purchases/BillingService.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PaymentsConst.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/ShopDataProvider.h"

namespace quarryDeal::manager {

using platform::Log;
using platform::Value;
using platform::purchases::BillingService;

namespace {

const char* const LOG = config::ConsoleChannelNames::PAYMENTS_CHANNEL;

// One list serves both the product details and the inventory, so what is owned is looked up for
// the same ids that are priced.
std::vector<std::string> productList() {
    return {config::PaymentsConst::PAYMENTS_LIST.begin(), config::PaymentsConst::PAYMENTS_LIST.end()};
}

std::string failureText(const Value& data) {
    return "code " + std::to_string(data.get("errorCode").asInt()) + ", " + data.get("message").asString();
}

}  // namespace

AndroidPaymentsManager::AndroidPaymentsManager(BillingService& service) : StoreLink(VENDOR), _service(service) {
    if (!service.isSupported()) {
        // No listener is added and the service is not started on this path, so nothing clears the
        // flag later: buyProduct keeps reporting a failure and refreshPaymentsData does nothing.
        _notSupported = true;
        Log::info(LOG, "billing is not available on this device");
        return;
    }
    startOrders();
    // Handlers receive only the event's data, and each listener is bound to _lifetime because the
    // handlers capture this. They are all added before start() below, so an event raised during
    // start() still finds its handler.
    auto on = [this](const char* type, auto handler) {
        _service.addEventListener(type, [handler](platform::Event& e) { handler(e.data()); }, _lifetime);
    };
    on(BillingService::SERVICE_READY, [this](const Value&) {
        Log::info(LOG, "billing ready; loading the products");
        _notSupported = false;
        _service.loadItems(productList());
    });
    on(BillingService::SERVICE_NOT_SUPPORTED, [this](const Value&) {
        Log::info(LOG, "billing is not supported");
        _notSupported = true;
    });
    on(BillingService::ITEMS_LOADED, [this](const Value& d) { onItemsLoaded(d); });
    on(BillingService::ITEMS_FAILED, [](const Value& d) { Log::warn(LOG, "product details failed: " + failureText(d)); });
    on(BillingService::INVENTORY_LOADED, [this](const Value& d) { onInventoryLoaded(d); });
    on(BillingService::INVENTORY_FAILED, [](const Value& d) { Log::warn(LOG, "inventory failed: " + failureText(d)); });
    on(BillingService::PURCHASE_SUCCEEDED, [this](const Value& d) {
        Log::info(LOG, "purchase succeeded: " + d.get("productId").asString());
        settle(d.get("purchase"));
    });
    on(BillingService::PURCHASE_FAILED, [this](const Value& d) { onPurchaseFailed(d); });
    on(BillingService::CONSUME_SUCCEEDED, [this](const Value& d) { onConsumed(d); });
    on(BillingService::CONSUME_FAILED, [](const Value& d) {
        Log::warn(LOG, "consume of " + d.get("productId").asString() + " failed: " + failureText(d));
        reportFail(LanguageManager::byKey("consume_failed"));
    });
    _service.start(config::GlobalConfig::BILLING_PUBLIC_KEY);
}

void AndroidPaymentsManager::refreshPaymentsData() {
    if (_notSupported) return;
    _service.loadItems(productList());
}

// Details are rebuilt from nothing at each load, so a product absent from the new reply loses its
// old entry.
void AndroidPaymentsManager::onItemsLoaded(const Value& data) {
    Value prices = Value::object();
    _details.clear();
    if (auto items = data.get("items").arrayPtr()) {
        for (const auto& item : *items) {
            const std::string id = item.get("productId").asString();
            if (id.empty()) continue;
            _details[id] = Value::object({{"offerPrice", item.get("price").asString()},
                                          {"offerDescription", item.get("title").asString()}});
            // The store gives prices in millionths: 1990000 becomes 1.99. The divisor is a
            // floating-point number, which keeps the fraction.
            prices.set(id, Value::object({{"priceValue", item.get("priceMicros").asNumber() / 1000000.0},
                                          {"currencyCode", item.get("currencyCode").asString()}}));
        }
    }
    Log::info(LOG, "product details loaded: " + std::to_string(_details.size()));
    if (config::GlobalConfig::shop) config::GlobalConfig::shop->applyProviderPrices(prices);
    // Requested only after the details have arrived; a refresh therefore also ends in a new
    // inventory and settles what it lists.
    _service.loadInventory(productList());
}

void AndroidPaymentsManager::onInventoryLoaded(const Value& data) {
    std::set<std::string> owned;
    if (auto purchases = data.get("purchases").arrayPtr())
        for (const auto& purchase : *purchases) owned.insert(purchase.get("purchaseToken").asString());
    Log::info(LOG, "owned purchases: " + std::to_string(owned.size()));
    // Only the first inventory of a run may credit from the journal. Later on, an accepted
    // purchase missing from the inventory may just have been consumed with its event still on the
    // way, and onConsumed would credit it a second time.
    if (_firstInventory) {
        _firstInventory = false;
        // Accepted and no longer owned: consumed while the game was stopped
        // before it could credit the pack.
        for (const auto& key : _journal.keys()) {
            const Value record = _journal.find(key);
            // Example: with accepted records t1 and t2 and only t2 owned, t1 is credited here and
            // t2 goes on to settle() below. A record without the accepted mark is left alone even
            // when it is not owned.
            if (record.get("vendor").asString() != VENDOR || !record.get("accepted").asBool(false) || owned.count(key))
                continue;
            const std::string productId = record.get("productId").asString();
            Log::info(LOG, "crediting " + productId + ", consumed before it was credited");
            _journal.remove(key);
            reportSuccess(productId);
        }
    }
    if (auto purchases = data.get("purchases").arrayPtr())
        for (const auto& purchase : *purchases) settle(purchase);
}

// Reached from a new purchase and from every inventory, so the same purchase can come through
// repeatedly. The purchase token is the journal key, which keeps two purchases of one product
// apart.
void AndroidPaymentsManager::settle(const Value& purchase) {
    const std::string productId = purchase.get("productId").asString();
    const std::string key = purchase.get("purchaseToken").asString();
    if (productId.empty() || key.empty()) {
        Log::error(LOG, "a purchase without its product or token; ignored");
        return;
    }
    // The set lives only in memory; after a restart, this line fills it again from the inventory.
    _pending.insert(productId);
    const bool fresh = _journal.keep(key, Value::object({{"vendor", VENDOR},
                                                         {"productId", productId},
                                                         {"signature", purchase.get("signature").asString()},
                                                         {"purchaseData", purchase.get("purchaseData").asString()},
                                                         {"receipt", key}}));
    // Relies on keep() leaving the mark of an existing record in place. An accepted receipt skips
    // the server and only needs its consume.
    if (_journal.find(key).get("accepted").asBool(false)) {
        _service.consume(productId);
        return;
    }
    sendReceipt(key, !fresh);
}

void AndroidPaymentsManager::buyProduct(const std::string& productId) {
    if (_notSupported) {
        reportFail(LanguageManager::byKey("billing_not_supported_info"));
        return;
    }
    // A pending product never starts a second purchase. A second tap while the first purchase is
    // still open finds no journal key and loads the inventory; a tap while the receipt is being
    // sent does nothing.
    if (isPending(productId)) {
        const std::string key = _journal.keyOfProduct(productId);
        if (key.empty()) {
            // Owned, but its receipt is not at hand: the inventory brings it.
            Log::info(LOG, productId + " is pending without its receipt; loading the inventory");
            _service.loadInventory(productList());
        } else if (_journal.find(key).get("accepted").asBool(false)) {
            Log::info(LOG, productId + " is pending; consuming it again");
            _service.consume(productId);
        } else if (!isSending(key)) {
            Log::info(LOG, productId + " is pending; sending its receipt again");
            sendReceipt(key, false);
        }
        return;
    }
    // Marked before the store is asked, so a quick second tap is already caught above. The mark
    // goes when the purchase fails or is consumed.
    _pending.insert(productId);
    Log::info(LOG, "purchasing " + productId);
    _service.purchase(productId);
}

void AndroidPaymentsManager::onPurchaseFailed(const Value& data) {
    const std::string productId = data.get("productId").asString();
    _pending.erase(productId);
    Log::warn(LOG, "purchase of " + productId + " failed: " + failureText(data));
    const bool cancelled = data.get("errorCode").asInt() == BillingService::ERROR_USER_CANCELLED;
    reportFail(LanguageManager::byKey(cancelled ? "transaction_canceled" : "transaction_fail"));
}

void AndroidPaymentsManager::onReceiptAnswered(const std::string& key, const std::string& productId, bool accepted,
                                               bool quiet) {
    // The product stays pending after a refusal, so a later tap sends the kept receipt again.
    if (!accepted) {
        reportFail(LanguageManager::byKey("transaction_failed_contact"), quiet);
        return;
    }
    // The mark must be written before the consume. If the game stops right after the consume, the
    // next start finds an accepted record that is no longer owned and credits it; without the
    // mark, that loop would skip it.
    _journal.markAccepted(key);
    _service.consume(productId);
}

void AndroidPaymentsManager::onConsumed(const Value& data) {
    auto purchases = data.get("purchases").arrayPtr();
    if (!purchases) return;
    // Each consumed purchase is credited by its own record.
    for (const auto& purchase : *purchases) {
        const std::string productId = purchase.get("productId").asString();
        const std::string key = purchase.get("purchaseToken").asString();
        _pending.erase(productId);
        Log::info(LOG, "consumed " + productId);
        // A missing mark is only logged: the store has already used up the purchase, so the credit
        // below still follows.
        if (!_journal.find(key).get("accepted").asBool(false))
            Log::warn(LOG, "consumed " + productId + " without an accepted receipt at hand");
        _journal.remove(key);
        reportSuccess(productId);
    }
}

}  // namespace quarryDeal::manager
