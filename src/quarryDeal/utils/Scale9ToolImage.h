// The nine-slice image the layout builder makes: a nine-slice image of one
// texture that carries layout data (none at first) and the include-in-layout
// flag (true at first), so laid-out groups and anchors treat it like the
// other controls. It is drawn in its parent's batch.
#pragma once

#include <memory>

#include "platform/ui/Scale9Image.h"

namespace quarryDeal::utils {

class Scale9ToolImage : public platform::ui::Scale9Image {
public:
    // `grid`: the stretchable middle, in texture units.
    Scale9ToolImage(platform::display::TexturePtr texture, const platform::display::Rectangle& grid);
};

using Scale9ToolImagePtr = std::shared_ptr<Scale9ToolImage>;

}  // namespace quarryDeal::utils
