/*
 * Turns lives data into what the bar displays: one function picks texture, text key and
 * visibility, the other formats the time remaining; neither keeps state.
 */
#include "quarryDeal/view/hud/HeartState.h"

#include <cmath>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/ParseHelper.h"

namespace quarryDeal::view::hud {

HeartState HeartState::of(int lives, bool full, double unlimited) {
    if (!std::isfinite(unlimited)) unlimited = 0;
    HeartState s;
    s.heartTexture = unlimited == 0 ? HEART : unlimited > 0 ? HEART_HOURGLASS : HEART_INFINITE;
    if (full) s.countdownKey = FULL_KEY;
    // This runs after the full check, so unlimited lives replace FULL_KEY with FOREVER_KEY.
    if (unlimited != 0) {
        s.livesShown = false;
        s.countdownKey = FOREVER_KEY;
    }
    s.plusShown = unlimited == 0 && lives < config::GameSettings::ENERGY_MAX;
    return s;
}

std::string timeLeftText(double nowMs, double endMs) {
    // 61,900 ms left is cut to 61 seconds, not rounded up.
    double seconds = std::trunc((endMs - nowMs) / 1000.0);
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    return config::ParseHelper::autoSecondsToTime(seconds);
}

}  // namespace quarryDeal::view::hud
