/*
 * Keeps a control's size apart from its scale and brings its parts up to date on demand. Reading a
 * size or bounds, or drawing, goes through validate(), which runs update() only when the control
 * was invalidated or needsUpdate() reports a change. The two layout helpers at the end give
 * layouts one way to measure and move both controls and plain display objects.
 */
#include "platform/ui/Control.h"

#include <cmath>

#include "platform/display/RenderSupport.h"

namespace platform::ui {

using display::DisplayObject;
using display::Rectangle;

namespace {
double scaled(double size, double scale) { return size * std::abs(scale); }
// Undoes scaled(): width 200 at scale -2 is stored as 100. At scale 0 the size is taken as it is,
// since there is nothing to divide by.
double unscaled(double size, double scale) { return scale == 0.0 ? size : size / std::abs(scale); }
}  // namespace

double Control::width() const { return scaled(actualWidth(), scaleX()); }
double Control::height() const { return scaled(actualHeight(), scaleY()); }

void Control::setWidth(double w) {
    double v = unscaled(w, scaleX());
    if (_explicitWidth && *_explicitWidth == v) return;
    _explicitWidth = v;
    invalidate();
}

void Control::setHeight(double h) {
    double v = unscaled(h, scaleY());
    if (_explicitHeight && *_explicitHeight == v) return;
    _explicitHeight = v;
    invalidate();
}

void Control::setSize(double w, double h) {
    setWidth(w);
    setHeight(h);
}

void Control::clearExplicitSize() {
    _explicitWidth.reset();
    _explicitHeight.reset();
    invalidate();
}

double Control::actualWidth() const {
    const_cast<Control*>(this)->validate();
    return _actualWidth;
}

double Control::actualHeight() const {
    const_cast<Control*>(this)->validate();
    return _actualHeight;
}

void Control::validate() {
    // While update() runs, a size read from inside it returns the present value instead of
    // starting another update.
    if (_validating || isDisposed()) return;
    if (!_invalid && !needsUpdate()) return;
    _validating = true;
    // Cleared before update(), so an invalidate() made during it is kept for the next validation.
    _invalid = false;
    update();
    _validating = false;
}

void Control::update() { setActualSize(explicitWidthOr(0), explicitHeightOr(0)); }

Rectangle Control::getBounds(const DisplayObject* targetSpace) const {
    const_cast<Control*>(this)->validate();
    return DisplayObjectContainer::getBounds(targetSpace);
}

void Control::render(display::RenderSupport& support) {
    validate();
    DisplayObjectContainer::render(support);
}

void Control::renderChild(display::RenderSupport& support, DisplayObject& child) {
    if (!child.visible() || child.alpha() <= 0.0) return;
    support.pushState(child.transformationMatrix(), child.alpha());
    child.draw(support);
    support.popState();
}

Rectangle layoutRect(const DisplayObject& object) {
    if (auto* control = dynamic_cast<const Control*>(&object)) {
        const_cast<Control*>(control)->validate();  // once for both sides
        return object.transformationMatrix().transformRect({0, 0, control->_actualWidth, control->_actualHeight});
    }
    return object.getBounds(object.parent());
}

void placeLayoutRect(DisplayObject& object, double x, double y) {
    Rectangle r = layoutRect(object);
    // Moves by the difference, so pivots need no special care: an object at x = 50 whose rectangle
    // starts at 30 goes to x = 20 for a target of 0.
    object.setPosition(object.x() + (x - r.x), object.y() + (y - r.y));
}

}  // namespace platform::ui
