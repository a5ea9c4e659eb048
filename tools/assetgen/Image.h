// Raster pictures of the generator: coverage masks, premultiplied RGBA
// images, colours and paints (solid, linear and radial gradients), the
// compositing of a painted mask, Gaussian blur, affine image drawing and
// PNG output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Common.h"

namespace assetgen {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#RGB", "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with 0..255 channels.
Color parseColor(const Json& j);

// Axis-aligned box in pixels.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// What a mask is painted with. Gradient coordinates are fractions of the
// paint box (0,0 its top-left corner, 1,1 its bottom-right).
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color color;
    std::vector<std::pair<float, Color>> stops;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 1;  // linear
    double cx = 0.5, cy = 0.5, r = 0.5;     // radial
    Color at(double x, double y, const Box& box) const;
};

// A colour string or array, or {"type": "linear"|"radial", "stops": [...], ...}.
Paint parsePaint(const Json& j);

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), a(static_cast<size_t>(width) * height, 0.f) {}
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[static_cast<size_t>(y) * w + x];
    }
    float& ref(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
};

// Premultiplied RGBA pixel.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int w = 0, h = 0;
    std::vector<Pixel> px;
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    const Pixel& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    Pixel& ref(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

enum class Blend { Over, Erase };

// Paints `mask` (placed with its top-left at dx, dy) onto `dst`.
void paintMask(Image& dst, const Mask& mask, const Paint& paint, const Box& paintBox, float opacity,
               int dx = 0, int dy = 0, Blend blend = Blend::Over);
// Gaussian blur with the given radius (about two standard deviations).
Mask blurMask(const Mask& m, double radius);
// Pixel-wise maximum (union of coverages).
void maxInto(Mask& dst, const Mask& src);
// The alpha channel of an image as a mask.
Mask alphaMask(const Image& img);
// `src` placed with its top-left at (x, y) on an empty w x h mask.
Mask placeMask(const Mask& src, int x, int y, int w, int h);
// The mask moved by (dx, dy) pixels, same size.
Mask shiftMask(const Mask& m, int dx, int dy);

// A shadow (offset) or glow (no offset) drawn under a shape or glyph.
struct Effect {
    double dx = 0, dy = 0, blur = 0, spread = 0;
    Color color;
};
// The "shadow" and "glow" entries of `owner` (each one object or a list),
// shadows first.
std::vector<Effect> readEffects(const Json& owner);

// Draws `src` onto `dst` through the affine map that takes source pixel
// coordinates (u, v) to (a*u + b*v + tx, c*u + d*v + ty), sampled bilinearly.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
void drawImage(Image& dst, const Image& src, const Affine& m, float opacity, const Color* tint);

// Copies src into dst at (x, y), replacing the pixels.
void blit(Image& dst, const Image& src, int x, int y);
Image crop(const Image& src, int x, int y, int w, int h);
// Tight box of the pixels whose 8-bit alpha is not zero; w = 0 when none.
void opaqueBounds(const Image& img, int& x, int& y, int& w, int& h);

// 8-bit straight RGBA, rows top to bottom.
std::vector<std::uint8_t> toRgba8(const Image& img);
// Writes the image as PNG (atomically).
void savePng(const Image& img, const std::filesystem::path& path);

}  // namespace assetgen
