/*
 * Plays the Android billing service from a script and keeps the list of purchases the player owns.
 * Calls are recorded and answered by events; buying adds to the owned list, consuming takes from
 * it, and both save the state before reporting success. The list is seeded from the script once
 * and from then on lives in the saved state, so ownership carries over between runs.
 */
#include "platform/purchases/BillingService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::purchases {

namespace {

const char* const LOG = "billing";

std::shared_ptr<BillingService>& slot() {
    static std::shared_ptr<BillingService> service;
    return service;
}

// No scripted outcome counts as success. An error object such as {"errorCode": -1005} has no text
// equal to "ok" and so is a failure.
bool isOk(const Value& outcome) { return outcome.isNull() || outcome.asString() == "ok"; }

// Anything that is not an array gives an empty list.
std::vector<std::string> texts(const Value& list) {
    std::vector<std::string> out;
    if (auto items = list.arrayPtr())
        for (const auto& item : *items) out.push_back(item.asString());
    return out;
}

}  // namespace

BillingService& BillingService::instance() {
    // The default script has "supported" false, so start() on this instance answers
    // SERVICE_NOT_SUPPORTED until another service is set.
    if (!slot()) slot() = std::make_shared<BillingService>();
    return *slot();
}

void BillingService::setInstance(std::shared_ptr<BillingService> service) { slot() = std::move(service); }

void BillingService::resetForTests() { slot().reset(); }

BillingService::BillingService(Value script) : ScriptedStoreService(std::move(script), STATE_STORE) {}

bool BillingService::isSupported() const { return script().get("supported").asBool(true); }

Value& BillingService::owned() {
    Value& s = state();
    // The test is for an array, not for a filled one: once everything is consumed the list is
    // empty but still there, and the script's products are not granted again.
    if (!s.get("owned").isArray()) {
        // The first run: what the script says the player owned before.
        Value list = Value::array();
        for (const auto& id : texts(script().get("owned"))) {
            const std::int64_t n = nextSerial();
            const std::string token = "token-" + std::to_string(n);
            // The same token is placed inside the JSON text and beside it, so the two agree. With
            // serial 3 the purchase has "order-3", "token-3" and "signature-3".
            const Value data = Value::object(
                {{"orderId", "order-" + std::to_string(n)}, {"productId", id}, {"purchaseToken", token}});
            list.push(Value::object({{"productId", id},
                                     {"purchaseToken", token},
                                     {"signature", "signature-" + std::to_string(n)},
                                     {"purchaseData", data.toJsonText()}}));
        }
        s.set("owned", list);
        // Saved at once, so the next run finds these same tokens instead of making new ones.
        saveState();
    }
    return s["owned"];
}

std::vector<std::string> BillingService::ownedProducts() {
    std::vector<std::string> out;
    if (auto list = owned().arrayPtr())
        for (const auto& p : *list) out.push_back(p.get("productId").asString());
    return out;
}

// Members present in the outcome win and the fallbacks fill the gaps: {"errorCode": -1005} on a
// purchase reports -1005 with "purchase failed". A null outcome takes both fallbacks.
Value BillingService::failure(const Value& outcome, const std::string& productId, int fallbackCode,
                              const std::string& fallbackMessage) {
    return Value::object({{"productId", productId},
                          {"errorCode", outcome.get("errorCode").asInt(fallbackCode)},
                          {"message", outcome.get("message").asString(fallbackMessage)}});
}

void BillingService::start(const std::string& publicKey) {
    // Only whether a key was given is recorded; the key has no effect on the answer.
    record("start", publicKey.empty() ? "no key" : "key given");
    if (!isSupported() || !script().get("ready").asBool(true)) {
        deliver(SERVICE_NOT_SUPPORTED, Value::object());
        return;
    }
    deliver(SERVICE_READY, Value::object());
}

void BillingService::loadItems(const std::vector<std::string>& productIds) {
    record("loadItems", std::to_string(productIds.size()));
    if (script().get("itemsFail").asBool(false)) {
        deliver(ITEMS_FAILED, Value::object({{"errorCode", 6}, {"message", "item details unavailable"}}));
        return;
    }
    // Items come in the script's order, not the request's, and ids the script does not list are
    // left out without notice.
    Value items = Value::array();
    if (auto list = script().get("items").arrayPtr())
        for (const auto& item : *list)
            if (std::find(productIds.begin(), productIds.end(), item.get("productId").asString()) != productIds.end())
                items.push(item.clone());
    deliver(ITEMS_LOADED, Value::object({{"items", items}}));
}

void BillingService::loadInventory(const std::vector<std::string>& productIds) {
    record("loadInventory", std::to_string(productIds.size()));
    if (script().get("inventoryFail").asBool(false)) {
        deliver(INVENTORY_FAILED, Value::object({{"errorCode", 6}, {"message", "inventory unavailable"}}));
        return;
    }
    // Only requested ids are reported, so an owned product missing from productIds does not show
    // up. The first call to owned() may also seed the list.
    Value purchases = Value::array();
    if (auto list = owned().arrayPtr())
        for (const auto& p : *list)
            if (std::find(productIds.begin(), productIds.end(), p.get("productId").asString()) != productIds.end())
                purchases.push(p.clone());
    deliver(INVENTORY_LOADED, Value::object({{"purchases", purchases}}));
}

void BillingService::purchase(const std::string& productId) {
    record("purchase", productId);
    // Taken before the ownership check, so a scripted error hides ITEM_ALREADY_OWNED, and trying
    // to buy an owned product still uses up an outcome. With ["ok", {"errorCode": -1005}], buying
    // the same new product twice ends in -1005, not 7.
    const Value outcome = nextOutcome("purchases");
    if (!isOk(outcome)) {
        deliver(PURCHASE_FAILED, failure(outcome, productId, 6, "purchase failed"));
        return;
    }
    const auto have = ownedProducts();
    if (std::find(have.begin(), have.end(), productId) != have.end()) {
        // The null outcome lets the fallback code and message through.
        deliver(PURCHASE_FAILED, failure(Value(), productId, ITEM_ALREADY_OWNED, "Item already owned"));
        return;
    }
    // The product is not looked up in the script's "items", so one that is not listed there can be
    // bought too.
    const std::int64_t n = nextSerial();
    const std::string token = "token-" + std::to_string(n);
    const Value data =
        Value::object({{"orderId", "order-" + std::to_string(n)}, {"productId", productId}, {"purchaseToken", token}});
    const Value bought = Value::object({{"productId", productId},
                                        {"purchaseToken", token},
                                        {"signature", "signature-" + std::to_string(n)},
                                        {"purchaseData", data.toJsonText()}});
    owned().push(bought);
    saveState();
    Log::info(LOG, "bought " + productId);
    // A clone goes out, so a handler's changes do not reach the owned entry.
    deliver(PURCHASE_SUCCEEDED, Value::object({{"productId", productId}, {"purchase", bought.clone()}}));
}

void BillingService::consume(const std::string& productId) {
    record("consume", productId);
    const Value outcome = nextOutcome("consumes");
    if (!isOk(outcome)) {
        deliver(CONSUME_FAILED, failure(outcome, productId, 6, "consume failed"));
        return;
    }
    // A reference to the stored list, so the erasing below changes the state itself.
    Value& list = owned();
    auto items = list.arrayPtr();
    Value consumed = Value::array();
    if (items) {
        // Goes through the whole list: a script that names a product twice in "owned" seeds two
        // entries, and one consume takes both.
        for (auto it = items->begin(); it != items->end();) {
            if (it->get("productId").asString() == productId) {
                // Copied out before the erase, which destroys the element; erase() then gives the
                // next position, so the loop must not advance again.
                consumed.push(*it);
                it = items->items.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Nothing was removed, so the state is not saved. After a successful consume the product can
    // be bought again.
    if (consumed.size() == 0) {
        deliver(CONSUME_FAILED, failure(Value(), productId, ITEM_NOT_OWNED, "Item not owned"));
        return;
    }
    saveState();
    Log::info(LOG, "consumed " + productId);
    deliver(CONSUME_SUCCEEDED, Value::object({{"productId", productId}, {"purchases", consumed}}));
}

}  // namespace platform::purchases
