// The top bar's display as its controller drives it. TopHudView (the bar on
// screen) and testing::HeadlessTopHudView (tests and tools) implement it.
//
// The four events a bar raises on itself (events()), heard by its
// controller: PAUSE_GAME, BUY_SOFT_CURRENCY, BUY_HARD_CURRENCY, SHOW_GIFTS.
// The bus events it hears and raises are named here as well.
#pragma once

#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace platform::display {
class DisplayObject;
}

namespace quarryDeal::interfaces {

class ITopHudView {
public:
    // ---- raised on the view
    static constexpr const char* PAUSE_GAME = "pauseGame";
    static constexpr const char* BUY_SOFT_CURRENCY = "buySoftCurrency";
    static constexpr const char* BUY_HARD_CURRENCY = "buyHardCurrency";
    static constexpr const char* SHOW_GIFTS = "showGifts";
    // ---- bus
    static constexpr const char* UPDATE_SOFT_CURRENCY = "UPDATE_SOFT_CURRENCY";
    static constexpr const char* UPDATE_HARD_CURRENCY = "UPDATE_HARD_CURRENCY";
    static constexpr const char* UPDATE_TIP = "UPDATE_TIP";
    static constexpr const char* UPDATE_STARS_AMOUNT = "UPDATE_STARS_AMOUNT";
    static constexpr const char* ENABLE_BOOSTER_VIEW = "ENABLE_BOOSTER_VIEW";
    static constexpr const char* DISABLE_BOOSTER_VIEW = "DISABLE_BOOSTER_VIEW";
    static constexpr const char* ENABLE_BOOSTER = "enableBooster";
    static constexpr const char* DISABLE_BOOSTER = "DISABLE_BOOSTER";
    static constexpr const char* PURCHASE_BOOSTER = "PURCHASE_BOOSTER";
    static constexpr const char* COMBO_REWARD_ANIMATION_COMPLETE = "comboRewardAnimationComplete";
    // ---- the two looks of customizeHud
    static constexpr const char* MAP_LAYOUT = "mapScene";
    static constexpr const char* LEVEL_LAYOUT = "minigameScene";

    virtual ~ITopHudView() = default;

    // Builds the bar once; later calls change nothing.
    virtual void createView() = 0;
    virtual bool isBuilt() const = 0;

    // Lives, their full state and the heart of the unlimited value (0 none,
    // negative for ever, positive an end). Nothing before the bar is built.
    virtual void updateLives(int lives, bool full = false, double unlimited = 0) = 0;
    // The countdown text: the time left from `nowMs` to `endMs`.
    virtual void updateLivesProgress(double nowMs, double endMs) = 0;
    // Unlimited lives for ever.
    virtual void updateUnlimitedLivesProgress() = 0;
    virtual void updateGiftsNotification(int count) = 0;
    // "mapScene" or "minigameScene"; anything else is logged and ignored.
    virtual void customizeHud(const std::string& sceneName) = 0;
    // Whether the buy ribbon of that booster's slot takes taps.
    virtual void enableBooster(const std::string& boosterName, bool enabled) = 0;
    virtual bool boosterEnabled(const std::string& boosterName) const = 0;
    // The level parts back to their start for a new level.
    virtual void resetHud(bool instant) = 0;

    // What goes onto the HUD layer.
    virtual std::shared_ptr<platform::display::DisplayObject> displayObject() = 0;
    // Where the view raises its four events.
    virtual platform::EventDispatcher& events() = 0;
    // Removes the view's listeners and its display children.
    virtual void clean() = 0;
};

// The bar a HUD controller gets when nobody injected one: the headless bar
// (testing::HeadlessTopHudView, which defines this). The program injects
// the real one.
std::shared_ptr<ITopHudView> makeDefaultTopHudView();

}  // namespace quarryDeal::interfaces
