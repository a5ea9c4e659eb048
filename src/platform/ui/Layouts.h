// The layouts of a LayoutGroup. A layout places the group's children that
// take part in layouts (see LayoutData.h) and tells the size their
// arrangement needs, which the group takes when it has no explicit size.
//
// Change a layout's settings before handing it to a group, or call the
// group's invalidate() after changing them.
#pragma once

#include <optional>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace platform::ui {

enum class HorizontalAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Middle, Bottom, Justify };

// The room the container gives its layout: its explicit size, if any.
struct LayoutBounds {
    std::optional<double> width, height;
};

class Layout {
public:
    virtual ~Layout() = default;
    // Places `items` (children of `container`, in child order); returns the
    // size of the arrangement, paddings included.
    virtual display::Point apply(const std::vector<display::DisplayObject*>& items,
                                 const display::DisplayObjectContainer& container, const LayoutBounds& bounds) = 0;
};

// Positions (and, when two opposite edges are held, sizes) the children that
// carry AnchorLayoutData; the others stay where they are. Children anchored
// to siblings are placed after those siblings.
class AnchorLayout : public Layout {
public:
    display::Point apply(const std::vector<display::DisplayObject*>& items,
                         const display::DisplayObjectContainer& container, const LayoutBounds& bounds) override;
};

struct Paddings {
    double top = 0, right = 0, bottom = 0, left = 0;
};

// Children one under the other (VerticalLayout) or side by side
// (HorizontalLayout). `firstGap`, when set, replaces `gap` between the first
// and the second child. Across the line, each child is aligned in the room
// inside the paddings (the explicit size, else the widest child); along it
// the whole line is aligned when the container is larger than the line.
class LineLayout : public Layout {
public:
    Paddings padding;
    double gap = 0;
    std::optional<double> firstGap;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;

    display::Point apply(const std::vector<display::DisplayObject*>& items,
                         const display::DisplayObjectContainer& container, const LayoutBounds& bounds) override;

protected:
    explicit LineLayout(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class VerticalLayout : public LineLayout {
public:
    VerticalLayout() : LineLayout(true) {}
};

class HorizontalLayout : public LineLayout {
public:
    HorizontalLayout() : LineLayout(false) {}
};

// Tiles as large as the largest child (width and height apart: tiles are not
// square), in rows filled left to right (TiledRowsLayout) or in columns filled
// top to bottom (TiledColumnsLayout). The number of tiles per row (column) is
// what fits into the explicit width (height) inside the paddings, or the
// requested count, or all of them on one line when there is neither. Each
// row (column) is aligned on its own by `horizontalAlign` (`verticalAlign`);
// the block of rows (columns) as a whole by the other alignment. Inside its
// tile a child is aligned by the tile alignments. Every child is placed (no
// virtual layout).
class TiledLayout : public Layout {
public:
    Paddings padding;
    double horizontalGap = 0, verticalGap = 0;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    HorizontalAlign tileHorizontalAlign = HorizontalAlign::Center;
    VerticalAlign tileVerticalAlign = VerticalAlign::Middle;
    int requestedCount = 0;  // tiles per row (column); 0: what fits

    display::Point apply(const std::vector<display::DisplayObject*>& items,
                         const display::DisplayObjectContainer& container, const LayoutBounds& bounds) override;

protected:
    explicit TiledLayout(bool rows) : _rows(rows) {}

private:
    bool _rows;
};

class TiledRowsLayout : public TiledLayout {
public:
    TiledRowsLayout() : TiledLayout(true) {}
};

class TiledColumnsLayout : public TiledLayout {
public:
    TiledColumnsLayout() : TiledLayout(false) {}
};

}  // namespace platform::ui
