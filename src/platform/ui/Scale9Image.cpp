/*
 * Draws a texture at any size while its corners keep their proportions and, where there is room,
 * their size. cut() does the costly part, making up to nine sub-textures, and runs only when the
 * texture or the grid is set. render() merely places those pieces for the current size, so
 * resizing needs no new cut.
 */
#include "platform/ui/Scale9Image.h"

#include <algorithm>
#include <cmath>

#include "platform/display/RenderSupport.h"

namespace platform::ui {

using display::Rectangle;
using display::TexturePtr;

Scale9Image::Scale9Image(TexturePtr texture, const Rectangle& grid) : _texture(std::move(texture)), _grid(grid) {
    if (_texture) {
        _w = _texture->width();
        _h = _texture->height();
    }
    cut();
}

void Scale9Image::setTexture(TexturePtr texture) {
    _texture = std::move(texture);
    cut();
}

void Scale9Image::setGrid(const Rectangle& grid) {
    _grid = grid;
    cut();
}

// The width asked for includes the object's scale, so it is divided out: 200 at scaleX 2 stores
// 100. A mirrored object uses the absolute scale, a zero scale skips the division, and negative
// widths become 0.
void Scale9Image::setWidth(double w) { _w = std::max(0.0, scaleX() == 0 ? w : w / std::abs(scaleX())); }
void Scale9Image::setHeight(double h) { _h = std::max(0.0, scaleY() == 0 ? h : h / std::abs(scaleY())); }

void Scale9Image::setSize(double w, double h) {
    setWidth(w);
    setHeight(h);
}

// Cuts the texture into its nine slices once; a trimmed texture has pixels
// in only part of its frame, so each slice keeps the part that has pixels.
void Scale9Image::cut() {
    // Slices skipped below stay without a texture, which is how render() knows to pass over them.
    _slices = {};
    if (!_texture) return;
    const double tw = _texture->width(), th = _texture->height();
    auto clampTo = [](double v, double hi) { return std::clamp(v, 0.0, hi); };
    // Slice edges on whole pixels, so the slices meet without seams.
    const double s = _texture->scale();
    // At scale 2, an edge at 10.3 becomes round(20.6) / 2 = 10.5, which is pixel 21.
    auto pixel = [s](double v) { return std::round(v * s) / s; };
    double gl = pixel(clampTo(_grid.x, tw)), gr = pixel(clampTo(_grid.right(), tw));
    double gt = pixel(clampTo(_grid.y, th)), gb = pixel(clampTo(_grid.bottom(), th));
    // A grid of negative size collapses to an empty middle instead of giving reversed edges.
    if (gr < gl) gr = gl;
    if (gb < gt) gb = gt;
    _cols = {0, gl, gr, tw};
    _rows = {0, gt, gb, th};

    // The stored pixels within the frame, in texture units.
    Rectangle content(0, 0, _texture->contentWidth(), _texture->contentHeight());
    // The frame offset is in pixels and negative for trimmed margins: -6 at scale 2 puts the
    // content at 3.
    if (const auto& f = _texture->frame()) content.x = -f->x / s, content.y = -f->y / s;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            Rectangle slice(_cols[c], _rows[r], _cols[c + 1] - _cols[c], _rows[r + 1] - _rows[r]);
            Rectangle has = slice.intersection(content);
            // Skipping empty slices also keeps the divisions below away from zero.
            if (slice.isEmpty() || has.isEmpty()) continue;
            Slice& out = _slices[r * 3 + c];
            out.texture = display::Texture::fromTexture(
                _texture, {(has.x - content.x) * s, (has.y - content.y) * s, has.width * s, has.height * s});
            // Kept as fractions of the slice, so they hold at any drawn size. If pixels start at 5
            // in a slice 20 wide, x is 0.25 and width 0.75; drawn 40 wide, they start at 10.
            out.part = {(has.x - slice.x) / slice.width, (has.y - slice.y) / slice.height, has.width / slice.width,
                        has.height / slice.height};
        }
}

namespace {
// Where the three slices along one side go for a given size.
std::array<double, 4> stretch(const std::array<double, 4>& edges, double size) {
    // Edges 0, 30, 98, 128 at size 200 give 0, 30, 170, 200: only the middle grows. At size 40 the
    // two ends need 60, so both shrink to 20 and the middle vanishes.
    double first = edges[1] - edges[0], last = edges[3] - edges[2];
    if (first + last > size && first + last > 0) {
        double k = size / (first + last);
        first *= k;
        last *= k;
    }
    // The max keeps rounding errors from putting the third edge before the second.
    return {0, first, std::max(first, size - last), size};
}
}  // namespace

void Scale9Image::render(display::RenderSupport& support) {
    if (!_texture || _w <= 0 || _h <= 0) return;
    const auto cols = stretch(_cols, _w), rows = stretch(_rows, _h);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const Slice& slice = _slices[r * 3 + c];
            if (!slice.texture) continue;
            Rectangle dest(cols[c], rows[r], cols[c + 1] - cols[c], rows[r + 1] - rows[r]);
            if (dest.isEmpty()) continue;
            support.drawTexture(*slice.texture,
                                {dest.x + slice.part.x * dest.width, dest.y + slice.part.y * dest.height,
                                 slice.part.width * dest.width, slice.part.height * dest.height},
                                _color);
        }
}

// The grid covers the full height, which leaves no top or bottom row, so the picture is cut only
// into left, middle and right. The texture is copied, not moved, because its height is read in the
// same call.
Scale3Image::Scale3Image(TexturePtr texture, double firstRegion, double secondRegion)
    : Scale9Image(texture, Rectangle(firstRegion, 0, secondRegion, texture ? texture->height() : 0)) {}

}  // namespace platform::ui
