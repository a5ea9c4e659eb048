/*
 * Keeps a value within a range and lays out a stretched track and thumb to show it. Setters store
 * state and call invalidate(); update() later sizes both skins from it. computeThumb turns the
 * value into a rectangle, and handleTouch applies the same arithmetic backwards to turn a dragged
 * position into a value. Value changes go through setValue, which clamps and raises the event.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>

#include "platform/ui/Theme.h"
#include "platform/ui/UiEvents.h"

namespace platform::ui {

using display::Rectangle;
using display::TouchPhase;

ScrollBar::ScrollBar() {
    _touchListener.set([this](Event& e) {
        if (auto* te = dynamic_cast<display::TouchEvent*>(&e)) handleTouch(*te);
    });
    addEventListener(display::DisplayEvents::TOUCH, _touchListener);
}

void ScrollBar::setTrackSkin(display::DisplayObjectPtr skin) {
    if (_track) _track->removeFromParent(true);
    _track = std::move(skin);
    if (_track) {
        // The skin's size is measured here, before update() stretches it, and serves as the bar's
        // size where no explicit one is set.
        Rectangle r = layoutRect(*_track);
        _naturalW = r.width;
        _naturalH = r.height;
        addChildAt(_track, 0);
    }
    invalidate();
}

void ScrollBar::setThumbSkin(display::DisplayObjectPtr skin) {
    if (_thumb) _thumb->removeFromParent(true);
    _thumb = std::move(skin);
    if (_thumb) {
        // A thumb wider than the track widens the bar; the height comes from the track alone.
        _naturalW = std::max(_naturalW, layoutRect(*_thumb).width);
        addChild(_thumb);
    }
    invalidate();
}

void ScrollBar::setRange(double minimum, double maximum, double page) {
    _min = minimum;
    // A maximum below the minimum collapses the range to one value, which keeps the bounds valid
    // for std::clamp in setValue.
    _max = std::max(minimum, maximum);
    _page = std::max(0.0, page);
    invalidate();
    // Pulls the old value into the new range; CHANGE is raised only if that moves it.
    setValue(_value);
}

void ScrollBar::setValue(double v) {
    v = std::clamp(v, _min, _max);
    if (v == _value) return;
    _value = v;
    invalidate();
    dispatchEventWith(UiEvents::CHANGE);
}

void ScrollBar::setStyleName(const std::string& name) { Theme::instance().applyScrollBarStyle(name, *this); }

Rectangle ScrollBar::computeThumb(double w, double h) const {
    const double track = std::max(0.0, h - 2 * _insetEnds);
    const double range = _max - _min;
    // With a track of 200, range 300 and page 100 the thumb is 200 * 100 / 400 = 50 long; value
    // 150 of 0..300 then puts it at 0.5 * (200 - 50) = 75. An empty range or zero page fills the
    // track.
    double size = range > 0 && _page > 0 ? track * _page / (range + _page) : track;
    // The lower bound is capped at the track, since std::clamp needs low <= high: a track of 10
    // with a minimum of 20 gives 10.
    size = std::clamp(size, std::min(_minThumb, track), track);
    const double pos = range > 0 ? (_value - _min) / range * (track - size) : 0.0;
    return {_insetSides, _insetEnds + pos, std::max(0.0, w - 2 * _insetSides), size};
}

Rectangle ScrollBar::thumbRect() const { return computeThumb(actualWidth(), actualHeight()); }

void ScrollBar::update() {
    const double w = explicitWidthOr(_naturalW), h = explicitHeightOr(_naturalH);
    setActualSize(w, h);
    if (_track) {
        _track->setWidth(w);
        _track->setHeight(h);
        placeLayoutRect(*_track, 0, 0);
    }
    if (_thumb) {
        Rectangle t = computeThumb(w, h);
        _thumb->setWidth(t.width);
        _thumb->setHeight(t.height);
        placeLayoutRect(*_thumb, t.x, t.y);
    }
}

display::DisplayObject* ScrollBar::hitTest(const display::Point& p) {
    if (!visible() || !touchable()) return nullptr;
    return Rectangle(0, 0, actualWidth(), actualHeight()).contains(p) ? this : nullptr;
}

void ScrollBar::handleTouch(display::TouchEvent& event) {
    // While no touch is held only a new one is taken; after that the bar follows that id until it
    // ends, ignoring other fingers.
    const display::Touch* touch = _touchId < 0 ? event.getTouch(this, TouchPhase::Began)
                                               : event.getTouch(this, std::nullopt, _touchId);
    if (!touch) return;
    const double y = touch->getLocation(this).y;
    const Rectangle thumb = thumbRect();
    if (touch->phase == TouchPhase::Began) {
        _touchId = touch->id;
        _dragging = y >= thumb.y && y < thumb.bottom();
        // Remembering where the thumb was gripped stops it from jumping to the finger on the first
        // move.
        _grab = y - thumb.y;
        if (!_dragging) setValue(_value + (y < thumb.y ? -_page : _page));
    } else if (touch->phase == TouchPhase::Moved && _dragging) {
        const double free = actualHeight() - 2 * _insetEnds - thumb.height;
        if (free > 0) setValue(_min + (y - _grab - _insetEnds) / free * (_max - _min));
    } else if (touch->phase == TouchPhase::Ended) {
        _touchId = -1;
        _dragging = false;
    }
}

}  // namespace platform::ui
