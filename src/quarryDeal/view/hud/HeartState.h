// What the lives part of the top bar shows for a count of lives, its full
// state and the unlimited-lives value (0 none, negative for ever, positive
// the end of a period), and the countdown's time text. The bar on screen and
// the headless bar both follow it.
#pragma once

#include <string>

namespace quarryDeal::view::hud {

struct HeartState {
    static constexpr const char* HEART = "map_heart";
    static constexpr const char* HEART_HOURGLASS = "map_heart_hourglass";
    static constexpr const char* HEART_INFINITE = "map_heart_infinite";
    static constexpr const char* FULL_KEY = "hud_life_full";
    static constexpr const char* FOREVER_KEY = "forever_unlimited";

    std::string heartTexture;
    bool livesShown = true;
    // The language key the countdown text takes now; "" leaves the text as
    // it is (the refill countdown's next tick writes it).
    std::string countdownKey;
    bool plusShown = true;

    static HeartState of(int lives, bool full, double unlimited);
};

// The time left from nowMs to endMs as the countdown shows it: the whole
// seconds, cut toward zero, as mm:ss, with hh: in front from one hour on;
// an end already past reads 00:00.
std::string timeLeftText(double nowMs, double endMs);

}  // namespace quarryDeal::view::hud
