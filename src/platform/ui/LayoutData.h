// What a display object tells the layout of its container about itself.
//
// Controls, nine- and three-slice images and LayoutImage carry the
// LayoutItem mixin: an optional layout data object (AnchorLayoutData for an
// anchor layout) and a flag that keeps the object out of every layout.
// Display objects without the mixin take part in layouts with no data.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform::ui {

// Base of per-child layout settings. Every change bumps the version, so the
// container notices it and lays out again.
class LayoutData {
public:
    virtual ~LayoutData() = default;
    std::uint64_t version() const { return _version; }

protected:
    void changed() { ++_version; }

private:
    std::uint64_t _version = 1;
};

enum class AnchorEdge { Top = 0, Right, Bottom, Left, HorizontalCenter, VerticalCenter };

// Anchors of one child of an anchor layout. Each of the six edges is free
// or held at a distance from the parent, or from a sibling: given as an
// object, or by name (the first other child of the same container with that
// name). A sibling that cannot be found leaves the edge measured from the
// parent.
//   left:   from the parent's left edge, or from the sibling's right edge
//   right:  from the parent's right edge, or from the sibling's left edge
//   top:    from the parent's top edge, or from the sibling's bottom edge
//   bottom: from the parent's bottom edge, or from the sibling's top edge
//   horizontalCenter / verticalCenter: offset of the child's centre from
//           the centre of the parent or of the sibling
// Left and right together (or top and bottom) stretch the child.
class AnchorLayoutData : public LayoutData {
public:
    struct Anchor {
        std::optional<double> distance;
        std::string relativeName;
        std::weak_ptr<display::DisplayObject> relativeObject;
    };

    AnchorLayoutData() = default;

    const Anchor& anchor(AnchorEdge edge) const { return _anchors[static_cast<int>(edge)]; }
    // An empty distance frees the edge. `relativeName` "" measures from the parent.
    void setAnchor(AnchorEdge edge, std::optional<double> distance, std::string relativeName = "");
    // Measures the edge from that sibling; nullptr goes back to the name (or the parent).
    void setRelativeObject(AnchorEdge edge, const display::DisplayObjectPtr& sibling);

    std::optional<double> top() const { return anchor(AnchorEdge::Top).distance; }
    std::optional<double> right() const { return anchor(AnchorEdge::Right).distance; }
    std::optional<double> bottom() const { return anchor(AnchorEdge::Bottom).distance; }
    std::optional<double> left() const { return anchor(AnchorEdge::Left).distance; }
    std::optional<double> horizontalCenter() const { return anchor(AnchorEdge::HorizontalCenter).distance; }
    std::optional<double> verticalCenter() const { return anchor(AnchorEdge::VerticalCenter).distance; }
    void setTop(std::optional<double> d) { setDistance(AnchorEdge::Top, d); }
    void setRight(std::optional<double> d) { setDistance(AnchorEdge::Right, d); }
    void setBottom(std::optional<double> d) { setDistance(AnchorEdge::Bottom, d); }
    void setLeft(std::optional<double> d) { setDistance(AnchorEdge::Left, d); }
    void setHorizontalCenter(std::optional<double> d) { setDistance(AnchorEdge::HorizontalCenter, d); }
    void setVerticalCenter(std::optional<double> d) { setDistance(AnchorEdge::VerticalCenter, d); }

private:
    void setDistance(AnchorEdge edge, std::optional<double> d);
    std::array<Anchor, 6> _anchors;
};

class LayoutItem {
public:
    virtual ~LayoutItem() = default;

    const std::shared_ptr<LayoutData>& layoutData() const { return _layoutData; }
    void setLayoutData(std::shared_ptr<LayoutData> data) {
        _layoutData = std::move(data);
        ++_stamp;
    }
    bool includeInLayout() const { return _includeInLayout; }
    void setIncludeInLayout(bool on) {
        if (on != _includeInLayout) ++_stamp;
        _includeInLayout = on;
    }
    // Changes whenever the data object, its settings or the flag change.
    std::uint64_t layoutStamp() const { return _stamp * 1000003u + (_layoutData ? _layoutData->version() : 0); }

private:
    std::shared_ptr<LayoutData> _layoutData;
    bool _includeInLayout = true;
    std::uint64_t _stamp = 1;
};

// The mixin of a display object, or nullptr when it has none.
inline LayoutItem* layoutItemOf(display::DisplayObject* object) { return dynamic_cast<LayoutItem*>(object); }
inline const LayoutItem* layoutItemOf(const display::DisplayObject* object) {
    return dynamic_cast<const LayoutItem*>(object);
}
// Objects without the mixin are always included.
inline bool isIncludedInLayout(const display::DisplayObject* object) {
    const LayoutItem* item = layoutItemOf(object);
    return !item || item->includeInLayout();
}

}  // namespace platform::ui
