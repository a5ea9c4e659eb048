/*
 * Plays the iOS store from a script: a call is recorded, the script decides the outcome, and the
 * answer goes out as an event instead of a return value. Successful purchases made in manual mode
 * are also put in a saved list, which startObserving() delivers again and finishTransaction()
 * shortens. One replaceable instance serves the program.
 */
#include "platform/purchases/AppStoreService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::purchases {

namespace {

const char* const LOG = "appStore";

std::shared_ptr<AppStoreService>& slot() {
    static std::shared_ptr<AppStoreService> service;
    return service;
}

}  // namespace

AppStoreService& AppStoreService::instance() {
    // Built on demand, also after a reset or a null setInstance(); the default script makes it an
    // unsupported store.
    if (!slot()) slot() = std::make_shared<AppStoreService>();
    return *slot();
}

void AppStoreService::setInstance(std::shared_ptr<AppStoreService> service) { slot() = std::move(service); }

void AppStoreService::resetForTests() { slot().reset(); }

AppStoreService::AppStoreService(Value script) : ScriptedStoreService(std::move(script), STATE_STORE) {}

// A script without this member counts as supported; the default script says false explicitly.
bool AppStoreService::isSupported() const { return script().get("supported").asBool(true); }

bool AppStoreService::isAvailable() const { return isSupported() && script().get("available").asBool(true); }

// Returns a reference into the saved state, creating the array when there is none, so pushing to
// it changes the state directly; saveState() is still up to the caller.
Value& AppStoreService::unfinished() {
    Value& s = state();
    if (!s.get("unfinished").isArray()) s.set("unfinished", Value::array());
    return s["unfinished"];
}

std::size_t AppStoreService::unfinishedCount() { return unfinished().size(); }

// Nothing is removed here: a transaction comes again at each call until it is finished. Clones go
// out so that a handler's edits do not reach the saved list.
void AppStoreService::startObserving() {
    record("startObserving");
    if (auto list = unfinished().arrayPtr())
        for (const auto& t : *list) deliver(PURCHASE_SUCCEEDED, t.clone());
}

void AppStoreService::loadProducts(const std::vector<std::string>& productIds) {
    record("loadProducts", std::to_string(productIds.size()));
    if (script().get("productsFail").asBool(false)) {
        deliver(PRODUCTS_FAILED, Value::object({{"message", "products unavailable"}}));
        return;
    }
    // Answers follow the order of the request. Asking for a and b when the script lists just a
    // gives products [a] and invalidProductIds [b].
    Value valid = Value::array(), invalid = Value::array();
    for (const auto& id : productIds) {
        bool found = false;
        if (auto list = script().get("products").arrayPtr())
            for (const auto& p : *list)
                if (p.get("productId").asString() == id) {
                    valid.push(p.clone());
                    found = true;
                    break;
                }
        if (!found) invalid.push(Value(id));
    }
    deliver(PRODUCTS_LOADED, Value::object({{"products", valid}, {"invalidProductIds", invalid}}));
}

void AppStoreService::purchase(const std::string& productId) {
    record("purchase", productId);
    const Value data = Value::object({{"productId", productId}});
    bool known = false;
    if (auto list = script().get("products").arrayPtr())
        for (const auto& p : *list) known = known || p.get("productId").asString() == productId;
    // Taken even for an unknown product, so that attempt uses up a scripted outcome too. The
    // unknown product then fails, whatever the outcome was.
    const std::string outcome = nextOutcome("purchases").asString("ok");
    if (!known || outcome == "failed") {
        deliver(PURCHASE_FAILED, data);
        return;
    }
    if (outcome == "cancelled" || outcome == "deferred") {
        deliver(outcome == "cancelled" ? PURCHASE_CANCELLED : PURCHASE_DEFERRED, data);
        return;
    }
    const std::int64_t n = nextSerial();
    const Value transaction = Value::object({{"productId", productId},
                                             {"transactionId", "transaction-" + std::to_string(n)},
                                             {"receipt", "receipt " + std::to_string(n) + " of " + productId}});
    // Listed and saved before the success goes out, so a handler that finishes the transaction at
    // once finds it.
    if (_manual) unfinished().push(transaction);
    saveState();
    Log::info(LOG, "bought " + productId);
    deliver(PURCHASE_SUCCEEDED, transaction.clone());
}

void AppStoreService::finishTransaction(const std::string& transactionId) {
    record("finishTransaction", transactionId);
    if (auto list = unfinished().arrayPtr()) {
        // An id that is not listed removes nothing and raises no error.
        std::erase_if(list->items,
                      [&](const Value& t) { return t.get("transactionId").asString() == transactionId; });
        saveState();
    }
}

}  // namespace platform::purchases
