// A display object that holds children, drawn in child order (the first at
// the bottom). Containers do not clip: their bounds are the union of their
// children's, and children outside any size a subclass gives still show.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Adding a child that already has a parent moves it here; adding it to
    // its own parent again moves it to the top (addChild) or to the index.
    // A container cannot hold itself or one of its ancestors: such a call is
    // logged and changes nothing. Indexes past the end append. Returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Returns the removed child (nullptr when it is not a child here).
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // Removes the children from `beginIndex` to `endIndex` inclusive (-1: the last).
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    // nullptr when the index is out of range.
    DisplayObjectPtr getChildAt(int index) const;
    // The first direct child of that name, or nullptr.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    // -1 when not a child here.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // Stable sort of the children (the draw order).
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // True for the container itself and for anything anywhere below it.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    // Draws the visible children in order, each with its transform and alpha.
    void render(RenderSupport& support) override;
    void dispose() override;

protected:
    void collectSubtree(std::vector<DisplayObject*>& out,
                        std::vector<std::shared_ptr<DisplayObject>>& holders) override;

private:
    std::vector<DisplayObjectPtr> _children;
};

// The plain container that views are made of.
class Sprite : public DisplayObjectContainer {};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform::display
