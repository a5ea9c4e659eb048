#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace platform::ui {

using display::DisplayObject;

std::vector<LayoutGroup::Seen> LayoutGroup::snapshot() const {
    std::vector<Seen> out;
    out.reserve(children().size());
    for (const auto& child : children()) {
        const LayoutItem* item = layoutItemOf(child.get());
        display::Rectangle r = layoutRect(*child);
        // Without a layout the group's size follows its children's places too.
        double x = _layout ? 0.0 : r.x, y = _layout ? 0.0 : r.y;
        out.push_back({child.get(), !item || item->includeInLayout(), item ? item->layoutStamp() : 0, x, y, r.width,
                       r.height});
    }
    return out;
}

bool LayoutGroup::needsUpdate() const { return snapshot() != _seen; }

void LayoutGroup::update() {
    std::vector<DisplayObject*> items;
    for (const auto& child : children())
        if (isIncludedInLayout(child.get())) items.push_back(child.get());
    LayoutBounds bounds{explicitWidth(), explicitHeight()};
    display::Point measured;
    if (_layout) {
        measured = _layout->apply(items, *this, bounds);
    } else {
        for (DisplayObject* item : items) {
            display::Rectangle r = layoutRect(*item);
            measured.x = std::max(measured.x, r.right());
            measured.y = std::max(measured.y, r.bottom());
        }
    }
    ++_layoutCount;
    setActualSize(explicitWidthOr(measured.x), explicitHeightOr(measured.y));
    _seen = snapshot();
}

}  // namespace platform::ui
