// The store link on iOS, over the store's purchase service. Only the six
// gold packs are sold there, under "meridian_" + the product id. At start it
// loads the details of PaymentsConst::PAYMENTS_LIST_IOS and gives the gold
// packs the store's prices (the currency code is the text of the product's
// locale id after its first "=", or the whole id).
//
// Transactions are finished by hand, and only once the server has accepted
// the receipt: until then the receipt is kept on disk, the store delivers
// the transaction again at the next start, and it is sent again when the
// game is back online. An accepted receipt credits the gold, marks the
// product "purchased" in the persistent store "myPurchases" ("inventory")
// and writes it. A refused one reports "transaction_failed_contact" and
// writes nothing. A product the link cannot credit is refused before any
// purchase, and an unexpected success for one is reported as a failure.
#pragma once

#include <memory>
#include <string>

#include "quarryDeal/manager/StoreLink.h"

namespace platform::purchases {
class AppStoreService;
}
namespace platform::store {
class Store;
}

namespace quarryDeal::manager {

class IOSPaymentsManager : public StoreLink {
public:
    static constexpr const char* VENDOR = "ios";
    static constexpr const char* PURCHASES_STORE = "myPurchases";
    static constexpr const char* NOT_AVAILABLE = "Shop is not avaliable on this device!";
    static constexpr const char* FAILED = "Connection error. Check Internet connection.";
    static constexpr const char* CANCELLED = "Cancelled purchase";
    static constexpr const char* DEFERRED = "Deferred purchase";

    explicit IOSPaymentsManager(platform::purchases::AppStoreService& service);

    void buyProduct(const std::string& productId) override;
    void refreshPaymentsData() override;

    // The currency code of a store locale id.
    static std::string currencyOfLocale(const std::string& localeId);
    // One of the six gold packs, with the store prefix.
    static bool isSoldHere(const std::string& storeId);

private:
    void onProductsLoaded(const platform::Value& data);
    void onPurchased(const platform::Value& data);
    void onReceiptAnswered(const std::string& key, const std::string& productId, bool accepted,
                           bool quiet) override;

    platform::purchases::AppStoreService& _service;
    bool _available = false;
    std::shared_ptr<platform::store::Store> _purchases;
};

}  // namespace quarryDeal::manager
