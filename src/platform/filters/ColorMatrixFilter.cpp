/*
 * Recolours pixels through a 4 x 5 matrix, with rows for red, green, blue and alpha, and a
 * constant offset in the last column. The adjust methods build a matrix and chain it on with
 * concat(), and setMatrix() stores the result and calls changed(). Pixels then go through a
 * single-precision copy.
 */
#include "platform/filters/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace platform::filters {

void ColorMatrixFilter::setMatrix(const Matrix& m) {
    _m = m;
    changed();
}

ColorMatrixFilter& ColorMatrixFilter::concat(const Matrix& m) {
    // Both as 5 x 5 matrices with a last row (0 0 0 0 1): result = m * _m.
    Matrix out{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // The implied last row adds m's own offset in column 4 alone. If m doubles red and
            // adds 5, and _m adds 10, the new offset is 5 + 2 * 10 = 25, so m acts after _m.
            double v = col == 4 ? m[row * 5 + 4] : 0.0;
            for (int k = 0; k < 4; ++k) v += m[row * 5 + k] * _m[k * 5 + col];
            out[row * 5 + col] = v;
        }
    setMatrix(out);
    return *this;
}

ColorMatrixFilter& ColorMatrixFilter::adjustBrightness(double value) {
    if (!std::isfinite(value)) return *this;
    const double o = value * 255.0;
    return concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

ColorMatrixFilter& ColorMatrixFilter::adjustSaturation(double value) {
    if (!std::isfinite(value)) return *this;
    // At -1, s is 0 and i is 1, so all three colour rows become the luma weights and the pixel
    // turns grey; at 0 the matrix is the identity.
    const double s = value + 1.0, i = 1.0 - s;
    const double r = i * LUMA_R, g = i * LUMA_G, b = i * LUMA_B;
    return concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

namespace {

// The matrix in single precision, for the pixel loop.
struct FastMatrix {
    float m[20];
    explicit FastMatrix(const ColorMatrixFilter::Matrix& d) {
        for (int i = 0; i < 20; ++i) m[i] = static_cast<float>(d[i]);
    }
    std::uint32_t operator()(std::uint32_t argb) const {
        const float r = float((argb >> 16) & 0xFF), g = float((argb >> 8) & 0xFF), b = float(argb & 0xFF),
                    a = float(argb >> 24);
        auto row = [&](int i) {
            const float v = m[i] * r + m[i + 1] * g + m[i + 2] * b + m[i + 3] * a + m[i + 4];
            // Clamping first keeps the sum at 255.5 or less, which truncates to 255 and can't
            // spill into the next channel.
            return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
        };
        return (row(15) << 24) | (row(0) << 16) | (row(5) << 8) | row(10);
    }
};

}  // namespace

std::uint32_t ColorMatrixFilter::transformPixel(std::uint32_t argb) const { return FastMatrix(_m)(argb); }

void ColorMatrixFilter::apply(PixelView& picture, double) const {
    // Converted once for the whole picture, whereas transformPixel() converts on each call.
    const FastMatrix m(_m);
    for (int y = 0; y < picture.height; ++y) {
        std::uint32_t* row = &picture.at(0, y);
        for (int x = 0; x < picture.width; ++x) row[x] = m(row[x]);
    }
}

}  // namespace platform::filters
