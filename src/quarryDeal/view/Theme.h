// The game's look for the user-interface controls. The styles live in the UI
// layer's style registry (platform::ui::Theme), filled from the theme atlas
// by platform::ui::MobileTheme; this class names the styles the game's
// screens ask for and installs them once at start-up.
#pragma once

#include <string>

#include "platform/ui/Theme.h"

namespace quarryDeal::view {

class Theme {
public:
    Theme() = delete;

    // Button styles.
    static constexpr const char* GREEN_BUTTON = platform::ui::ThemeStyles::GREEN_BUTTON;
    static constexpr const char* GREEN_SMALL_BUTTON = platform::ui::ThemeStyles::GREEN_SMALL_BUTTON;
    static constexpr const char* FACEBOOK_BUTTON = platform::ui::ThemeStyles::FACEBOOK_BUTTON;
    static constexpr const char* CLOSE_BUTTON = platform::ui::ThemeStyles::CLOSE_BUTTON;
    static constexpr const char* SEND_LIVES_TAB_BUTTON = platform::ui::ThemeStyles::SEND_LIVES_TAB_BUTTON;
    static constexpr const char* PURPLE_PLUS_BUTTON = platform::ui::ThemeStyles::PURPLE_PLUS_BUTTON;
    static constexpr const char* PURPLE_RIBBON_BUTTON = platform::ui::ThemeStyles::PURPLE_RIBBON_BUTTON;
    static constexpr const char* RED_RIBBON_BUTTON = platform::ui::ThemeStyles::RED_RIBBON_BUTTON;
    // Scroll bars.
    static constexpr const char* GIFT_SROLLER_BLUE = platform::ui::ThemeStyles::GIFT_SROLLER_BLUE;

    // Reads the theme atlas from the application folder (the application's
    // own folder when empty) and registers every style and the default
    // tooltip skin. False (logged) when the atlas cannot be read: controls
    // then stay plain, and the game goes on.
    static bool initialize(const std::string& appDirectory = "");
    // Whether the styles are registered.
    static bool isInitialized();
};

}  // namespace quarryDeal::view
