// The shop: one popup for one currency ({currency: "hard_currency",
// "soft_currency" or "heart_currency", descriptions: the catalogue's list of
// that currency}), built from the layout "shopPopup", whose container
// currency + "Container" holds six slots "slot_0" to "slot_5". Any other
// currency is logged and taken as gold; without a list the catalogue's list
// of the currency is shown.
//
// Packs fill the slots from slot_5 downward in list order (the first pack in
// slot_5, the sixth in slot_0, later ones not shown); a slot missing from the
// layout is logged and skipped, and its pack goes into the next slot down.
//
// A tap on a pack locks every slot. A real-money pack goes to the store front
// (MobilePaymentsManager::buyProduct) and the slots unlock at once; the store
// credits it. A coin pack the player can afford is bought with "Buy" through
// PurchaseManager and credited here when accepted (lives, unlimited lives,
// silver); the slots stay locked until the reply, and either reply closes the
// shop. A reply after the shop has gone still credits. A coin pack the player
// cannot afford closes the shop, and for silver and lives packs the gold shop
// follows in the default layer's queue.
//
// The close button ends with "close"; the shop closes itself after a coin
// purchase or an unaffordable tap with no exit code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/ShopItem.h"

namespace quarryDeal::view {

class ShopPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "shopPopup";
    static constexpr const char* HEADER_KEY = "shop_poptop";
    static constexpr const char* CONTAINER_SUFFIX = "Container";
    static constexpr const char* SLOT_PREFIX = "slot_";
    static constexpr int SLOT_COUNT = 6;

    explicit ShopPopup(platform::Value data = {});

    // The catalogue's list of a Price currency, as reference values.
    static platform::Value descriptionsFor(const std::string& currency);
    // The shop of that currency with its list, queued on the default layer.
    static std::shared_ptr<BasePopup> open(const std::string& currency);

    const std::string& currency() const { return _currency; }
    // The filled slots, in list order.
    const std::vector<ShopItemPtr>& items() const { return _items; }
    // The pack of the last tap, or null.
    const model::ShopItemPtr& itemBeingBought() const { return _buying; }

    void clean() override;

private:
    void fillSlots(const platform::Value& descriptions);
    void onBuyTapped(const model::ShopItemPtr& item);
    void lockAll(bool locked);
    // Leaves without an exit code.
    void closeSelf();
    static void credit(const model::ShopItemDescription& item);

    std::string _currency;
    std::vector<ShopItemPtr> _items;
    model::ShopItemPtr _buying;
};

}  // namespace quarryDeal::view
