/*
 * Does the rectangle and matrix arithmetic that the display tree uses for layout, bounds and hit
 * tests. Rectangles are handled by their edges and turned back into position and size at the end.
 * Matrix operations change the object in place and return it for chaining, except invert(), which
 * reports success. Each operation is appended after the existing transform, so the order of calls
 * matters.
 */
#include "platform/display/Geometry.h"

#include <algorithm>

namespace platform::display {

bool Rectangle::intersects(const Rectangle& o) const {
    // Strict comparisons leave out shared edges: spans 0 to 10 and 10 to 20 compare 10 > 10 and
    // fail.
    return std::min(right(), o.right()) > std::max(x, o.x) && std::min(bottom(), o.bottom()) > std::max(y, o.y);
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Without this, separate rectangles would give a negative size. The empty result sits at the
    // origin, not between the two.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::enclosing(const Point* points, int count) {
    // There is no first point to start from, so the result is an empty rectangle at the origin.
    if (count <= 0) return {};
    double l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
    for (int i = 1; i < count; ++i) {
        l = std::min(l, points[i].x);
        r = std::max(r, points[i].x);
        t = std::min(t, points[i].y);
        b = std::max(b, points[i].y);
    }
    return {l, t, r - l, b - t};
}

Matrix& Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Matrix& Matrix::scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    // The translation scales too, because scaling comes after it: an offset of 10 scaled by 2
    // becomes 20.
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
    return *this;
}

Matrix& Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // With y pointing down, a quarter turn takes (1, 0) to (0, 1), which is clockwise on screen.
    return concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

Matrix& Matrix::concat(const Matrix& m) {
    // Built in a separate matrix because the terms need the old values, and m may be this same
    // object.
    Matrix r(m.a * a + m.c * b, m.b * a + m.d * b, m.a * c + m.c * d, m.b * c + m.d * d, m.a * tx + m.c * ty + m.tx,
             m.b * tx + m.d * ty + m.ty);
    *this = r;
    return *this;
}

bool Matrix::invert() {
    double det = determinant();
    // Also catches NaN and infinite determinants, which would otherwise spread through the
    // division.
    if (det == 0.0 || !std::isfinite(det)) {
        *this = Matrix(0, 0, 0, 0, 0, 0);
        return false;
    }
    // For scale 2 and offset 10 the determinant is 4, giving scale 0.5 and offset -20 / 4 = -5. So
    // 3 maps to 16, and 16 maps back to 3.
    Matrix r(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    *this = r;
    return true;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    // Rotation or mirroring can make any corner the outermost one, so all four are needed. Scaling
    // 0 to 10 by -1 gives a box from -10 with width 10.
    Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y), transformPoint(r.x, r.bottom()),
                  transformPoint(r.right(), r.bottom())};
    return Rectangle::enclosing(p, 4);
}

Matrix Matrix::compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                       double rotation) {
    Matrix m;
    if (rotation == 0.0) {
        // The offset puts the pivot exactly on the position: with x 100, pivot 10 and scale 2 it
        // is 80, and 2 * 10 + 80 = 100. Skipping the trigonometry keeps b and c at zero.
        m = Matrix(scaleX, 0, 0, scaleY, x - pivotX * scaleX, y - pivotY * scaleY);
    } else {
        double cs = std::cos(rotation), sn = std::sin(rotation);
        m.a = scaleX * cs;
        m.b = scaleX * sn;
        m.c = -scaleY * sn;
        m.d = scaleY * cs;
        // The same rule with rotation: the pivot is taken through the scaled and turned axes, then
        // subtracted from the position.
        m.tx = x - pivotX * m.a - pivotY * m.c;
        m.ty = y - pivotX * m.b - pivotY * m.d;
    }
    return m;
}

}  // namespace platform::display
