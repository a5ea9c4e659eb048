// The least top HUD view: the layout "topHud" built once, shown in its map
// or level layout, with the lives, the refill countdown, the coins, the star
// totals, the coins won in the level, the booster counts and the gift count
// written into the layout's text fields where it has them. It has no
// buttons, booster slots, objective stars or combo bar of its own; the
// real HUD view takes its place.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::controller::stand_in {

class StandInTopHudView : public view::BaseView {
public:
    // The layouts of customizeHud.
    static constexpr const char* MAP_LAYOUT = "mapScene";
    static constexpr const char* LEVEL_LAYOUT = "minigameScene";

    StandInTopHudView() = default;
    ~StandInTopHudView() override;

    // Builds the bar from "topHud" once (nothing when the layout is not
    // loaded) and starts listening to the coin, level-coin, star and
    // booster-count events of the bus.
    void createView();
    bool isBuilt() const { return _bar != nullptr; }

    // The heart state: the number, then "FULL" when full, then "FOREVER"
    // and no number while unlimited is not 0. Nothing before the bar is built.
    void updateLives(int lives, bool full, double unlimited = 0);
    // The refill or unlimited countdown's time left (ms of the game clock).
    void updateLivesProgress(double nowMs, double endMs);
    // Unlimited lives for ever.
    void updateUnlimitedLivesProgress();
    void updateGiftsNotification(int count);
    // "mapScene" or "minigameScene"; a layout asked for before the bar is
    // built is applied when it is built.
    void customizeHud(const std::string& sceneName);
    // The level parts back to their start: combo counter 0.
    void resetHud(bool instant);
    // Whether a booster slot's buy ribbon takes taps.
    void enableBooster(const std::string& boosterName, bool enabled);
    bool boosterEnabled(const std::string& boosterName) const;

    // ---- state
    const std::string& layout() const { return _layout; }
    // The text of a named text field of the bar ("" when there is none).
    std::string text(const std::string& fieldName) const;
    // Whether a named part of the bar is visible (false when there is none).
    bool partVisible(const std::string& partName) const;
    int resets() const { return _resets; }

    // Empties the view and stops listening.
    void clean() override;

private:
    void setText(const std::string& fieldName, const std::string& text);
    void setVisible(const std::string& partName, bool visible);
    void applyLayout();
    void listenToBus();

    std::shared_ptr<platform::display::DisplayObjectContainer> _bar;
    std::string _layout = MAP_LAYOUT;
    std::map<std::string, bool> _lockedBoosters;
    int _resets = 0;
    platform::Lifetime _busLifetime;
};

}  // namespace quarryDeal::controller::stand_in
