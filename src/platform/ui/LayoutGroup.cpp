/*
 * Lays out the included children through the layout, or measures their extent without one, then
 * records what each child looked like. Before the next drawing or measuring, needsUpdate()
 * compares the children with that record, so a change in a child needs no call to the group.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace platform::ui {

using display::DisplayObject;

LayoutGroup::Seen LayoutGroup::seenOf(const DisplayObject& child) const {
    const LayoutItem* item = layoutItemOf(&child);
    // Measuring validates a child control first, so nested groups settle before their parent
    // compares sizes.
    display::Rectangle r = layoutRect(child);
    // Without a layout the group's size follows its children's places too.
    double x = _layout ? 0.0 : r.x, y = _layout ? 0.0 : r.y;
    return {&child, !item || item->includeInLayout(), item ? item->layoutStamp() : 0, x, y, r.width, r.height};
}

std::vector<LayoutGroup::Seen> LayoutGroup::snapshot() const {
    std::vector<Seen> out;
    out.reserve(children().size());
    for (const auto& child : children()) out.push_back(seenOf(*child));
    return out;
}

bool LayoutGroup::needsUpdate() const {
    // Checked before every drawing: compared child by child, without copies.
    const auto& now = children();
    // Checked first, as the loop below indexes both lists with one counter.
    if (now.size() != _seen.size()) return true;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].get() != _seen[i].object || !(seenOf(*now[i]) == _seen[i])) return true;
    return false;
}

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
    // Taken after the layout has moved and resized the children, so its own changes do not count
    // as new ones.
    _seen = snapshot();
}

}  // namespace platform::ui
