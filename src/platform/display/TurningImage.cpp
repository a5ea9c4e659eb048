/*
 * Draws an image turned about a vertical line by bending a grid of textured quads. render sends
 * each grid corner through project, pairs the result with its texture position, then joins the
 * corners into triangles for RenderSupport.
 */
#include "platform/display/TurningImage.h"

#include <algorithm>
#include <cmath>

#include "platform/display/RenderSupport.h"

namespace platform::display {

TurningImage::TurningImage(TexturePtr texture, double axisX) : Image(std::move(texture)), _axisX(axisX) {}

void TurningImage::setGrid(int columns, int rows) {
    // At least 1, because render divides by both counts.
    _columns = std::max(1, columns);
    _rows = std::max(1, rows);
}

Point TurningImage::project(double x, double y) const {
    const double dx = x - _axisX;
    const double turnedX = _axisX + dx * std::cos(_rotationY);
    // Depth from the picture plane, negative towards the eye.
    const double depth = -dx * std::sin(_rotationY);
    // The lower bound keeps the divisor positive for points level with or behind the eye and caps
    // enlargement at 20 times. With focal length 2400, a point 100 right of the axis at a quarter
    // turn has depth -100 and scale 2400 / 2300, about 1.043.
    const double s = _focal / std::max(_focal * 0.05, _focal + depth);
    const double eyeY = _h / 2;
    return {_axisX + (turnedX - _axisX) * s, eyeY + (y - eyeY) * s};
}

void TurningImage::render(RenderSupport& support) {
    if (!_texture || _w <= 0 || _h <= 0) return;
    if (_rotationY == 0) {
        Image::render(support);
        return;
    }
    const double cw = _texture->contentPixelWidth(), ch = _texture->contentPixelHeight();
    if (cw <= 0 || ch <= 0) return;
    _vertices.clear();
    _indices.clear();
    for (int j = 0; j <= _rows; ++j) {
        const double v = std::round(j * ch / _rows);
        for (int i = 0; i <= _columns; ++i) {
            // The corner's position is computed from the rounded u, so picture and geometry stay
            // aligned: 100 pixels in 16 columns puts the first inner corner at 6, not 6.25.
            const double u = std::round(i * cw / _columns);
            const Point p = project(_w * u / cw, _h * v / ch);
            _vertices.push_back({p.x, p.y, u, v, _color, 1});
        }
    }
    for (int j = 0; j < _rows; ++j)
        for (int i = 0; i < _columns; ++i) {
            // Each row holds _columns + 1 corners: with 16 columns, quad j = 1, i = 0 has topLeft
            // 17 and bottomLeft 34.
            const int topLeft = j * (_columns + 1) + i, bottomLeft = topLeft + _columns + 1;
            for (int corner : {topLeft, topLeft + 1, bottomLeft, topLeft + 1, bottomLeft + 1, bottomLeft})
                _indices.push_back(corner);
        }
    support.addTriangles(_texture.get(), _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                         static_cast<int>(_indices.size()));
}

}  // namespace platform::display
