// Names of scenes and asset groups, of the scenes' sound subgroups, and the
// ids of the nine map areas.
#pragma once

namespace quarryDeal::config {

struct SceneNames {
    // Scenes and their asset groups.
    static constexpr const char* MAP_SCENE = "mapScene";
    static constexpr const char* MINIGAME_SCENE = "minigameScene";
    static constexpr const char* TOP_HUD = "topHud";
    // Loaded at start-up and kept; also the sound subgroup of popups and buttons.
    static constexpr const char* COMMON = "common";
    // One-off files, emptied after each load; no scene.
    static constexpr const char* NOT_CACHED = "notCached";
    static constexpr const char* PRELOADER_SCENE = "preloaderScene";
    // Sound subgroups. MINIGAME is also joined to an area id ("area2Minigame").
    static constexpr const char* MAP = "Map";
    static constexpr const char* MINIGAME = "Minigame";
    // Area ids.
    static constexpr const char* AREA1 = "area1";
    static constexpr const char* AREA2 = "area2";
    static constexpr const char* AREA3 = "area3";
    static constexpr const char* AREA4 = "area4";
    static constexpr const char* AREA5 = "area5";
    static constexpr const char* AREA6 = "area6";
    static constexpr const char* AREA7 = "area7";
    static constexpr const char* AREA8 = "area8";
    static constexpr const char* AREA9 = "area9";
};

}  // namespace quarryDeal::config
