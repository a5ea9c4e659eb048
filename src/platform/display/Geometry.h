// Plain 2D geometry in double precision: points, axis-aligned rectangles and
// affine matrices. Coordinates are y-down, angles in radians, positive angles
// turn clockwise on screen.
#pragma once

#include <cmath>

namespace platform::display {

struct Point {
    double x = 0, y = 0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}
    bool operator==(const Point&) const = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    double length() const { return std::hypot(x, y); }
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    Rectangle() = default;
    Rectangle(double rx, double ry, double w, double h) : x(rx), y(ry), width(w), height(h) {}
    bool operator==(const Rectangle&) const = default;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // Left and top edges are inside, right and bottom edges are not.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(const Point& p) const { return contains(p.x, p.y); }
    // True when the two share an area greater than zero; touching edges do not count.
    bool intersects(const Rectangle& o) const;
    // The shared area; an empty rectangle when there is none.
    Rectangle intersection(const Rectangle& o) const;
    // The smallest rectangle holding both. An empty rectangle (zero width or
    // height) still counts with its position, so the union of points grows.
    Rectangle unionWith(const Rectangle& o) const;
    // The smallest rectangle holding every given point.
    static Rectangle enclosing(const Point* points, int count);
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
class Matrix {
public:
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double ma, double mb, double mc, double md, double mtx, double mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}
    bool operator==(const Matrix&) const = default;

    void identity() { *this = Matrix(); }
    // Each of these applies the operation after the current transform.
    Matrix& translate(double dx, double dy);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);
    // This matrix followed by `m`: the result maps p to m(this(p)).
    Matrix& concat(const Matrix& m);
    // Replaces the matrix by its inverse. A matrix that cannot be inverted
    // (a zero scale) becomes one that maps everything to NaN-free zeros and
    // the call returns false.
    bool invert();
    Matrix inverted() const {
        Matrix m = *this;
        m.invert();
        return m;
    }
    double determinant() const { return a * d - b * c; }
    bool isInvertible() const { return determinant() != 0.0 && std::isfinite(determinant()); }

    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transformPoint(const Point& p) const { return transformPoint(p.x, p.y); }
    // Without the translation.
    Point deltaTransformPoint(double x, double y) const { return {a * x + c * y, b * x + d * y}; }
    // The axis-aligned box of a rectangle's four transformed corners.
    Rectangle transformRect(const Rectangle& r) const;

    // The transform of a display object: pivot, scale, rotation, position.
    static Matrix compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                          double rotation);
};

}  // namespace platform::display
