/*
 * Keeps one record per store key in a persistent store and writes the store out after each change.
 * Without the store the same methods work on a value in memory, and write does nothing. Readers go
 * through the const receipts(), which never creates the record table.
 */
#include "quarryDeal/manager/ReceiptJournal.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/ConsoleChannelNames.h"

namespace quarryDeal::manager {

using platform::Value;

ReceiptJournal::ReceiptJournal() {
    auto& stores = platform::store::Stores::instance();
    using platform::store::FieldKind;
    // The shape check is registered before the open that needs it, and skipped when the store is
    // already open.
    if (!stores.isOpen(STORE_NAME))
        stores.setShapeCheck(STORE_NAME, platform::store::fieldKinds({{"receipts", FieldKind::Record, true}}));
    _store = stores.open(STORE_NAME);
    if (!_store)
        platform::Log::error(config::ConsoleChannelNames::PAYMENTS_CHANNEL,
                             "the receipts store cannot be opened; receipts are kept for this run only");
}

Value& ReceiptJournal::receipts() {
    Value& data = _store ? _store->data() : _fallback;
    // A missing or misshapen table is replaced by an empty one, so callers can set and erase
    // without testing.
    if (!data.get("receipts").isObject()) data.set("receipts", Value::object());
    return data["receipts"];
}

const Value& ReceiptJournal::receipts() const {
    const Value& data = _store ? _store->data() : _fallback;
    return data.get("receipts");
}

void ReceiptJournal::write() {
    if (_store) _store->flush();
}

bool ReceiptJournal::keep(const std::string& key, const Value& record) {
    // The first record under a key wins; a repeat must not reset its "accepted" mark.
    if (key.empty() || receipts().has(key)) return false;
    // The default is added to a clone, leaving the caller's record unchanged.
    Value kept = record.clone();
    if (!kept.has("accepted")) kept.set("accepted", false);
    receipts().set(key, kept);
    write();
    return true;
}

Value ReceiptJournal::find(const std::string& key) const { return receipts().get(key); }

std::string ReceiptJournal::keyOfProduct(const std::string& productId) const {
    for (const auto& key : keys())
        if (receipts().get(key).get("productId").asString() == productId) return key;
    return "";
}

void ReceiptJournal::markAccepted(const std::string& key) {
    if (!receipts().has(key)) return;
    receipts()[key].set("accepted", true);
    write();
}

void ReceiptJournal::remove(const std::string& key) {
    if (receipts().erase(key)) write();
}

std::vector<std::string> ReceiptJournal::keys() const { return receipts().keys(); }

}  // namespace quarryDeal::manager
