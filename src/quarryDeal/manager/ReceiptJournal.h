// The receipts of store purchases that are paid but not yet settled, kept on
// disk (the persistent store "pendingReceipts") from the moment the store
// reports the purchase until its pack is credited. A purchase is consumed in
// the store (Android) or its transaction finished (iOS) only after the
// server has accepted its receipt, so a refused or unanswered receipt is
// sent again at the next start and when the game is back online, and a kill
// at any step loses nothing.
//
// One record per purchase, under its store key (the Android purchase token,
// the iOS transaction id): {vendor, productId, signature, purchaseData,
// receipt, accepted}. The file holds receipts: nothing here ever logs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform::store {
class Store;
}

namespace quarryDeal::manager {

class ReceiptJournal {
public:
    static constexpr const char* STORE_NAME = "pendingReceipts";

    ReceiptJournal();

    // Keeps the record (written to disk before this returns) unless one is
    // kept under the key already; true when it was new.
    bool keep(const std::string& key, const platform::Value& record);
    // The record kept under the key, or null.
    platform::Value find(const std::string& key) const;
    // The key of the first record of the product, or "".
    std::string keyOfProduct(const std::string& productId) const;
    void markAccepted(const std::string& key);
    void remove(const std::string& key);
    std::vector<std::string> keys() const;

private:
    platform::Value& receipts();
    const platform::Value& receipts() const;
    void write();

    std::shared_ptr<platform::store::Store> _store;
    platform::Value _fallback = platform::Value::object();
};

}  // namespace quarryDeal::manager
