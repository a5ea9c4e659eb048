// The top bar without a display, for tests and tools: it keeps what the bar
// on screen would show under the names of the layout's parts ("lifeCounter",
// "nextLifeCounter", "giftCounter", "starsCounter", "tipCounter",
// "softCurrencyTextField", "hardCurrencyTextField", "boostAmount_" + N,
// "comboBarCounter") and
// which parts show ("mapElements", "minigameElements", "languageContainer",
// "pauseContainer", "addLifeButton"), with the heart's texture name, by the
// same rules as TopHudView. Numbers are set at once, without rolling.
// raise() stands for a tap on one of the bar's buttons. Combo rewards fly
// and land as on the bar on screen (ComboRewardFlights), from the build on.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "quarryDeal/interfaces/ITopHudView.h"
#include "quarryDeal/testing/ComboRewardFlights.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::testing {

class HeadlessTopHudView : public view::BaseView, public interfaces::ITopHudView {
public:
    HeadlessTopHudView() = default;
    ~HeadlessTopHudView() override;

    void createView() override;
    bool isBuilt() const override { return _built; }
    void updateLives(int lives, bool full = false, double unlimited = 0) override;
    void updateLivesProgress(double nowMs, double endMs) override;
    void updateUnlimitedLivesProgress() override;
    void updateGiftsNotification(int count) override;
    void customizeHud(const std::string& sceneName) override;
    void enableBooster(const std::string& boosterName, bool enabled) override;
    bool boosterEnabled(const std::string& boosterName) const override;
    void resetHud(bool instant) override;
    std::shared_ptr<platform::display::DisplayObject> displayObject() override { return shared_from_this(); }
    platform::EventDispatcher& events() override { return *this; }
    void clean() override;

    // A tap on the button that raises `viewEvent` on the view.
    void raise(const std::string& viewEvent) { dispatchEventWith(viewEvent); }

    // ---- state
    const std::string& layout() const { return _layout; }
    // The text of a part ("" when none was written).
    std::string text(const std::string& partName) const;
    bool partVisible(const std::string& partName) const;
    const std::string& heartTexture() const { return _heart; }
    int resets() const { return _resets; }
    int builds() const { return _builds; }
    const ComboRewardFlights* comboFlights() const { return _flights.get(); }

private:
    void setText(const std::string& part, const std::string& text) { _texts[part] = text; }
    void setVisible(const std::string& part, bool visible) { _visible[part] = visible; }
    void applyLayout();

    bool _built = false;
    int _builds = 0;
    std::string _layout = MAP_LAYOUT;
    std::string _heart;
    std::map<std::string, std::string> _texts;
    std::map<std::string, bool> _visible;
    std::map<std::string, bool> _lockedBoosters;
    int _resets = 0;
    std::unique_ptr<ComboRewardFlights> _flights;
    platform::Lifetime _busLifetime;
};

}  // namespace quarryDeal::testing
