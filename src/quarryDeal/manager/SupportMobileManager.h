// What the application does when the phone sends it to the background and
// brings it back: on "ON_PAUSE" it ends the analytics session, pauses every
// sound of the five groups ("music", "sounds", and "common", "Map" and
// "Minigame" of "sounds"), executes "pauseGameCommand" (the pause popup in
// a running level), drops the frame rate to 0.1 and stops the display
// engine with rendering suspended, so its clocks stand still. On
// "ON_RESUME" it undoes that in the reverse sense: sounds, the display
// engine, 60 frames per second, full-screen display, the analytics hooks.
// On "EXIT" (QUIT in the quit question) it ends the analytics session and
// the program, which closes down as when its window is closed.
#pragma once

#include <array>

#include "platform/core/Lifetime.h"

namespace quarryDeal::manager {

class SupportMobileManager {
public:
    static constexpr double BACKGROUND_FRAME_RATE = 0.1;
    static constexpr double FOREGROUND_FRAME_RATE = 60;
    // The sound groups paused and resumed, in this order.
    static constexpr std::array<const char*, 5> SOUND_GROUPS = {"music", "sounds", "sounds/common", "sounds/Map",
                                                               "sounds/Minigame"};

    static SupportMobileManager& instance();
    static void resetForTests();

    SupportMobileManager(const SupportMobileManager&) = delete;
    SupportMobileManager& operator=(const SupportMobileManager&) = delete;

    // Listens on the bus to "EXIT", "ON_PAUSE" and "ON_RESUME" and starts the
    // analytics hooks; a second call changes nothing.
    void init();
    bool initialized() const { return _initialized; }

private:
    SupportMobileManager() = default;
    void onPause();
    void onResume();

    bool _initialized = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
