// Touches and the touch event. The stage turns input (mouse or fingers)
// into touches, finds their targets and dispatches a TouchEvent to the
// target, from where it bubbles up through the target's parents.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

const char* touchPhaseName(TouchPhase phase);

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    // Stage coordinates, now and at the previous report of this touch.
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    // The object the touch is over, or the object it began on from Began to Ended.
    std::shared_ptr<DisplayObject> target;

    // The position in the frame of `space` (nullptr: the stage's).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // The move since the previous report, in the frame of `space`.
    Point getMovement(const DisplayObject* space) const;
    // True when the touch's target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;
};

class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<Touch> touches)
        : Event(DisplayEvents::TOUCH, true), _touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return _touches; }
    // The first touch whose target is `target` or lies inside it, in the
    // given phase (any phase when none is given); `id` -1 takes any touch.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                          int id = -1) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    // True when some touch of the event lies on `target` or inside it.
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

    std::shared_ptr<Event> clone() const override { return std::make_shared<TouchEvent>(_touches); }

private:
    std::vector<Touch> _touches;
};

}  // namespace platform::display
