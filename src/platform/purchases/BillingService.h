// Our stand-in of the Android billing service: the operations the game's
// Android store link calls and the events it answers with, driven by a
// script. What the store owns (bought and not yet consumed) is kept between
// runs in the persistent store "billingService", as the real store keeps it
// on its servers.
//
// Script (every member optional):
//   {"supported": true,          billing exists on the device at all
//    "ready": true,              start() answers SERVICE_READY (false: NOT_SUPPORTED)
//    "items": [{"productId", "price": "0.99 USD", "priceMicros": 990000,
//               "currencyCode": "USD", "title"}],
//    "itemsFail": false, "inventoryFail": false,
//    "owned": ["hard_currency_pack_1", ...],   owned before the first run
//    "purchases": ["ok", {"errorCode": -1005, "message": "..."}, ...],
//    "consumes":  ["ok", {"errorCode": 6, "message": "..."}, ...]}
// A purchase of a product already owned fails with ITEM_ALREADY_OWNED; a
// consume of one not owned fails with ITEM_NOT_OWNED.
//
// A purchase is {productId, purchaseToken, signature, purchaseData}: the
// purchase data is the store's JSON text, the signature its signature, both
// the purchase's own.
#pragma once

#include <string>
#include <vector>

#include "platform/purchases/ScriptedStoreService.h"

namespace platform::purchases {

class BillingService : public ScriptedStoreService {
public:
    static constexpr const char* SERVICE_READY = "billingServiceReady";                // {}
    static constexpr const char* SERVICE_NOT_SUPPORTED = "billingServiceNotSupported";  // {}
    // {items: [{productId, price, priceMicros, currencyCode, title}]}
    static constexpr const char* ITEMS_LOADED = "billingItemsLoaded";
    static constexpr const char* ITEMS_FAILED = "billingItemsFailed";  // {errorCode, message}
    static constexpr const char* INVENTORY_LOADED = "billingInventoryLoaded";  // {purchases: [purchase]}
    static constexpr const char* INVENTORY_FAILED = "billingInventoryFailed";  // {errorCode, message}
    static constexpr const char* PURCHASE_SUCCEEDED = "billingPurchaseSucceeded";  // {productId, purchase}
    static constexpr const char* PURCHASE_FAILED = "billingPurchaseFailed";  // {productId, errorCode, message}
    // {productId, purchases: [purchase]}: the purchases consumed
    static constexpr const char* CONSUME_SUCCEEDED = "billingConsumeSucceeded";
    static constexpr const char* CONSUME_FAILED = "billingConsumeFailed";  // {productId, errorCode, message}

    static constexpr int ERROR_USER_CANCELLED = -1005;
    static constexpr int ITEM_ALREADY_OWNED = 7;
    static constexpr int ITEM_NOT_OWNED = 8;
    static constexpr const char* STATE_STORE = "billingService";

    // The service in use: one without billing unless another was set.
    static BillingService& instance();
    static void setInstance(std::shared_ptr<BillingService> service);
    static void resetForTests();

    explicit BillingService(Value script = Value::object({{"supported", false}}));

    // Billing exists on this device.
    bool isSupported() const;
    // The public key is checked to be given, never kept or logged.
    void start(const std::string& publicKey);
    void loadItems(const std::vector<std::string>& productIds);
    void loadInventory(const std::vector<std::string>& productIds);
    void purchase(const std::string& productId);
    void consume(const std::string& productId);

    // The purchases the store owns now.
    std::vector<std::string> ownedProducts();

private:
    Value& owned();
    static Value failure(const Value& outcome, const std::string& productId, int fallbackCode,
                         const std::string& fallbackMessage);
};

}  // namespace platform::purchases
