/*
 * Sells the game's products through the App Store and credits a purchase only once its receipt has
 * been accepted. Loaded product details go to the shop as prices. A successful purchase is written
 * to the journal, its receipt is sent, and the answer comes back to onReceiptAnswered, which
 * finishes the transaction and clears the journal entry. Until then both stay open, so a purchase
 * interrupted midway is not lost. Without an available store, refreshing does nothing and buying
 * reports a failure.
 */
#include "quarryDeal/manager/IOSPaymentsManager.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/purchases/AppStoreService.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PaymentsConst.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/ShopDataProvider.h"

namespace quarryDeal::manager {

using config::PaymentsConst;
using platform::Log;
using platform::Value;
using platform::purchases::AppStoreService;

namespace {
const char* const LOG = config::ConsoleChannelNames::PAYMENTS_CHANNEL;
}

IOSPaymentsManager::IOSPaymentsManager(AppStoreService& service) : StoreLink(VENDOR), _service(service) {
    if (!service.isSupported()) {
        Log::info(LOG, "store purchases are not supported on this platform");
        return;
    }
    startOrders();
    // Transactions must not be finished automatically, because onReceiptAnswered does so only
    // after acceptance.
    _service.setManualTransactionMode(true);
    if (!service.isAvailable()) {
        Log::info(LOG, "the store is not available on this device");
        return;
    }
    _available = true;
    auto on = [this](const char* type, auto handler) {
        _service.addEventListener(type, [handler](platform::Event& e) { handler(e.data()); }, _lifetime);
    };
    on(AppStoreService::PRODUCTS_LOADED, [this](const Value& d) { onProductsLoaded(d); });
    on(AppStoreService::PRODUCTS_FAILED, [](const Value&) { Log::warn(LOG, "product details failed"); });
    on(AppStoreService::PURCHASE_SUCCEEDED, [this](const Value& d) { onPurchased(d); });
    on(AppStoreService::PURCHASE_FAILED, [](const Value& d) {
        Log::warn(LOG, "purchase of " + d.get("productId").asString() + " failed");
        reportFail(FAILED);
    });
    on(AppStoreService::PURCHASE_CANCELLED, [](const Value&) { reportFail(CANCELLED); });
    on(AppStoreService::PURCHASE_DEFERRED, [](const Value&) { reportFail(DEFERRED); });

    _purchases = platform::store::Stores::instance().open(PURCHASES_STORE);
    // onReceiptAnswered writes into this object, so it has to exist before any receipt is
    // answered.
    if (_purchases && !_purchases->get("inventory").isObject()) _purchases->set("inventory", Value::object());
    // Comes after the listeners and the purchase store are in place, since observing can deliver
    // unfinished transactions from an earlier run straight away.
    _service.startObserving();
    refreshPaymentsData();
}

// Takes the currency from the end of a locale id: "en_US@currency=USD" gives "USD". Without an
// equals sign the whole id is returned.
std::string IOSPaymentsManager::currencyOfLocale(const std::string& localeId) {
    const auto at = localeId.find('=');
    return at == std::string::npos ? localeId : localeId.substr(at + 1);
}

// The id must be in the product list and also begin with the store prefix; rfind with position 0
// tests only the start of the string.
bool IOSPaymentsManager::isSoldHere(const std::string& storeId) {
    for (const char* id : PaymentsConst::PAYMENTS_LIST_IOS)
        if (storeId == id && storeId.rfind(PaymentsConst::IOS_PREFIX, 0) == 0) return true;
    return false;
}

void IOSPaymentsManager::refreshPaymentsData() {
    if (!_available) return;
    _service.loadProducts({PaymentsConst::PAYMENTS_LIST_IOS.begin(), PaymentsConst::PAYMENTS_LIST_IOS.end()});
}

void IOSPaymentsManager::onProductsLoaded(const Value& data) {
    Value prices = Value::object();
    // Each load replaces the details completely, so products absent from the new answer disappear.
    _details.clear();
    if (auto products = data.get("products").arrayPtr()) {
        for (const auto& product : *products) {
            const std::string id = product.get("productId").asString();
            if (id.empty()) continue;
            // Details are keyed by the id without the store prefix, while the prices below keep
            // the full store id.
            _details[PaymentsConst::withoutStorePrefix(id)] =
                Value::object({{"offerPrice", product.get("localizedPrice").asString()},
                               {"offerDescription", product.get("title").asString()}});
            prices.set(id, Value::object({{"priceValue", product.get("price").asNumber()},
                                          {"currencyCode", currencyOfLocale(product.get("localeId").asString())}}));
        }
    }
    Log::info(LOG, "product details loaded: " + std::to_string(_details.size()));
    if (config::GlobalConfig::shop) config::GlobalConfig::shop->applyProviderPrices(prices);
}

void IOSPaymentsManager::buyProduct(const std::string& productId) {
    const std::string storeId = PaymentsConst::IOS_PREFIX + productId;
    if (!_available) {
        reportFail(NOT_AVAILABLE);
        return;
    }
    if (!isSoldHere(storeId)) {
        Log::warn(LOG, storeId + " is not sold through this store");
        reportFail(LanguageManager::byKey("transaction_fail"));
        return;
    }
    Log::info(LOG, "purchasing " + storeId);
    _service.purchase(storeId);
}

void IOSPaymentsManager::onPurchased(const Value& data) {
    const std::string storeId = data.get("productId").asString();
    const std::string key = data.get("transactionId").asString();
    // The transaction id is the journal key, so a purchase without one could be neither kept nor
    // finished.
    if (!isSoldHere(storeId) || key.empty()) {
        // Nothing could credit it: the transaction stays unfinished.
        Log::error(LOG, "a purchase of " + storeId + " that cannot be credited; reported as failed");
        reportFail(LanguageManager::byKey("transaction_fail"));
        return;
    }
    Log::info(LOG, "purchase succeeded: " + storeId);
    // The purchase is kept before its receipt is sent. If the same transaction is delivered again,
    // its key is already there, fresh is false and the receipt is sent again as a repeat.
    const bool fresh = _journal.keep(
        key, Value::object({{"vendor", VENDOR}, {"productId", storeId}, {"receipt", data.get("receipt").asString()}}));
    sendReceipt(key, !fresh);
}

void IOSPaymentsManager::onReceiptAnswered(const std::string& key, const std::string& productId, bool accepted,
                                           bool quiet) {
    // A refusal leaves both the transaction and the journal entry in place; quiet is passed on to
    // the failure report.
    if (!accepted) {
        reportFail(LanguageManager::byKey("transaction_failed_contact"), quiet);
        return;
    }
    _service.finishTransaction(key);
    _journal.remove(key);
    reportSuccess(productId);
    // The store may have failed to open; the purchase is still credited, only this local mark is
    // missing.
    if (_purchases) {
        _purchases->data()["inventory"].set(productId, "purchased");
        _purchases->flush();
    }
}

}  // namespace quarryDeal::manager
