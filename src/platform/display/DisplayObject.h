// The base of every object of the display tree. Objects are held by
// std::shared_ptr; a parent owns its children, a child knows its parent by
// a plain pointer that the parent clears when it lets the child go.
//
// Every object has a transform (position, pivot, scale, rotation), alpha,
// visibility and touchability, a name, and is an event dispatcher whose
// bubbling events travel up through its parents. Tweens drive it through the
// property names "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha",
// "pivotX", "pivotY", "width" and "height".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/display/Geometry.h"
#include "platform/events/EventDispatcher.h"

namespace platform::display {

class DisplayObject;
class DisplayObjectContainer;
class RenderSupport;
class Stage;

// Draws an object in place of its own render() wherever a container draws
// it as a child (filters do this). The container has already applied the
// object's transform and alpha to `support`.
class RenderHook {
public:
    virtual ~RenderHook() = default;
    virtual void render(DisplayObject& object, RenderSupport& support) = 0;
};

// Names of the events the display tree raises.
struct DisplayEvents {
    static constexpr const char* ADDED = "added";                        // bubbles
    static constexpr const char* REMOVED = "removed";                    // bubbles
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";        // to every object of the subtree
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";  // to every object of the subtree
    static constexpr const char* RESIZE = "resize";                      // stage, data {width, height}
    static constexpr const char* COMPLETE = "complete";                  // movie clip played to its end
    static constexpr const char* TOUCH = "touch";                        // bubbles
};

class DisplayObject : public EventDispatcher,
                      public anim::Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    // ---- transform and looks
    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v) { changeTransform(_x, v); }
    void setY(double v) { changeTransform(_y, v); }
    void setPosition(double px, double py) {
        changeTransform(_x, px);
        changeTransform(_y, py);
    }
    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    void setPivotX(double v) { changeTransform(_pivotX, v); }
    void setPivotY(double v) { changeTransform(_pivotY, v); }
    void setPivot(double px, double py) {
        changeTransform(_pivotX, px);
        changeTransform(_pivotY, py);
    }
    // Negative scales mirror.
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double v) { changeTransform(_scaleX, v); }
    void setScaleY(double v) { changeTransform(_scaleY, v); }
    void setScale(double v) {
        changeTransform(_scaleX, v);
        changeTransform(_scaleY, v);
    }
    // Radians, clockwise on screen.
    double rotation() const { return _rotation; }
    void setRotation(double radians) { changeTransform(_rotation, radians); }
    double alpha() const { return _alpha; }
    // Clamped to 0..1.
    void setAlpha(double v);
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    // Size of the object's bounds in its parent's frame. Setting it scales
    // the object so that its bounds get that size; a subclass may instead
    // keep an explicit size (containers of the UI layer do).
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // ---- the tree
    DisplayObjectContainer* parent() const { return _parent; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* root();
    const DisplayObject* root() const;
    // The stage this object is on, or nullptr.
    Stage* stage() const;
    // Removes the object from its parent, and disposes it when asked.
    void removeFromParent(bool dispose = false);

    // ---- geometry
    // The transform from this object's frame to its parent's.
    const Matrix& transformationMatrix() const;
    // The transform from this object's frame to the frame of `targetSpace`.
    // nullptr means the global frame: the frame the root of the tree is
    // placed in (the stage's own frame, since the stage never moves).
    // Works between any two objects of one tree; for objects of different
    // trees the global frames of both count as the same.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // The axis-aligned box of the object in the frame of `targetSpace`,
    // whatever the rotation and mirroring in between.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The object's own rectangle in its own frame, used by hit tests and
    // bounds; empty for containers, which take their children's.
    virtual Rectangle localBounds() const { return {}; }
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The deepest visible, touchable object under a point given in this
    // object's frame; nullptr when none. Hidden or untouchable objects and
    // all below them are skipped; alpha does not matter. A point hits the
    // object's own rectangle when it lies on its left or top edge, not its
    // right or bottom edge.
    virtual DisplayObject* hitTest(const Point& localPoint);

    // ---- drawing
    // Draws the object itself (not its transform: the caller has applied it).
    // Subclasses add new kinds of drawables by overriding this.
    virtual void render(RenderSupport& support);
    // When set, drawing this object (as a child, as the root of a render or
    // into a render texture) calls the hook instead of render(); bounds and
    // hit tests stay the object's own. nullptr removes it.
    void setRenderHook(std::shared_ptr<RenderHook> hook) { _renderHook = std::move(hook); }
    const std::shared_ptr<RenderHook>& renderHook() const { return _renderHook; }
    // Draws through the hook when there is one, else render().
    void draw(RenderSupport& support);

    // ---- life
    // Drops every listener and marks the object disposed: tweens on it end.
    // Containers dispose their children too.
    virtual void dispose();
    bool isDisposed() const { return _disposed; }

    // Bubbling events keep every object of their path alive until the
    // dispatch ends, so a listener may remove or drop objects on the way.
    bool dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEventWith;
    // Dispatches a fresh non-bubbling event to this object and everything
    // below it (added/removed-from-stage).
    void broadcastEventWith(const std::string& type, Value data = {});

    // ---- tweening
    bool getTweenProperty(const std::string& name, double& out) const override;
    bool setTweenProperty(const std::string& name, double value) override;
    bool tweenTargetAlive() const override { return !_disposed; }

protected:
    EventDispatcher* bubbleParent() const override;
    // Called when the transform changed.
    void invalidateTransform() { _transformDirty = true; }
    void changeTransform(double& field, double value) {
        field = value;
        _transformDirty = true;
    }
    // Collects this object and its descendants (containers add theirs); the
    // holders keep them alive, `out` lists them in tree order.
    virtual void collectSubtree(std::vector<DisplayObject*>& out, std::vector<std::shared_ptr<DisplayObject>>& holders);

private:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* p) { _parent = p; }

    double _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true, _touchable = true, _disposed = false;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    std::shared_ptr<RenderHook> _renderHook;
    mutable Matrix _transform;
    mutable bool _transformDirty = true;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform::display
