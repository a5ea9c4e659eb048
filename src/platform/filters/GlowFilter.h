// A glow behind an object: the object's silhouette, blurred, coloured and
// strengthened, drawn under the object's own pixels, so it shows around the
// object's edges and through its transparent parts.
//
// `blur` sets how far the glow reaches: the silhouette is blurred with a
// spread (standard deviation) of BLUR_UNIT x blur units of the object's
// frame. `strength` multiplies the blurred silhouette's opacity (capped at
// full), so strong glows stay solid near the edges and fade further out.
#pragma once

#include <cstdint>

#include "platform/filters/Filter.h"

namespace platform::filters {

class GlowFilter : public Filter {
public:
    static constexpr double BLUR_UNIT = 4.0;

    // `color` 0xRRGGBB.
    explicit GlowFilter(std::uint32_t color = 0xFFFF00, double strength = 1.0, double blur = 1.0);

    std::uint32_t color() const { return _color; }
    double strength() const { return _strength; }
    double blur() const { return _blur; }
    void setColor(std::uint32_t color);
    // Negative values count as 0 (no glow).
    void setStrength(double strength);
    void setBlur(double blur);

    // Out to where the glow fades below half a step of opacity.
    double padding() const override;
    void apply(PixelView& picture, double pixelsPerUnit) const override;

private:
    std::uint32_t _color;
    double _strength, _blur;
};

}  // namespace platform::filters
