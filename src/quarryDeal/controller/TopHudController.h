// The controller of the overlay scene "topHud": the bar over the map and
// over a level, made once and kept for the whole run.
//
// Made: the view (services().makeView), not built. init {lives, isFull,
// isUnlimited}: listens to the view's four events, builds the view (once),
// shows the lives and the gift count, and listens on the bus to "resetHud",
// "PURCHASE_BOOSTER" and the "_UPDATE" events of the two lives countdowns.
// Listeners have identity, so a second init (after a late login) adds none
// twice and builds nothing twice.
//
// The view's events: the gift box opens the gifts popup, the plus buttons at
// the coins the silver or gold shop, the pause button runs
// "pauseGameCommand". The buy ribbon of an empty booster slot buys one
// purchase of the booster through the purchase manager, its ribbon locked
// until the answer, or opens the gold shop when the coins do not reach.
//
// Combo rewards land when the bar's combo bar has flown them; the bar sends
// "comboRewardAnimationComplete" {reward} itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/interfaces/ITopHud.h"
#include "quarryDeal/interfaces/ITopHudView.h"

namespace quarryDeal::controller {

class TopHudController : public interfaces::IController, public interfaces::ITopHud {
public:
    struct Services {
        // The bar; the default is the headless bar.
        std::function<std::shared_ptr<interfaces::ITopHudView>()> makeView;
    };
    static Services& services();
    static void resetServicesForTests();

    TopHudController();
    ~TopHudController() override;

    void init(const platform::Value& data) override;
    std::shared_ptr<platform::display::DisplayObject> currentView() override;
    // Stops listening, takes the view off its layer and cleans it.
    void clean() override;

    // ---- ITopHud: forwarded to the view
    void updateLives(int lives, bool full, double unlimited = 0) override;
    void updateGiftsNotification(int count) override;
    void customizeHud(const std::string& sceneName) override;

    const std::shared_ptr<interfaces::ITopHudView>& hudView() const { return _view; }

private:
    void listenToView();
    void onPurchaseBooster(const std::string& boosterName);

    std::shared_ptr<interfaces::ITopHudView> _view;
    platform::Listener _pauseListener, _hardListener, _softListener, _giftsListener;
    platform::Listener _resetHudListener, _purchaseListener, _energyListener, _unlimitedListener;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::controller
