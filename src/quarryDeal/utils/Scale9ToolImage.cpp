/*
 * Hands the texture and the grid to Scale9Image and adds nothing more.
 */
#include "quarryDeal/utils/Scale9ToolImage.h"

namespace quarryDeal::utils {

Scale9ToolImage::Scale9ToolImage(platform::display::TexturePtr texture, const platform::display::Rectangle& grid)
    : Scale9Image(std::move(texture), grid) {}

}  // namespace quarryDeal::utils
