// The container control of screens and popups: it holds children and may
// arrange them by a layout (anchor, vertical, horizontal, tiled rows or
// columns). It lays out again, once, before it is drawn or measured, when a
// child was added or removed, or a child's size, layout data or
// include-in-layout flag changed since the last layout; call invalidate()
// after changing the layout's own settings. Without an explicit size it
// takes the size the layout reports (without a layout, the extent of its
// children from its origin, which it measures again when they move). It
// does not clip. Moving a laid-out child by hand (a tween) holds until the
// next layout.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Layouts.h"

namespace platform::ui {

class LayoutGroup : public Control {
public:
    LayoutGroup() = default;
    explicit LayoutGroup(std::shared_ptr<Layout> layout) : _layout(std::move(layout)) {}

    const std::shared_ptr<Layout>& layout() const { return _layout; }
    void setLayout(std::shared_ptr<Layout> layout) {
        _layout = std::move(layout);
        invalidate();
    }

    // How many times the group has laid its children out (for tests).
    int layoutCount() const { return _layoutCount; }

protected:
    void update() override;
    bool needsUpdate() const override;

private:
    struct Seen {
        const display::DisplayObject* object;
        bool included;
        std::uint64_t stamp;
        double x, y, width, height;
        bool operator==(const Seen&) const = default;
    };
    Seen seenOf(const display::DisplayObject& child) const;
    std::vector<Seen> snapshot() const;

    std::shared_ptr<Layout> _layout;
    std::vector<Seen> _seen;
    int _layoutCount = 0;
};

using LayoutGroupPtr = std::shared_ptr<LayoutGroup>;

}  // namespace platform::ui
