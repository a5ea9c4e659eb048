/*
 * Keeps an ordered list of owned children and holds it in step with each child's parent pointer
 * while events fire in the middle of changes. Adding links the child first and then announces it;
 * removing announces first and then unlinks, so listeners see an attached child in both cases. As
 * listeners may alter the tree, the code checks the child's parent again after events. Bounds, hit
 * tests, drawing and disposal recurse through the same list, with drawing going forwards and hit
 * tests backwards.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/RenderSupport.h"

namespace platform::display {

namespace {
const char* LOG_CHANNEL = "display";
}

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other shared_ptrs, so their plain parent pointers
    // are cleared. No removal events are raised here.
    for (auto& c : _children)
        if (c) c->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) return child;
    auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
    // Asks whether the child is this container or one of its ancestors. Such a link would close a
    // loop in which parent walks never end and the shared_ptrs never release each other.
    if (asContainer && asContainer->contains(this)) {
        Log::error(LOG_CHANNEL, "addChild: an object cannot be added to itself or to one of its descendants");
        return child;
    }
    if (child->parent() == this) {
        // The count does not grow on a move, so the end is the last existing index: with 3
        // children, index 3 becomes 2. No events are raised for a reorder.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    // The parameter keeps the child alive while its old parent lets go. This runs removal
    // listeners, hence the checks that follow.
    child->removeFromParent();
    if (child->parent()) {
        Log::error(LOG_CHANNEL, "addChild: a listener of the child's removal put it into another container");
        return child;
    }
    // Listeners of the removal may have changed this container meanwhile.
    index = std::clamp(index, 0, numChildren());
    // The list and the parent pointer are both set before the first event, so that it can bubble
    // up through this container.
    _children.insert(_children.begin() + index, child);
    child->setParent(this);
    child->dispatchEventWith(DisplayEvents::ADDED, true);
    // A listener of the first event may have moved the child away, in which case the stage event
    // is not this call's to send.
    if (stage() && child->parent() == this) child->broadcastEventWith(DisplayEvents::ADDED_TO_STAGE);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This reference keeps the child alive after the erase and is what the caller receives.
    DisplayObjectPtr child = _children[index];
    // Sent while the child is still linked, so the event bubbles through this container and the
    // child can still find its stage.
    child->dispatchEventWith(DisplayEvents::REMOVED, true);
    if (stage() && child->parent() == this) child->broadcastEventWith(DisplayEvents::REMOVED_FROM_STAGE);
    // The listeners may have moved or removed it already.
    if (child->parent() == this) {
        child->setParent(nullptr);
        // Searched again because listeners may have shifted the list and made the index stale.
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it != _children.end()) _children.erase(it);
    }
    // A child that a listener has put into a container stays in use and is not disposed.
    if (dispose && !child->parent()) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    beginIndex = std::max(beginIndex, 0);
    // Later children slide down after a removal, so the same index is removed each time. Of 5
    // children, the range 1 to 3 removes index 1 three times and leaves the first and the last.
    // The second condition stops the loop if listeners have emptied the range.
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) removeChildAt(beginIndex, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : _children)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    // The index is the child's final position, counted after it has been taken out. Moving A to 2
    // in A, B, C, D gives B, C, A, D.
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    // Holds the child between the erase and the insert, when the list does not own it.
    DisplayObjectPtr keep = _children[old];
    _children.erase(_children.begin() + old);
    _children.insert(_children.begin() + index, std::move(keep));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    // An object that is not a child here gives -1, which swapChildrenAt() rejects, so nothing
    // changes.
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return;
    std::swap(_children[a], _children[b]);
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    // The comparison must be a strict ordering, false for equal children; those keep their current
    // draw order.
    std::stable_sort(_children.begin(), _children.end(),
                     [&](const DisplayObjectPtr& l, const DisplayObjectPtr& r) { return less(*l, *r); });
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbing from the object costs its depth, not the size of this subtree. nullptr gives false.
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (_children.empty()) {
        // An empty container is a point at its origin.
        Point p = getTransformationMatrix(targetSpace).transformPoint(0, 0);
        return {p.x, p.y, 0, 0};
    }
    // Starts from a real child because unionWith() counts empty rectangles: a default one would
    // stretch children spanning 50 to 60 into 0 to 60. Each child is measured directly in the
    // target space, which avoids boxing an already boxed area.
    Rectangle r = _children[0]->getBounds(targetSpace);
    for (std::size_t i = 1; i < _children.size(); ++i) r = r.unionWith(_children[i]->getBounds(targetSpace));
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    // Runs against the draw order, so the topmost child wins where children overlap.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = _children[i].get();
        const Matrix& m = child->transformationMatrix();
        // A child scaled to zero covers no area, yet its failed inverse would send all points to
        // (0, 0) and could report a hit.
        if (!m.isInvertible()) continue;
        if (DisplayObject* hit = child->hitTest(m.inverted().transformPoint(localPoint))) return hit;
    }
    // Empty space between children does not hit the container itself.
    return nullptr;
}

void DisplayObjectContainer::render(RenderSupport& support) {
    for (std::size_t i = 0; i < _children.size(); ++i) {
        DisplayObject* child = _children[i].get();
        // Skipped before the push, so that each pushState() is matched by one popState().
        if (!child->visible() || child->alpha() <= 0.0) continue;
        support.pushState(child->transformationMatrix(), child->alpha());
        // Calls draw() and not render(), so that a child's hook takes effect.
        child->draw(support);
        support.popState();
    }
}

void DisplayObjectContainer::dispose() {
    // Children go first and stay in the list, still linked to this container.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::collectSubtree(std::vector<DisplayObject*>& out,
                                            std::vector<std::shared_ptr<DisplayObject>>& holders) {
    // Adding itself before its children makes a broadcast reach a parent ahead of its descendants.
    DisplayObject::collectSubtree(out, holders);
    for (auto& c : _children) c->collectSubtree(out, holders);
}

}  // namespace platform::display
