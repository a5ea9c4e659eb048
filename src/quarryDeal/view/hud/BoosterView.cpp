/*
 * Runs one booster slot of the game screen: it puts a slot button and two ribbons into the holders
 * of a ready-made layout and reports presses as events. TAPPED and BUY go out to whoever listens;
 * the view itself neither selects nor buys. The count comes in through the global dispatcher,
 * under an event name that ends in the slot's own name, and each new count also clears the
 * selection. The listeners are tied to _lifetime, which both clean and the destructor reset, as
 * their callbacks capture the view.
 */
#include "quarryDeal/view/hud/BoosterView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view::hud {

using platform::display::DisplayObjectContainer;
using platform::display::Image;
namespace parts = popup_parts;

namespace {

// The two texture names of one booster: icon for the slot button, big for the larger picture. Rows
// are found by the index from BoosterNames, so their order must follow it.
struct SlotPictures {
    const char* icon;
    const char* big;
};
// In the order of the booster names.
constexpr std::array<SlotPictures, 5> PICTURES = {{{"boost_PAN", "Treasure_Chest_PAN"},
                                                   {"boost_HAMMER", "Treasure_Chest_HAMMER"},
                                                   {"boost_DROP", "Treasure_Chest_DROP"},
                                                   {"boost_BROOM", "Treasure_Chest_UNDO"},
                                                   {"boost_CLAW", "Treasure_Chest_CLAW"}}};

// Prefers the common group and falls back to a search without a group, so a picture is found in
// either place. Callers that set skins still test the result for null.
platform::display::TexturePtr texture(const std::string& name) {
    auto& assets = manager::MainAssetManager::instance();
    return assets.hasTexture(name, config::SceneNames::COMMON) ? assets.getTexture(name, config::SceneNames::COMMON)
                                                               : assets.getTexture(name);
}

std::shared_ptr<Image> pictureOf(const std::string& textureName) {
    if (textureName.empty()) return nullptr;
    auto image = std::make_shared<Image>(texture(textureName));
    // Keeps the picture from taking touches meant for the button it lies on.
    image->setTouchable(false);
    return image;
}

// The size a holder of the layout had, before it is emptied.
void sizeLike(platform::ui::Button& button, const DisplayObjectContainer* holder) {
    if (holder && holder->width() > 0 && holder->height() > 0) button.setSize(holder->width(), holder->height());
}

}  // namespace

// An unknown name has a negative index and gives an empty string, which pictureOf turns into a
// null image.
std::string BoosterView::iconTextureOf(const std::string& name) {
    const int index = model::BoosterNames::indexOf(name);
    return index < 0 ? std::string() : PICTURES[static_cast<std::size_t>(index)].icon;
}

std::string BoosterView::bigIconTextureOf(const std::string& name) {
    const int index = model::BoosterNames::indexOf(name);
    return index < 0 ? std::string() : PICTURES[static_cast<std::size_t>(index)].big;
}

std::shared_ptr<Image> BoosterView::getIconByBoosterName(const std::string& name) { return pictureOf(iconTextureOf(name)); }

std::shared_ptr<Image> BoosterView::getBigIconByBoosterName(const std::string& name) {
    return pictureOf(bigIconTextureOf(name));
}

BoosterView::BoosterView(std::shared_ptr<DisplayObjectContainer> cardGroup,
                         std::shared_ptr<DisplayObjectContainer> countGroup, int slot, std::optional<model::Price> price)
    : _card(std::move(cardGroup)), _countGroup(std::move(countGroup)), _slot(slot),
      _name("booster_" + std::to_string(slot)), _price(std::move(price)) {
    // The slot button: selected only when the top bar selects it.
    _button = std::make_shared<platform::ui::ToggleButton>();
    _button->setName(_name);
    _button->setToggle(false);
    if (auto t = texture(BACKGROUND)) _button->setDefaultSkin(t);
    if (auto t = texture(BACKGROUND_OVER)) _button->setHoverSkin(t);
    if (auto t = texture(BACKGROUND_SELECTED)) {
        _button->setSelectedSkin(t);
        _button->setSelectedHoverSkin(t);
    }
    if (auto icon = getIconByBoosterName(_name)) {
        // Fitted inside the slot's background, as the layout's icon box is.
        auto box = _card ? parts::groupIn(_card.get(), "buttonContainer") : nullptr;
        // Measured while the holder still has its layout contents, as it is emptied further down.
        // With a side of 60 and an icon of 120 by 80 the factor is 0.5, giving 60 by 40. Without a
        // box the side is the icon's own width, so a wide icon keeps its size and a tall one
        // shrinks until its height equals that width.
        const double side = box && box->width() > 0 ? ICON_SHARE * std::min(box->width(), box->height()) : icon->width();
        if (icon->width() > 0 && icon->height() > 0) {
            const double fit = side / std::max(icon->width(), icon->height());
            icon->setScaleX(fit);
            icon->setScaleY(fit);
        }
        _button->setIcon(icon);
    }
    _button->setClickSound(CLICK_SOUND);
    _button->setClickSoundGroup(config::SceneNames::MINIGAME);
    _button->setLongPressEnabled(true);
    _button->addEventListener(
        platform::ui::UiEvents::TRIGGERED,
        [this](platform::Event&) {
            // With a count of 0 a tap does nothing, but a long press still shows the tooltip.
            if (_value > 0) dispatchEventWith(TAPPED);
        },
        _lifetime);
    _button->addEventListener(
        platform::ui::UiEvents::LONG_PRESS, [this](platform::Event&) { showTooltip(); }, _lifetime);
    if (_card) {
        auto holder = parts::groupIn(_card.get(), "buttonContainer");
        if (holder) {
            sizeLike(*_button, holder.get());
            holder->removeChildren(0, -1, true);
            holder->addChild(_button);
        }
        // The button carries the icon itself, so the layout's own one is removed to avoid drawing
        // it twice.
        if (auto icons = parts::groupIn(_card.get(), "iconContainer")) icons->removeChildren(0, -1, true);
    }

    // The ribbons under the count.
    _buy = std::make_shared<platform::ui::Button>();
    _buy->setStyleName(Theme::PURPLE_RIBBON_BUTTON);
    // Both ribbons start hidden: updateValue shows the buy ribbon at a count of 0, and select
    // shows the other.
    _buy->setVisible(false);
    _buy->setLongPressEnabled(true);
    _buy->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(BUY); }, _lifetime);
    _buy->addEventListener(
        platform::ui::UiEvents::LONG_PRESS, [this](platform::Event&) { showPriceTooltip(); }, _lifetime);
    _deselect = std::make_shared<platform::ui::Button>();
    _deselect->setStyleName(Theme::RED_RIBBON_BUTTON);
    _deselect->setVisible(false);
    // Sends the same event as the slot button, so the listener has to tell the two cases apart,
    // for instance by selected().
    _deselect->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(TAPPED); }, _lifetime);
    if (_countGroup) {
        for (const auto& [holderName, ribbon] : {std::pair{"buyButton", _buy}, std::pair{"deselectButton", _deselect}}) {
            auto holder = parts::groupIn(_countGroup.get(), holderName);
            if (!holder) continue;
            sizeLike(*ribbon, holder.get());
            holder->removeChildren(0, -1, true);
            holder->addChild(ribbon);
        }
        _count = parts::fillText(_countGroup.get(), "innerTextField", "0", config::FontNames::BUTTONS_POPUPS_OUTLINE);
        if (_count) _count->setTouchable(false);
        // The shift is added to the x the layout gave, so it belongs here, where it runs once, and
        // not in a method that is called again.
        _countGroup->setX(_countGroup->x() + COUNT_SHIFT_X);
    }

    event::GameEventDispatcher::instance().addEventListener(
        std::string(event::EventNames::UPDATE) + _name,
        [this](platform::Event& e) {
            const double v = e.data().get("value").asNumber();
            // A missing, negative or non-finite value counts as 0, and a fraction is dropped: 2.9
            // gives 2.
            updateValue(std::isfinite(v) && v > 0 ? static_cast<int>(v) : 0);
        },
        _lifetime);
}

BoosterView::~BoosterView() { _lifetime.reset(); }

// Hides the deselect ribbon before it decides on the buy ribbon, so after an update at most one of
// them shows. The selection is lost even when the count has not changed.
void BoosterView::updateValue(int value) {
    _value = value;
    if (_count) _count->setText(std::to_string(value));
    deSelect();
    if (_buy) _buy->setVisible(value == 0);
    applyTouchable();
}

void BoosterView::select() {
    if (_button) _button->setSelected(true);
    if (_deselect) _deselect->setVisible(true);
}

// The ribbon's visibility serves as the selection state, so select and deSelect have to change it
// together with the button. After clean the answer is false.
bool BoosterView::selected() const { return _deselect && _deselect->visible(); }

void BoosterView::deSelect() {
    if (_deselect) _deselect->setVisible(false);
    if (_button) _button->setSelected(false);
}

// Uses the enabled state, apart from the touchable flag, so touchable(true) does not lift the
// lock.
void BoosterView::lockBuyButton(bool lock) {
    if (_buy) _buy->setEnabled(!lock);
}

void BoosterView::touchable(bool value) {
    _touchable = value;
    applyTouchable();
}

// Applies the remembered flag to the slot button and the buy ribbon; the deselect ribbon is left
// out and keeps its own setting.
void BoosterView::applyTouchable() {
    if (_button) _button->setTouchable(_touchable);
    if (_buy) _buy->setTouchable(_touchable);
}

void BoosterView::showTooltip() {
    // The callout is placed at the button, so nothing is shown while the button is off the stage.
    if (!_button || !_button->stage()) return;
    // Slot 2 reads the texts booster_2_tooltipHeader and booster_2_tooltipDescription.
    const std::string key = "booster_" + std::to_string(_slot);
    auto content = CalloutFactory::instance().withHeaderBig(manager::LanguageManager::byKey(key + "_tooltipHeader"),
                                                            manager::LanguageManager::byKey(key + "_tooltipDescription"));
    ButtonCallout::showTimed(content, _button, "up", false);
}

void BoosterView::showPriceTooltip() {
    // A slot created without a price has no price tooltip.
    if (!_buy || !_buy->stage() || !_price) return;
    ButtonCallout::showTimed(CalloutFactory::instance().prizeText(*_price), _buy, "up", false,
                             CalloutFactory::priceCallout());
}

void BoosterView::clean() {
    // The listeners go first, so none can run while the buttons are being disposed. The card and
    // count groups are not disposed here. As the pointers are emptied at the end, later calls to
    // the other methods, or to clean again, find nothing to act on.
    _lifetime.reset();
    for (const auto& button : {std::static_pointer_cast<platform::ui::Button>(_button), _buy, _deselect})
        if (button) {
            button->removeFromParent();
            button->dispose();
        }
    if (_count) _count->removeFromParent(true);
    _button.reset();
    _buy.reset();
    _deselect.reset();
    _count.reset();
}

}  // namespace quarryDeal::view::hud
