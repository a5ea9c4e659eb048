/*
 * Queues coin purchases, sends each as a "Buy" request through the service's own facade, and
 * settles them strictly from the front of the queue. A reply goes through onPurchaseResponse, a
 * failed transfer through onTransferFailed and a rebound facade through failPending; each takes
 * the purchase out of the queue before its callback runs. Coins move in changeCoins alone, which
 * the local purchase and refund share with an accepted reply. Replies carry no purchase id that is
 * checked here, so the queue order is what ties a reply to its purchase.
 */
#include "quarryDeal/manager/PurchaseManager.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/manager/OfflineEconomy.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/ObjectDumper.h"

namespace quarryDeal::manager {

using config::GlobalConfig;
using config::SaveProgressEvents;
using platform::Log;
using platform::Value;

namespace {

const char* const LOG = config::ConsoleChannelNames::PAYMENTS_CHANNEL;

std::unique_ptr<PurchaseManager>& holder() {
    static std::unique_ptr<PurchaseManager> instance;
    return instance;
}

// The product is formed in double and made whole once, after the multiplication, so a fractional
// unit price is not rounded per piece.
std::int64_t costOf(const model::Price& price, std::int32_t amount) {
    return economy::wholeNumber(static_cast<double>(amount) * price.value());
}

// ex 0, or the text "0"; a reply without ex is a refusal.
bool accepted(const Value& reply) {
    const Value& ex = reply.get("ex");
    if (ex.isNumber()) return ex.asNumber() == 0;
    return ex.isString() && ex.asString() == "0";
}

}  // namespace

PurchaseManager& PurchaseManager::instance() {
    auto& h = holder();
    // Made on first use, and again on the next call after resetForTests. The constructor is
    // private, hence new instead of make_unique.
    if (!h) h.reset(new PurchaseManager());
    return *h;
}

void PurchaseManager::resetForTests() { holder().reset(); }

PurchaseManager::PurchaseManager() : _facade(std::make_unique<SaveProgressManager>()) {
    _facade->setHandleErrors(false);
    _replyListener.set([this](platform::Event& e) { onPurchaseResponse(e); });
    _errorListener.set([this](platform::Event&) { onTransferFailed(); });
    // The facade binds anew on the same event and drops the listeners of
    // the old binding: no reply of a pending purchase can come any more.
    event::GameEventDispatcher::instance().addEventListener(
        event::EventNames::RESET_REMOTING,
        [this](platform::Event&) {
            // Error handling is switched off again after the rebinding, as in the constructor and
            // before each "Buy", because refusals are judged and shown in onPurchaseResponse.
            if (_facade) _facade->setHandleErrors(false);
            failPending("the request facade was bound anew");
        },
        _lifetime);
}

PurchaseManager::~PurchaseManager() {
    // The facade is cleaned while the listeners and the queue still exist; the purchases left in
    // the queue then go without a callback.
    if (_facade) _facade->clean();
}

bool PurchaseManager::canAfford(const model::Price& price, std::int32_t amount) const {
    const auto& player = GlobalConfig::player;
    if (!player) return false;
    const double coins = static_cast<double>(price.isSoft() ? player->softCurrency() : player->hardCurrency());
    // Having exactly the price is enough: 3 pieces at 20 need 60 coins, so 60 passes and 59 does
    // not. Without a player the answer is no.
    return coins >= static_cast<double>(amount) * price.value();
}

void PurchaseManager::purchaseLocal(const std::string&, const model::Price& price, std::int32_t amount, bool updateHud) {
    changeCoins(price, amount, -1, updateHud);
}

void PurchaseManager::refundLocal(const std::string&, const model::Price& price, std::int32_t amount, bool updateHud) {
    changeCoins(price, amount, +1, updateHud);
}

void PurchaseManager::changeCoins(const model::Price& price, std::int32_t amount, int sign, bool updateHud) {
    auto& player = GlobalConfig::player;
    if (!player) return;
    // The sign turns one cost into a charge or a refund: 3 pieces at 20 give -60 for sign -1 and
    // +60 for sign +1. The same delta goes to the player and to the store, so the two records
    // agree.
    const std::int64_t delta = sign * costOf(price, amount);
    auto& store = OfflineProgressManager::getInstance();
    if (price.isSoft()) {
        player->setSoftCurrency(player->softCurrency() + delta);
        store.holdOfflineSCDiff(delta);
        // The top bar is sent the new balance read back from the player, not the difference.
        if (updateHud)
            event::GameEventDispatcher::instance().dispatchEventWith(OfflineProgressManager::UPDATE_SOFT_CURRENCY, false,
                                                                     Value(player->softCurrency()));
    } else {
        player->setHardCurrency(player->hardCurrency() + delta);
        store.saveOfflineHCDiff(delta);
        if (updateHud)
            event::GameEventDispatcher::instance().dispatchEventWith(OfflineProgressManager::UPDATE_HARD_CURRENCY, false,
                                                                     Value(player->hardCurrency()));
    }
}

void PurchaseManager::purchaseRemote(const std::string& item, const std::string& remoteID, const model::Price& price,
                                     std::int32_t amount, bool updateHud, Callback onSuccess, Callback onFail,
                                     Value additionalData) {
    // Queued before the request goes out, since offline the reply arrives inside getData and must
    // find its purchase waiting.
    _pending.push_back({item, remoteID, price, amount, updateHud, std::move(onSuccess), std::move(onFail),
                        std::move(additionalData)});
    _facade->setHandleErrors(false);
    _facade->setRequestResponseEventName(SaveProgressEvents::SAVE_PROGRESS_DONE);
    // Both listeners have to be in place before getData, for the same reason; they are taken off
    // once the queue is empty.
    _facade->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replyListener);
    _facade->addEventListener(SaveProgressEvents::SAVE_PROGRESS_ERROR, _errorListener);
    _facade->getData(config::RequestNames::BUY, "POST", Value::object({{"id", remoteID}, {"type", item}}));
}

void PurchaseManager::onPurchaseResponse(platform::Event& event) {
    const Value reply = event.data();
    Log::info(LOG, "Purchase response " + utils::ObjectDumper::dump(reply));
    // This is the tail of a transfer that onTransferFailed has already settled. Without this test
    // it would settle the next purchase in the queue as refused.
    if (_failureReplyExpected && reply.has("error")) {
        _failureReplyExpected = false;
        return;
    }
    if (_pending.empty()) return;
    // Taken out before any callback runs, so a callback may start another purchase without
    // disturbing this one.
    PurchaseDataHolder purchase = std::move(_pending.front());
    _pending.pop_front();
    // The listeners go before the callbacks too: a purchase begun in a callback adds them again,
    // and a removal after it would leave that purchase without a reply.
    if (_pending.empty() && _facade) {
        _facade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replyListener);
        _facade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_ERROR, _errorListener);
    }

    if (!accepted(reply)) {
        interfaces::popups().openPopup(config::PopupNames::ERROR_POPUP,
                                       Value::object({{"label", PURCHASE_ERROR_LABEL}, {"unlocked", true}}));
        const Value& ad = reply.get("ad");
        // saveState sets the player's gold and tells the top bar.
        if (ad.isObject() && ad.has("hC")) OfflineProgressManager::getInstance().saveState(Value::object({{"hC", ad.get("hC")}}));
        // The flag is up only while onFail runs, so failureWasRefusal has a meaning only inside
        // that callback.
        _failureWasRefusal = true;
        callBack(purchase.onFail, purchase);
        _failureWasRefusal = false;
        return;
    }
    // Coins are taken off before onSuccess, which therefore sees the reduced balance.
    changeCoins(purchase.price, purchase.amount, -1, purchase.updateHud);
    auto& store = OfflineProgressManager::getInstance();
    // When the local store itself sent the reply it has handled the purchase already; only a reply
    // from elsewhere has to be copied to it.
    if (event.target() != &store)
        store.duplicateForOffline(config::RequestNames::BUY,
                                  Value::object({{"id", purchase.remoteID}, {"type", purchase.item}}));
    callBack(purchase.onSuccess, purchase);
}

void PurchaseManager::onTransferFailed() {
    if (_pending.empty()) return;
    PurchaseDataHolder purchase = std::move(_pending.front());
    _pending.pop_front();
    Log::warn(LOG, "purchase of " + purchase.item + " " + purchase.remoteID + " failed: its request did not get through");
    // The reply {error: 1} that follows at once is this purchase's.
    _failureReplyExpected = true;
    // If no such reply comes, the flag is dropped by this later call, so that it cannot swallow
    // the reply of a later purchase.
    platform::app::Application::instance().callLater([this] { _failureReplyExpected = false; }, _lifetime);
    callBack(purchase.onFail, purchase);
}

void PurchaseManager::failPending(const std::string& why) {
    _failureReplyExpected = false;
    std::deque<PurchaseDataHolder> failed;
    // The list is swapped out first: a callback that buys again adds to the fresh queue, not to
    // the list being walked.
    failed.swap(_pending);
    for (const auto& purchase : failed) {
        Log::warn(LOG, "purchase of " + purchase.item + " " + purchase.remoteID + " failed: " + why);
        callBack(purchase.onFail, purchase);
    }
}

void PurchaseManager::callBack(const Callback& callback, const PurchaseDataHolder& purchase) {
    if (callback) callback(purchase.item, purchase.amount, purchase.remoteID, purchase.additionalData);
}

}  // namespace quarryDeal::manager
