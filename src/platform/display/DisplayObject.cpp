/*
 * Gives a display object its place, size, hit area and event route, working from a few stored
 * numbers and a plain pointer to the parent. Setters store values and mark the matrix dirty;
 * transformationMatrix() rebuilds it on demand, and bounds, point conversion and sizing are built
 * on that. Space conversions climb parent links and chain the matrices met on the way. A bubbling
 * dispatch first records the route to the root on a shared stack, which bubbleParent() then reads,
 * so the path has to be pushed before the base dispatcher runs.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform::display {

namespace {
// While a bubbling event travels from a display object, its path (fixed when
// the dispatch starts) is kept here, innermost dispatch last. bubbleParent()
// follows the path, so the base dispatcher only walks objects the path keeps
// alive, even when listeners re-parent or drop them.
struct BubblePath {
    // Ordered from the dispatching object up to the root, so the next entry is the next bubbling
    // target.
    std::vector<DisplayObject*> objects;
    // Owning references for the same objects. It can be shorter than the list above, because an
    // object that no shared_ptr owns adds nothing, so the two must not be matched by index.
    std::vector<std::shared_ptr<DisplayObject>> holders;
};
// A stack, because a listener may dispatch another bubbling event. The pointers refer to locals of
// running dispatchEvent() calls.
std::vector<const BubblePath*> g_activePaths;

// Ties a stack entry to a scope, so the path is popped even when a listener throws.
struct PathGuard {
    explicit PathGuard(const BubblePath* p) { g_activePaths.push_back(p); }
    ~PathGuard() { g_activePaths.pop_back(); }
    // A copy would pop a second entry, one that belongs to an outer dispatch.
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
};
}  // namespace

DisplayObject::~DisplayObject() = default;

void DisplayObject::setAlpha(double v) {
    // NaN compares false with both limits, so clamp would pass it through.
    if (std::isnan(v)) v = 0;
    _alpha = std::clamp(v, 0.0, 1.0);
}

double DisplayObject::width() const { return getBounds(_parent).width; }
double DisplayObject::height() const { return getBounds(_parent).height; }

// Scales so that the bounds get the asked size, keeping any mirroring. An
// object whose unscaled size is zero cannot be sized this way and stays.
void DisplayObject::setWidth(double w) {
    double actual;
    if (_scaleX == 0.0 || std::isnan(_scaleX)) {
        // A zero scale has collapsed the width and cannot be divided out, so the object is
        // measured at scale 1 instead.
        setScaleX(1.0);
        actual = width();
    } else {
        // Dividing the scale out gives the unscaled width. An unrotated object 100 wide at scale
        // -2 has 50.
        actual = std::abs(width() / _scaleX);
    }
    // The sign comes from the current scale: asking for 200 in that example gives 200 / 50 = 4,
    // stored as -4. The sign of the requested size is therefore ignored.
    if (actual != 0.0 && std::isfinite(actual)) setScaleX(std::copysign(w / actual, _scaleX));
}

// Works like setWidth(), on the vertical scale.
void DisplayObject::setHeight(double h) {
    double actual;
    if (_scaleY == 0.0 || std::isnan(_scaleY)) {
        setScaleY(1.0);
        actual = height();
    } else {
        actual = std::abs(height() / _scaleY);
    }
    if (actual != 0.0 && std::isfinite(actual)) setScaleY(std::copysign(h / actual, _scaleY));
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

// The cast yields nullptr when the topmost ancestor is not a Stage, which is how a detached tree
// is told apart.
Stage* DisplayObject::stage() const { return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root())); }

void DisplayObject::removeFromParent(bool dispose) {
    // Going through the parent raises the removal events, and the parent then disposes the child
    // only if no listener has given it a new parent.
    if (_parent) _parent->removeChild(this, dispose);
    else if (dispose) this->dispose();
}

const Matrix& DisplayObject::transformationMatrix() const {
    // Several setter calls in a row cost one rebuild here. The returned reference is to the cached
    // matrix, so its contents change after a later setter and rebuild.
    if (_transformDirty) {
        _transform = Matrix::compose(_x, _y, _pivotX, _pivotY, _scaleX, _scaleY, _rotation);
        _transformDirty = false;
    }
    return _transform;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    // One step up needs no search. Without a parent, the object's own matrix already leads to the
    // global frame.
    if (targetSpace == _parent || (!targetSpace && !_parent)) return transformationMatrix();

    Matrix toGlobal;
    if (!targetSpace) {
        // concat() applies its argument last, so climbing from the inside out gives the right
        // order. The root's own matrix is included.
        for (const DisplayObject* o = this; o; o = o->_parent) toGlobal.concat(o->transformationMatrix());
        return toGlobal;
    }
    // Find the nearest common ancestor, then go up from this object to it
    // and down from it to the target.
    const DisplayObject* common = nullptr;
    // Tries the target first, then its ancestors, against this object's whole chain, so the first
    // match is the nearest. With no match common stays nullptr, and both loops below run past
    // their roots into the global frame.
    for (const DisplayObject* t = targetSpace; t && !common; t = t->_parent)
        for (const DisplayObject* o = this; o; o = o->_parent)
            if (o == t) {
                common = t;
                break;
            }
    Matrix up;
    for (const DisplayObject* o = this; o != common; o = o->_parent) up.concat(o->transformationMatrix());
    Matrix targetUp;
    for (const DisplayObject* o = targetSpace; o != common; o = o->_parent) targetUp.concat(o->transformationMatrix());
    targetUp.invert();
    // For two unscaled siblings at x 10 and x 30, up moves by 10 and the inverted target by -30,
    // so this object's origin lies at -20 in the target. A target chain that cannot be inverted
    // maps everything to (0, 0).
    return up.concat(targetUp);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Rectangle local = localBounds();
    if (targetSpace == this) return local;
    return getTransformationMatrix(targetSpace).transformRect(local);
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    // If a zero scale in the chain prevents inversion, the result is (0, 0) for any point.
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!_visible || !_touchable) return nullptr;
    return localBounds().contains(localPoint) ? this : nullptr;
}

void DisplayObject::render(RenderSupport&) {}

void DisplayObject::draw(RenderSupport& support) {
    if (std::shared_ptr<RenderHook> hook = _renderHook) hook->render(*this, support);  // the hook may replace itself
    else render(support);
}

void DisplayObject::dispose() {
    // tweenTargetAlive() reads this flag. The object is not detached here; removeChildAt() does
    // that before it disposes.
    _disposed = true;
    removeEventListeners();
}

EventDispatcher* DisplayObject::bubbleParent() const {
    if (!g_activePaths.empty()) {
        const auto& objects = g_activePaths.back()->objects;
        // Only the innermost dispatch is consulted. On a path of child, panel, root, the panel's
        // next target is the root even if a listener has just moved the panel, and the root's is
        // nullptr. An object not on the path uses its current parent.
        auto it = std::find(objects.begin(), objects.end(), this);
        if (it != objects.end()) return (it + 1 == objects.end()) ? nullptr : *(it + 1);
    }
    return _parent;
}

bool DisplayObject::dispatchEvent(Event& event) {
    // Keeps this object alive through the dispatch, also when the event does not bubble. lock()
    // gives null for an object not owned by a shared_ptr, where shared_from_this() would throw.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    if (!event.bubbles() || !_parent) return EventDispatcher::dispatchEvent(event);
    BubblePath path;
    for (DisplayObject* o = this; o; o = o->_parent) {
        path.objects.push_back(o);
        if (auto held = o->weak_from_this().lock()) path.holders.push_back(std::move(held));
    }
    // Declared after path, so it is destroyed first and the stack never holds a pointer to a dead
    // path.
    PathGuard guard(&path);
    return EventDispatcher::dispatchEvent(event);
}

void DisplayObject::collectSubtree(std::vector<DisplayObject*>& out,
                                   std::vector<std::shared_ptr<DisplayObject>>& holders) {
    out.push_back(this);
    if (auto held = weak_from_this().lock()) holders.push_back(std::move(held));
}

void DisplayObject::broadcastEventWith(const std::string& type, Value data) {
    std::vector<DisplayObject*> objects;
    std::vector<std::shared_ptr<DisplayObject>> holders;
    // The list is complete before the first listener runs, so listeners may change the tree
    // freely. An object removed halfway still gets its event.
    collectSubtree(objects, holders);
    for (DisplayObject* o : objects) {
        // A new event for each object, so nothing a listener does to one carries over to the next.
        Event e(type, false, data);
        o->dispatchEvent(e);
    }
}

// Leaves out untouched for an unknown name. Since one number cannot describe two scales, "scale"
// reads the horizontal one, while setting it writes both.
bool DisplayObject::getTweenProperty(const std::string& name, double& out) const {
    if (name == "x") out = _x;
    else if (name == "y") out = _y;
    else if (name == "scaleX" || name == "scale") out = _scaleX;
    else if (name == "scaleY") out = _scaleY;
    else if (name == "rotation") out = _rotation;
    else if (name == "alpha") out = _alpha;
    else if (name == "pivotX") out = _pivotX;
    else if (name == "pivotY") out = _pivotY;
    else if (name == "width") out = width();
    else if (name == "height") out = height();
    else return false;
    return true;
}

// Goes through the setters so that alpha is clamped, the matrix is marked dirty and a subclass's
// own sizing is respected.
bool DisplayObject::setTweenProperty(const std::string& name, double value) {
    if (name == "x") setX(value);
    else if (name == "y") setY(value);
    else if (name == "scaleX") setScaleX(value);
    else if (name == "scaleY") setScaleY(value);
    else if (name == "scale") setScale(value);
    else if (name == "rotation") setRotation(value);
    else if (name == "alpha") setAlpha(value);
    else if (name == "pivotX") setPivotX(value);
    else if (name == "pivotY") setPivotY(value);
    else if (name == "width") setWidth(value);
    else if (name == "height") setHeight(value);
    else return false;
    return true;
}

}  // namespace platform::display
