/*
 * Arranges children in a line, in equal tiles or by anchors, moving and resizing them in place and
 * returning the size the arrangement takes. Lines and tiles are computed once in terms of a main
 * and a cross axis, which Axes maps to x and y. Anchored children are placed in order of
 * dependence, so that a child is measured against siblings that already stand where they belong.
 * An axis without a bound has no room to share out and is measured from the children.
 */
#include "platform/ui/Layouts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Control.h"
#include "platform/ui/LayoutData.h"

namespace platform::ui {

using display::DisplayObject;
using display::Point;
using display::Rectangle;

namespace {

// The share of the spare space that goes before the content: 40 spare units put 20 in front for
// Center. Justify counts as 0, since a stretched item starts at the edge.
double factor(HorizontalAlign a) {
    return a == HorizontalAlign::Center ? 0.5 : a == HorizontalAlign::Right ? 1.0 : 0.0;
}
double factor(VerticalAlign a) { return a == VerticalAlign::Middle ? 0.5 : a == VerticalAlign::Bottom ? 1.0 : 0.0; }

// One axis of the arrangement: "main" runs along a line of children, "cross"
// across it. A vertical line has y as its main axis.
struct Axes {
    bool mainIsY;
    double main(const Rectangle& r) const { return mainIsY ? r.y : r.x; }
    double cross(const Rectangle& r) const { return mainIsY ? r.x : r.y; }
    double mainSize(const Rectangle& r) const { return mainIsY ? r.height : r.width; }
    double crossSize(const Rectangle& r) const { return mainIsY ? r.width : r.height; }
    std::optional<double> mainRoom(const LayoutBounds& b) const { return mainIsY ? b.height : b.width; }
    std::optional<double> crossRoom(const LayoutBounds& b) const { return mainIsY ? b.width : b.height; }
    double mainStartPad(const Paddings& p) const { return mainIsY ? p.top : p.left; }
    double mainEndPad(const Paddings& p) const { return mainIsY ? p.bottom : p.right; }
    double crossStartPad(const Paddings& p) const { return mainIsY ? p.left : p.top; }
    double crossEndPad(const Paddings& p) const { return mainIsY ? p.right : p.bottom; }
    void place(DisplayObject& o, double mainPos, double crossPos) const {
        if (mainIsY) placeLayoutRect(o, crossPos, mainPos);
        else placeLayoutRect(o, mainPos, crossPos);
    }
    void setCrossSize(DisplayObject& o, double s) const {
        if (mainIsY) o.setWidth(s);
        else o.setHeight(s);
    }
    void setMainSize(DisplayObject& o, double s) const {
        if (mainIsY) o.setHeight(s);
        else o.setWidth(s);
    }
    // Turns the two lengths back into width and height for the caller.
    Point size(double mainSize, double crossSize) const {
        return mainIsY ? Point(crossSize, mainSize) : Point(mainSize, crossSize);
    }
};

double spare(const std::optional<double>& room, double pads, double used) {
    // Content larger than the room yields 0, not a negative value, so it begins at the start
    // padding and overflows at the end. Room 200 with pads 20 and 100 used leaves 80.
    return room ? std::max(0.0, *room - pads - used) : 0.0;
}

}  // namespace

// ------------------------------------------------------------------ vertical, horizontal

Point LineLayout::apply(const std::vector<DisplayObject*>& items, const display::DisplayObjectContainer&,
                        const LayoutBounds& bounds) {
    const Axes ax{_vertical};
    const double mainAlign = _vertical ? factor(verticalAlign) : factor(horizontalAlign);
    const double crossAlign = _vertical ? factor(horizontalAlign) : factor(verticalAlign);
    const bool crossJustify =
        _vertical ? horizontalAlign == HorizontalAlign::Justify : verticalAlign == VerticalAlign::Justify;
    const double crossPads = ax.crossStartPad(padding) + ax.crossEndPad(padding);
    const double mainPads = ax.mainStartPad(padding) + ax.mainEndPad(padding);
    double total = 0, maxCross = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Rectangle r = layoutRect(*items[i]);
        total += ax.mainSize(r);
        // The first gap applies only between the first two children: sizes 30, 40 and 50 with a
        // first gap of 5 and a gap of 10 make 135. The placing loop below must follow the same
        // rule, or the alignment would use a wrong total.
        if (i > 0) total += (i == 1 && firstGap) ? *firstGap : gap;
        maxCross = std::max(maxCross, ax.crossSize(r));
    }
    const auto explicitCross = ax.crossRoom(bounds);
    // Without a bound the widest child sets the room across the line, and the others are aligned
    // within it.
    const double crossRoom = explicitCross ? std::max(0.0, *explicitCross - crossPads) : maxCross;
    double pos = ax.mainStartPad(padding) + spare(ax.mainRoom(bounds), mainPads, total) * mainAlign;
    for (std::size_t i = 0; i < items.size(); ++i) {
        DisplayObject& item = *items[i];
        if (crossJustify) ax.setCrossSize(item, crossRoom);
        // Measured again, because a new cross size may change the length along the line, which
        // decides where the next child starts.
        Rectangle r = layoutRect(item);
        // Not limited at 0, unlike the main axis: a centred child of 80 in a room of 50 moves by
        // -15 and hangs over on both sides.
        double crossPos = ax.crossStartPad(padding) + (crossJustify ? 0.0 : (crossRoom - ax.crossSize(r)) * crossAlign);
        ax.place(item, pos, crossPos);
        pos += ax.mainSize(r);
        if (i + 1 < items.size()) pos += (i == 0 && firstGap) ? *firstGap : gap;
    }
    return ax.size(mainPads + total, crossPads + maxCross);
}

// ------------------------------------------------------------------ tiles

Point TiledLayout::apply(const std::vector<DisplayObject*>& items, const display::DisplayObjectContainer&,
                         const LayoutBounds& bounds) {
    const Axes ax{!_rows};  // rows fill along x
    const int n = static_cast<int>(items.size());
    const double mainPads = ax.mainStartPad(padding) + ax.mainEndPad(padding);
    const double crossPads = ax.crossStartPad(padding) + ax.crossEndPad(padding);
    // Must return before the line count is computed, as perLine would be 0 and is a divisor there.
    if (n == 0) return ax.size(mainPads, crossPads);

    double tileMain = 0, tileCross = 0;
    for (DisplayObject* item : items) {
        Rectangle r = layoutRect(*item);
        // The largest extent on each axis sets the tile, so the widest and the tallest child may
        // be different ones.
        tileMain = std::max(tileMain, ax.mainSize(r));
        tileCross = std::max(tileCross, ax.crossSize(r));
    }
    const double gapMain = _rows ? horizontalGap : verticalGap;
    const double gapCross = _rows ? verticalGap : horizontalGap;
    const double mainAlign = _rows ? factor(horizontalAlign) : factor(verticalAlign);
    const double crossAlign = _rows ? factor(verticalAlign) : factor(horizontalAlign);
    const bool justifyMain = _rows ? tileHorizontalAlign == HorizontalAlign::Justify
                                   : tileVerticalAlign == VerticalAlign::Justify;
    const bool justifyCross = _rows ? tileVerticalAlign == VerticalAlign::Justify
                                    : tileHorizontalAlign == HorizontalAlign::Justify;
    const double tileMainAlign = _rows ? factor(tileHorizontalAlign) : factor(tileVerticalAlign);
    const double tileCrossAlign = _rows ? factor(tileVerticalAlign) : factor(tileHorizontalAlign);

    // A requested count wins over the room. Otherwise, n tiles have n - 1 gaps, so one gap is
    // added to the room before dividing: room 320, pads 20, tile 90 and gap 15 give 315 / 105 = 3.
    // A tile wider than the room still gets a line, and without a bound all children share one
    // line.
    const auto room = ax.mainRoom(bounds);
    int perLine = n;
    if (requestedCount > 0) perLine = requestedCount;
    else if (room && tileMain + gapMain > 0)
        perLine = std::max(1, static_cast<int>(std::floor((*room - mainPads + gapMain) / (tileMain + gapMain))));
    perLine = std::min(perLine, n);
    // Rounds up: 7 children at 3 per line make (7 + 2) / 3 = 3 lines.
    const int lines = (n + perLine - 1) / perLine;

    const double fullLine = perLine * tileMain + (perLine - 1) * gapMain;
    const double block = lines * tileCross + (lines - 1) * gapCross;
    // Without a bound the longest line is the room, which gives a short last line something to be
    // aligned in.
    const double mainRoom = room ? std::max(0.0, *room - mainPads) : fullLine;
    const double crossStart = ax.crossStartPad(padding) + spare(ax.crossRoom(bounds), crossPads, block) * crossAlign;

    for (int line = 0; line < lines; ++line) {
        const int first = line * perLine;
        // The last line takes what is left: with 7 children and 3 per line, its first index is 6
        // and its count 1.
        const int count = std::min(perLine, n - first);
        const double lineMain = count * tileMain + (count - 1) * gapMain;
        // Each line is aligned on its own. A single tile of 90 in a room of 300 starts 105 after
        // the padding when centred.
        const double mainStart = ax.mainStartPad(padding) + std::max(0.0, mainRoom - lineMain) * mainAlign;
        const double tileCrossPos = crossStart + line * (tileCross + gapCross);
        for (int k = 0; k < count; ++k) {
            DisplayObject& item = *items[first + k];
            if (justifyMain) ax.setMainSize(item, tileMain);
            if (justifyCross) ax.setCrossSize(item, tileCross);
            // Read after stretching, so a justified child that takes the tile's size leaves no
            // difference to align.
            Rectangle r = layoutRect(item);
            const double tileMainPos = mainStart + k * (tileMain + gapMain);
            // Places the child inside its tile: a child of 50 in a tile of 90 moves by 20 when
            // centred.
            ax.place(item, tileMainPos + (tileMain - ax.mainSize(r)) * tileMainAlign,
                     tileCrossPos + (tileCross - ax.crossSize(r)) * tileCrossAlign);
        }
    }
    return ax.size(mainPads + fullLine, crossPads + block);
}

// ------------------------------------------------------------------ anchors

namespace {

DisplayObject* findSibling(const AnchorLayoutData::Anchor& a, const display::DisplayObjectContainer& container,
                           const DisplayObject* self) {
    // The object comes before the name, but counts only while it is a child of this container;
    // otherwise the name is tried. The child itself is skipped, so it cannot be its own reference.
    if (auto obj = a.relativeObject.lock())
        if (obj.get() != self && obj->parent() == &container) return obj.get();
    if (a.relativeName.empty()) return nullptr;
    // Searches all children, not just the laid-out items, so a child kept out of the layout can
    // still serve as a reference where it stands.
    for (const auto& child : container.children())
        if (child.get() != self && child->name() == a.relativeName) return child.get();
    return nullptr;
}

}  // namespace

Point AnchorLayout::apply(const std::vector<DisplayObject*>& items, const display::DisplayObjectContainer& container,
                          const LayoutBounds& bounds) {
    std::vector<std::pair<DisplayObject*, const AnchorLayoutData*>> pending;
    double extentW = 0, extentH = 0;
    for (DisplayObject* item : items) {
        const LayoutItem* li = layoutItemOf(item);
        auto* data = li ? dynamic_cast<const AnchorLayoutData*>(li->layoutData().get()) : nullptr;
        if (data) {
            pending.emplace_back(item, data);
        } else {
            // A child without anchor data stays where it is; its far edges help set the parent
            // size used on an axis without a bound.
            Rectangle r = layoutRect(*item);
            extentW = std::max(extentW, r.right());
            extentH = std::max(extentH, r.bottom());
        }
    }
    const double parentW = bounds.width ? *bounds.width : extentW;
    const double parentH = bounds.height ? *bounds.height : extentH;

    auto isPending = [&](const DisplayObject* o) {
        return std::any_of(pending.begin(), pending.end(), [&](const auto& p) { return p.first == o; });
    };
    // One axis of a child: the edges held, the size when both are, then the place.
    struct AxisAnchors {
        AnchorEdge start, end, centre;
        double parentSize;
        bool vertical;
    };
    auto placeAxis = [&](DisplayObject& item, const AnchorLayoutData& data, const AxisAnchors& axis) {
        auto relOf = [&](AnchorEdge e) { return findSibling(data.anchor(e), container, &item); };
        auto lo = [&](const Rectangle& r) { return axis.vertical ? r.y : r.x; };
        auto len = [&](const Rectangle& r) { return axis.vertical ? r.height : r.width; };
        const auto& start = data.anchor(axis.start).distance;
        const auto& end = data.anchor(axis.end).distance;
        const auto& centre = data.anchor(axis.centre).distance;
        DisplayObject* startRel = relOf(axis.start);
        DisplayObject* endRel = relOf(axis.end);
        DisplayObject* centreRel = relOf(axis.centre);
        // A sibling at x = 20 with width 50 and a distance of 5 puts the start at 75. With a
        // parent of 300 and an end distance of 10 the end is 290, so holding both gives a width of
        // 215.
        const double startEdge = start ? (startRel ? lo(layoutRect(*startRel)) + len(layoutRect(*startRel)) : 0.0) + *start : 0.0;
        const double endEdge = end ? (endRel ? lo(layoutRect(*endRel)) : axis.parentSize) - *end : 0.0;
        if (start && end) {
            if (axis.vertical) item.setHeight(std::max(0.0, endEdge - startEdge));
            else item.setWidth(std::max(0.0, endEdge - startEdge));
        }
        // Measured after the stretch above, since the end and centre cases subtract the child's
        // present length.
        const Rectangle r = layoutRect(item);
        double pos = lo(r);
        // The start wins over the end, and the centre counts only when neither is held. In a
        // parent of 300, a centre offset of 10 puts a child of 40 at 150 + 10 - 20 = 140. With no
        // edge held the place is kept.
        if (start) pos = startEdge;
        else if (end) pos = endEdge - len(r);
        else if (centre) {
            double mid = centreRel ? lo(layoutRect(*centreRel)) + len(layoutRect(*centreRel)) / 2 : axis.parentSize / 2;
            pos = mid + *centre - len(r) / 2;
        }
        const Rectangle now = layoutRect(item);
        if (axis.vertical) placeLayoutRect(item, now.x, pos);
        else placeLayoutRect(item, pos, now.y);
    };
    auto place = [&](DisplayObject& item, const AnchorLayoutData& data) {
        // The horizontal axis goes first, so a height that depends on the width is already right
        // when the vertical axis measures it.
        placeAxis(item, data, {AnchorEdge::Left, AnchorEdge::Right, AnchorEdge::HorizontalCenter, parentW, false});
        placeAxis(item, data, {AnchorEdge::Top, AnchorEdge::Bottom, AnchorEdge::VerticalCenter, parentH, true});
    };

    // Siblings first: each round places the children whose reference siblings are placed.
    while (!pending.empty()) {
        bool progress = false;
        for (std::size_t i = 0; i < pending.size();) {
            // A copy of the pair, because the erase below shifts the vector's elements.
            auto [item, data] = pending[i];
            bool ready = true;
            for (int e = 0; e < 6 && ready; ++e) {
                const auto& a = data->anchor(static_cast<AnchorEdge>(e));
                // An edge without a distance is not used in placing, so its sibling is not waited
                // for.
                DisplayObject* rel = a.distance ? findSibling(a, container, item) : nullptr;
                if (rel && isPending(rel)) ready = false;
            }
            if (!ready) {
                ++i;
                continue;
            }
            // The next entry slides into index i, hence no increment. Erasing also marks the child
            // as placed within this round: A, B, C with each anchored to the one before takes one
            // round, the reverse order three.
            pending.erase(pending.begin() + static_cast<long>(i));
            place(*item, *data);
            progress = true;
        }
        // A full round without a placement means that the rest form a circle or depend on one.
        // Clearing the list is what ends the outer loop then.
        if (!progress) {
            Log::warn("ui", "anchor layout: children anchored to each other in a circle; placed as they stand");
            for (auto& [item, data] : pending) place(*item, *data);
            pending.clear();
        }
    }

    if (bounds.width && bounds.height) return {parentW, parentH};
    // Measured only now, as anchoring has moved the children. Extents count from the container's
    // origin, so parts left of it or above it add nothing.
    double w = 0, h = 0;
    for (DisplayObject* item : items) {
        Rectangle r = layoutRect(*item);
        w = std::max(w, r.right());
        h = std::max(h, r.bottom());
    }
    return {bounds.width ? *bounds.width : w, bounds.height ? *bounds.height : h};
}

}  // namespace platform::ui
