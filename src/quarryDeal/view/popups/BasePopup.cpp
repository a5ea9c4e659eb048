/*
 * Carries a popup from its layout through sliding in, ending and sliding out to disposal.
 * createPopup parks the content above the stage, show slides it down, and endWith, endWithoutExit
 * or dismiss start the way out, through the popup layer or directly through hide. When the slide
 * out ends, clean sends the result and schedules dispose. The flags _ending, _hiding and _cleaned
 * are never set back here, so each stage is entered once. _slide holds the one running motion.
 */
#include "quarryDeal/view/popups/BasePopup.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/Theme.h"

namespace quarryDeal::view {

using platform::Event;
using platform::Log;
using platform::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::DisplayObjectPtr;
using platform::ui::Button;

namespace {

const char* LOG_CHANNEL = "popups";

double stageHeight() {
    const auto& stage = platform::app::Application::instance().stage();
    return stage ? stage->stageHeight() : 768.0;
}

}  // namespace

// Null data becomes an empty object, so subclasses can look up keys without testing for null
// first.
BasePopup::BasePopup(Value data) : _data(data.isNull() ? Value::object() : std::move(data)) {
    // Bound to _busLifetime and not _lifetime: clean ends the bus listener at once, while the
    // popup's other callbacks last until dispose.
    event::GameEventDispatcher::instance().addEventListener(
        REORGANIZE_ASSETS, [this](Event&) { reorganizeAssets(); }, _busLifetime);
}

BasePopup::~BasePopup() = default;

std::shared_ptr<BasePopup> BasePopup::self() {
    // Gives null while the constructor runs, or when no shared_ptr owns the popup; callers have to
    // allow for that.
    return std::static_pointer_cast<BasePopup>(weak_from_this().lock());
}

DisplayObjectPtr BasePopup::contentChild(const std::string& name) const {
    return _content ? _content->getChildByName(name) : nullptr;
}

// ---------------------------------------------------------------- building

bool BasePopup::createPopup(const std::string& layoutName) {
    auto built = view::LayoutTool::prepareLayoutByName(layoutName);
    auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(built);
    if (!container) {
        // A layout that is not loaded is reported by the builder.
        if (built) Log::error(LOG_CHANNEL, "the popup layout \"" + layoutName + "\" has no group at its root");
        // Content from an earlier successful call stays in place on this path.
        return false;
    }
    if (_content) _content->removeFromParent(true);
    _content = container;
    // Fully above the visible area: with a stage 768 high, y starts at -768 and show brings it to
    // 0.
    _content->setPosition(x(), -stageHeight());
    addChild(_content);
    return true;
}

std::shared_ptr<Button> BasePopup::makeButtonIn(const std::string& holderName, const std::string& styleName) {
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(contentChild(holderName));
    if (!holder) return nullptr;
    // Measured before the children go, since the size comes from them. A holder without a size
    // leaves the button at its own.
    const double w = holder->width(), h = holder->height();
    holder->removeChildren(0, -1, true);
    auto button = std::make_shared<Button>();
    if (!styleName.empty()) button->setStyleName(styleName);
    if (w > 0 && h > 0) button->setSize(w, h);
    holder->addChild(button);
    return button;
}

void BasePopup::registerOkButton() {
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(contentChild(OK_BUTTON_HOLDER));
    if (!holder) return;
    auto button = std::make_shared<Button>();
    // Only the lowest child becomes the icon. It leaves the holder first and has its offset
    // cleared, because its position now counts from the button.
    if (DisplayObjectPtr picture = holder->getChildAt(0)) {
        holder->removeChild(picture);
        picture->setPosition(0, 0);
        button->setIcon(picture);
    }
    // The button takes the picture's place; whatever else the holder shows
    // (a label) stays above it and lets the touches through.
    holder->addChildAt(button, 0);
    for (const auto& child : holder->children())
        if (child != button) child->setTouchable(false);
    button->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](Event&) { onOkButtonHandler(); }, _lifetime);
    _okButton = button;
}

void BasePopup::registerCloseButton() {
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(contentChild(CLOSE_BUTTON_HOLDER));
    if (!holder) return;
    // The box must be read while the old children still give it a size. With a holder 60 wide and
    // a button 40 wide, the button lands at x = 10.
    const double w = holder->width(), h = holder->height();
    holder->removeChildren(0, -1, true);
    auto button = std::make_shared<Button>();
    button->setStyleName(Theme::CLOSE_BUTTON);
    holder->addChild(button);
    // The theme's close button keeps its own size, centred on the holder's box.
    button->setPosition((w - button->width()) / 2, (h - button->height()) / 2);
    button->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](Event&) { onCloseButtonHandler(); },
                             _lifetime);
    _closeButton = button;
}

void BasePopup::setHeader(const std::string& key) {
    auto header = std::dynamic_pointer_cast<platform::display::TextField>(contentChild(HEADER_TEXT));
    if (!header) return;
    header->setText(manager::LanguageManager::byKey(key));
    header->setColor(0xFFFFFF);
    header->setFontName(config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
    // Relative to the current place: a header at 20 goes to 23, and a second call would take it to
    // 26.
    header->setY(header->y() + 3);
}

// ---------------------------------------------------------------- ending

void BasePopup::onOkButtonHandler() { endWith(OK); }

void BasePopup::onCloseButtonHandler() { endWith(CLOSE); }

void BasePopup::endWith(const std::string& exitCode) {
    // The first ending wins: a later call cannot change the exit code that clean will report.
    if (_ending) return;
    _ending = true;
    if (_okButton) _okButton->setTouchable(false);
    if (_closeButton) _closeButton->setTouchable(false);
    setTouchable(false);
    _exitCode = exitCode;
    // Holds a reference so that the popup survives being let go by the layer during this call.
    auto held = self();
    if (held && platform::ui::PopUpManager::removePopUp(held)) return;
    // No popup layer holds it: it goes by itself.
    hide();
}

// Ends like endWith but leaves _exitCode as it was, so POPUP_HIDDEN carries whatever value was
// stored before.
void BasePopup::endWithoutExit() {
    if (_ending) return;
    _ending = true;
    if (_okButton) _okButton->setTouchable(false);
    if (_closeButton) _closeButton->setTouchable(false);
    setTouchable(false);
    auto held = self();
    if (held && platform::ui::PopUpManager::removePopUp(held)) return;
    hide();
}

// ---------------------------------------------------------------- motions

void BasePopup::stopSlide() {
    // _slide is either a tween, when there is content, or a delayed call, when there is none, and
    // each is stopped in its own way. With no motion both casts give null and nothing happens.
    if (auto* tween = dynamic_cast<platform::anim::Tween*>(_slide.get())) tween->stop();
    else if (auto* call = dynamic_cast<platform::anim::DelayedCall*>(_slide.get())) call->cancel();
    _slide.reset();
}

void BasePopup::show() {
    if (_cleaned || _hiding) return;
    stopSlide();
    // Needs a shared owner: called from a constructor, this would be empty and the tween's end
    // would never reach onSlideEnded.
    std::weak_ptr<BasePopup> weak = self();
    auto clock = rootClock();
    if (_content) {
        auto tween = clock->tween(_content, SHOW_DURATION, {{"y", 0.0}}, platform::anim::Transitions::easeOutElastic);
        tween->onComplete([weak] {
            if (auto popup = weak.lock()) popup->onSlideEnded(true);
        }, _lifetime);
        _slide = tween;
    } else {
        // Without content a timer of the same length stands in for the slide, so POPUP_SHOWN still
        // comes and at the same delay.
        _slide = clock->delayedCall([this] { onSlideEnded(true); }, SHOW_DURATION, _lifetime);
    }
}

// Closes without an exit code and without touching a popup already on its way out. Unlike endWith
// it does not set _ending itself; hide does that.
void BasePopup::dismiss() {
    if (isEnding() || isHiding() || isCleaned()) return;
    if (platform::ui::PopUpManager::isPopUp(this)) platform::ui::PopUpManager::removePopUp(shared_from_this());
    else hide();
}

void BasePopup::hide() {
    // _ending is not tested, because endWith and endWithoutExit set it before they call hide;
    // testing it would leave their popups on screen.
    if (_cleaned || _hiding) return;
    _hiding = true;
    _ending = true;
    setTouchable(false);
    // A slide in that is still running would otherwise compete with the slide out for the same y.
    stopSlide();
    std::weak_ptr<BasePopup> weak = self();
    auto clock = rootClock();
    if (_content) {
        auto tween = clock->tween(_content, HIDE_DURATION, {{"y", -stageHeight()}},
                                  platform::anim::Transitions::easeInBack);
        tween->onComplete([weak] {
            if (auto popup = weak.lock()) popup->onSlideEnded(false);
        }, _lifetime);
        _slide = tween;
    } else {
        _slide = clock->delayedCall([this] { onSlideEnded(false); }, HIDE_DURATION, _lifetime);
    }
}

void BasePopup::onSlideEnded(bool in) {
    _slide.reset();
    if (_cleaned) return;
    if (!in) {
        clean();
        return;
    }
    if (_hiding) return;
    // A listener may drop the last outside reference or clean the popup, hence the reference held
    // here and the second look at _cleaned before shown().
    auto keep = self();
    dispatchEventWith(POPUP_SHOWN);
    if (!_cleaned) shown();
}

// ---------------------------------------------------------------- highlighting

void BasePopup::registerNewButton(const DisplayObjectPtr& object) {
    // Null and repeated objects are ignored, so one object is never tested twice for the same
    // touch.
    if (!object || std::find(_hilightObjects.begin(), _hilightObjects.end(), object) != _hilightObjects.end()) return;
    _hilightObjects.push_back(object);
}

void BasePopup::listenForHilightEvents() {
    if (_listeningForHilight) return;
    _listeningForHilight = true;
    addEventListener(platform::display::DisplayEvents::TOUCH, [this](Event& e) { onTouch(e); }, _lifetime);
}

// The object's earlier filter is not saved, so unhilightClip cannot bring it back.
void BasePopup::hilightClip(DisplayObject& object) {
    auto filter = std::make_shared<platform::filters::ColorMatrixFilter>();
    filter->adjustBrightness(HILIGHT_BRIGHTNESS);
    platform::filters::setFilter(object, filter);
}

void BasePopup::unhilightClip(DisplayObject& object) { platform::filters::setFilter(object, nullptr); }

// Hook for subclasses: onTouch calls it when the tracked touch ends over a registered object.
void BasePopup::buttonTriggered(const DisplayObjectPtr&) {}

// Follows one touch at a time; _trackedTouch is its id, or negative when there is none. Touch 5
// beginning on a registered object lights it and is tracked. If it ends there, buttonTriggered is
// called; if it slides off first, the light goes out and tracking stops, so sliding back does
// nothing until a new touch begins.
void BasePopup::onTouch(Event& event) {
    auto* touchEvent = dynamic_cast<platform::display::TouchEvent*>(&event);
    platform::display::Stage* stage = this->stage();
    if (!touchEvent || !stage || _cleaned) return;
    auto keep = self();
    // The registered objects that hold the top-most object at the touch.
    auto under = [&](const platform::display::Touch& touch, const DisplayObjectPtr& object) {
        // The hit test gives the top-most object, so anything lying over a registered object and
        // not inside it keeps the touch from counting.
        DisplayObject* hit = stage->hitTest({touch.globalX, touch.globalY});
        if (!hit) return false;
        if (hit == object.get()) return true;
        auto* container = dynamic_cast<DisplayObjectContainer*>(object.get());
        return container && container->contains(hit);
    };
    using platform::display::TouchPhase;
    if (_trackedTouch < 0) {
        for (const auto& touch : touchEvent->touches()) {
            if (touch.phase != TouchPhase::Began) continue;
            for (const auto& object : _hilightObjects) {
                if (!under(touch, object)) continue;
                hilightClip(*object);
                _trackedTouch = touch.id;
                _lastTouched = object;
                return;
            }
        }
        return;
    }
    const platform::display::Touch* touch = nullptr;
    for (const auto& t : touchEvent->touches())
        if (t.id == _trackedTouch) touch = &t;
    if (!touch) return;
    const auto objects = _hilightObjects;  // a trigger may register or clean
    for (const auto& object : objects) {
        if (!under(*touch, object)) {
            unhilightClip(*object);
            // Only leaving the object that was pressed gives up the touch; the other registered
            // objects are usually not under it and must not end the tracking.
            if (_lastTouched.lock() == object) _trackedTouch = -1;
        } else if (touch->phase == TouchPhase::Ended) {
            _trackedTouch = -1;
            buttonTriggered(object);
            return;
        }
    }
}

// Also forgets the registered objects, so they have to be registered again before touches can
// light them.
void BasePopup::stopHilighting() {
    for (const auto& object : _hilightObjects) unhilightClip(*object);
    _hilightObjects.clear();
    _trackedTouch = -1;
    _lastTouched.reset();
}

// ---------------------------------------------------------------- clean-up

void BasePopup::clean() {
    if (_cleaned) return;
    _cleaned = true;
    // Makes later calls of endWith, endWithoutExit and dismiss do nothing, also for a popup
    // cleaned without having been ended.
    _ending = true;
    auto keep = self();
    _busLifetime.reset();
    Value hidden = Value::object({{"exit", _exitCode}, {"resultData", _resultData}});
    // Sent while the popup is still on its layer and its content still exists, so listeners can
    // read both. The reference held above keeps the popup alive if a listener lets go of it.
    dispatchEventWith(POPUP_HIDDEN, false, hidden);
    setTouchable(false);
    stopHilighting();
    stopSlide();
    // Leaving the layer lets its manager show the next popup.
    removeFromParent();
    scheduleDisposal();
}

// Puts disposal off because clean can run inside the popup's own slide callback, reached through
// onSlideEnded, where freeing its parts at once would pull them from under the running code.
void BasePopup::scheduleDisposal() {
    if (_disposalScheduled || isDisposed()) return;
    _disposalScheduled = true;
    auto keep = self();
    // With no shared owner nothing could keep the object alive until a later call, so it is
    // disposed now.
    if (!keep) {
        dispose();
        return;
    }
    // The closure owns the popup until it runs. It is tied to the whole run, since the popup's own
    // lifetimes may end earlier and would take the call with them.
    platform::app::Application::instance().callLater([keep] { keep->dispose(); }, platform::Lifetime::wholeRun());
}

void BasePopup::dispose() {
    // Callbacks are cut off before the base class takes the display tree apart, so no button or
    // tween can call into a half-disposed popup. Calling dispose without clean sends no
    // POPUP_HIDDEN.
    _lifetime.reset();
    _busLifetime.reset();
    stopSlide();
    _hilightObjects.clear();
    BaseView::dispose();
    _okButton.reset();
    _closeButton.reset();
    _content.reset();
}

}  // namespace quarryDeal::view
