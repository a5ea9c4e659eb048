/*
 * Stores anchor settings by edge and bumps the version on each call, even for an equal value.
 */
#include "platform/ui/LayoutData.h"

namespace platform::ui {

void AnchorLayoutData::setAnchor(AnchorEdge edge, std::optional<double> distance, std::string relativeName) {
    Anchor& a = _anchors[static_cast<int>(edge)];
    a.distance = distance;
    a.relativeName = std::move(relativeName);
    changed();
}

void AnchorLayoutData::setRelativeObject(AnchorEdge edge, const display::DisplayObjectPtr& sibling) {
    // Held weakly: the sibling may vanish, and the name or the parent then serves as reference.
    _anchors[static_cast<int>(edge)].relativeObject = sibling;
    changed();
}

void AnchorLayoutData::setDistance(AnchorEdge edge, std::optional<double> d) {
    _anchors[static_cast<int>(edge)].distance = d;
    changed();
}

}  // namespace platform::ui
