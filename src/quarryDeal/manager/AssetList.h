// The asset list built into the program: which files each asset group
// loads, in load order, as JSON {"scenes": [{"sceneName", "assets"}]}.
// Paths are relative to the application folder.
#pragma once

#include <string_view>

namespace quarryDeal::manager {

// The JSON text of the built-in asset list.
std::string_view builtInAssetListText();

}  // namespace quarryDeal::manager
