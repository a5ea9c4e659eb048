/*
 * Turns a chest group from the area layout into a button that shakes while it can be opened, hands
 * its record to a popup and then fades away. setEnabled() starts the shaking, onTap() ends it and
 * opens the popup, and the popup's hidden event leads to the puff and the fade. The callbacks
 * capture the bare `this`, so they are tied to lifetimes that must be reset before the view goes.
 * There are separate lifetimes for listeners, shakes and the ending, so one stage can be stopped
 * while another runs on.
 */
#include "quarryDeal/view/map/MysteryChestView.h"

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using platform::Value;
using platform::anim::Transitions::easeOut;
using platform::anim::Transitions::easeOutBack;

namespace {
constexpr double PI = 3.14159265358979323846;
}

MysteryChestView::MysteryChestView(std::shared_ptr<platform::display::DisplayObjectContainer> group,
                                   std::shared_ptr<model::MysteryChestData> data)
    : _group(std::move(group)), _data(std::move(data)) {
    // Without a group there is no button or label either; the later methods test for those before
    // they use them.
    if (!_group) return;
    _group->setVisible(true);
    _group->setAlpha(1);
    auto& assets = manager::MainAssetManager::instance();
    _button = std::make_shared<platform::ui::Button>();
    if (auto skin = assets.getTexture(SKIN)) _button->setDefaultSkin(skin);
    _button->setClickSound("");
    // The first child only lends its place and size, which must be read before it is removed. The
    // button then takes index 0, so the rest of the group still draws above it.
    if (_group->numChildren() > 0) {
        auto first = _group->getChildAt(0);
        _button->setPosition(first->x(), first->y());
        _button->setWidth(first->width());
        _button->setHeight(first->height());
        first->removeFromParent(true);
    }
    _group->addChildAt(_button, 0);
    _button->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onTap(); }, _lifetime);
    _button->addEventListener(
        platform::ui::UiEvents::STATE_CHANGE,
        [this](platform::Event&) {
            if (_button && _button->state() == platform::ui::ButtonState::Hover) showTooltip();
        },
        _lifetime);

    if (auto stars = popup_parts::textIn(_group.get(), "starsAmount")) {
        stars->setX(stars->x() - 25);
        stars->setY(stars->y() - 7);
        stars->setColor(0xFFFFFF);
        stars->setFontName(config::FontNames::BUTTONS_POPUPS_OUTLINE);
        stars->setTouchable(false);
        _stars = stars;
    }
    if (auto star = assets.getTexture(STAR)) {
        auto image = std::make_shared<platform::display::Image>(star);
        image->setPosition(66, 18);
        image->setTouchable(false);
        _group->addChild(image);
    }
    // Done after the button and the star have joined the group, because shake() rotates the whole
    // group about its pivot.
    popup_parts::centrePivot(*_group);
}

// Nothing but its own callbacks: a map torn down at exit may outlive the clocks.
MysteryChestView::~MysteryChestView() {
    _lifetime.reset();
    _shakeLifetime.reset();
    _endLifetime.reset();
}

void MysteryChestView::setEnabled(bool enabled, std::int64_t total) {
    _enabled = enabled;
    // The cast of a null label gives null, so a layout without "starsAmount" is skipped. A total
    // of 7 with 20 required shows "7/20".
    if (auto* stars = dynamic_cast<platform::display::TextField*>(_stars.get())) {
        stars->setText(std::to_string(total) + "/" + std::to_string(_data ? _data->requiredStars() : 0));
        stars->setVisible(!enabled);
    }
    // May be called again while shaking: shake() first ends the running series, so calls do not
    // pile up.
    if (enabled && !_opened) shake();
}

void MysteryChestView::stopShake() {
    _shakeLifetime.reset();
    _nextShake.reset();
}

// Three tweens chained by their completion callbacks: 0.1 s to one side, 0.1 s to the other, 0.3 s
// back to rest. That is 0.5 s in all, less than the shortest wait of 1.5 s, so a shake has settled
// before the next one starts.
void MysteryChestView::shake() {
    if (!_group || _opened) return;
    stopShake();
    // A shake stopped halfway can leave the group tilted, so each one starts from upright.
    _group->setRotation(0);
    // Rotations are in radians: 10 degrees become about 0.175.
    const double turn = SHAKE_DEGREES * PI / 180;
    auto clock = rootClock();
    auto there = std::make_shared<platform::anim::Tween>(_group, 0.1, easeOut);
    there->animate("rotation", turn);
    there->onComplete(
        [this, turn] {
            auto back = std::make_shared<platform::anim::Tween>(_group, 0.1, easeOut);
            back->animate("rotation", -turn);
            back->onComplete(
                [this] {
                    auto settle = std::make_shared<platform::anim::Tween>(_group, 0.3, easeOutBack);
                    settle->animate("rotation", 0);
                    settle->onComplete([] {}, _shakeLifetime);
                    rootClock()->add(settle);
                },
                _shakeLifetime);
            rootClock()->add(back);
        },
        _shakeLifetime);
    clock->add(there);
    // The wait counts from the start of this shake, not its end. A draw of 0.5 gives 1.5 + 0.5 *
    // 0.5 = 1.75 s.
    const double delay = NEXT_SHAKE_MIN + platform::Random::instance().next() * (NEXT_SHAKE_MAX - NEXT_SHAKE_MIN);
    _nextShake = clock->delayedCall([this] { shake(); }, delay, _shakeLifetime);
}

void MysteryChestView::showTooltip() {
    // A button that is not on the stage gets no callout.
    if (!_button || !_button->stage()) return;
    const std::string key = _enabled ? "mystery_chest_tooltip_unlocked" : "mystery_chest_tooltip_locked";
    ButtonCallout::show(CalloutFactory::instance().smallText(manager::LanguageManager::byKey(key)), _button, "up", false);
}

void MysteryChestView::onTap() {
    if (!_enabled || _opened || !_button) return;
    // Set before the event goes out, so a listener that taps again or calls setEnabled() finds the
    // chest opened and starts nothing twice.
    _opened = true;
    _button->setTouchable(false);
    dispatchEventWith(CHEST_COLLECTED, false, Value::ref(_data));
    _shakeLifetime.reset();
    _nextShake.reset();
    auto popup = PopupFactory::instance().openPopup(config::PopupNames::MYSTERY_CHEST_POPUP, Value::ref(_data));
    // The ending waits for the popup to be hidden; with no popup to wait for, it starts at once.
    if (popup)
        popup->addEventListener(BasePopup::POPUP_HIDDEN, [this](platform::Event&) { onPopupHidden(); }, _lifetime);
    else
        onPopupHidden();
    ButtonCallout::hideCallout();
}

void MysteryChestView::onPopupHidden() {
    // After clean() the group is gone and there is nothing left to fade.
    if (!_group) return;
    _lifetime.reset();
    auto clock = rootClock();
    auto frames = manager::MainAssetManager::instance().getTextures("cloud_", "common");
    if (!frames.empty() && _button) {
        _puff = std::make_shared<platform::display::MovieClip>(frames, PUFF_FPS);
        _puff->setLoop(false);
        _puff->setTouchable(false);
        // Bounds are taken in the group's coordinates because the puff becomes its child. A button
        // 100 wide at x 20 and a puff 60 wide give 20 + (100 - 60) / 2 = 40.
        const auto box = _button->getBounds(_group.get());
        _puff->setPosition(box.x + (box.width - _puff->width()) / 2, box.y + (box.height - _puff->height()) / 2);
        _group->addChild(_puff);
        _puff->addEventListener(
            platform::display::DisplayEvents::COMPLETE,
            [this](platform::Event&) {
                _puff->setVisible(false);
                _puff->setCurrentFrame(0);
                _puff->stop();
            },
            _endLifetime);
        _puff->play();
        // The clip advances only while a clock drives it. The clock is remembered weakly, so
        // clean() can take the clip off it without keeping the clock alive.
        clock->add(_puff);
        _puffClock = clock;
    }
    // The puff is a child of the group and so fades along with it.
    auto fade = std::make_shared<platform::anim::Tween>(_group, FADE_SECONDS);
    fade->fadeTo(0);
    fade->onComplete([] {}, _endLifetime);
    clock->add(fade);
    _shakeLifetime.reset();
    _nextShake.reset();
}

// Lifetimes go first so that no callback runs into half-removed parts. Each part is tested and
// then released, so a second call finds nothing to do.
void MysteryChestView::clean() {
    _lifetime.reset();
    _shakeLifetime.reset();
    _endLifetime.reset();
    _nextShake.reset();
    if (_puff) {
        // The clock is given a bare pointer, so the clip must leave it before _puff is released.
        if (auto clock = _puffClock.lock()) clock->remove(_puff.get());
        _puff->removeEventListeners();
        _puff.reset();
    }
    if (_button) {
        _button->removeEventListeners();
        _button.reset();
    }
    if (_group) {
        _group->removeFromParent(true);
        _group.reset();
    }
    removeEventListeners();
}

}  // namespace quarryDeal::view
