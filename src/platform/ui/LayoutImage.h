// A plain image that can carry layout data and the include-in-layout flag,
// for layouts that place pictures by anchors.
#pragma once

#include "platform/display/Image.h"
#include "platform/ui/LayoutData.h"

namespace platform::ui {

class LayoutImage : public display::Image, public LayoutItem {
public:
    using display::Image::Image;
};

}  // namespace platform::ui
