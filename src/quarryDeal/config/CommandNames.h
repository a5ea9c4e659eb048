// Names of the bus commands, in the order the command table enters them.
// "refreshMapProgressa" really ends in an "a"; every sender uses the constant.
#pragma once

namespace quarryDeal::config {

struct CommandNames {
    static constexpr const char* CHANGE_SCENE_COMMAND = "changeSceneCommand";
    static constexpr const char* INIT_SCENE_COMMAND = "initSceneCommand";
    static constexpr const char* CLEAN_CONTROLLER_COMMAND = "cleanControllerCommand";
    static constexpr const char* CUSTOMIZE_HUD_COMMAND = "customizeHudCommand";
    static constexpr const char* ZOOM_MAP_COMMAND = "zoomMapCommand";
    static constexpr const char* MANAGE_PRELOADER_COMMAND = "managePreloaderCommand";
    static constexpr const char* REFRESH_MAP_PROGRESS = "refreshMapProgressa";
    static constexpr const char* START_MINIGAME_COMMAND = "startMinigameCommand";
    static constexpr const char* UPDATE_LIVES_COMMAND = "updateLivesCommand";
    static constexpr const char* NOT_ENOUGH_COINS_COMMAND = "notEnoughCoinsCommand";
    static constexpr const char* NOT_ENOUGH_LIVES_COMMAND = "notEnoughLivesCommand";
    static constexpr const char* UPDATE_UNLIMITED_LIVES_COMMAND = "updateUnlimitedLivesCommand";
    static constexpr const char* UPDATE_NOTIFICATIONS_COMMAND = "updateNotificationsCommand";
    static constexpr const char* PAUSE_GAME_COMMAND = "pauseGameCommand";
};

}  // namespace quarryDeal::config
