// Coin spending: whether the player can afford a price, taking a price off or
// giving it back locally, and buying with coins through the server's "Buy"
// (which the local progress store answers while offline).
//
// Remote purchases wait in a first-come list; each "saveProgressDone" reply
// heard on the service's own request facade settles the oldest one, whatever
// it says. A purchase whose reply can no longer come is failed (its failure
// callback, nothing taken off): its transfer failed, or the facade was bound
// anew ("RESET_REMOTING") and dropped the reply listener.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/model/Price.h"

namespace quarryDeal::manager {

class SaveProgressManager;

class PurchaseManager : public platform::EventDispatcher {
public:
    // The "type" of "Buy".
    static constexpr const char* PURCHASE_BOOSTER = "booster";
    static constexpr const char* PURCHASE_SHOP_ITEM = "shop_item";
    static constexpr const char* PURCHASE_MAP_UNBLOCK = "map_unblock";
    // The error popup's text key for a refused purchase.
    static constexpr const char* PURCHASE_ERROR_LABEL = "purchase_error_not_enough";

    // Called with the purchase's item type, amount, remote id and extra data.
    using Callback = std::function<void(const std::string& item, std::int32_t amount, const std::string& remoteID,
                                        const platform::Value& additionalData)>;

    static PurchaseManager& instance();
    static PurchaseManager& getInstance() { return instance(); }
    // Drops the instance, its facade and its pending purchases (no callbacks).
    static void resetForTests();

    ~PurchaseManager() override;

    // The player's silver coins (a silver price) or gold coins (any other
    // price) are at least amount × value.
    bool canAfford(const model::Price& price, std::int32_t amount = 1) const;
    // Takes amount × value off those coins in memory and, when asked, tells
    // the top bar. Tests nothing first. The change reaches the disk only with
    // the next store of the coins (the level start), the silver difference
    // for the merge in the same save: a stop before it leaves the stored
    // coins and the difference record as they were.
    void purchaseLocal(const std::string& item, const model::Price& price, std::int32_t amount = 1,
                       bool updateHud = false);
    // Gives amount × value back, the same way.
    void refundLocal(const std::string& item, const model::Price& price, std::int32_t amount = 1,
                     bool updateHud = false);
    // Queues the purchase and sends "Buy" {id: remoteID, type: item}.
    // Accepted: the price is taken off (as purchaseLocal), the local store
    // applies the purchase when the server accepted it, onSuccess. Refused:
    // the error popup, the server's gold balance when the reply gives one,
    // onFail. Offline the whole purchase completes inside this call.
    void purchaseRemote(const std::string& item, const std::string& remoteID, const model::Price& price,
                        std::int32_t amount = 1, bool updateHud = false, Callback onSuccess = {}, Callback onFail = {},
                        platform::Value additionalData = {});

    // Purchases waiting for their reply.
    std::size_t pendingCount() const { return _pending.size(); }
    // While a failure callback runs: the server refused the purchase (its
    // error popup is open); false for a purchase whose reply cannot come.
    bool failureWasRefusal() const { return _failureWasRefusal; }

private:
    struct PurchaseDataHolder {
        std::string item;
        std::string remoteID;
        model::Price price;
        std::int32_t amount = 1;
        bool updateHud = false;
        Callback onSuccess;
        Callback onFail;
        platform::Value additionalData;
    };

    PurchaseManager();
    // Moves the price's coins by `sign` × amount × value, records the change
    // and tells the top bar when asked.
    void changeCoins(const model::Price& price, std::int32_t amount, int sign, bool updateHud);
    void onPurchaseResponse(platform::Event& event);
    void onTransferFailed();
    // Fails every pending purchase, oldest first.
    void failPending(const std::string& why);
    static void callBack(const Callback& callback, const PurchaseDataHolder& purchase);

    std::unique_ptr<SaveProgressManager> _facade;
    std::deque<PurchaseDataHolder> _pending;
    platform::Listener _replyListener;
    platform::Listener _errorListener;
    // The server client follows a failed transfer with a reply {error: 1};
    // that one belongs to the purchase already failed.
    bool _failureReplyExpected = false;
    bool _failureWasRefusal = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
