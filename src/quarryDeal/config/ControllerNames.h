// Names of the scene controllers, in the order the application registers them.
#pragma once

namespace quarryDeal::config {

struct ControllerNames {
    static constexpr const char* SCENE_CONTROLLER = "sceneController";
    static constexpr const char* MAP_CONTROLLER = "mapController";
    static constexpr const char* MINIGAME_CONTROLLER = "minigameController";
    static constexpr const char* TOP_HUD_CONTROLLER = "topHudController";
    static constexpr const char* PRELOADER_CONTROLLER = "preloaderController";
};

}  // namespace quarryDeal::config
