// Least controllers for the scenes whose real controllers and views are not
// built yet: each shows its scene's layouts in a view and logs the data its
// init gets, so a scene change runs end to end. The top HUD also does what
// the rest of the game asks of its controller (lives, gift count and
// layouts), with a plain view made of its layout. The real controllers take
// their places in the controller factory's registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/controller/stand_in/StandInTopHudView.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::controller::stand_in {

class StandInSceneController : public interfaces::IController {
public:
    StandInSceneController(std::string className, std::vector<std::string> layoutNames,
                           std::shared_ptr<view::BaseView> view = std::make_shared<view::BaseView>());

    // Logs the data; builds the view from the layouts on the first call.
    void init(const platform::Value& data) override;
    std::shared_ptr<platform::display::DisplayObject> currentView() override { return _view; }
    // Empties the view and takes it off its layer.
    void clean() override;

    const std::string& className() const { return _className; }
    const std::vector<platform::Value>& inits() const { return _inits; }
    const std::shared_ptr<view::BaseView>& view() const { return _view; }
    bool isBuilt() const { return _built; }

protected:
    // The layouts to show for this data, bottom first.
    virtual std::vector<std::string> layoutsFor(const platform::Value& data) const;
    // Called once the view holds its layouts.
    virtual void built() {}

private:
    std::string _className;
    std::vector<std::string> _layoutNames;
    std::vector<platform::Value> _inits;
    std::shared_ptr<view::BaseView> _view;
    bool _built = false;
};

// The card game: the layout "minigameScene".
class StandInMinigameController : public StandInSceneController {
public:
    StandInMinigameController();
};

// The top HUD, over the map and over a level, made once for the whole run.
// Its view is StandInTopHudView, built from the layout "topHud" by the first
// init only. init {lives, isFull, isUnlimited} shows the lives and the gift
// count and starts listening to "resetHud", "PURCHASE_BOOSTER" and the
// "_UPDATE" events of the two lives countdowns (a second init adds no
// second listener). The buy ribbon of an empty booster slot buys one
// purchase of the booster through the purchase manager, or opens the gold
// shop when the coins do not reach.
class StandInTopHudController : public StandInSceneController {
public:
    static constexpr const char* PURCHASE_BOOSTER = "PURCHASE_BOOSTER";
    // This bar has no combo bar: a reward the level announces has "flown"
    // after this long on the "ui" clock.
    static constexpr double COMBO_REWARD_FLIGHT_S = 0.5;

    StandInTopHudController();
    ~StandInTopHudController() override;

    void init(const platform::Value& data) override;

    // Forwarded to the view.
    void updateLives(int lives, bool full, double unlimited = 0);
    void updateGiftsNotification(int count);
    void customizeHud(const std::string& sceneName);

    const std::shared_ptr<StandInTopHudView>& hudView() const { return _hudView; }

private:
    void onPurchaseBooster(const std::string& boosterName);

    std::shared_ptr<StandInTopHudView> _hudView;
    platform::Listener _resetHudListener;
    platform::Listener _purchaseListener;
    platform::Listener _energyListener;
    platform::Listener _unlimitedListener;
    platform::Listener _comboListener;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::controller::stand_in
