// Names of the display layers. The first five live inside the game layer,
// the three popup layers on the stage above the root view.
#pragma once

#include <array>

namespace quarryDeal::config {

struct LayerNames {
    static constexpr const char* MAP_LAYER = "mapLayer";
    static constexpr const char* MINI_GAME_LAYER = "miniGameLayer";
    static constexpr const char* HUD_LAYER = "hudLayer";
    static constexpr const char* TUTORIAL_LAYER = "tutorialLayer";
    static constexpr const char* PRELOADER_LAYER = "preloaderLayer";
    static constexpr const char* DEFAULT_POPUP_LAYER = "defaultPopupLayer";
    static constexpr const char* MIDDLE_POPUP_LAYER = "middlePopupLayer";
    static constexpr const char* TOP_POPUP_LAYER = "topPopupLayer";

    // Bottom to top; a later layer draws over an earlier one.
    static constexpr std::array<const char*, 5> GAME_LAYERS = {MAP_LAYER, MINI_GAME_LAYER, HUD_LAYER, TUTORIAL_LAYER,
                                                               PRELOADER_LAYER};
    static constexpr std::array<const char*, 3> POPUP_LAYERS = {DEFAULT_POPUP_LAYER, MIDDLE_POPUP_LAYER,
                                                                TOP_POPUP_LAYER};
};

}  // namespace quarryDeal::config
