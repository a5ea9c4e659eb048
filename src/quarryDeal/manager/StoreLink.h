// What the Android and iOS store links share: their receipt orders (one
// request facade for all their "Order" requests), the receipts kept on disk
// until their packs are credited, and sending a kept receipt again.
//
// A receipt seen for the first time reports its outcome to the player; one
// sent again (a purchase delivered anew at start, a retry once the game is
// back online) reports only an accepted receipt, so a retry that is refused
// again only writes a log line. A receipt is sent once at a time.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "quarryDeal/interfaces/IPaymentsController.h"
#include "quarryDeal/manager/ReceiptJournal.h"

namespace quarryDeal::command {
class ReceiptOrders;
class SavePurcahseCommand;
}  // namespace quarryDeal::command

namespace quarryDeal::manager {

class StoreLink : public interfaces::IPaymentsController {
public:
    ~StoreLink() override;

    platform::Value getProductData(const std::string& productId) override;

    // Sends "Order" again for every kept receipt of this link that the server
    // has not accepted and that is not waiting for a reply.
    void retryReceipts();
    const ReceiptJournal& journal() const { return _journal; }

protected:
    explicit StoreLink(std::string vendor);
    // Makes the facade and follows the game's rebinding to the server.
    void startOrders();
    bool hasOrders() const { return _orders != nullptr; }

    // Sends the kept receipt of `key`; the answer goes to onReceiptAnswered.
    void sendReceipt(const std::string& key, bool quiet);
    bool isSending(const std::string& key) const { return _sending.count(key) != 0; }
    virtual void onReceiptAnswered(const std::string& key, const std::string& productId, bool accepted,
                                   bool quiet) = 0;

    // Reports to the store front (a quiet failure only writes a log line).
    static void reportFail(const std::string& message, bool quiet = false);
    static void reportSuccess(const std::string& productId);

    // The product details by product id: {offerPrice, offerDescription}.
    std::map<std::string, platform::Value> _details;
    ReceiptJournal _journal;
    platform::Lifetime _lifetime;

private:
    std::string _vendor;
    std::shared_ptr<command::ReceiptOrders> _orders;
    std::set<std::string> _sending;
    std::map<std::string, std::shared_ptr<command::SavePurcahseCommand>> _commands;
};

}  // namespace quarryDeal::manager
