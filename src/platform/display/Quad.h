// Plain colour shapes: a rectangle (Quad) and a filled rounded rectangle
// (RoundRect). Both take touches over their whole rectangle, whatever their
// alpha.
#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace platform::display {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c & 0xFFFFFF; }
    // Changes the unscaled size (setWidth/setHeight scale instead).
    void setSize(double w, double h);

    Rectangle localBounds() const override { return {0, 0, _w, _h}; }
    void render(RenderSupport& support) override;

protected:
    double _w, _h;
    std::uint32_t _color;
};

class RoundRect : public Quad {
public:
    RoundRect(double width, double height, double cornerRadius, std::uint32_t color = 0xFFFFFF);

    double cornerRadius() const { return _radius; }
    void setCornerRadius(double r) { _radius = r; }
    void render(RenderSupport& support) override;

private:
    double _radius;
};

}  // namespace platform::display
