// Names of the game-wide bus events. Features keep the names of their own
// events as constants of their own classes; these are the shared ones.
// INIT, UPDATE and COMBO are parts that other names are joined from
// ("update" + "combo", "init" + an objective name, "update" + a booster id).
#pragma once

namespace quarryDeal::event {

struct EventNames {
    static constexpr const char* INIT = "init";
    static constexpr const char* UPDATE = "update";
    static constexpr const char* COMBO = "combo";
    static constexpr const char* END_GAME = "endGame";
    static constexpr const char* RESET_HUD = "resetHud";
    static constexpr const char* GAME_PAUSED = "gamePaused";
    static constexpr const char* GAME_RESUMED = "gameResumed";
    static constexpr const char* EXIT_GAME = "exitGame";
    static constexpr const char* EXIT = "EXIT";
    static constexpr const char* ON_PAUSE = "ON_PAUSE";
    static constexpr const char* ON_RESUME = "ON_RESUME";
    static constexpr const char* RESET_REMOTING = "RESET_REMOTING";
    static constexpr const char* CONSTRUCT_SCENES_PRELOADER = "constructScenesPreloader";
    static constexpr const char* RESTART_HINT = "restartHint";
    static constexpr const char* REMOVE_HINT = "removeHint";
    static constexpr const char* CHEAT_END_GAME = "CHEAT_END_GAME";
    static constexpr const char* CHEAT_ADD_POINTS = "CHEAT_ADD_POINTS";
};

}  // namespace quarryDeal::event
