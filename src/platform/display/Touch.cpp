/*
 * Converts touch positions into the frame of a chosen display object and picks out the touches
 * that concern an object. Both TouchEvent searches rest on Touch::isTouching, which climbs from
 * the touch's target through its parents, so asking about a container also finds touches on its
 * descendants.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform::display {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Hover: return "hover";
    }
    return "?";
}

static Point toSpace(const DisplayObject* space, double gx, double gy) {
    if (!space) return {gx, gy};
    return space->globalToLocal({gx, gy});
}

Point Touch::getLocation(const DisplayObject* space) const { return toSpace(space, globalX, globalY); }

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return toSpace(space, previousGlobalX, previousGlobalY);
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Converting both points before subtracting cancels the offset of `space` and keeps its scale:
    // if it sits at x = 100 with scale 2, a move from 120 to 140 is 10 to 20 locally, a movement
    // of 10.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (!object || !target) return false;
    for (const DisplayObject* o = target.get(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (const Touch& t : _touches) {
        if (id >= 0 && t.id != id) continue;
        if (phase && t.phase != *phase) continue;
        // The pointer leads into the event's own list, so it must not be kept beyond the event.
        if (t.isTouching(target)) return &t;
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const Touch& t : _touches)
        if ((!phase || t.phase == *phase) && t.isTouching(target)) out.push_back(&t);
    return out;
}

}  // namespace platform::display
