// A container whose children are drawn only inside a rectangle of its own
// frame (axis-aligned on screen). The progress bar's fill shows through it
// up to the percent reached.
#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace quarryDeal::view {

class ClippedSprite : public platform::display::Sprite {
public:
    const platform::display::Rectangle& clipRect() const { return _clip; }
    void setClipRect(const platform::display::Rectangle& r) { _clip = r; }

    void render(platform::display::RenderSupport& support) override;

private:
    platform::display::Rectangle _clip;
};

}  // namespace quarryDeal::view
