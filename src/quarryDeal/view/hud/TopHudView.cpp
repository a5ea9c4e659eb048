/*
 * Runs the top bar for both the map and a level from one layout tree. createView finds the two
 * groups, builds buttons, lives, gifts, stars, booster slots and counters, then subscribes to the
 * bus; customizeHud switches between the groups. Taps go out as this view's own events, as bus
 * events or straight to a popup, and new values come back through bus events and the update
 * methods. The last lives values are stored so that the display can be drawn again after a
 * language change. Listeners hang on _lifetime, which clean() resets before it cleans the parts.
 */
#include "quarryDeal/view/hud/TopHudView.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/hud/HeartState.h"
#include "quarryDeal/view/popups/PopupParts.h"
#include "quarryDeal/view/popups/ShopPopup.h"

namespace quarryDeal::view::hud {

using config::FontNames;
using config::GlobalConfig;
using manager::LanguageManager;
using platform::Value;
using platform::display::DisplayObjectContainer;
using platform::display::TextField;
namespace parts = popup_parts;

namespace {

constexpr const char* CHANNEL = "scenes";
constexpr double SCALE = 1.28;  // design units to the stage

// Moves in stage units, as the bar's corrections give them.
constexpr double LIVES_SHIFT_X = -19;
constexpr double STARS_SHIFT_X = -55;
constexpr double STARS_SHIFT_X_MORE = -15;

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

platform::display::TexturePtr texture(const std::string& name) {
    return manager::MainAssetManager::instance().getTexture(name);
}

// Shifts a part from where it stands, so a second call would shift it again; use it only while
// building. A null part is ignored, which lets callers pass optional layout parts unchecked.
void move(const std::shared_ptr<platform::display::DisplayObject>& part, double dx, double dy = 0) {
    if (!part) return;
    part->setX(part->x() + dx);
    part->setY(part->y() + dy);
}

// Sets absolute values, so unlike move() it can be repeated with the same result, as applyLayout
// does at each scene change.
void place(const std::shared_ptr<platform::display::DisplayObject>& part, double scale, double x, double y) {
    if (!part) return;
    part->setScaleX(scale);
    part->setScaleY(scale);
    part->setX(x);
    part->setY(y);
}

// NaN and infinities in event data count as 0, and fractions are cut, so 12.9 shows as 12.
int whole(double n) { return std::isfinite(n) ? static_cast<int>(n) : 0; }

// Sets the three scene subgroups, not the group above them. They change together, which is why the
// sound button can read its starting state from COMMON alone.
void muteEffects(bool muted) {
    auto& effects = platform::sound::SoundManager::instance().group(TopHudView::SOUNDS_GROUP);
    for (const char* sub : {config::SceneNames::COMMON, config::SceneNames::MAP, config::SceneNames::MINIGAME})
        effects.group(sub).setMuted(muted);
    platform::sound::SoundManager::instance().saveMuteStates();
}

void muteMusic(bool muted) {
    platform::sound::SoundManager::instance().group(TopHudView::MUSIC_GROUP).setMuted(muted);
    platform::sound::SoundManager::instance().saveMuteStates();
}

}  // namespace

// The ui clock is attached only when there is a root clock to carry it.
TopHudView::TopHudView() {
    auto& clocks = manager::JugglerManager::instance();
    if (clocks.root()) clocks.attach(clocks.ui());
}

// The bus outlives this view and its listeners capture this, so they have to end here even when
// clean() was not called.
TopHudView::~TopHudView() { _lifetime.reset(); }

// Gives null before the tree is built as well as for a name the layout lacks.
std::shared_ptr<DisplayObjectContainer> TopHudView::rootPart(const std::string& name) const {
    return _tree ? parts::groupIn(_tree.get(), name) : nullptr;
}

void TopHudView::createView() {
    // A second build would shift the parts again and double the listeners. After a failed layout
    // _tree is still null, so a later call tries again.
    if (_tree) return;
    _tree = std::dynamic_pointer_cast<DisplayObjectContainer>(view::LayoutTool::prepareLayoutByName(LAYOUT));
    if (!_tree) {
        platform::Log::error(CHANNEL, "the top bar has no layout \"" + std::string(LAYOUT) + "\"; it stays empty");
        return;
    }
    addChild(_tree);
    _map = rootPart("mapElements");
    _level = rootPart("minigameElements");
    // A missing group becomes an empty sprite outside the tree, so the build steps and applyLayout
    // can use _map and _level without null checks.
    if (!_map) _map = std::make_shared<platform::display::Sprite>();
    if (!_level) _level = std::make_shared<platform::display::Sprite>();

    for (const char* name : {"heart_icon", "lifeCounter", "nextLifeCounter", "heartsContainer", "addLifeButton"})
        move(_map->getChildByName(name), LIVES_SHIFT_X);
    move(_map->getChildByName("starsCounter"), STARS_SHIFT_X);

    // The combo bar.
    _combo = std::make_unique<ComboBar>(_level, std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()));

    // The order matters at the end: the bus handlers use the counters without a check, so
    // buildCounters comes before listenToBus, and applyLayout places what the earlier steps made.
    buildButtons();
    buildLives();
    buildGiftBox();
    buildLevelParts();
    buildCounters();
    listenToBus();
    applyLayout();
    platform::Log::info(CHANNEL, "TopHudView built from the layout \"" + std::string(LAYOUT) + "\"");
}

std::shared_ptr<platform::ui::Button> TopHudView::holderButton(const std::string& holderName,
                                                               std::shared_ptr<platform::ui::Button> button) {
    // On success the very button passed in comes back, now inside the holder; without a holder the
    // result is null and callers skip their setup.
    auto holder = rootPart(holderName);
    if (!holder) {
        platform::Log::warn(CHANNEL, "the top bar's layout has no \"" + holderName + "\"");
        return nullptr;
    }
    // The holder's first child becomes the button's skin. The button takes its size first, and the
    // position is set to 0 because it now counts from the button and not from the holder.
    auto background = holder->numChildren() > 0 ? holder->getChildAt(0) : nullptr;
    if (background) {
        button->setSize(background->width(), background->height());
        background->removeFromParent();
        background->setX(0);
        background->setY(0);
        button->setDefaultSkin(background);
    }
    holder->addChild(button);
    return button;
}

std::shared_ptr<platform::ui::Button> TopHudView::plusIn(DisplayObjectContainer* parent, const std::string& holderName) {
    auto holder = parent ? parts::groupIn(parent, holderName) : nullptr;
    if (!holder) return nullptr;
    // Measured before the children go, because an empty container has no size of its own. Without
    // a usable size the button keeps the one it gets from its style.
    const double w = holder->width(), h = holder->height();
    holder->removeChildren(0, -1, true);
    auto button = std::make_shared<platform::ui::Button>();
    button->setStyleName(Theme::PURPLE_PLUS_BUTTON);
    if (w > 0 && h > 0) button->setSize(w, h);
    holder->addChild(button);
    return button;
}

void TopHudView::tooltipOnHover(const std::shared_ptr<platform::ui::Button>& button, const std::string& key,
                                const std::string& side) {
    if (!button) return;
    // The listener is stored in the button, so a shared pointer would make the button keep itself
    // alive.
    std::weak_ptr<platform::ui::Button> weak = button;
    // The text is looked up by key at each hover, so tooltips follow a language switch without
    // being built again.
    button->addEventListener(
        platform::ui::UiEvents::STATE_CHANGE,
        [weak, key, side](platform::Event& e) {
            auto origin = weak.lock();
            if (origin && e.data().asString() == "hover")
                ButtonCallout::show(CalloutFactory::instance().smallText(LanguageManager::byKey(key)), origin, side,
                                    false);
        },
        _lifetime);
}

void TopHudView::buildButtons() {
    // Pause.
    _pauseButton = holderButton("pauseContainer", std::make_shared<platform::ui::Button>());
    if (_pauseButton) {
        if (auto icon = texture(PAUSE_ICON)) {
            _pauseButton->setIcon(icon);
            _pauseButton->setHoverIcon(icon);
        }
        _pauseButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(PAUSE_GAME); }, _lifetime);
        tooltipOnHover(_pauseButton, "hud_pause_button", "left");
    }

    // Language.
    _language = std::make_unique<LanguageSwitch>(rootPart("languageContainer"), rootPart("langPanel"));
    // The lives text was written in the previous language; once the new file is in force it is
    // looked up and written again.
    _language->setOnLanguageLoaded([this] { showLivesState(); });

    // Sound and music, selected while muted.
    auto& sounds = platform::sound::SoundManager::instance();
    auto toggle = [this](const std::string& holder, const char* idle, const char* hover, bool muted,
                         void (*apply)(bool), const char* tooltipKey) {
        // The cast is sound because holderButton returns either the ToggleButton given to it or
        // null.
        auto button = std::static_pointer_cast<platform::ui::ToggleButton>(
            holderButton(holder, std::make_shared<platform::ui::ToggleButton>()));
        if (!button) return button;
        if (auto t = texture(idle)) button->setIcon(t);
        if (auto t = texture(hover)) button->setHoverIcon(t);
        if (auto t = texture(SOUND_MUSIC_OFF)) button->setSelectedIcon(t);
        // Set before the CHANGE listener is added, so showing the stored state does not mute and
        // save again.
        button->setSelected(muted);
        std::weak_ptr<platform::ui::ToggleButton> weak = button;
        button->addEventListener(
            platform::ui::UiEvents::CHANGE,
            [weak, apply](platform::Event&) {
                if (auto b = weak.lock()) apply(b->isSelected());
            },
            _lifetime);
        tooltipOnHover(button, tooltipKey, "left");
        return button;
    };
    _soundButton = toggle("soundsContainer", SOUND_IDLE, SOUND_HOVER,
                          sounds.group(SOUNDS_GROUP).group(config::SceneNames::COMMON).isMuted(), muteEffects,
                          "hud_sound_button");
    _musicButton =
        toggle("musicContainer", MUSIC_IDLE, MUSIC_HOVER, sounds.group(MUSIC_GROUP).isMuted(), muteMusic, "button_music");

    // The holder is emptied and gets no button, so nothing shows in its place.
    if (auto fullscreen = rootPart("fullscreenContainer")) fullscreen->removeChildren(0, -1, true);

    // The plus at the lives opens the lives shop.
    _addLifeButton = plusIn(_map.get(), "addLifeButton");
    if (_addLifeButton) {
        // Opens the popup directly, while the pluses at the currencies dispatch events and leave
        // the response to the listener.
        _addLifeButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED,
            [](platform::Event&) { ShopPopup::open(model::Price::HEART_CURRENCY); }, _lifetime);
        tooltipOnHover(_addLifeButton, "hud_add_life_button", "down");
    }
}

void TopHudView::buildLives() {
    // Reads as full until updateLives or updateLivesProgress brings the real state.
    _nextLifeCounter =
        parts::fillText(_map.get(), "nextLifeCounter", LanguageManager::byKey(HeartState::FULL_KEY), FontNames::MAIN_FONT);
    _lifeCounter = parts::fillText(_map.get(), "lifeCounter", "", FontNames::MAIN_FONT);
    move(_lifeCounter, 2, 3);
    _heartGroup = parts::groupIn(_map.get(), "heart_icon");
}

void TopHudView::buildGiftBox() {
    if (auto holder = parts::groupIn(_map.get(), "giftBoxContainer")) {
        holder->removeChildren(0, -1, true);
        _giftButton = std::make_shared<platform::ui::Button>();
        if (auto t = texture(GIFT_CLOSED)) _giftButton->setDefaultSkin(t);
        if (auto t = texture(GIFT_OPEN)) _giftButton->setHoverSkin(t);
        _giftButton->setClickSound(GIFT_SOUND);
        place(_giftButton, 0.85, 40, 15);
        _giftButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(SHOW_GIFTS); }, _lifetime);
        holder->addChild(_giftButton);
    }
    // Stays at 0 until updateGiftsNotification brings a count.
    _giftCounter = parts::fillText(_map.get(), "giftCounter", "0", FontNames::MAIN_FONT);
    if (auto marker = _map->getChildByName("newGift")) marker->setVisible(false);
}

void TopHudView::buildCounters() {
    // The player gives only the starting amounts, 0 without a player; later changes arrive as bus
    // events.
    const auto& player = GlobalConfig::player;
    auto counter = [](DisplayObjectContainer* parent, const std::string& name, int value) {
        // The counter is made even when its text field is missing, so _soft, _hard and _tip exist
        // for the bus handlers in any case.
        auto field = parent ? parts::fillText(parent, name, std::to_string(value), FontNames::MAIN_FONT) : nullptr;
        auto made = std::make_unique<AnimatedCounter>(field);
        made->updateValue(value, true);
        return made;
    };
    _soft = counter(parts::groupIn(_map.get(), "softCurrencyContainer").get(), "softCurrencyTextField",
                    player ? whole(static_cast<double>(player->softCurrency())) : 0);
    _hard = counter(rootPart("hardCurrencyContainer").get(), "hardCurrencyTextField",
                    player ? whole(static_cast<double>(player->hardCurrency())) : 0);
    _tip = counter(_level.get(), "tipCounter", 0);

    _softPlus = plusIn(_map.get(), "softCurrencyButton");
    if (_softPlus) {
        _softPlus->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(BUY_SOFT_CURRENCY); },
            _lifetime);
        tooltipOnHover(_softPlus, "hud_add_soft_button", "down");
    }
    _hardPlus = plusIn(_tree.get(), "hardCurrencyButton");
    if (_hardPlus) {
        _hardPlus->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(BUY_HARD_CURRENCY); },
            _lifetime);
        tooltipOnHover(_hardPlus, "hud_add_hard_button", "down");
    }
    _starsCounter = parts::fillText(_map.get(), "starsCounter", "0/0", FontNames::MAIN_FONT);
    move(_starsCounter, STARS_SHIFT_X_MORE);
}

void TopHudView::listenToBus() {
    bus().addEventListener(
        UPDATE_SOFT_CURRENCY, [this](platform::Event& e) { _soft->updateValue(whole(e.data().asNumber())); },
        _lifetime);
    bus().addEventListener(
        UPDATE_HARD_CURRENCY, [this](platform::Event& e) { _hard->updateValue(whole(e.data().asNumber())); },
        _lifetime);
    bus().addEventListener(
        UPDATE_TIP, [this](platform::Event& e) { _tip->updateValue(whole(e.data().asNumber())); }, _lifetime);
    // Stars come as two numbers in one event: a currentAmount of 12 and a totalAmount of 60 read
    // 12/60.
    bus().addEventListener(
        UPDATE_STARS_AMOUNT,
        [this](platform::Event& e) {
            if (_starsCounter)
                _starsCounter->setText(std::to_string(whole(e.data().get("currentAmount").asNumber())) + "/" +
                                       std::to_string(whole(e.data().get("totalAmount").asNumber())));
        },
        _lifetime);
    // One loop registers both events with opposite flags. The capture on = on copies the value,
    // since C++17 does not let a lambda capture a structured binding by name.
    for (const auto& [eventName, on] : {std::pair{ENABLE_BOOSTER_VIEW, true}, std::pair{DISABLE_BOOSTER_VIEW, false}})
        bus().addEventListener(
            eventName,
            [this, on = on](platform::Event&) {
                for (const auto& slot : _slots)
                    if (slot) slot->touchable(on);
            },
            _lifetime);
}

void TopHudView::buildLevelParts() {
    // A star is made even when its group is missing; it then logs a warning, shows nothing and
    // follows no events.
    for (int n = 0; n < static_cast<int>(_stars.size()); ++n)
        _stars[static_cast<std::size_t>(n)] =
            std::make_unique<ObjectiveStar>(parts::groupIn(_level.get(), "objectiveStar_" + std::to_string(n)), n);

    const auto& player = GlobalConfig::player;
    for (int n = 0; n < static_cast<int>(_slots.size()); ++n) {
        const auto index = static_cast<std::size_t>(n);
        std::optional<model::Price> price;
        // The player may have fewer boosters than there are slots, or an empty entry; the price
        // then stays unset and the slot is still built.
        if (player && index < player->boosters().size() && player->boosters()[index])
            price = player->boosters()[index]->price();
        auto card = parts::groupIn(_level.get(), "boostContainer_" + std::to_string(n));
        auto count = parts::groupIn(_level.get(), "boostAmount_" + std::to_string(n));
        // A slot without its layout parts stays null and the others keep their numbers, so loops
        // over _slots have to test each entry.
        if (!card || !count) {
            platform::Log::warn(CHANNEL, "the top bar's layout has no booster slot " + std::to_string(n));
            continue;
        }
        auto& slot = _slots[index];
        slot = std::make_unique<BoosterView>(card, count, n, price);
        slot->addEventListener(BoosterView::TAPPED, [this, n](platform::Event&) { onSlotTapped(n); }, _lifetime);
        // The slot number doubles as the index into BOOSERS, so both have to keep the same order.
        slot->addEventListener(
            BoosterView::BUY,
            [n](platform::Event&) {
                bus().dispatchEventWith(PURCHASE_BOOSTER, false, model::BoosterNames::BOOSERS[static_cast<std::size_t>(n)]);
            },
            _lifetime);
    }
}

// Slots 0 to 2 act as a switch with at most one on. With slot 1 selected, tapping 1 turns it off
// and sends DISABLE_BOOSTER; tapping 2 instead moves the selection and sends only ENABLE_BOOSTER
// for 2. Higher slots are never selected here, so each tap on them sends ENABLE_BOOSTER.
void TopHudView::onSlotTapped(int slot) {
    int wasSelected = -1;
    // The selection has to be read before the next loop clears it, or a second tap on the same
    // slot could not be told from a first one.
    for (const auto& s : _slots)
        if (s && s->selected()) wasSelected = s->slot();
    for (const auto& s : _slots)
        if (s) s->deSelect();
    const std::string name = model::BoosterNames::BOOSERS[static_cast<std::size_t>(slot)];
    if (slot <= 2) {
        if (wasSelected == slot) {
            bus().dispatchEventWith(DISABLE_BOOSTER, false, name);
            return;
        }
        // Needs no null test, because the tap came from a slot that was built.
        _slots[static_cast<std::size_t>(slot)]->select();
    }
    bus().dispatchEventWith(ENABLE_BOOSTER, false, name);
}

// A number out of range, -1 included, gives null just like a slot that was not built, so callers
// test only the pointer.
BoosterView* TopHudView::boosterSlot(int n) const {
    return n >= 0 && n < static_cast<int>(_slots.size()) ? _slots[static_cast<std::size_t>(n)].get() : nullptr;
}

ObjectiveStar* TopHudView::objectiveStar(int n) const {
    return n >= 0 && n < static_cast<int>(_stars.size()) ? _stars[static_cast<std::size_t>(n)].get() : nullptr;
}

// Stores the values before drawing, so showLivesState can repeat the drawing later without its
// caller. Before createView the call is dropped and nothing is stored.
void TopHudView::updateLives(int lives, bool full, double unlimited) {
    if (!_tree) return;
    _lives = lives;
    _full = full;
    _unlimited = std::isfinite(unlimited) ? unlimited : 0;
    _livesShown = true;
    showLivesState();
}

void TopHudView::showLivesState() {
    // _livesShown keeps a language load from drawing lives before any were given.
    if (!_tree || !_livesShown) return;
    const auto state = HeartState::of(_lives, _full, _unlimited);
    if (_lifeCounter) {
        // The number is written even while hidden, so it is right when the unlimited time ends and
        // it shows again.
        _lifeCounter->setText(std::to_string(_lives));
        _lifeCounter->setVisible(state.livesShown);
    }
    // An empty key means a countdown is running; its text stays until updateLivesProgress writes
    // the next one.
    if (_nextLifeCounter && !state.countdownKey.empty())
        _nextLifeCounter->setText(LanguageManager::byKey(state.countdownKey));
    if (_addLifeButton) _addLifeButton->setVisible(state.plusShown);
    if (_heartGroup) {
        // The heart is rebuilt at each call so that no old image stays below the new one; a
        // texture that is not found leaves the group empty.
        _heartGroup->removeChildren(0, -1, true);
        if (auto t = texture(state.heartTexture)) {
            auto heart = std::make_shared<platform::display::Image>(t);
            heart->setTouchable(false);
            _heartGroup->addChild(heart);
        }
    }
    _heartTexture = state.heartTexture;
}

// Writes the text directly and changes no stored state, so the next showLivesState with a key
// replaces it.
void TopHudView::updateLivesProgress(double nowMs, double endMs) {
    if (_nextLifeCounter) _nextLifeCounter->setText(timeLeftText(nowMs, endMs));
}

// Switches to lives without end, not to a countdown: -1 leads HeartState::of to the infinite
// heart, the FOREVER_KEY text, a hidden number and a hidden plus. The stored count and full flag
// stay.
void TopHudView::updateUnlimitedLivesProgress() {
    if (!_tree) return;
    _unlimited = -1;
    _livesShown = true;
    showLivesState();
}

void TopHudView::updateGiftsNotification(int count) {
    if (_giftCounter) _giftCounter->setText(std::to_string(count));
}

void TopHudView::customizeHud(const std::string& sceneName) {
    // An unknown scene name leaves the current layout in place.
    if (sceneName != MAP_LAYOUT && sceneName != LEVEL_LAYOUT) {
        platform::Log::warn(CHANNEL, "the top bar has no layout for \"" + sceneName + "\"");
        return;
    }
    // Stored even before the tree exists; createView then applies it at the end of the build.
    _layout = sceneName;
    if (_tree) applyLayout();
}

// Can run any number of times, because positions are set outright and not shifted. Whatever is not
// the map layout is treated as a level.
void TopHudView::applyLayout() {
    const bool map = _layout == MAP_LAYOUT;
    _map->setVisible(map);
    _level->setVisible(!map);
    if (auto button = _language ? _language->button() : nullptr) {
        button->setVisible(map);
        if (map) place(button, 0.8, -60, -2);
    }
    // Without this an open panel would stay over the level while the button that closes it is
    // hidden. It skips the slide so that nothing moves during the change.
    if (!map && _language) _language->closePanelAtOnce();
    if (_pauseButton) {
        _pauseButton->setVisible(!map);
        if (!map) place(_pauseButton, 0.8, 0, -6);
    }
    // The holder and the button inside it both have an x for each layout, and the button's place
    // is the two combined. Changing one without the other moves the button away from its spot.
    if (auto holder = rootPart("soundsContainer")) holder->setX(map ? 709 : 673);
    if (_soundButton) place(_soundButton, 0.8, map ? 196 : 140, -2);
    if (auto holder = rootPart("musicContainer")) holder->setX(map ? 747 : 709);
    if (_musicButton) place(_musicButton, 0.8, map ? 216 : 160, -2);
    // These x values are in design units and are scaled here: 170 becomes 217.6 on the map, 141
    // becomes 180.48 in a level. The sound and music values above are used unscaled.
    if (auto gold = rootPart("hardCurrencyContainer")) gold->setX((map ? 170 : 141) * SCALE);
    if (auto plus = rootPart("hardCurrencyButton")) plus->setX((map ? 275 : 240) * SCALE);
    // Entering the level layout puts the tip back to 0, so an amount from an earlier level does
    // not carry over.
    if (!map && _tip) _tip->updateValue(0, true);
}

void TopHudView::enableBooster(const std::string& boosterName, bool enabled) {
    // The slot stores a lock, the opposite of enabled, hence the negation. A name without a slot
    // changes nothing.
    if (auto slot = boosterSlot(model::BoosterNames::indexOf(boosterName))) slot->lockBuyButton(!enabled);
}

bool TopHudView::boosterEnabled(const std::string& boosterName) const {
    const auto slot = boosterSlot(model::BoosterNames::indexOf(boosterName));
    // A booster without a slot counts as enabled, since nothing here can have locked it.
    return !slot || !slot->buyLocked();
}

// Clears the selection without sending DISABLE_BOOSTER, so listeners are not told. The stars lose
// only a running burst; their fill and texts wait for the next init event.
void TopHudView::resetHud(bool instant) {
    if (!_tree) return;
    for (const auto& slot : _slots)
        if (slot) slot->deSelect();
    if (_combo) _combo->reset(instant);
    for (const auto& star : _stars)
        if (star) star->reset();
}

void TopHudView::clean() {
    // Comes first so that no event reaches a part that is already cleaned; the base class follows
    // after the parts.
    _lifetime.reset();
    if (_language) _language->clean();
    if (_soft) _soft->clean();
    if (_hard) _hard->clean();
    if (_tip) _tip->clean();
    for (const auto& slot : _slots)
        if (slot) slot->clean();
    for (const auto& star : _stars)
        if (star) star->clean();
    if (_combo) _combo->clean();
    BaseView::clean();
}

}  // namespace quarryDeal::view::hud
