/*
 * Builds the top bar from a named layout and keeps its texts and visible parts current. Values
 * come from the controller's calls and from bus listeners bound to _busLifetime, and both end in
 * setText or setVisible, which search the bar by part name on each call and skip names it lacks.
 * The chosen layout, the booster locks and the reset count live outside the bar, so they can be
 * set before it is built.
 */
#include "quarryDeal/controller/stand_in/StandInTopHudView.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/TextField.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/LayoutTool.h"
#include "quarryDeal/utils/ParseHelper.h"

namespace quarryDeal::controller::stand_in {

using platform::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

namespace {

constexpr const char* FULL_KEY = "hud_life_full";
constexpr const char* FOREVER_KEY = "forever_unlimited";

// The first part of that name anywhere below `root`, depth first.
std::shared_ptr<DisplayObject> findPart(const DisplayObjectContainer& root, const std::string& name) {
    // A child's whole subtree is searched before its next sibling, so a nested part wins over a
    // later sibling of the same name. The root itself is not compared.
    for (int i = 0; i < root.numChildren(); ++i) {
        auto child = root.getChildAt(i);
        if (!child) continue;
        if (child->name() == name) return child;
        if (auto group = std::dynamic_pointer_cast<DisplayObjectContainer>(child))
            if (auto found = findPart(*group, name)) return found;
    }
    return nullptr;
}

// Drops the fraction, so 12.9 becomes "12". NaN and infinities become "0", because converting them
// to an integer is undefined in C++.
std::string whole(double n) { return std::to_string(static_cast<long long>(std::isfinite(n) ? n : 0)); }

}  // namespace

// The bus listeners capture a plain pointer to this view, so their lifetime ends before the
// members they write to are destroyed.
StandInTopHudView::~StandInTopHudView() { _busLifetime.reset(); }

void StandInTopHudView::createView() {
    // A second call must stop here, or it would add another bar and register the bus listeners
    // twice. When the layout could not be prepared, _bar stays null and a later call tries again.
    if (_bar) return;
    _bar = std::dynamic_pointer_cast<DisplayObjectContainer>(
        utils::LayoutTool::prepareLayoutByName(config::SceneNames::TOP_HUD));
    if (!_bar) return;
    addChild(_bar);
    setText("lifeCounter", "");
    setText("nextLifeCounter", manager::LanguageManager::byKey(FULL_KEY));
    setText("giftCounter", "0");
    setText("starsCounter", "0/0");
    setText("tipCounter", "0");
    setVisible("newGift", false);
    // The coin counts are read from the player once; later changes arrive through the listeners
    // added below.
    if (const auto& player = config::GlobalConfig::player) {
        setText("softCurrencyTextField", whole(static_cast<double>(player->softCurrency())));
        setText("hardCurrencyTextField", whole(static_cast<double>(player->hardCurrency())));
    }
    // Needs _bar to be set already. It also brings in a layout that customizeHud stored earlier.
    applyLayout();
    listenToBus();
    platform::Log::info("scenes", "TopHudView (stand-in) shows the layout of the top bar");
}

void StandInTopHudView::listenToBus() {
    auto& bus = event::GameEventDispatcher::instance();
    // For events whose data is a bare number. The listener keeps only the field pointer, which is
    // fine for the string literals passed below, since they last as long as the program; a
    // temporary string's pointer would not.
    auto write = [this, &bus](const char* eventName, const char* field) {
        bus.addEventListener(
            eventName, [this, field](platform::Event& e) { setText(field, whole(e.data().asNumber())); },
            _busLifetime);
    };
    write("UPDATE_SOFT_CURRENCY", "softCurrencyTextField");
    write("UPDATE_HARD_CURRENCY", "hardCurrencyTextField");
    write("UPDATE_TIP", "tipCounter");
    bus.addEventListener(
        "UPDATE_STARS_AMOUNT",
        [this](platform::Event& e) {
            setText("starsCounter", whole(e.data().get("currentAmount").asNumber()) + "/" +
                                        whole(e.data().get("totalAmount").asNumber()));
        },
        _busLifetime);
    // Ties each booster's update event to the field with its slot number, such as "boostAmount_0"
    // for the first. The number is in the "value" field, the shape the controller sends after a
    // purchase. The listener copies the field name because the local string ends with each turn of
    // the loop.
    for (std::size_t slot = 0; slot < model::BoosterNames::BOOSERS.size(); ++slot) {
        const std::string field = "boostAmount_" + std::to_string(slot);
        bus.addEventListener(
            std::string(event::EventNames::UPDATE) + model::BoosterNames::BOOSERS[slot],
            [this, field](platform::Event& e) { setText(field, whole(e.data().get("value").asNumber())); },
            _busLifetime);
    }
}

void StandInTopHudView::updateLives(int lives, bool full, double unlimited) {
    if (!_bar) return;
    setText("lifeCounter", std::to_string(lives));
    // Shown first because an earlier unlimited state may have hidden it; no other method here
    // shows it again.
    setVisible("lifeCounter", true);
    if (full) setText("nextLifeCounter", manager::LanguageManager::byKey(FULL_KEY));
    // Comes after the full test so that the unlimited text wins when both hold. When neither
    // holds, nextLifeCounter keeps its text until the next countdown update.
    if (unlimited != 0) {
        setVisible("lifeCounter", false);
        setText("nextLifeCounter", manager::LanguageManager::byKey(FOREVER_KEY));
    }
    setVisible("addLifeButton", unlimited == 0 && lives < config::GameSettings::ENERGY_MAX);
}

void StandInTopHudView::updateLivesProgress(double nowMs, double endMs) {
    if (!_bar) return;
    // Milliseconds become whole seconds with the fraction cut off: now 1000 and end 66500 leave
    // 65.5 seconds, passed on as 65.
    setText("nextLifeCounter", utils::ParseHelper::autoSecondsToTime(std::trunc((endMs - nowMs) / 1000.0)));
}

void StandInTopHudView::updateUnlimitedLivesProgress() {
    if (!_bar) return;
    setVisible("addLifeButton", false);
    setVisible("lifeCounter", false);
    setText("nextLifeCounter", manager::LanguageManager::byKey(FOREVER_KEY));
}

void StandInTopHudView::updateGiftsNotification(int count) {
    if (_bar) setText("giftCounter", std::to_string(count));
}

void StandInTopHudView::customizeHud(const std::string& sceneName) {
    // Unknown names are turned away before anything is stored, so _layout is always one of the two
    // constants. applyLayout depends on this when it treats "not the map" as the level.
    if (sceneName != MAP_LAYOUT && sceneName != LEVEL_LAYOUT) {
        platform::Log::warn("scenes", "the top bar has no layout for \"" + sceneName + "\"");
        return;
    }
    _layout = sceneName;
    if (_bar) applyLayout();
}

void StandInTopHudView::applyLayout() {
    const bool map = _layout == MAP_LAYOUT;
    setVisible("mapElements", map);
    setVisible("languageContainer", map);
    setVisible("minigameElements", !map);
    setVisible("pauseContainer", !map);
    setVisible("langPanel", false);
    // The coins won start from zero whenever the level layout is applied, including when it is
    // applied again.
    if (!map) setText("tipCounter", "0");
}

void StandInTopHudView::resetHud(bool instant) {
    // Counted even without a bar. The instant flag changes only the log line, as nothing is
    // animated here.
    ++_resets;
    setText("comboBarCounter", "0");
    platform::Log::debug("scenes", std::string("TopHudView (stand-in) reset") + (instant ? " at once" : ""));
}

void StandInTopHudView::enableBooster(const std::string& boosterName, bool enabled) {
    _lockedBoosters[boosterName] = !enabled;
}

// A name that was never set counts as enabled. The map stores the opposite, true for locked, and
// clean() does not empty it.
bool StandInTopHudView::boosterEnabled(const std::string& boosterName) const {
    auto it = _lockedBoosters.find(boosterName);
    return it == _lockedBoosters.end() || !it->second;
}

std::string StandInTopHudView::text(const std::string& fieldName) const {
    auto field = _bar ? std::dynamic_pointer_cast<platform::display::TextField>(findPart(*_bar, fieldName)) : nullptr;
    return field ? field->text() : std::string();
}

bool StandInTopHudView::partVisible(const std::string& partName) const {
    auto part = _bar ? findPart(*_bar, partName) : nullptr;
    return part && part->visible();
}

// Only the first part with that name is considered; if it is not a TextField, nothing is written,
// even when a later part would fit.
void StandInTopHudView::setText(const std::string& fieldName, const std::string& text) {
    if (!_bar) return;
    if (auto field = std::dynamic_pointer_cast<platform::display::TextField>(findPart(*_bar, fieldName)))
        field->setText(text);
}

void StandInTopHudView::setVisible(const std::string& partName, bool visible) {
    if (!_bar) return;
    if (auto part = findPart(*_bar, partName)) part->setVisible(visible);
}

// The listeners stop first, so no bus event writes to the bar while the base class takes the view
// apart. With _bar null, later writes do nothing and text() returns an empty string.
void StandInTopHudView::clean() {
    _busLifetime.reset();
    view::BaseView::clean();
    _bar = nullptr;
}

}  // namespace quarryDeal::controller::stand_in
