/*
 * Stores the top bar's texts and part visibility in two maps instead of drawing them. createView
 * writes the starting values, applies the layout and subscribes to the game's event bus; after
 * that, bus events and direct update calls write to the same maps, which text() and partVisible()
 * read back. Life and gift updates before the build are dropped, while a chosen layout and booster
 * locks are remembered. The bus listeners capture the view itself, so their lifetime must end
 * before the view does.
 */
#include "quarryDeal/testing/HeadlessTopHudView.h"

#include <cmath>

#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/hud/HeartState.h"

namespace quarryDeal::testing {

using platform::Value;

namespace {
// NaN and infinity become "0", since converting them to an integer is undefined. Fractions are cut
// toward zero: 12.9 gives "12".
std::string whole(double n) { return std::to_string(static_cast<long long>(std::isfinite(n) ? n : 0)); }
}  // namespace

HeadlessTopHudView::~HeadlessTopHudView() { _busLifetime.reset(); }

void HeadlessTopHudView::createView() {
    // A second call must stop here, or every bus listener would be registered twice.
    if (_built) return;
    _built = true;
    ++_builds;
    setText("lifeCounter", "");
    setText("nextLifeCounter", manager::LanguageManager::byKey(view::hud::HeartState::FULL_KEY));
    setText("giftCounter", "0");
    setText("starsCounter", "0/0");
    setText("tipCounter", "0");
    // Without a player the two currency texts stay unwritten, and text() answers "" for them until
    // the first update event.
    if (const auto& player = config::GlobalConfig::player) {
        setText("softCurrencyTextField", whole(static_cast<double>(player->softCurrency())));
        setText("hardCurrencyTextField", whole(static_cast<double>(player->hardCurrency())));
    }
    applyLayout();
    _flights = std::make_unique<ComboRewardFlights>();

    auto& bus = event::GameEventDispatcher::instance();
    // `bus` is captured by reference only for use within this call. The listener itself keeps just
    // `this` and `part`, a pointer to a string literal, so both outlast createView.
    auto write = [this, &bus](const char* eventName, const char* part) {
        bus.addEventListener(
            eventName, [this, part](platform::Event& e) { setText(part, whole(e.data().asNumber())); }, _busLifetime);
    };
    write(UPDATE_SOFT_CURRENCY, "softCurrencyTextField");
    write(UPDATE_HARD_CURRENCY, "hardCurrencyTextField");
    write(UPDATE_TIP, "tipCounter");
    bus.addEventListener(
        UPDATE_STARS_AMOUNT,
        [this](platform::Event& e) {
            setText("starsCounter",
                    whole(e.data().get("currentAmount").asNumber()) + "/" + whole(e.data().get("totalAmount").asNumber()));
        },
        _busLifetime);
    // The initial and the update event of the combo bar carry the same field, so both feed one
    // text.
    for (const char* part : {event::EventNames::INIT, event::EventNames::UPDATE})
        bus.addEventListener(
            std::string(part) + event::EventNames::COMBO,
            [this](platform::Event& e) { setText("comboBarCounter", whole(e.data().get("currentProgress").asNumber())); },
            _busLifetime);
    for (std::size_t slot = 0; slot < model::BoosterNames::BOOSERS.size(); ++slot) {
        // Captured by value, because the listener outlives this loop pass. Slot 2, for instance,
        // writes "boostAmount_2" when the event named after BOOSERS[2] arrives.
        const std::string part = "boostAmount_" + std::to_string(slot);
        bus.addEventListener(
            std::string(event::EventNames::UPDATE) + model::BoosterNames::BOOSERS[slot],
            [this, part](platform::Event& e) { setText(part, whole(e.data().get("value").asNumber())); }, _busLifetime);
    }
}

void HeadlessTopHudView::updateLives(int lives, bool full, double unlimited) {
    if (!_built) return;
    const auto state = view::hud::HeartState::of(lives, full, unlimited);
    setText("lifeCounter", std::to_string(lives));
    setVisible("lifeCounter", state.livesShown);
    // An empty key means there is no fixed text to show, so whatever updateLivesProgress wrote
    // last stays in place.
    if (!state.countdownKey.empty()) setText("nextLifeCounter", manager::LanguageManager::byKey(state.countdownKey));
    setVisible("addLifeButton", state.plusShown);
    _heart = state.heartTexture;
}

void HeadlessTopHudView::updateLivesProgress(double nowMs, double endMs) {
    if (_built) setText("nextLifeCounter", view::hud::timeLeftText(nowMs, endMs));
}

void HeadlessTopHudView::updateUnlimitedLivesProgress() {
    if (!_built) return;
    setVisible("addLifeButton", false);
    setVisible("lifeCounter", false);
    setText("nextLifeCounter", manager::LanguageManager::byKey(view::hud::HeartState::FOREVER_KEY));
    _heart = view::hud::HeartState::HEART_INFINITE;
}

void HeadlessTopHudView::updateGiftsNotification(int count) {
    if (_built) setText("giftCounter", std::to_string(count));
}

void HeadlessTopHudView::customizeHud(const std::string& sceneName) {
    // An unknown scene name keeps the previous layout, so _layout holds one of these two names and
    // applyLayout can treat "not map" as the level.
    if (sceneName != MAP_LAYOUT && sceneName != LEVEL_LAYOUT) {
        platform::Log::warn("scenes", "the top bar has no layout for \"" + sceneName + "\"");
        return;
    }
    // Stored even before the build; createView applies it later.
    _layout = sceneName;
    if (_built) applyLayout();
}

void HeadlessTopHudView::applyLayout() {
    const bool map = _layout == MAP_LAYOUT;
    setVisible("mapElements", map);
    setVisible("languageContainer", map);
    setVisible("minigameElements", !map);
    setVisible("pauseContainer", !map);
    setVisible("langPanel", false);
    if (!map) setText("tipCounter", "0");
}

// The argument is ignored because values are set at once here. The flights exist only between
// createView and clean, hence the null check.
void HeadlessTopHudView::resetHud(bool) {
    ++_resets;
    setText("comboBarCounter", "0");
    if (_flights) _flights->reset();
}

void HeadlessTopHudView::enableBooster(const std::string& boosterName, bool enabled) {
    _lockedBoosters[boosterName] = !enabled;
}

bool HeadlessTopHudView::boosterEnabled(const std::string& boosterName) const {
    auto it = _lockedBoosters.find(boosterName);
    // A booster that was never locked or unlocked counts as enabled.
    return it == _lockedBoosters.end() || !it->second;
}

std::string HeadlessTopHudView::text(const std::string& partName) const {
    auto it = _texts.find(partName);
    return it == _texts.end() ? std::string() : it->second;
}

bool HeadlessTopHudView::partVisible(const std::string& partName) const {
    if (!_built) return false;
    auto it = _visible.find(partName);
    // A part without an entry counts as shown once the bar is built: "giftCounter" gets a text but
    // no visibility, so it answers true.
    return it == _visible.end() ? true : it->second;
}

void HeadlessTopHudView::clean() {
    // Ends the bus listeners first, so no event can write to the view while it is being taken
    // down.
    _busLifetime.reset();
    _flights.reset();
    view::BaseView::clean();
}

}  // namespace quarryDeal::testing

namespace quarryDeal::interfaces {

// Defines the interface's factory, so a program linking this file gets the headless bar; a second
// definition would clash at link time.
std::shared_ptr<ITopHudView> makeDefaultTopHudView() { return std::make_shared<testing::HeadlessTopHudView>(); }

}  // namespace quarryDeal::interfaces
