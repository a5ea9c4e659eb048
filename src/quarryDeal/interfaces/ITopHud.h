// What the rest of the game asks of the top HUD: the lives with their full
// and unlimited states, the number of waiting gifts and the look of the bar
// (map or level). The lives commands, the layout command and the gift
// polling reach the HUD through it; TopHudController implements it.
#pragma once

#include <string>

namespace quarryDeal::interfaces {

class ITopHud {
public:
    virtual ~ITopHud() = default;

    // Lives `lives`; `full` when at the maximum; `unlimited` the value of
    // unlimited lives (0 none, negative for ever, positive the end of a
    // period in ms of the game clock). Before the bar is built it changes
    // nothing on screen.
    virtual void updateLives(int lives, bool full, double unlimited = 0) = 0;
    // The count shown on the gift box.
    virtual void updateGiftsNotification(int count) = 0;
    // "mapScene" or "minigameScene".
    virtual void customizeHud(const std::string& sceneName) = 0;
};

}  // namespace quarryDeal::interfaces
