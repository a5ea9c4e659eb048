/*
 * Draws plain coloured shapes as untextured triangles. Quad keeps its size at zero or more and
 * hands a rectangle to the RenderSupport; RoundRect builds its own triangles and falls back to
 * Quad when no radius is left.
 */
#include "platform/display/Quad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/RenderSupport.h"

namespace platform::display {

Quad::Quad(double width, double height, std::uint32_t color)
    : _w(std::max(0.0, width)), _h(std::max(0.0, height)), _color(color & 0xFFFFFF) {}

void Quad::setSize(double w, double h) {
    _w = std::max(0.0, w);
    _h = std::max(0.0, h);
}

void Quad::render(RenderSupport& support) {
    if (_w > 0 && _h > 0) support.drawRect({0, 0, _w, _h}, _color);
}

RoundRect::RoundRect(double width, double height, double cornerRadius, std::uint32_t color)
    : Quad(width, height, color), _radius(cornerRadius) {}

void RoundRect::render(RenderSupport& support) {
    if (_w <= 0 || _h <= 0) return;
    // The radius is limited here and not when set, so it follows later size changes: 30 on a 100
    // by 20 shape draws as 10.
    const double r = std::clamp(_radius, 0.0, std::min(_w, _h) / 2);
    if (r <= 0) {
        Quad::render(support);
        return;
    }
    // A fan around the centre through the four corner arcs.
    const int steps = std::clamp(static_cast<int>(std::ceil(r / 2)), 3, 16);
    const double cx[4] = {_w - r, r, r, _w - r}, cy[4] = {_h - r, _h - r, r, r};
    std::vector<Vertex> v;
    // One centre and steps + 1 points a corner: a radius of 10 gives 5 steps and 25 vertices.
    v.reserve(4 * (steps + 1) + 1);
    v.push_back({_w / 2, _h / 2, 0, 0, _color, 1});
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= steps; ++s) {
            double angle = (corner + static_cast<double>(s) / steps) * M_PI / 2;
            v.push_back({cx[corner] + r * std::cos(angle), cy[corner] + r * std::sin(angle), 0, 0, _color, 1});
        }
    }
    std::vector<int> idx;
    const int rim = static_cast<int>(v.size()) - 1;
    idx.reserve(rim * 3);
    for (int i = 0; i < rim; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        // The last rim point joins back to vertex 1, closing the fan.
        idx.push_back(1 + (i + 1) % rim);
    }
    support.addTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace platform::display
