// Nine-slice and three-slice images of one texture. The texture is cut by a
// grid (in texture units, the untrimmed frame's): the corners keep their
// size, the edges stretch along one direction and the middle in both. When
// the image is smaller than its corners, the corners shrink to fit. The
// slices go into the parent's batch like any image of that texture.
//
// setWidth and setHeight change the image's size, not its scale.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/ui/LayoutData.h"

namespace platform::ui {

class Scale9Image : public display::DisplayObject, public LayoutItem {
public:
    // The image starts at the texture's size.
    Scale9Image(display::TexturePtr texture, const display::Rectangle& grid);

    const display::TexturePtr& texture() const { return _texture; }
    void setTexture(display::TexturePtr texture);
    const display::Rectangle& grid() const { return _grid; }
    void setGrid(const display::Rectangle& grid);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c & 0xFFFFFF; }

    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);

    display::Rectangle localBounds() const override { return {0, 0, _w, _h}; }
    void render(display::RenderSupport& support) override;

private:
    struct Slice {
        display::TexturePtr texture;  // the part of the slice that has pixels; null when none
        display::Rectangle part;      // where that part lies in the slice, 0..1 of its size
    };
    void cut();

    display::TexturePtr _texture;
    display::Rectangle _grid;
    double _w = 0, _h = 0;
    std::uint32_t _color = 0xFFFFFF;
    // Slice edges in texture units (0, grid left, grid right, width) and the slices, row by row.
    std::array<double, 4> _cols{}, _rows{};
    std::array<Slice, 9> _slices;
};

// A horizontal three-slice image: a left part `firstRegion` wide, a middle
// `secondRegion` wide that stretches, and the rest of the texture as the
// right part; the height stretches the whole texture.
class Scale3Image : public Scale9Image {
public:
    Scale3Image(display::TexturePtr texture, double firstRegion, double secondRegion);
};

}  // namespace platform::ui
