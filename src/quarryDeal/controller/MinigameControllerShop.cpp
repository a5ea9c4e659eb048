// Buying extra deck cards and jokers during a level.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::controller {

using interfaces::IMinigameView;
using model::ShopItemDescription;
using platform::Value;

namespace {
// Adapts the purchase manager to ILevelPurchases, so that the controller's steps need not know the
// manager's reply arguments.
class PurchaseManagerLink : public ILevelPurchases {
public:
    bool canAfford(const model::Price& price, int amount) override {
        return manager::PurchaseManager::instance().canAfford(price, amount);
    }
    void purchaseRemote(const std::string& type, const std::string& remoteID, const model::Price& price, int amount,
                        bool updateHud, Step onSuccess, Step onFail) override {
        // Wraps a step without arguments in the manager's callback form. The reply's contents are
        // dropped, so the caller learns only which of the two steps ran; an empty step is allowed.
        auto step = [](Step s) {
            return [s = std::move(s)](const std::string&, std::int32_t, const std::string&, const Value&) {
                if (s) s();
            };
        };
        manager::PurchaseManager::instance().purchaseRemote(type, remoteID, price, amount, updateHud,
                                                            step(std::move(onSuccess)), step(std::move(onFail)));
    }
};

// How many cards or jokers one purchase of the item gives.
// Cards or jokers a purchase adds: never more than a level can deal.
int itemAmount(const ShopItemDescription& item) {
    // Fractions are cut: 2.9 gives 2 and 0.5 gives 0. Zero, negative, infinite and NaN values give
    // 0. The upper limit is applied before the cast, because converting a double too large for int
    // is undefined.
    const double v = item.value();
    return std::isfinite(v) && v > 0 ? static_cast<int>(std::min(v, double{model::LevelDefinition::MAX_DECK_CARDS}))
                                     : 0;
}
}  // namespace

std::shared_ptr<ILevelPurchases> minigame_detail::makePurchaseManagerLink() {
    return std::make_shared<PurchaseManagerLink>();
}

// Steps passed in may capture this, as they are skipped once the token has expired. The step is
// called without a null test, so it must not be empty.
std::function<void()> MinigameController::guarded(std::function<void()> step) {
    // A reply that arrives after the clean finds the token gone.
    return [token = _lifetime.token(), step = std::move(step)] {
        if (!token.expired()) step();
    };
}

// Without a shop configuration the popup still opens, with an empty list.
void MinigameController::openHardCurrencyShop() {
    Value descriptions = Value::array();
    if (config::GlobalConfig::shop)
        for (const auto& item : config::GlobalConfig::shop->hardCurrencyDefinitions())
            descriptions.push(Value::ref<ShopItemDescription>(item));
    view::PopupFactory::instance().openPopup(
        config::PopupNames::SHOP_POPUP,
        Value::object({{"currency", model::Price::HARD_CURRENCY}, {"descriptions", descriptions}}));
}

// The purchase flow shared by cards and jokers. The member pointer lock picks the button to block,
// and onBought, which must not be empty, hands out the goods.
void MinigameController::buyItem(const std::shared_ptr<ShopItemDescription>& item, void (IMinigameView::*lock)(bool),
                                 std::function<void()> onBought) {
    if (!item || _levelEnded) return;
    if (!_purchases) {
        platform::Log::warn(minigame_detail::LOG, "no purchase service; nothing bought");
        return;
    }
    // Tested before the button is locked, so a player sent to the currency shop finds it still
    // usable.
    if (!_purchases->canAfford(item->price(), 1)) {
        openHardCurrencyShop();
        return;
    }
    ((*_currentView).*lock)(true);
    auto unlock = [this, lock] { ((*_currentView).*lock)(false); };
    // The end of the level waits for the answer (offline it comes inside the call).
    ++_pendingPurchases;
    // The amount is 1 purchase of the item; how many cards or jokers that brings is worked out
    // later by itemAmount.
    _purchases->purchaseRemote(manager::PurchaseManager::PURCHASE_SHOP_ITEM, item->dbId(), item->price(), 1, true,
                               guarded([this, unlock, onBought = std::move(onBought)] {
                                   // The goods are handed out before the purchase counts as
                                   // settled, so that a level end waiting for the answer finds
                                   // them in place.
                                   unlock();
                                   onBought();
                                   onPurchaseSettled();
                               }),
                               guarded([this, unlock] {
                                   unlock();
                                   onPurchaseSettled();
                               }));
}

// The local copy of the item goes into the callback, so the answer gives what was paid for even if
// _cardsShopItem has changed by then.
void MinigameController::onBuyCards() {
    const auto item = _cardsShopItem;
    buyItem(item, &IMinigameView::lockBuyCardsButton, [this, item] {
        // New cards go on top of the deck, so the last one added is drawn first. A null from
        // getNextCard is skipped, and fewer cards are then added.
        for (int i = itemAmount(*item); i > 0; --i)
            if (auto card = getNextCard()) _deck.push_back(card);
        // The deck view waits for the buttons to be hidden. This callback is guarded again because
        // the animation can outlast the level; the buttons return if the deck is empty at that
        // moment.
        _currentView->hideEndGameButtonsAnim(guarded([this] {
            _currentView->updateDeckView(static_cast<unsigned>(_deck.size()));
            _currentView->showEndGameButtons(_deck.empty());
        }));
        forceFail = false;
        utils::Analytics::reportEvent(utils::Analytics::BUYCARDS);
    });
}

void MinigameController::onBuyJocker() {
    const auto item = _jockerShopItem;
    buyItem(item, &IMinigameView::lockBuyJockerButton, [this, item] {
        // Jokers are appended at the back and used from the front, so those already owned go
        // first.
        for (int i = itemAmount(*item); i > 0; --i)
            if (auto jocker = _cardProvider->getNewJocker()) _jockers.push_back(jocker);
        _currentView->updateJockerView(_jockers.empty() ? nullptr : _jockers.front());
        _currentView->updateJockersCount(static_cast<unsigned>(_jockers.size()));
        forceFail = false;
        utils::Analytics::reportEvent(utils::Analytics::BUYJOKER);
    });
}

}  // namespace quarryDeal::controller
