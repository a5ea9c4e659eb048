/*
 * Draws a coloured glow under a picture's pixels on the CPU. apply() copies the alpha channel into
 * a float mask, blurs it with three box sizes, each run along rows and then columns, and lays the
 * original pixels over the coloured result. padding() reports the margin this blur needs. Both
 * derive sigma from BLUR_UNIT and the blur setting, in object units for padding() and in picture
 * pixels for apply(), so a change to one must be matched in the other. The setters call changed()
 * so that kept pictures are filtered again.
 */
#include "platform/filters/GlowFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::filters {

namespace {

// NaN, infinite and negative amounts all become 0, so padding() and apply() can detect "no glow"
// with a plain `<= 0` test.
double cleanAmount(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

// Box widths whose three passes in a row come close to a Gaussian blur of
// standard deviation `sigma` (pixels).
void boxesForGauss(double sigma, int sizes[3]) {
    // A box of width n has variance (n*n - 1) / 12 and variances add up, so three equal boxes
    // match sigma at this width. For sigma 4 it is 8.06: lower becomes 7, upper 9, m is 1.5 and
    // rounds to 2, giving widths 7, 7, 9.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    // Only an odd width has a centre pixel; an even one would shift the glow to one side.
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int smaller = static_cast<int>(std::lround(m));
    for (int i = 0; i < 3; ++i) sizes[i] = i < smaller ? lower : upper;
}

// One box pass along rows (step 1) or columns (step = width), treating
// everything outside the picture as transparent.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int radius, bool alongRows) {
    const int lines = alongRows ? h : w, length = alongRows ? w : h;
    const std::size_t step = alongRows ? 1 : static_cast<std::size_t>(w);
    const float norm = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const std::size_t base = alongRows ? static_cast<std::size_t>(line) * w : static_cast<std::size_t>(line);
        auto value = [&](int i) { return (i < 0 || i >= length) ? 0.0f : in[base + i * step]; };
        // The running sum makes the cost per pixel independent of the radius. `in` and `out` must
        // be different buffers, because value(i - radius) reads input behind the position already
        // written.
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += value(i);
        for (int i = 0; i < length; ++i) {
            out[base + i * step] = sum * norm;
            sum += value(i + radius + 1) - value(i - radius);
        }
    }
}

}  // namespace

GlowFilter::GlowFilter(std::uint32_t color, double strength, double blur)
    : _color(color & 0xFFFFFF), _strength(cleanAmount(strength)), _blur(cleanAmount(blur)) {}

void GlowFilter::setColor(std::uint32_t color) {
    _color = color & 0xFFFFFF;
    changed();
}

void GlowFilter::setStrength(double strength) {
    _strength = cleanAmount(strength);
    changed();
}

void GlowFilter::setBlur(double blur) {
    _blur = cleanAmount(blur);
    changed();
}

double GlowFilter::padding() const {
    if (_strength <= 0) return 0;
    const double sigma = BLUR_UNIT * _blur;
    if (sigma <= 0) return 0;
    // The blurred edge of a large shape falls off as the Gaussian's tail;
    // go out until strength x tail is below half of 1/255.
    double k = 1.0;
    while (k < 8.0 && _strength * 0.5 * std::erfc(k / std::sqrt(2.0)) * 255.0 >= 0.5) k += 0.25;
    // With strength 1 and blur 1, sigma is 4 and the loop stops at k = 3 (255 x 0.00135 is about
    // 0.34), so the margin is 12 units.
    return std::ceil(k * sigma);
}

void GlowFilter::apply(PixelView& picture, double pixelsPerUnit) const {
    const int w = picture.width, h = picture.height;
    if (_strength <= 0 || w <= 0 || h <= 0) return;
    std::vector<float> glow(static_cast<std::size_t>(w) * h), scratch(glow.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) glow[static_cast<std::size_t>(y) * w + x] = float(picture.at(x, y) >> 24) / 255.0f;
    const double sigma = BLUR_UNIT * _blur * pixelsPerUnit;
    // For a smaller sigma all three boxes would be one pixel wide and change nothing; the
    // unblurred mask still shows through translucent pixels.
    if (sigma >= 0.2) {
        int sizes[3];
        boxesForGauss(sigma, sizes);
        for (int size : sizes) {
            const int radius = std::max(0, (size - 1) / 2);
            boxPass(glow, scratch, w, h, radius, true);
            boxPass(scratch, glow, w, h, radius, false);
        }
    }
    const float gr = float((_color >> 16) & 0xFF), gg = float((_color >> 8) & 0xFF), gb = float(_color & 0xFF);
    const float strength = float(_strength);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t& c = picture.at(x, y);
            const float ga = std::min(1.0f, glow[static_cast<std::size_t>(y) * w + x] * strength);
            const float sa = float(c >> 24) / 255.0f;
            // The object's pixel over the glow.
            const float under = ga * (1.0f - sa), outA = sa + under;
            // Nothing is visible here, and mix() would divide by zero.
            if (outA <= 0.0f) {
                c = 0;
                continue;
            }
            auto mix = [&](int shift, float glowChannel) {
                // Dividing by outA turns the weighted sum back into straight alpha. With sa 0.5
                // and ga 1, under is 0.5 and outA 1, so the channel is an even mix of object and
                // glow.
                const float v = (float((c >> shift) & 0xFF) * sa + glowChannel * under) / outA;
                return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
            };
            const std::uint32_t a = static_cast<std::uint32_t>(std::min(outA, 1.0f) * 255.0f + 0.5f);
            c = (a << 24) | (mix(16, gr) << 16) | (mix(8, gg) << 8) | mix(0, gb);
        }
}

}  // namespace platform::filters
