/*
 * Draws a playing card as a stack of pictures inside a button, passes the button's touches on as
 * card events and runs the card's motions. initWithCard() builds the lasting parts once, while
 * refreshView() throws away and rebuilds the pictures that depend on rank, suit and marks, so it
 * can run after each change of the card. Motions go on the board clock, and their callbacks hold
 * weak pointers and are tied to one lifetime. clean() releases all parts, which is why the methods
 * test a part before they use it.
 */
#include "quarryDeal/view/minigame/CardView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/display/Touch.h"
#include "platform/filters/GlowFilter.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/AssetConstants.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/minigame/BoardClock.h"
#include "quarryDeal/view/AssetPictures.h"

namespace quarryDeal::view {

using platform::display::DisplayObjectPtr;
using platform::display::Image;
using platform::display::Sprite;
using platform::display::Touch;
using platform::display::TouchEvent;
using platform::display::TouchPhase;
using platform::ui::ButtonState;

namespace {

using board::DEG;
// Ranks ace to ten show the suit picture in the centre.
constexpr unsigned LAST_PIP_RANK = 9;

using board::clock;

// An image of the texture, or an empty container when no group holds it
// (logged by the asset manager), so a card still draws.
DisplayObjectPtr picture(const std::string& name, const std::string& group = "") {
    if (auto texture = assetTexture(name, group)) return std::make_shared<Image>(texture);
    return std::make_shared<Sprite>();
}

// A suit that matches neither constant counts as black.
bool isRed(const std::string& suit) { return suit == model::CardMap::SUIT_HEART || suit == model::CardMap::SUIT_KIER; }

// A card without a rank name uses "K", as in "redNumber_K".
std::string rankName(const model::Card& card) { return card.cardName.empty() ? "K" : card.cardName; }

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// ------------------------------------------------------------ the button

void CardViewButton::handleTouch(TouchEvent& event) {
    // _touchId is the touch being followed, or -1 for none. Disabling the button forgets it, so a
    // press begun earlier cannot trigger after the button is enabled again.
    if (!isEnabled()) {
        _touchId = -1;
        return;
    }
    if (_touchId >= 0) {
        // While one touch is followed, others are ignored until it ends.
        const Touch* touch = event.getTouch(this, std::nullopt, _touchId);
        if (!touch) return;
        const bool inside = isTouchInside(*touch);
        if (touch->phase == TouchPhase::Moved) {
            setState(inside || keepDownStateOnRollOut() ? ButtonState::Down : ButtonState::Up);
        } else if (touch->phase == TouchPhase::Ended) {
            // Cleared before trigger(), so the button is ready for a new touch whatever the
            // listeners do.
            _touchId = -1;
            stopLongPress();
            // Only a release inside the button counts as a tap, and not when a long press has
            // already used this touch.
            if (inside && !_longPressed) {
                trigger();
            } else {
                setState(ButtonState::Up, true);
            }
        }
        return;
    }
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        _touchId = began->id;
        _longPressed = false;
        setState(ButtonState::Down);
        if (isLongPressEnabled()) startLongPress();
    } else if (event.getTouch(this, TouchPhase::Hover)) {
        setState(ButtonState::Hover, true);
    } else {
        setState(ButtonState::Up, true);
    }
}

// -------------------------------------------------------------- building

std::shared_ptr<CardView> CardView::make(const model::CardPtr& card) {
    // Two steps, because weak_from_this() gives nothing usable inside a constructor, and the
    // motions rely on it.
    auto view = std::make_shared<CardView>();
    view->initWithCard(card);
    return view;
}

// The clocks may already be gone when the program ends: a view that was not
// cleaned leaves its button's motions to end with the button.
CardView::~CardView() = default;

bool CardView::dispatchEvent(platform::Event& event) {
    // A listener may drop the last owner of the view. This pointer keeps it alive until the
    // dispatch has returned; for a view not held by a shared_ptr it is null and changes nothing.
    const std::shared_ptr<CardView> keep = weak_from_this().lock();
    return EventDispatcher::dispatchEvent(event);
}

// The card must not be null, as its isActive is read while building. Later steps rely on earlier
// ones: width() and height() read the background, and refreshView() needs the face and the back.
void CardView::initWithCard(const model::CardPtr& card) {
    _card = card;

    _button = std::make_shared<CardViewButton>();
    _button->setClickSound("");
    _button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(TRIGGERED); }, _lifetime);
    _button->addEventListener(
        platform::ui::UiEvents::STATE_CHANGE,
        [this](platform::Event& e) {
            // The new state arrives by name in the event's data. Only hover and up are passed on;
            // a press is not.
            const std::string state = e.data().asString();
            if (state == platform::ui::buttonStateName(ButtonState::Hover)) dispatchEventWith(HOVER);
            else if (state == platform::ui::buttonStateName(ButtonState::Up)) dispatchEventWith(UP);
        },
        _lifetime);

    _face = std::make_shared<Sprite>();
    // The pictures take no touches, so touches land on the button itself.
    _face->setTouchable(false);
    _button->addChild(_face);

    _background = std::make_shared<Image>(manager::MainAssetManager::instance().getTexture("background"));
    const double w = width(), h = height();
    _dark = std::make_shared<platform::display::RoundRect>(w + 1, h, DARK_CORNER, 0x000000);
    _dark->setAlpha(DARK_ALPHA);
    _dark->setVisible(false);
    _face->addChild(_background);
    _button->setSize(w, h);
    // With the pivot in the middle, a flip narrows the card towards its centre and a shake turns
    // it about that point.
    _button->setPivot(w / 2, h / 2);

    _back = std::make_shared<Sprite>();
    _back->addChild(picture("back", config::SceneNames::MINIGAME_SCENE));
    _back->setVisible(!_card->isActive);
    _face->addChild(_back);

    // Runs before the dark sheet has a parent and before the idle animation exists, so it skips
    // both this first time. The sheet is added afterwards and lies on top.
    refreshView();
    _face->addChild(_dark);
    _idle = std::make_unique<IdleAnimation>(*this);
    if (_card->isActive) _idle->start();
}

// Without its texture the card keeps the size the cover rule measures with.
double CardView::width() const {
    return _background && _background->width() > 0 ? _background->width() : config::CARD_TEXTURE_WIDTH;
}
double CardView::height() const {
    return _background && _background->height() > 0 ? _background->height() : config::CARD_TEXTURE_HEIGHT;
}

std::string CardView::numberTextureFor(const model::Card& card) {
    return std::string(isRed(card.cardSuit) ? "red" : "black") + "Number_" + rankName(card);
}

std::string CardView::centreTextureFor(const model::Card& card) {
    // Ids count from 0, so 9 is the ten. A card with id 4 shows its suit, one with id 10 named "J"
    // shows "symbol_J", and an empty name gives "symbol_K" whatever the id.
    if (!card.cardName.empty() && card.cardId <= LAST_PIP_RANK) return "symbol_" + card.cardSuit;
    return "symbol_" + rankName(card);
}

std::string CardView::suitTextureFor(const model::Card& card) {
    if (card.isJoker()) return "star_" + card.cardSuit;
    return "symbol_" + card.cardSuit + "_small";
}

bool CardView::hasOverlay(const model::Card& card) {
    return !card.specialType.empty() && card.specialType != model::SpecialTypes::SPECIAL_TYPE_NONE;
}

// Takes the member by reference and leaves it null. The fade is stopped first, so the clock does
// not go on working on a discarded picture.
void CardView::removePart(DisplayObjectPtr& part) {
    if (!part) return;
    stopFade(part);
    part->removeFromParent(true);
    part.reset();
}

void CardView::refreshView() {
    if (!_card || !_face) return;
    for (auto* part : {&_centre, &_number1, &_number2, &_suit1, &_suit2, &_frame, &_special}) removePart(*part);

    const double w = width(), h = height();
    _centreName = centreTextureFor(*_card);
    _numberName = numberTextureFor(*_card);
    _suitName = suitTextureFor(*_card);

    _centre = picture(_centreName);
    // Cut to whole units: a picture 31 wide on a card 80 wide goes to 40 - 15.5 = 24.5, cut to 24.
    _centre->setPosition(std::trunc(w / 2 - _centre->width() / 2), std::trunc(h / 2 - _centre->height() / 2));
    _face->addChild(_centre);

    _number1 = picture(_numberName);
    _number1->setPosition(12, 14);
    _face->addChild(_number1);
    _number2 = picture(_numberName);
    // The second number is turned by half a circle about its own corner, so this point is its
    // lower right corner on the card. A card of 80 x 110 gives 68 and 96, which is 12 and 14 in
    // from the edges, mirroring the first number at (12, 14).
    const double x2 = std::trunc(w - 6) - 6, y2 = std::trunc(h - 8) - 6;
    _number2->setPosition(x2, y2);
    _number2->setRotation(std::numbers::pi);
    _face->addChild(_number2);

    _suit1 = picture(_suitName);
    const double s = _suit1->width();
    // Centres the suit over the turned number, which extends left from x2. With x2 68, a number 10
    // wide and a suit 12 wide, it starts at 68 - 5 - 6 = 57 and its middle is 63, the same as the
    // number's.
    _suit1->setPosition(std::trunc(x2 - _number2->width() / 2 - s / 2), 14);
    _face->addChild(_suit1);
    _suit2 = picture(_suitName);
    // This suit is turned as well and extends left from its x: 12 + 5 + 6 = 23 covers 11 to 23,
    // centred on the first number's middle at 17.
    _suit2->setPosition(std::trunc(12 + _number1->width() / 2 + s / 2), y2);
    _suit2->setRotation(std::numbers::pi);
    _face->addChild(_suit2);

    // Adding the back again moves it above the pictures just built, which would otherwise show on
    // a face-down card. The frame and the overlay follow later and so lie above the back.
    _face->addChild(_back);
    _back->setVisible(!_card->isActive);

    if (_card->isLevelObjective()) {
        _frame = picture("card_Selected");
        _frame->setPosition(-8, -6);
        _face->addChild(_frame);
    }
    if (hasOverlay(*_card)) {
        // This type draws nothing, but the empty container still gives removeSpecial() a part to
        // fade, so its unlock event is sent as for other types.
        _special = _card->specialType == model::SpecialTypes::SPECIAL_CARD_FLY_FLAP
                       ? std::make_shared<Sprite>()
                       : picture("card_" + lower(_card->specialType));
        _special->setVisible(_card->isSpecialCard);
        _face->addChild(_special);
    }
    // Brought back to the top, over the new pictures, once it belongs to the face.
    if (_dark && _dark->parent()) _face->addChild(_dark);
    if (_idle) _idle->refresh();
}

void CardView::setClickSoundGroup(const std::string& group) {
    if (_button) _button->setClickSoundGroup(group);
}

// ---------------------------------------------------------------- states

void CardView::setActive(bool faceUp) {
    // Writes the model card as well as the picture. The idle animation is not touched here;
    // updateIdleAnimation() brings it in line.
    if (!_card) return;
    _card->isActive = faceUp;
    if (_back) _back->setVisible(!faceUp);
}

void CardView::reset() {
    if (!_button) return;
    _button->setPosition(0, 0);
    _button->setRotation(0);
    _button->setPivot(width() / 2, height() / 2);
}

void CardView::showHighlight() {
    // The flag spares building a new filter when the card is already highlighted.
    if (!_background || _highlighted) return;
    _highlighted = true;
    platform::filters::setFilter(*_background,
                                 std::make_shared<platform::filters::GlowFilter>(GLOW_COLOR, GLOW_STRENGTH, GLOW_BLUR));
}

void CardView::removeHighlight() {
    if (!_background) return;
    _highlighted = false;
    platform::filters::setFilter(*_background, nullptr);
}

void CardView::darken() {
    if (_dark) _dark->setVisible(true);
}

void CardView::unDarken() {
    if (_dark) _dark->setVisible(false);
}

// --------------------------------------------------------------- motions

void CardView::flip() {
    // Only a card showing its back can flip. The card narrows to nothing, loses its back at zero
    // width, where the change cannot be seen, and widens again. Touches stay off until the second
    // half completes. The model's isActive is left alone.
    if (!_button || !isBackVisible()) return;
    _face->setTouchable(false);
    _button->setTouchable(false);
    std::weak_ptr<CardView> weak = weak_from_this();
    auto first = clock()->tween(_button, FLIP_HALF_S, {{"scaleX", 0.0}});
    first->onComplete([weak] {
        auto self = weak.lock();
        if (!self || !self->_button) return;
        self->_back->setVisible(false);
        auto second = clock()->tween(self->_button, FLIP_HALF_S, {{"scaleX", 1.0}});
        second->onComplete([weak] {
            auto me = weak.lock();
            if (!me || !me->_button) return;
            me->_button->setScaleX(1);
            me->_button->setTouchable(true);
            // The idle animation waits for the end of the flip, when the card is at full width
            // again.
            if (me->_idle) me->_idle->start();
        }, self->_lifetime);
    }, _lifetime);
}

void CardView::shake() {
    if (!_button || !_card) return;
    // The swing is measured from the card's own rotation, not the button's current one, so a
    // tilted card keeps its tilt and repeated shakes do not drift.
    const double base = _card->rotation();
    // Only a running shake is stopped: a flip drives the horizontal scale
    // and must reach its end, which gives the card its touches back.
    stopShake();
    _button->setRotation(base);
    const double swing = SHAKE_ANGLE_DEG * DEG;
    std::weak_ptr<CardView> weak = weak_from_this();
    // Three steps follow each other: 0.1 s to one side, 0.1 s to the other, 0.3 s back to base.
    // _shakeStep holds the current one so that stopShake() can take it off the clock.
    _shakeStep = clock()->tween(_button, 0.1, {{"rotation", base + swing}}, platform::anim::Transitions::easeOut);
    _shakeStep->onComplete([weak, base, swing] {
        auto self = weak.lock();
        if (!self || !self->_button) return;
        self->_shakeStep =
            clock()->tween(self->_button, 0.1, {{"rotation", base - swing}}, platform::anim::Transitions::easeOut);
        self->_shakeStep->onComplete([weak, base] {
            auto me = weak.lock();
            if (!me || !me->_button) return;
            me->_shakeStep =
                clock()->tween(me->_button, 0.3, {{"rotation", base}}, platform::anim::Transitions::easeOutBack);
            me->_shakeStep->onComplete([weak, base] {
                auto v = weak.lock();
                if (!v || !v->_button) return;
                // Puts the card exactly at its base angle; the empty _shakeStep then says that no
                // shake is running.
                v->_button->setRotation(base);
                v->_shakeStep.reset();
            }, me->_lifetime);
        }, self->_lifetime);
    }, _lifetime);
}

void CardView::stopShake() {
    if (!_shakeStep) return;
    clock()->remove(_shakeStep.get());
    _shakeStep.reset();
}

void CardView::fade(const DisplayObjectPtr& part, std::function<void()> done) {
    if (!part) return;
    // Ends an earlier fade of the same part, so that two tweens do not both drive its alpha.
    clock()->removeTweens(part.get());
    auto tween = clock()->tween(part, FADE_S, {{"alpha", 0.0}});
    std::weak_ptr<platform::display::DisplayObject> weakPart = part;
    // The part may be replaced by refreshView() during the fade, hence the weak pointer. At the
    // end it is hidden with alpha still 0, so whoever shows it again must restore both. `done`
    // runs only if the fade completes.
    tween->onComplete([weakPart, done = std::move(done)] {
        if (auto p = weakPart.lock()) p->setVisible(false);
        if (done) done();
    }, _lifetime);
}

void CardView::stopFade(const DisplayObjectPtr& part) {
    if (part) clock()->removeTweens(part.get());
}

void CardView::hideFrame() {
    fade(_frame, nullptr);
    fade(_special, nullptr);
}

void CardView::showFrame() {
    for (const auto& part : {_frame, _special}) {
        if (!part) continue;
        stopFade(part);
        part->setAlpha(1);
        // The frame returns in any case, the overlay only while the card is still special.
        part->setVisible(part != _special || _card->isSpecialCard);
    }
}

void CardView::removeSpecial(const std::string&) {
    // Without an overlay nothing fades, and no UNLOCK_INTERFACE event is sent.
    if (!_special) return;
    std::weak_ptr<CardViewButton> button = _button;
    fade(_special, [button] {
        // Sent from the button, which is in the display tree, with bubbling on so that its
        // containers can hear it. The weak pointer drops the event if the card is cleaned first.
        if (auto b = button.lock()) b->dispatchEventWith(UNLOCK_INTERFACE, true);
    });
}

void CardView::revertSpecial(const std::string&) {
    if (!_special) return;
    // A fade still running would pull the alpha back down and hide the overlay at its end.
    stopFade(_special);
    _special->setAlpha(1);
    _special->setVisible(true);
}

void CardView::updateIdleAnimation() {
    if (!_idle || !_card) return;
    if (_card->isActive) _idle->update();
    else _idle->stop();
}

void CardView::hideIdleAnimation() {
    if (_idle) _idle->hide();
}

void CardView::revertIdleAnimation(bool start) {
    if (_idle) _idle->revert(start);
}

// The idle animation goes first, as it was built on this view and its parts. Resetting the
// lifetime drops pending callbacks, and the tweens are removed while the button and the overlays
// still exist, since the clock finds them by pointer. Only then are the parts released, and later
// calls find them null.
void CardView::clean() {
    if (_idle) _idle->clean();
    _idle.reset();
    _lifetime.reset();
    stopShake();
    if (_button) {
        clock()->removeTweens(_button.get());
        for (const auto& part : {_frame, _special}) stopFade(part);
        _button->removeFromParent(true);
    }
    _card.reset();
    _button.reset();
    _face.reset();
    _background.reset();
    _back.reset();
    _dark.reset();
    _centre = _number1 = _number2 = _suit1 = _suit2 = _frame = _special = nullptr;
    removeEventListeners();
}

}  // namespace quarryDeal::view
