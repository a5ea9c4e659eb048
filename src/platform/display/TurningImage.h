// An image turned about a vertical line of its own frame, with perspective:
// the picture is drawn as a grid of small textured quads, each corner
// turned about the line x = axisX by rotationY (radians; positive turns the
// part right of the line towards the viewer) and projected towards an eye
// on the line at the picture's middle height, `focalLength` units in front
// of it. At 0 it draws as a plain image; past a quarter turn the picture
// shows mirrored. Bounds and hit tests are the unturned image's.
#pragma once

#include <vector>

#include "platform/display/Image.h"
#include "platform/display/RenderSupport.h"

namespace platform::display {

class TurningImage : public Image {
public:
    static constexpr double DEFAULT_FOCAL_LENGTH = 2400.0;
    static constexpr int DEFAULT_COLUMNS = 16;
    static constexpr int DEFAULT_ROWS = 8;

    explicit TurningImage(TexturePtr texture, double axisX = 0);

    double rotationY() const { return _rotationY; }
    void setRotationY(double radians) { _rotationY = radians; }
    double axisX() const { return _axisX; }
    void setAxisX(double x) { _axisX = x; }
    double focalLength() const { return _focal; }
    void setFocalLength(double f) { _focal = f > 1 ? f : 1; }
    // The grid's columns and rows (at least 1 each).
    void setGrid(int columns, int rows);

    // Where a point of the unturned picture is drawn, in the image's frame.
    Point project(double x, double y) const;

    void render(RenderSupport& support) override;

private:
    double _rotationY = 0;
    double _axisX = 0;
    double _focal = DEFAULT_FOCAL_LENGTH;
    int _columns = DEFAULT_COLUMNS, _rows = DEFAULT_ROWS;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace platform::display
