// Our stand-in of the iOS store's purchase service: the operations the
// game's iOS store link calls and the events it answers with, driven by a
// script. A successful transaction stays unfinished until finishTransaction
// (while manual finishing is on) and is delivered again, as a success, to
// the next run that starts observing; the unfinished ones are kept between
// runs in the persistent store "appStoreService".
//
// Script (every member optional):
//   {"supported": true, "available": true,
//    "products": [{"productId", "price": 0.99, "localeId": "en_US@currency=USD",
//                  "localizedPrice": "$0.99", "title"}],
//    "productsFail": false,
//    "purchases": ["ok", "cancelled", "deferred", "failed", ...]}
// A purchase of a product outside "products" fails.
#pragma once

#include <string>
#include <vector>

#include "platform/purchases/ScriptedStoreService.h"

namespace platform::purchases {

class AppStoreService : public ScriptedStoreService {
public:
    // {products: [{productId, price, localeId, localizedPrice, title}], invalidProductIds: [...]}
    static constexpr const char* PRODUCTS_LOADED = "appStoreProductsLoaded";
    static constexpr const char* PRODUCTS_FAILED = "appStoreProductsFailed";      // {message}
    static constexpr const char* PURCHASE_SUCCEEDED = "appStorePurchaseSucceeded";  // {productId, transactionId, receipt}
    static constexpr const char* PURCHASE_CANCELLED = "appStorePurchaseCancelled";  // {productId}
    static constexpr const char* PURCHASE_DEFERRED = "appStorePurchaseDeferred";    // {productId}
    static constexpr const char* PURCHASE_FAILED = "appStorePurchaseFailed";        // {productId}
    static constexpr const char* STATE_STORE = "appStoreService";

    static AppStoreService& instance();
    static void setInstance(std::shared_ptr<AppStoreService> service);
    static void resetForTests();

    explicit AppStoreService(Value script = Value::object({{"supported", false}}));

    // Purchases exist on this platform; the store is reachable on this device.
    bool isSupported() const;
    bool isAvailable() const;
    // On: a transaction stays unfinished until finishTransaction.
    void setManualTransactionMode(bool manual) { _manual = manual; }
    // Starts delivering purchase events: unfinished transactions of earlier
    // runs arrive first, as successes.
    void startObserving();
    void loadProducts(const std::vector<std::string>& productIds);
    void purchase(const std::string& productId);
    void finishTransaction(const std::string& transactionId);

    std::size_t unfinishedCount();

private:
    Value& unfinished();
    bool _manual = false;
};

}  // namespace platform::purchases
