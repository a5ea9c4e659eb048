/*
 * Setters store what they are given and mostly just invalidate; update() later picks the skin and
 * icon for the present look, brings the label field up to date, settles the size and lays out the
 * content. Touch events run through handleTouch(), which follows one touch by its id from press to
 * release and ends in trigger(). The long-press timer shares that id and the _longPressed flag, so
 * a press ends in a long press or a trigger, not both. ToggleButton changes the look, the icon and
 * the trigger step. ToggleGroup listens to its toggles' change events and sets _applying while it
 * changes them itself.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiEvents.h"

namespace platform::ui {

using display::DisplayObject;
using display::DisplayObjectPtr;
using display::Point;
using display::Rectangle;
using display::Touch;
using display::TouchEvent;
using display::TouchPhase;

namespace {
const char* LOG_CHANNEL = "ui";
}

const char* buttonStateName(ButtonState state) {
    switch (state) {
        case ButtonState::Up: return "up";
        case ButtonState::Hover: return "hover";
        case ButtonState::Down: return "down";
        case ButtonState::Disabled: return "disabled";
    }
    return "up";
}

Button::Button() {
    _touchListener.set([this](Event& e) {
        if (auto* te = dynamic_cast<TouchEvent*>(&e)) handleTouch(*te);
    });
    addEventListener(display::DisplayEvents::TOUCH, _touchListener);
    // Off the stage the touch it follows can no longer end on it.
    _removedListener.set([this](Event& e) {
        // An event whose target is another object is ignored, so only the button's own removal
        // ends the touch.
        if (e.target() == this) cancelTouch();
    });
    addEventListener(display::DisplayEvents::REMOVED_FROM_STAGE, _removedListener);
}

Button::~Button() { stopLongPress(); }

// A null texture gives a null object, which empties the skin or icon slot it is set in.
DisplayObjectPtr Button::imageOf(const display::TexturePtr& texture) {
    return texture ? std::make_shared<display::Image>(texture) : nullptr;
}

void Button::setSkin(Look look, DisplayObjectPtr skin) {
    SkinSlot& slot = _skins[int(look)];
    if (slot.object == skin) return;
    // The replaced skin is disposed only when it is neither shown nor a child. One still on
    // display stays until show() swaps it out at the next update.
    if (slot.object && slot.object != _shownSkin && slot.object->parent() != this) slot.object->dispose();
    slot.object = std::move(skin);
    if (slot.object) {
        // The size is taken now, before update() stretches the skin to the button. naturalSize()
        // relies on it: a 100 by 40 skin stretched to 200 by 40 still counts as 100 by 40.
        Rectangle r = layoutRect(*slot.object);
        slot.naturalWidth = r.width;
        slot.naturalHeight = r.height;
    }
    invalidate();
}

// A replaced icon is released, not disposed as a skin would be; if it is on display, the next
// update takes it out.
void Button::setIconFor(IconLook look, DisplayObjectPtr icon) {
    _icons[int(look)] = std::move(icon);
    invalidate();
}

void Button::setLabel(std::string text) {
    if (_label == text) return;
    _label = std::move(text);
    invalidate();
}

void Button::setLabelFont(std::string fontName, double size, std::uint32_t color) {
    _fontName = std::move(fontName);
    _fontSize = size;
    _labelColor = color;
    invalidate();
}

void Button::setLabelFontSize(double size) {
    _fontSize = size;
    invalidate();
}

void Button::setLabelColor(std::uint32_t color) {
    _labelColor = color;
    invalidate();
}

void Button::setLabelOffset(double x, double y) {
    _labelOffset = {x, y};
    invalidate();
}

void Button::setShrinkLabelToFit(bool on) {
    _shrinkLabel = on;
    invalidate();
}

void Button::setIconPosition(IconPosition p) {
    _iconPosition = p;
    invalidate();
}

void Button::setGap(double gap) {
    _gap = gap;
    invalidate();
}

void Button::setIconOffset(double x, double y) {
    _iconOffset = {x, y};
    invalidate();
}

void Button::setPaddings(double top, double right, double bottom, double left) {
    _paddings = {top, right, bottom, left};
    invalidate();
}

void Button::setDownOffset(double x, double y) {
    _downOffset = {x, y};
    invalidate();
}

void Button::setEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    // _enabled is already false here, so cancelTouch() skips its own change to Up and listeners
    // hear a single "disabled" instead of "up" followed by "disabled".
    if (!on) cancelTouch();
    setState(on ? ButtonState::Up : ButtonState::Disabled);
}

void Button::setStyleName(const std::string& name) {
    _styleName = name;
    Theme::instance().applyButtonStyle(name, *this);
}

// With no touch followed nothing changes, so a hovering button keeps its hover state.
void Button::cancelTouch() {
    if (_touchId < 0) return;
    _touchId = -1;
    stopLongPress();
    if (_enabled) setState(ButtonState::Up);
}

// Returns the button itself instead of a child, using the size set by the last update().
DisplayObject* Button::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    return Rectangle(0, 0, actualWidth(), actualHeight()).contains(localPoint) ? this : nullptr;
}

void Button::dispose() {
    stopLongPress();
    _touchId = -1;
    // Skins and icons for looks not on display have no place among the children, so they are
    // disposed by hand; those still shown are left to Control::dispose().
    for (auto& slot : _skins)
        if (slot.object && slot.object->parent() != this) slot.object->dispose();
    for (auto& icon : _icons)
        if (icon && icon->parent() != this) icon->dispose();
    Control::dispose();
}

// ------------------------------------------------------------------ state and touches

Button::Look Button::lookForState() const {
    switch (_state) {
        case ButtonState::Hover: return Look::Hover;
        case ButtonState::Down: return Look::Down;
        case ButtonState::Disabled: return Look::Disabled;
        case ButtonState::Up: break;
    }
    return Look::Up;
}

// Only hover has an icon of its own here; down and disabled use the default one, as does hover
// when its icon is not set.
DisplayObjectPtr Button::iconForState() const {
    if (_state == ButtonState::Hover && iconFor(IconLook::Hover)) return iconFor(IconLook::Hover);
    return iconFor(IconLook::Default);
}

void Button::setState(ButtonState state, bool announceAlways) {
    if (_state == state && !announceAlways) return;
    // The state is stored before the event goes out, so listeners that read state() see the new
    // value. Repeated moves over a held button ask for Down again and raise nothing.
    _state = state;
    invalidate();
    dispatchEventWith(UiEvents::STATE_CHANGE, false, Value(buttonStateName(state)));
}

bool Button::isTouchInside(const Touch& touch) const {
    display::Stage* s = stage();
    if (!s) return false;
    // Asking the stage, not the button's rectangle, means that an object covering the button makes
    // the touch count as outside.
    DisplayObject* hit = s->hitTest({touch.globalX, touch.globalY});
    return hit == this || (hit && contains(hit));
}

void Button::handleTouch(TouchEvent& event) {
    if (!_enabled) {
        _touchId = -1;
        return;
    }
    // If touch 0 is still followed and a Began arrives for 0, the old press is dropped without a
    // trigger and the code below starts a new one.
    if (_touchId >= 0) {
        const Touch* touch = event.getTouch(this, std::nullopt, _touchId);
        if (touch && touch->phase == TouchPhase::Began) _touchId = -1;  // its end never came here: a new press
    }
    // While a touch is followed, this block returns in every case, so a second finger or a hover
    // cannot change the state.
    if (_touchId >= 0) {
        const Touch* touch = event.getTouch(this, std::nullopt, _touchId);
        if (!touch) return;
        const bool inside = isTouchInside(*touch);
        if (touch->phase == TouchPhase::Moved) {
            setState(inside || _keepDown ? ButtonState::Down : ButtonState::Up);
            // The timer is not started again if the touch comes back, so a press that has left the
            // button can still trigger but can no longer become a long press.
            if (!inside) stopLongPress();
        } else if (touch->phase == TouchPhase::Ended) {
            // The id is cleared before any event is raised, so a listener that calls cancelTouch()
            // finds nothing to cancel. Listeners get the state change first, then "triggered".
            _touchId = -1;
            stopLongPress();
            setState(ButtonState::Up);
            if (inside && !_longPressed) trigger();
        }
        return;
    }
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        _touchId = began->id;
        _longPressed = false;
        setState(ButtonState::Down);
        startLongPress();
    } else if (event.getTouch(this, TouchPhase::Hover)) {
        setState(ButtonState::Hover);
    } else if (event.getTouch(this, TouchPhase::Ended)) {
        setState(ButtonState::Up);  // the hovering pointer left
    }
}

void Button::trigger() {
    playClickSound();
    dispatchEventWith(UiEvents::TRIGGERED);
}

void Button::playClickSound() {
    if (_clickSound.empty()) return;
    // Group "sounds" with subgroup "common" gives "sounds/common"; an empty subgroup gives
    // "sounds". A group that is not found is only logged, and the button still triggers.
    std::string path = _soundSubgroup.empty() ? _soundGroup : _soundGroup + "/" + _soundSubgroup;
    if (sound::SoundGroup* group = sound::SoundManager::instance().findGroup(path)) group->play(_clickSound);
    else Log::debug(LOG_CHANNEL, "button click sound: no sound group \"" + path + "\"");
}

// Any earlier call is dropped first, even when long presses are off. The clock is chosen at each
// press, so a clock set during a press counts from the next one.
void Button::startLongPress() {
    stopLongPress();
    if (!_longPressEnabled) return;
    auto clock = _clock ? _clock : app::Application::instance().juggler();
    _longPressCall = clock->delayedCall(
        [this] {
            _longPressCall.reset();
            if (_touchId < 0 || _longPressed) return;
            // Set before the event, and read when the touch ends. With 0.5 s, a release after 0.4
            // s cancels the call and triggers; a release after 0.7 s comes after the long press
            // and does not trigger.
            _longPressed = true;
            dispatchEventWith(UiEvents::LONG_PRESS);
        },
        _longPressDuration, _longPressLifetime);
}

// The delayed call holds a bare pointer to the button, so the destructor and dispose() must come
// through here as well as the touch code.
void Button::stopLongPress() {
    if (_longPressCall) _longPressCall->cancel();
    _longPressCall.reset();
    _longPressLifetime.reset();
}

// ------------------------------------------------------------------ drawing

void Button::show(DisplayObjectPtr& shown, const DisplayObjectPtr& wanted, int index) {
    if (shown != wanted) {
        // The old object is removed only if it is still this button's child; it may have been
        // given another parent meanwhile.
        if (shown && shown->parent() == this) removeChild(shown);
        shown = wanted;
    }
    if (shown && shown->parent() != this) addChildAt(shown, index);
    else if (shown) setChildIndex(shown.get(), index);
}

// A default skin decides the size alone. Otherwise text of 80 by 20 and an icon of 24 by 24 with
// gap 6 give 110 by 24 side by side, or 80 by 50 stacked, plus the paddings. A manual icon adds
// nothing, and without text there is no gap.
Point Button::naturalSize() const {
    const SkinSlot& up = _skins[int(Look::Up)];
    if (up.object) return {up.naturalWidth, up.naturalHeight};
    double w = 0, h = 0;
    if (_labelField && !_label.empty()) {
        if (auto font = _labelField->font()) {
            display::TextFormat format;
            format.size = _fontSize;
            display::TextLayout text = font->arrangeChars(0, 0, _label, format);
            w = text.textWidth;
            h = text.textHeight;
        }
    }
    if (_shownIcon && _iconPosition != IconPosition::Manual) {
        Rectangle r = layoutRect(*_shownIcon);
        bool across = _iconPosition == IconPosition::Top || _iconPosition == IconPosition::Bottom;
        double gap = w > 0 ? _gap : 0;
        if (across) {
            h += r.height + gap;
            w = std::max(w, r.width);
        } else {
            w += r.width + gap;
            h = std::max(h, r.height);
        }
    }
    return {w + _paddings.left + _paddings.right, h + _paddings.top + _paddings.bottom};
}

void Button::update() {
    Look look = lookForState();
    DisplayObjectPtr wantedSkin = skin(look);
    // Selected-hover falls back to the selected skin before the default one, so hovering does not
    // make a selected toggle look unselected.
    if (!wantedSkin && look == Look::SelectedHover) wantedSkin = skin(Look::Selected);
    if (!wantedSkin) wantedSkin = skin(Look::Up);
    show(_shownSkin, wantedSkin, 0);
    // The icon sits just above the skin, or at the bottom when there is none; the label is put on
    // top of both below.
    show(_shownIcon, iconForState(), _shownSkin ? 1 : 0);

    if (!_label.empty()) {
        if (!_labelField) {
            _labelField = std::make_shared<display::TextField>(1, 1);
            _labelField->setTouchable(false);
        }
        _labelField->setText(_label);
        _labelField->setFontName(_fontName);
        _labelField->setFontSize(_fontSize);
        _labelField->setColor(_labelColor);
        _labelField->setAutoScale(_shrinkLabel);
        _labelField->setWordWrap(false);
        _labelField->setHAlign(display::HAlign::Center);
        _labelField->setVAlign(display::VAlign::Center);
        if (_labelField->parent() != this) addChild(_labelField);
        else setChildIndex(_labelField.get(), numChildren() - 1);
    } else if (_labelField && _labelField->parent() == this) {
        removeChild(_labelField);
    }

    // This must follow the steps above: naturalSize() reads the shown icon and the label field's
    // font, which they have just set.
    Point natural = naturalSize();
    const double w = explicitWidthOr(natural.x), h = explicitHeightOr(natural.y);
    setActualSize(w, h);
    if (_shownSkin) {
        _shownSkin->setWidth(w);
        _shownSkin->setHeight(h);
        placeLayoutRect(*_shownSkin, 0, 0);
    }
    layoutContent(w, h);
}

// Example: width 200, paddings 10, icon 24, gap 6 and text 80 wide. The inner width is 180 and the
// group takes 110, so it starts at 10 + 70 / 2 = 45. With the icon on the left, it stands at 45
// and the text at 75; with the icon on the right, the text stands at 45 and the icon at 131.
void Button::layoutContent(double w, double h) {
    const double cx = _paddings.left, cy = _paddings.top;
    const double cw = std::max(0.0, w - _paddings.left - _paddings.right);
    const double ch = std::max(0.0, h - _paddings.top - _paddings.bottom);
    const Point down = _state == ButtonState::Down ? _downOffset : Point();
    // An emptied label leaves its field in place but off the display list, so the parent tells
    // whether there is a label to lay out.
    const bool hasLabel = _labelField && _labelField->parent() == this;
    const bool manual = _iconPosition == IconPosition::Manual;
    const bool across = _iconPosition == IconPosition::Top || _iconPosition == IconPosition::Bottom;
    DisplayObject* icon = _shownIcon.get();
    Rectangle ir = icon ? layoutRect(*icon) : Rectangle();
    const bool beside = icon && !manual && hasLabel;

    double iconX = cx + (cw - ir.width) / 2, iconY = cy + (ch - ir.height) / 2;
    // A manual icon ignores the paddings and the centring; only its offset and the down offset
    // move it.
    if (manual) iconX = 0, iconY = 0;
    if (hasLabel) {
        // The room for the icon and gap is taken off the box first, so that shrinking fits the
        // text into what is left. The box never gets smaller than 1.
        const double boxW = std::max(1.0, cw - (beside && !across ? ir.width + _gap : 0.0));
        const double boxH = std::max(1.0, ch - (beside && across ? ir.height + _gap : 0.0));
        _labelField->setBoxSize(boxW, boxH);
        // With the field at 0, 0, text.x and text.y tell how far the text lies inside its box.
        // Subtracting them below places the visible text, not the box edge, next to the icon.
        _labelField->setPosition(0, 0);
        Rectangle text = _labelField->textBounds();
        double lx = cx, ly = cy;
        if (beside && !across) {
            const double start = cx + (cw - (text.width + _gap + ir.width)) / 2;
            const bool iconFirst = _iconPosition == IconPosition::Left;
            iconX = iconFirst ? start : start + text.width + _gap;
            lx = (iconFirst ? start + ir.width + _gap : start) - text.x;
            ly = cy + (ch - boxH) / 2;
        } else if (beside) {
            const double start = cy + (ch - (text.height + _gap + ir.height)) / 2;
            const bool iconFirst = _iconPosition == IconPosition::Top;
            iconY = iconFirst ? start : start + text.height + _gap;
            ly = (iconFirst ? start + ir.height + _gap : start) - text.y;
        }
        _labelField->setPosition(lx + _labelOffset.x + down.x, ly + _labelOffset.y + down.y);
    }
    if (icon) placeLayoutRect(*icon, iconX + _iconOffset.x + down.x, iconY + _iconOffset.y + down.y);
}

// ------------------------------------------------------------------ toggle button

void ToggleButton::setSelected(bool on) {
    // Setting the same value raises nothing, so listeners hear only real changes.
    if (_selected == on) return;
    _selected = on;
    invalidate();
    dispatchEventWith(UiEvents::CHANGE);
}

Button::Look ToggleButton::lookForState() const {
    // Disabled wins over selected. A selected toggle that is pressed keeps its selected look.
    if (!_selected || state() == ButtonState::Disabled) return Button::lookForState();
    return state() == ButtonState::Hover ? Look::SelectedHover : Look::Selected;
}

DisplayObjectPtr ToggleButton::iconForState() const {
    // The selected icon also takes precedence over the hover icon.
    if (_selected && iconFor(IconLook::Selected)) return iconFor(IconLook::Selected);
    return Button::iconForState();
}

void ToggleButton::trigger() {
    // The selection flips first, so "triggered" listeners already see the new isSelected(), and
    // "change" comes before the click sound.
    if (_isToggle) setSelected(!_selected);
    Button::trigger();
}

// ------------------------------------------------------------------ toggle group

ToggleGroup::~ToggleGroup() { removeAllItems(); }

void ToggleGroup::addItem(const ToggleButtonPtr& item) {
    // Null and toggles already in the group are ignored.
    if (!item || std::find(_items.begin(), _items.end(), item) != _items.end()) return;
    _items.push_back(item);
    ToggleButton* raw = item.get();
    // _handles runs parallel to _items, index for index. The listener captures a raw pointer so
    // that the toggle does not hold a shared reference to itself.
    _handles.push_back(item->addEventListener(UiEvents::CHANGE, [this, raw](Event&) { itemChanged(raw); }, _lifetime));
    if (_selected < 0 && (_selectionRequired || item->isSelected())) {
        apply(numItems() - 1);
        // The newcomer is at the last index. It becomes the choice if none exists and one is
        // required, or if it came in selected.
        dispatchEventWith(UiEvents::CHANGE);
    } else if (item->isSelected()) {
        _applying = true;
        // The group already has its choice, so a toggle that arrives selected gives up its
        // selection.
        item->setSelected(false);
        _applying = false;
    }
}

void ToggleGroup::removeItem(const ToggleButton* item) {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].get() != item) continue;
        _items[i]->removeEventListener(UiEvents::CHANGE, _handles[i]);
        _items.erase(_items.begin() + static_cast<long>(i));
        _handles.erase(_handles.begin() + static_cast<long>(i));
        const int index = static_cast<int>(i);
        if (_selected == index) {
            // With selection required the first remaining toggle takes over; otherwise, or when
            // none remain, the index stays -1. Either way the group announces the change. The
            // removed toggle keeps its own selected flag.
            _selected = -1;
            if (_selectionRequired && !_items.empty()) apply(0);
            dispatchEventWith(UiEvents::CHANGE);
        } else if (_selected > index) {
            // The choice is the same toggle at a new index, so no event: with the third of three
            // chosen (2), removing the first makes it 1.
            --_selected;
        }
        return;
    }
}

// Clears the choice without raising "change"; the toggles keep their own selected flags.
void ToggleGroup::removeAllItems() {
    for (std::size_t i = 0; i < _items.size(); ++i) _items[i]->removeEventListener(UiEvents::CHANGE, _handles[i]);
    _items.clear();
    _handles.clear();
    _selected = -1;
}

// An index out of range gives null, so selectedItem() is null while the index is -1.
ToggleButtonPtr ToggleGroup::getItemAt(int index) const {
    return index >= 0 && index < numItems() ? _items[static_cast<std::size_t>(index)] : nullptr;
}

void ToggleGroup::setSelectedIndex(int index) {
    if (index < -1 || index >= numItems()) return;
    // While selection is required, a group with toggles refuses -1.
    if (index < 0 && _selectionRequired && !_items.empty()) return;
    if (index == _selected) return;
    apply(index);
    dispatchEventWith(UiEvents::CHANGE);
}

// Raises no group event itself; callers do so when the choice has really changed. The index is set
// before the toggles, so their own "change" listeners already see the new one, and _applying keeps
// itemChanged() from answering those events.
void ToggleGroup::apply(int index) {
    _applying = true;
    _selected = index;
    for (int i = 0; i < numItems(); ++i) _items[static_cast<std::size_t>(i)]->setSelected(i == index);
    _applying = false;
}

void ToggleGroup::itemChanged(ToggleButton* item) {
    if (_applying) return;
    int index = -1;
    for (int i = 0; i < numItems(); ++i)
        if (_items[static_cast<std::size_t>(i)].get() == item) index = i;
    if (index < 0) return;
    if (item->isSelected()) {
        if (index == _selected) return;
        apply(index);
        dispatchEventWith(UiEvents::CHANGE);
    } else if (index == _selected) {
        if (_selectionRequired) {
            // The tap has already deselected the toggle, so it is selected again. The index never
            // changed, so the group raises nothing, though the toggle itself raises "change" both
            // times.
            apply(index);  // the chosen one stays chosen
        } else {
            _selected = -1;
            dispatchEventWith(UiEvents::CHANGE);
        }
    }
}

}  // namespace platform::ui
