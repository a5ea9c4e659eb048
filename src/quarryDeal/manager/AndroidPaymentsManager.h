// The store link on Android, over the billing service. At start it starts
// the service with the app's public key (a setting), loads the details of
// PaymentsConst::PAYMENTS_LIST and gives the gold packs the store's prices,
// then loads what the player owns and settles each of those purchases.
//
// A purchase, bought now or owned from before, is settled in this order:
//  1. its product is pending (a tap on it settles it instead of buying again)
//     and its receipt, the purchase's own data and signature, is kept on disk;
//  2. the receipt goes to the server ("Order"; silver and lives packs are
//     accepted at once);
//  3. once accepted, the purchase is consumed in the store;
//  4. once consumed, the pack is credited and its receipt forgotten.
// A refused or unanswered receipt reports "transaction_failed_contact" and
// keeps the purchase owned and its receipt kept: it is sent again at the
// next start and when the game is back online. A failed consume reports
// "consume_failed" and leaves the product pending, so the next tap consumes
// it without a new purchase.
#pragma once

#include <set>
#include <string>

#include "quarryDeal/manager/StoreLink.h"

namespace platform::purchases {
class BillingService;
}

namespace quarryDeal::manager {

class AndroidPaymentsManager : public StoreLink {
public:
    static constexpr const char* VENDOR = "android";

    explicit AndroidPaymentsManager(platform::purchases::BillingService& service);

    void buyProduct(const std::string& productId) override;
    void refreshPaymentsData() override;

    bool billingNotSupported() const { return _notSupported; }
    bool isPending(const std::string& productId) const { return _pending.count(productId) != 0; }

private:
    void onItemsLoaded(const platform::Value& data);
    void onInventoryLoaded(const platform::Value& data);
    void onPurchaseFailed(const platform::Value& data);
    void onConsumed(const platform::Value& data);
    // Keeps the purchase's receipt and takes it to its next step.
    void settle(const platform::Value& purchase);
    void onReceiptAnswered(const std::string& key, const std::string& productId, bool accepted,
                           bool quiet) override;

    platform::purchases::BillingService& _service;
    bool _notSupported = false;
    bool _firstInventory = true;
    std::set<std::string> _pending;
};

}  // namespace quarryDeal::manager
