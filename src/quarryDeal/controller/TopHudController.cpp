/*
 * Connects the overlay bar to the game: clicks in the view become popups or commands, bus events
 * become updates of the bar, and a booster purchase is carried from the ribbon to the answer. The
 * constructor makes the view and fills the listeners, init attaches them, and clean takes the bus
 * listeners off again. Purchase answers come later, so they hold a lifetime token and test it
 * before they touch the view. The player and the notifications are read from GlobalConfig and may
 * be null.
 */
#include "quarryDeal/controller/TopHudController.h"

#include "platform/core/Log.h"
#include "platform/display/DisplayObjectContainer.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/ShopPopup.h"

namespace quarryDeal::controller {

using config::GlobalConfig;
using interfaces::ITopHudView;
using manager::TimingEventsManager;
using platform::Value;

namespace {

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

// Joined once, so that init and clean add and remove under exactly the same name.
const std::string ENERGY_UPDATE = std::string(TimingEventsManager::TIMING_EVENT_ENERGY) + TimingEventsManager::UPDATE_SUFFIX;
const std::string UNLIMITED_UPDATE =
    std::string(TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED) + TimingEventsManager::UPDATE_SUFFIX;

TopHudController::Services defaultServices() {
    TopHudController::Services s;
    s.makeView = [] { return interfaces::makeDefaultTopHudView(); };
    return s;
}

}  // namespace

// Built on first use and then shared. A makeView put in here affects controllers constructed
// afterwards, not one that already holds its view.
TopHudController::Services& TopHudController::services() {
    static Services s = defaultServices();
    return s;
}

void TopHudController::resetServicesForTests() { services() = defaultServices(); }

TopHudController::TopHudController() {
    // Two separate fallbacks: an empty makeView is replaced by the default before the call, and a
    // factory that returns null is made good after it. The other methods use _view without a null
    // check and rely on this.
    auto make = services().makeView ? services().makeView : defaultServices().makeView;
    _view = make();
    if (!_view) _view = interfaces::makeDefaultTopHudView();

    _pauseListener.set([](platform::Event&) { bus().execute(config::CommandNames::PAUSE_GAME_COMMAND); });
    _hardListener.set([](platform::Event&) { view::ShopPopup::open(model::Price::HARD_CURRENCY); });
    _softListener.set([](platform::Event&) { view::ShopPopup::open(model::Price::SOFT_CURRENCY); });
    _giftsListener.set([](platform::Event&) {
        view::PopupFactory::instance().openPopup(config::PopupNames::GIFTS_POPUP, Value::object());
    });

    // Unlike the four above, these listeners use the controller itself; they sit on the bus from
    // init until clean.
    _resetHudListener.set([this](platform::Event& e) {
        _view->resetHud(config::ParseHelper::parseBoolean(e.data().get("instant")));
    });
    _purchaseListener.set([this](platform::Event& e) { onPurchaseBooster(e.data().asString()); });
    _energyListener.set([this](platform::Event& e) {
        _view->updateLivesProgress(e.data().get("currentProgress").asNumber(),
                                   e.data().get("targetProgress").asNumber());
    });
    _unlimitedListener.set([this](platform::Event& e) {
        // With unlimited set, the event needs no numbers; otherwise it has to carry
        // currentProgress and targetProgress, as the energy event does.
        if (e.data().get("unlimited").asBool()) _view->updateUnlimitedLivesProgress();
        else
            _view->updateLivesProgress(e.data().get("currentProgress").asNumber(),
                                       e.data().get("targetProgress").asNumber());
    });
}

TopHudController::~TopHudController() {
    // Tokens expire first, so a purchase answer that arrives later leaves the ribbon alone. The
    // view is shared through hudView() and may outlive the controller, hence its listeners are
    // taken off here.
    _lifetime.reset();
    auto& events = _view->events();
    events.removeEventListener(ITopHudView::PAUSE_GAME, _pauseListener);
    events.removeEventListener(ITopHudView::BUY_HARD_CURRENCY, _hardListener);
    events.removeEventListener(ITopHudView::BUY_SOFT_CURRENCY, _softListener);
    events.removeEventListener(ITopHudView::SHOW_GIFTS, _giftsListener);
}

void TopHudController::listenToView() {
    auto& events = _view->events();
    events.addEventListener(ITopHudView::PAUSE_GAME, _pauseListener);
    events.addEventListener(ITopHudView::BUY_HARD_CURRENCY, _hardListener);
    events.addEventListener(ITopHudView::BUY_SOFT_CURRENCY, _softListener);
    events.addEventListener(ITopHudView::SHOW_GIFTS, _giftsListener);
}

void TopHudController::init(const Value& data) {
    listenToView();
    _view->createView();
    // isUnlimited is read as a number, not as a flag, and counts as 0 when absent.
    _view->updateLives(static_cast<int>(data.get("lives").asInt()), config::ParseHelper::parseBoolean(data.get("isFull")),
                       data.get("isUnlimited").asNumber(0));
    if (GlobalConfig::notificationsData)
        _view->updateGiftsNotification(GlobalConfig::notificationsData->notificationsCount());
    bus().addEventListener(event::EventNames::RESET_HUD, _resetHudListener);
    bus().addEventListener(ITopHudView::PURCHASE_BOOSTER, _purchaseListener);
    bus().addEventListener(ENERGY_UPDATE, _energyListener);
    bus().addEventListener(UNLIMITED_UPDATE, _unlimitedListener);
}

std::shared_ptr<platform::display::DisplayObject> TopHudController::currentView() { return _view->displayObject(); }

void TopHudController::clean() {
    bus().removeEventListener(event::EventNames::RESET_HUD, _resetHudListener);
    bus().removeEventListener(ITopHudView::PURCHASE_BOOSTER, _purchaseListener);
    bus().removeEventListener(ENERGY_UPDATE, _energyListener);
    bus().removeEventListener(UNLIMITED_UPDATE, _unlimitedListener);
    // A running purchase is not cancelled here: its answer can still credit the player, but finds
    // the token expired and skips the ribbon.
    _lifetime.reset();
    if (auto shown = _view->displayObject()) shown->removeFromParent();
    _view->clean();
}

void TopHudController::updateLives(int lives, bool full, double unlimited) { _view->updateLives(lives, full, unlimited); }

void TopHudController::updateGiftsNotification(int count) { _view->updateGiftsNotification(count); }

void TopHudController::customizeHud(const std::string& sceneName) { _view->customizeHud(sceneName); }

// Finds the booster by its slot, checks the price, locks the ribbon and only then asks the
// purchase manager. Either callback releases the ribbon once it has found the booster by its dbId.
void TopHudController::onPurchaseBooster(const std::string& boosterName) {
    const auto& player = GlobalConfig::player;
    // The empty check has to come before back() below, which is undefined on an empty string. A
    // locked ribbon ends here too, so a second request during a purchase buys nothing.
    if (!player || boosterName.empty() || !_view->boosterEnabled(boosterName)) return;
    // The last character is the zero-based slot: a name ending in '2' gives '2' - '0' = 2, which
    // needs at least three boosters. One ending in 'a' gives 49 and normally fails the range test,
    // which leads to the warning.
    const int index = boosterName.back() - '0';
    const auto& boosters = player->boosters();
    const auto booster = index >= 0 && index < static_cast<int>(boosters.size()) ? boosters[index] : nullptr;
    if (!booster || !booster->price()) {
        platform::Log::warn("scenes", "the booster \"" + boosterName + "\" cannot be bought here");
        return;
    }
    auto& purchases = manager::PurchaseManager::instance();
    if (!purchases.canAfford(*booster->price())) {
        view::ShopPopup::open(model::Price::HARD_CURRENCY);
        return;
    }
    // The lock uses the name from the event and the release uses boosterIngameType(), so the two
    // strings have to agree.
    _view->enableBooster(boosterName, false);
    auto alive = _lifetime.token();
    purchases.purchaseRemote(
        manager::PurchaseManager::PURCHASE_BOOSTER, booster->dbID(), *booster->price(), 1, true,
        [this, alive](const std::string&, std::int32_t amount, const std::string& dbId, const Value&) {
            // Looked up again when the answer comes, because the player may have been replaced or
            // be gone by then.
            const auto bought = GlobalConfig::player ? GlobalConfig::player->getBoosterByDbId(dbId) : nullptr;
            if (!bought) return;
            // One unit per call: amountToBuy 3 and amount 1 give three addBooster calls.
            for (std::uint32_t i = 0; i < bought->amountToBuy() * static_cast<std::uint32_t>(amount); ++i)
                bought->addBooster();
            utils::Analytics::reportEvent(utils::Analytics::BUYINGAMEBOOSTER, Value::object({{"item", dbId}}));
            // Sent after the loop, so that value() already includes the bought units.
            bus().dispatchEventWith(std::string(event::EventNames::UPDATE) + bought->boosterIngameType(), false,
                                    Value::object({{"value", bought->value()}}));
            // The credit and the events above do not depend on the bar; this step alone needs the
            // view and so the token.
            if (!alive.expired()) _view->enableBooster(bought->boosterIngameType(), true);
        },
        [this, alive](const std::string&, std::int32_t, const std::string& dbId, const Value&) {
            const auto failed = GlobalConfig::player ? GlobalConfig::player->getBoosterByDbId(dbId) : nullptr;
            if (failed && !alive.expired()) _view->enableBooster(failed->boosterIngameType(), true);
        });
}

}  // namespace quarryDeal::controller
