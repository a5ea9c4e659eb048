/*
 * Turns raw pointer reports into touch events on display objects. processTouch finds the target by
 * hit test for a hover or a beginning touch, and takes it from _touches for later reports. It
 * updates the two maps first and calls deliver afterwards, because listeners run inside deliver
 * and may call back into the stage. Touches pass through keep on their way into the maps and
 * through handOut on their way out.
 */
#include "platform/display/Stage.h"

#include "platform/core/Log.h"

namespace platform::display {

Stage::Stage(double stageWidth, double stageHeight, std::uint32_t color)
    : _stageWidth(stageWidth), _stageHeight(stageHeight), _color(color) {}

void Stage::setStageSize(double w, double h) {
    _stageWidth = w;
    _stageHeight = h;
    dispatchEventWith(DisplayEvents::RESIZE, false, Value::object({{"width", w}, {"height", h}}));
}

DisplayObject* Stage::hitTest(const Point& stagePoint) {
    if (!visible() || !touchable()) return nullptr;
    if (!Rectangle(0, 0, _stageWidth, _stageHeight).contains(stagePoint)) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(stagePoint);
    return hit ? hit : this;
}

std::vector<Touch> Stage::activeTouches() const {
    std::vector<Touch> out;
    for (const auto& [id, t] : _touches) out.push_back(handOut(t));
    return out;
}

// Gives an empty pointer when no shared_ptr owns the object; such a touch has no target and
// deliver drops it.
static std::shared_ptr<DisplayObject> holderOf(DisplayObject* o) {
    return o ? o->weak_from_this().lock() : nullptr;
}

// The aliasing constructor with an empty owner gives a pointer whose get() is the stage but which
// counts no reference. An owning pointer in _touches or _hovers would form a cycle and the stage
// would not be freed.
Touch Stage::keep(Touch touch) const {
    if (touch.target.get() == this)
        touch.target = std::shared_ptr<DisplayObject>(std::shared_ptr<void>(), touch.target.get());
    return touch;
}

Touch Stage::handOut(Touch touch) const {
    if (touch.target.get() == this) touch.target = std::const_pointer_cast<DisplayObject>(weak_from_this().lock());
    return touch;
}

// Sends one event to the changed touch's target, with that touch first and the other pressed ones
// marked Stationary. With touches 1 and 2 down and 2 moving, the target of 2 gets {2 Moved, 1
// Stationary}, while the target of 1 gets no event of its own.
void Stage::deliver(const Touch& kept) {
    const Touch changed = handOut(kept);
    if (!changed.target || changed.target->isDisposed()) return;
    std::vector<Touch> touches{changed};
    for (const auto& [id, t] : _touches) {
        if (id == changed.id) continue;
        Touch other = handOut(t);
        other.phase = TouchPhase::Stationary;
        touches.push_back(std::move(other));
    }
    TouchEvent event(std::move(touches));
    std::shared_ptr<DisplayObject> target = changed.target;  // kept for the whole dispatch
    target->dispatchEvent(event);
}

void Stage::processTouch(int id, TouchPhase phase, double x, double y) {
    auto self = weak_from_this().lock();  // a listener may drop the stage's owner
    switch (phase) {
        case TouchPhase::Hover: {
            if (_touches.count(id)) return;  // a pressed pointer reports moves, not hovers
            auto target = holderOf(hitTest({x, y}));
            auto it = _hovers.find(id);
            Touch touch;
            touch.id = id;
            touch.phase = TouchPhase::Hover;
            touch.globalX = x;
            touch.globalY = y;
            touch.previousGlobalX = it != _hovers.end() ? it->second.globalX : x;
            touch.previousGlobalY = it != _hovers.end() ? it->second.globalY : y;
            std::shared_ptr<DisplayObject> previous = it != _hovers.end() ? it->second.target : nullptr;
            touch.target = target;
            // The old position and target are read before this line overwrites them, and the map
            // is up to date before a listener runs.
            _hovers[id] = keep(touch);
            // shared_ptr compares the raw pointers, so the non-owning pointer kept for the stage
            // still equals the owning one from the hit test, and no false Ended is sent.
            if (previous && previous != target) {
                Touch left = touch;
                left.phase = TouchPhase::Ended;
                left.target = previous;
                deliver(left);
            }
            if (target) deliver(touch);
            return;
        }
        case TouchPhase::Began: {
            if (_touches.count(id)) {
                Log::warn("display", "touch " + std::to_string(id) + " began again before it ended");
                // Ends the old touch at its old target first; the hit test below then sees the
                // tree as those listeners left it.
                processTouch(id, TouchPhase::Ended, x, y);
            }
            auto target = holderOf(hitTest({x, y}));
            if (auto it = _hovers.find(id); it != _hovers.end()) {
                Touch hover = it->second;
                _hovers.erase(it);
                // A press on the object already hovered goes straight to Began; only a different
                // target is told that the hover ended, at the last hover position.
                if (hover.target && hover.target != target) {
                    hover.phase = TouchPhase::Ended;
                    deliver(hover);
                }
            }
            Touch touch;
            touch.id = id;
            touch.phase = TouchPhase::Began;
            touch.globalX = touch.previousGlobalX = x;
            touch.globalY = touch.previousGlobalY = y;
            touch.target = target;
            _touches[id] = keep(touch);
            deliver(touch);
            return;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
        case TouchPhase::Ended: {
            auto it = _touches.find(id);
            if (it == _touches.end()) return;
            Touch& touch = it->second;
            touch.previousGlobalX = touch.globalX;
            touch.previousGlobalY = touch.globalY;
            touch.globalX = x;
            touch.globalY = y;
            touch.phase = phase;
            Touch copy = touch;
            // The copy is taken first because touch refers into the map entry erased here.
            // Listeners of the end therefore no longer find this touch in activeTouches().
            if (phase == TouchPhase::Ended) _touches.erase(it);
            deliver(copy);
            return;
        }
    }
}

}  // namespace platform::display
