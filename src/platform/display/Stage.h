// The root of the display tree shown on screen: a container of a given
// stage size (in stage units; the renderer scales them to pixels) that turns
// raw touch input into touch events. Hold it by std::shared_ptr like every
// display object.
#pragma once

#include <cstdint>
#include <map>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Touch.h"

namespace platform::display {

class Stage : public DisplayObjectContainer {
public:
    Stage(double stageWidth, double stageHeight, std::uint32_t color = 0x000000);

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    // Changes the stage size and raises "resize" {width, height}.
    void setStageSize(double w, double h);
    // The colour the renderer clears the screen with, 0xRRGGBB.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c; }

    // The deepest visible, touchable object at a stage point; the stage
    // itself where no child is hit; nullptr outside the stage.
    DisplayObject* hitTest(const Point& stagePoint) override;

    // Feeds one touch report (stage coordinates). A touch that begins keeps
    // the object it began on as its target until it ends: its moves and its
    // end go there even when it has left the object. A hovering mouse sends
    // Hover to the object under it; when the hover leaves an object, that
    // object gets the touch once more with the phase Ended. Reports of a
    // touch that never began (a move or end without Began) are ignored.
    void processTouch(int id, TouchPhase phase, double x, double y);
    // The touches between Began and Ended.
    std::vector<Touch> activeTouches() const;

private:
    void deliver(const Touch& changed);
    // The stage never owns itself: a touch or hover whose target is the
    // stage is kept with a pointer to it that holds nothing (keep), and
    // handed to listeners with one that holds it (handOut).
    Touch keep(Touch touch) const;
    Touch handOut(Touch touch) const;

    double _stageWidth, _stageHeight;
    std::uint32_t _color;
    std::map<int, Touch> _touches;  // began, not yet ended
    std::map<int, Touch> _hovers;   // the last hover of each pointer
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform::display
