// A vertical scroll bar: a track and a thumb, both stretched skins. The
// value runs from minimum to maximum; `page` is how much of the range one
// view shows, which sizes the thumb. Dragging the thumb moves the value,
// a touch on the track beside the thumb moves it by one page. Raises
// "change" whenever the value changes.
#pragma once

#include "platform/display/Touch.h"
#include "platform/ui/Control.h"

namespace platform::ui {

class ScrollBar : public Control {
public:
    ScrollBar();

    void setTrackSkin(display::DisplayObjectPtr skin);
    void setThumbSkin(display::DisplayObjectPtr skin);
    const display::DisplayObjectPtr& trackSkin() const { return _track; }
    const display::DisplayObjectPtr& thumbSkin() const { return _thumb; }
    // The thumb never gets shorter than this.
    void setMinimumThumbSize(double s) {
        _minThumb = s;
        invalidate();
    }
    // Room left free at the ends of the track for the thumb.
    void setThumbInset(double ends, double sides) {
        _insetEnds = ends;
        _insetSides = sides;
        invalidate();
    }

    double minimum() const { return _min; }
    double maximum() const { return _max; }
    double page() const { return _page; }
    double value() const { return _value; }
    void setRange(double minimum, double maximum, double page);
    void setValue(double v);

    // Skins the bar with a named scroll-bar style of the theme.
    void setStyleName(const std::string& name);

    // The thumb's rectangle in the bar's frame (after validation).
    display::Rectangle thumbRect() const;

    display::DisplayObject* hitTest(const display::Point& localPoint) override;

protected:
    void update() override;

private:
    void handleTouch(display::TouchEvent& event);
    display::Rectangle computeThumb(double w, double h) const;

    display::DisplayObjectPtr _track, _thumb;
    double _naturalW = 0, _naturalH = 0;
    double _min = 0, _max = 0, _page = 1, _value = 0;
    double _minThumb = 20, _insetEnds = 0, _insetSides = 0;
    int _touchId = -1;
    bool _dragging = false;
    double _grab = 0;
    Listener _touchListener;
};

using ScrollBarPtr = std::shared_ptr<ScrollBar>;

}  // namespace platform::ui
