/*
 * Feeds the top bar's view from two sides: direct calls that pass straight through, and bus events
 * for lives, combos, resets and booster purchases. The listeners get their handlers in the
 * constructor but join the bus only in init, after the view has been built and given its first
 * values. A purchase locks the booster in the view, asks PurchaseManager, and returns through one
 * of two callbacks that may outlive this object. The _lifetime member is what those callbacks and
 * the delayed combo event are tied to.
 */
#include <string>

#include "platform/core/Log.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/stand_in/StandInSceneController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/utils/ParseHelper.h"

namespace quarryDeal::controller::stand_in {

using config::GlobalConfig;
using manager::TimingEventsManager;
using platform::Value;

namespace {
event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }
const std::string ENERGY_UPDATE = std::string(TimingEventsManager::TIMING_EVENT_ENERGY) + TimingEventsManager::UPDATE_SUFFIX;
const std::string UNLIMITED_UPDATE =
    std::string(TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED) + TimingEventsManager::UPDATE_SUFFIX;
}  // namespace

// The base class receives the view as its general type; _hudView is a second shared pointer to it
// with the concrete type. The static cast relies on the view being made as StandInTopHudView right
// here.
StandInTopHudController::StandInTopHudController()
    : StandInSceneController("TopHudController", {}, std::make_shared<StandInTopHudView>()),
      _hudView(std::static_pointer_cast<StandInTopHudView>(view())) {
    _resetHudListener.set([this](platform::Event& e) {
        _hudView->resetHud(utils::ParseHelper::parseBoolean(e.data().get("instant")));
    });
    // This event's data is the bare booster name, unlike the neighbouring listeners, which read
    // named fields of an object.
    _purchaseListener.set([this](platform::Event& e) { onPurchaseBooster(e.data().asString()); });
    _energyListener.set([this](platform::Event& e) {
        _hudView->updateLivesProgress(e.data().get("currentProgress").asNumber(),
                                      e.data().get("targetProgress").asNumber());
    });
    // A combo update without a ComboThreshold reward ends here. Otherwise the completion event
    // follows after COMBO_REWARD_FLIGHT_S, even though no flight is drawn here. The delayed call
    // keeps the reward alive through its captured pointer and does not touch this controller.
    _comboListener.set([this](platform::Event& e) {
        auto reward = e.data().get("reward").as<model::ComboThreshold>();
        if (!reward) return;
        manager::JugglerManager::instance().ui()->delayedCall(
            [reward] {
                bus().dispatchEventWith(MinigameController::COMBO_REWARD_ANIMATION_COMPLETE, false,
                                        Value::object({{"reward", Value::ref<model::ComboThreshold>(reward)}}));
            },
            COMBO_REWARD_FLIGHT_S, _lifetime);
    });
    _unlimitedListener.set([this](platform::Event& e) {
        if (e.data().get("unlimited").asBool()) _hudView->updateUnlimitedLivesProgress();
        else
            _hudView->updateLivesProgress(e.data().get("currentProgress").asNumber(),
                                          e.data().get("targetProgress").asNumber());
    });
}

// Runs before any member is destroyed, so purchase callbacks that arrive later find their token
// expired and leave _hudView alone.
StandInTopHudController::~StandInTopHudController() { _lifetime.reset(); }

void StandInTopHudController::init(const Value& data) {
    StandInSceneController::init(data);
    // The bar has to exist before the next writes, because the view's updateLives returns without
    // effect while there is no bar.
    _hudView->createView();
    // isUnlimited is read as a number, with 0 for a missing value; anything other than 0 counts as
    // unlimited.
    _hudView->updateLives(static_cast<int>(data.get("lives").asInt()),
                          utils::ParseHelper::parseBoolean(data.get("isFull")), data.get("isUnlimited").asNumber(0));
    if (GlobalConfig::notificationsData)
        _hudView->updateGiftsNotification(GlobalConfig::notificationsData->notificationsCount());
    bus().addEventListener(event::EventNames::RESET_HUD, _resetHudListener);
    bus().addEventListener(PURCHASE_BOOSTER, _purchaseListener);
    bus().addEventListener(ENERGY_UPDATE, _energyListener);
    bus().addEventListener(UNLIMITED_UPDATE, _unlimitedListener);
    bus().addEventListener(std::string(event::EventNames::UPDATE) + event::EventNames::COMBO, _comboListener);
}

void StandInTopHudController::updateLives(int lives, bool full, double unlimited) {
    _hudView->updateLives(lives, full, unlimited);
}

void StandInTopHudController::updateGiftsNotification(int count) { _hudView->updateGiftsNotification(count); }

void StandInTopHudController::customizeHud(const std::string& sceneName) { _hudView->customizeHud(sceneName); }

// The slot is the last character of the name taken as one digit, so a name ending in "2" means
// boosters[2]. A name ending in a character below '0' gives a negative index and is turned down by
// the range test. The empty check must come first, because back() needs at least one character.
void StandInTopHudController::onPurchaseBooster(const std::string& boosterName) {
    const auto& player = GlobalConfig::player;
    if (!player || boosterName.empty() || !_hudView->boosterEnabled(boosterName)) return;
    const int index = boosterName.back() - '0';
    const auto& boosters = player->boosters();
    const auto booster = index >= 0 && index < static_cast<int>(boosters.size()) ? boosters[index] : nullptr;
    if (!booster || !booster->price()) {
        platform::Log::warn("scenes", "the booster \"" + boosterName + "\" cannot be bought here");
        return;
    }
    auto& purchases = manager::PurchaseManager::instance();
    // Tested before the booster is locked, so a player sent to the shop can tap the same booster
    // again afterwards.
    if (!purchases.canAfford(*booster->price())) {
        command::support::openShopPopup(model::Price::HARD_CURRENCY);
        return;
    }
    // Locked before the request goes out: a second tap on the same name then stops at the
    // boosterEnabled test above instead of starting another purchase.
    _hudView->enableBooster(boosterName, false);
    auto alive = _lifetime.token();
    purchases.purchaseRemote(
        manager::PurchaseManager::PURCHASE_BOOSTER, booster->dbID(), *booster->price(), 1, true,
        [this, alive](const std::string&, std::int32_t amount, const std::string& dbId, const Value&) {
            // The booster is looked up again by its id in the current player, not captured from
            // the request, since the player may be gone by the time the answer comes.
            const auto bought = GlobalConfig::player ? GlobalConfig::player->getBoosterByDbId(dbId) : nullptr;
            if (!bought) return;
            // The answer's amount counts packs: with amountToBuy 3 and amount 1, addBooster runs
            // three times. This happens whether or not the controller still exists; only the view
            // call below needs it alive.
            for (std::uint32_t i = 0; i < bought->amountToBuy() * static_cast<std::uint32_t>(amount); ++i)
                bought->addBooster();
            utils::Analytics::reportEvent(utils::Analytics::BUYINGAMEBOOSTER, Value::object({{"item", dbId}}));
            // Raised after the loop so that the value sent is the new total.
            bus().dispatchEventWith(std::string(event::EventNames::UPDATE) + bought->boosterIngameType(), false,
                                    Value::object({{"value", bought->value()}}));
            if (!alive.expired()) _hudView->enableBooster(bought->boosterIngameType(), true);
        },
        [this, alive](const std::string&, std::int32_t, const std::string& dbId, const Value&) {
            const auto failed = GlobalConfig::player ? GlobalConfig::player->getBoosterByDbId(dbId) : nullptr;
            if (failed && !alive.expired()) _hudView->enableBooster(failed->boosterIngameType(), true);
        });
}

}  // namespace quarryDeal::controller::stand_in
