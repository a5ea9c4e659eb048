// Named styles of the controls. The game's theme fills the registry at
// start-up (MobileTheme below is the game's look); a control asks for a
// style by name (Button::setStyleName, ScrollBar::setStyleName) and the
// style's function skins it. Callouts opened without a skin of their own
// take the registry's callout skin.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/display/TextureAtlas.h"

namespace platform::ui {

class Button;
class ScrollBar;
class Callout;
class Scale9Image;

class Theme {
public:
    using ButtonStyle = std::function<void(Button&)>;
    using ScrollBarStyle = std::function<void(ScrollBar&)>;
    using CalloutSkin = std::function<void(Callout&)>;

    static Theme& instance();
    // Forgets every style and the callout skin.
    static void resetForTests();

    void setButtonStyle(const std::string& name, ButtonStyle style);
    bool hasButtonStyle(const std::string& name) const { return _buttons.count(name) > 0; }
    // False, with a log line once per name, for an unknown style.
    bool applyButtonStyle(const std::string& name, Button& button);

    void setScrollBarStyle(const std::string& name, ScrollBarStyle style);
    bool hasScrollBarStyle(const std::string& name) const { return _scrollBars.count(name) > 0; }
    bool applyScrollBarStyle(const std::string& name, ScrollBar& bar);

    void setCalloutSkin(CalloutSkin skin) { _callout = std::move(skin); }
    // Leaves the callout plain when no skin is set.
    void applyCalloutSkin(Callout& callout) const;

private:
    Theme() = default;
    void reportUnknown(const std::string& kind, const std::string& name);

    std::map<std::string, ButtonStyle> _buttons;
    std::map<std::string, ScrollBarStyle> _scrollBars;
    CalloutSkin _callout;
    std::set<std::string> _reported;
};

// The style names of the game's theme.
struct ThemeStyles {
    static constexpr const char* GREEN_BUTTON = "GREEN_BUTTON";
    static constexpr const char* GREEN_SMALL_BUTTON = "GREEN_SMALL_BUTTON";
    static constexpr const char* FACEBOOK_BUTTON = "FACEBOOK_BUTTON";
    static constexpr const char* CLOSE_BUTTON = "CLOSE_BUTTON";
    static constexpr const char* SEND_LIVES_TAB_BUTTON = "SEND_LIVES_TAB_BUTTON";
    static constexpr const char* PURPLE_PLUS_BUTTON = "PURPLE_PLUS_BUTTON";
    static constexpr const char* PURPLE_RIBBON_BUTTON = "PURPLE_RIBBON_BUTTON";
    static constexpr const char* RED_RIBBON_BUTTON = "RED_RIBBON_BUTTON";
    // Scroll bars.
    static constexpr const char* GIFT_SROLLER_BLUE = "GIFT_SROLLER_BLUE";
};

// The game's look: rounded, glossy buttons, tabs, ribbons, the blue scroll
// bar and the cream callout, drawn from the theme atlas that the asset
// generator makes ("assets_mobile/common/themeAtlas.png|xml").
class MobileTheme {
public:
    static constexpr const char* ATLAS_XML = "assets_mobile/common/themeAtlas.xml";
    // Fonts of the labels.
    static constexpr const char* BUTTON_FONT = "rundschrift_buttons_outline";
    static constexpr const char* TAB_FONT = "rundschrift_popups_purple_withe_outline";
    static constexpr const char* BLUE_BUTTON_FONT = "rundschrift_hud_popups_outline";

    // Loads the atlas from the application folder and registers the styles.
    // False (logged) when the atlas cannot be read; controls then stay plain.
    static bool install(const std::string& appDirectory);
    static bool install(display::TextureAtlasPtr atlas);
    // The loaded atlas, or nullptr.
    static display::TextureAtlasPtr atlas();
    // A texture of the theme atlas; nullptr (logged) when missing.
    static display::TexturePtr texture(const std::string& name);
    // A nine-slice image of a theme texture with its grid (see the recipe):
    // "popup_frame", "popup_header", "row_background", "callout_background",
    // the button skins, ...; nullptr when the texture is missing.
    static std::shared_ptr<Scale9Image> sliced(const std::string& name);
};

}  // namespace platform::ui
