// The base of the controls: a container with a size of its own.
//
// A control's size is the explicit size set on it (setWidth, setHeight,
// setSize) or, where none is set, the size it measures from its parts. Its
// children may reach outside that size: controls do not clip (the list is
// the one exception). width() and height() give the size times the scale;
// setting them changes the explicit size, not the scale.
//
// Changes mark a control invalid; it brings its parts up to date once, in
// validate(), which runs before the control is drawn and whenever its size
// is read. Subclasses put their work into update() and may report further
// changes through needsUpdate() (a layout group watching its children).
#pragma once

#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/LayoutData.h"

namespace platform::ui {

class Control : public display::DisplayObjectContainer, public LayoutItem {
public:
    Control() = default;

    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);
    // Back to the measured size.
    void clearExplicitSize();
    const std::optional<double>& explicitWidth() const { return _explicitWidth; }
    const std::optional<double>& explicitHeight() const { return _explicitHeight; }
    // The size in the control's own frame (before its scale).
    double actualWidth() const;
    double actualHeight() const;

    // Marks the control for an update before it is next drawn or measured.
    void invalidate() { _invalid = true; }
    bool isInvalid() const { return _invalid; }
    // Brings the control up to date now, when anything changed.
    void validate();

    display::Rectangle getBounds(const display::DisplayObject* targetSpace) const override;
    void render(display::RenderSupport& support) override;

protected:
    // Lays the parts out; must end with setActualSize(). The default takes
    // the explicit size, or nothing.
    virtual void update();
    // Further reasons to update, checked by validate().
    virtual bool needsUpdate() const { return false; }
    void setActualSize(double w, double h) {
        _actualWidth = w;
        _actualHeight = h;
    }
    double explicitWidthOr(double fallback) const { return _explicitWidth ? *_explicitWidth : fallback; }
    double explicitHeightOr(double fallback) const { return _explicitHeight ? *_explicitHeight : fallback; }
    // Draws one child with its transform and alpha (for controls that draw
    // their children in their own order or between other work).
    static void renderChild(display::RenderSupport& support, display::DisplayObject& child);

private:
    std::optional<double> _explicitWidth, _explicitHeight;
    friend display::Rectangle layoutRect(const display::DisplayObject& object);
    double _actualWidth = 0, _actualHeight = 0;
    bool _invalid = true;
    bool _validating = false;
};

// Layout geometry of any display object in its parent's frame: a control
// counts with its own size, anything else with its bounds.
display::Rectangle layoutRect(const display::DisplayObject& object);
// Moves the object so that its layout rectangle's top-left corner lands at (x, y).
void placeLayoutRect(display::DisplayObject& object, double x, double y);

}  // namespace platform::ui
