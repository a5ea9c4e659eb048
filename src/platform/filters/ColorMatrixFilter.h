// A colour-matrix filter: every pixel's straight red, green, blue and alpha
// (0..255) go through a 4 x 5 matrix, row by row
//   r' = m[0]*r + m[1]*g + m[2]*b + m[3]*a + m[4]
//   g' = m[5]*r ...,  b' = m[10]*r ...,  a' = m[15]*r ... + m[19]
// (the fifth column is an offset in 0..255), clamped to 0..255.
// Adjustments compose: each one is applied after those made before it, so
//   ColorMatrixFilter().adjustBrightness(-0.09).adjustSaturation(-0.09)
// dims and then greys.
#pragma once

#include <array>
#include <cstdint>

#include "platform/filters/Filter.h"

namespace platform::filters {

class ColorMatrixFilter : public Filter {
public:
    using Matrix = std::array<double, 20>;
    static constexpr Matrix IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // The weights of red, green and blue in a pixel's grey.
    static constexpr double LUMA_R = 0.299, LUMA_G = 0.587, LUMA_B = 0.114;

    ColorMatrixFilter() = default;
    explicit ColorMatrixFilter(const Matrix& m) : _m(m) {}

    const Matrix& matrix() const { return _m; }
    void setMatrix(const Matrix& m);
    // Back to the identity (pixels unchanged).
    ColorMatrixFilter& reset() {
        setMatrix(IDENTITY);
        return *this;
    }
    // Applies `m` after the adjustments made so far.
    ColorMatrixFilter& concat(const Matrix& m);
    // Adds `value` x 255 to red, green and blue: -1 black, 0 unchanged, 1 white.
    ColorMatrixFilter& adjustBrightness(double value);
    // -1 grey (full desaturation), 0 unchanged, positive values more vivid.
    ColorMatrixFilter& adjustSaturation(double value);
    ColorMatrixFilter& desaturate() { return adjustSaturation(-1); }

    // One pixel through the matrix, 0xAARRGGBB with straight alpha.
    std::uint32_t transformPixel(std::uint32_t argb) const;
    void apply(PixelView& picture, double pixelsPerUnit) const override;

private:
    Matrix _m = IDENTITY;
};

}  // namespace platform::filters
