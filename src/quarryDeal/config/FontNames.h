// The bitmap fonts, loaded with the "common" asset group from the ".fnt"
// file of the same name and set on text fields by name.
#pragma once

namespace quarryDeal::config {

struct FontNames {
    static constexpr const char* MAIN_FONT = "rundschrift";
    static constexpr const char* MAIN_FONT_BIG_DIGITS = "rundschrift_big";
    static constexpr const char* BLUE_OUTLINE_BIG_DIGITS = "rundschrift_blue";
    static constexpr const char* BUTTONS_OUTLINE_FONT = "rundschrift_buttons_outline";
    static constexpr const char* BUTTONS_POPUPS_OUTLINE = "rundschrift_hud_popups_outline";
    static constexpr const char* BUTTONS_POPUPS_OUTLINE_BIG_DIGITS = "rundschrift_hud_popups_outline_big";
    static constexpr const char* BUTTONS_POPUPS_OUTLINE_PURPLE = "rundschrift_popups_purple_outline";
    static constexpr const char* BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE = "rundschrift_popups_purple_withe_outline";
    static constexpr const char* BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE_BIG_DIGITS =
        "rundschrift_popups_purple_withe_outline_big";
};

}  // namespace quarryDeal::config
