// Pictures of the loaded asset groups by name, for views that build their
// display objects in code: a texture of a group (any group when none is
// named), or null when it is not loaded.
#pragma once

#include <string>

#include "platform/display/Texture.h"
#include "quarryDeal/manager/MainAssetManager.h"

namespace quarryDeal::view {

inline platform::display::TexturePtr assetTexture(const std::string& name, const std::string& group = "") {
    return manager::MainAssetManager::instance().getTexture(name, group);
}

}  // namespace quarryDeal::view
