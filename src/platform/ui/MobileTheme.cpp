/*
 * Keeps one texture atlas for the whole process and registers with Theme the functions that dress
 * buttons, scroll bars and callouts with its pictures. install() stores the atlas first and then
 * registers the styles. The style functions capture nothing: each looks its pictures up when it
 * runs, so controls dressed after a second install() get the newer atlas. A picture that is absent
 * leads to a null skin or no icon, not to a failure.
 */
#include <array>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Callout.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Theme.h"

namespace platform::ui {

using display::Rectangle;
using display::TexturePtr;

namespace {

const char* LOG_CHANNEL = "ui";

// Handed out by reference so that install() can replace the pointer in place. It is null until the
// first successful install(), so the readers here test it before use.
display::TextureAtlasPtr& loadedAtlas() {
    static display::TextureAtlasPtr atlas;
    return atlas;
}

// The stretchable middles of the theme's pictures, by name prefix, in
// texture units (the pictures are drawn by tools/recipes/ui/themeAtlas.json).
struct Grid {
    const char* prefix;
    Rectangle grid;
};
// The order of the rows does not matter, because sliced() takes the longest matching prefix. The
// array size must equal the number of rows: a spare element would have a null prefix, which
// sliced() would pass to rfind().
const std::array<Grid, 10> GRIDS = {{
    {"button_green_small_", {24, 26, 48, 6}},
    {"button_green_", {30, 32, 68, 8}},
    {"button_blue_", {30, 32, 68, 8}},
    {"tab_", {24, 24, 80, 8}},
    {"scroll_track_blue", {8, 12, 4, 40}},
    {"scroll_thumb_blue", {6, 10, 4, 28}},
    {"callout_background", {16, 14, 32, 16}},
    {"popup_frame", {44, 44, 72, 64}},
    {"popup_header", {40, 0, 160, 64}},
    {"row_background", {14, 14, 36, 14}},
}};

// Click sounds of the "sounds"/"common" group.
constexpr const char* SOUND_BUTTON = "popupButton_01";
constexpr const char* SOUND_CLOSE = "popupXColsedClicked_01";
constexpr const char* SOUND_SHOP = "monetizationButton_01";

// Skins a button from the pictures name + "_up", "_hover", "_down" and "_disabled" (those that exist).
void skinButton(Button& b, const std::string& name, bool sliced) {
    // Builds a new display object on each call, so no two states or buttons share one. The atlas
    // is asked directly instead of through texture(), because a state without a picture is normal
    // here and should not log a warning.
    auto skin = [&](const char* state) -> display::DisplayObjectPtr {
        std::string full = name + state;
        auto atlas = loadedAtlas();
        if (!atlas || !atlas->getTexture(full)) return nullptr;
        if (sliced) return MobileTheme::sliced(full);
        return std::make_shared<display::Image>(atlas->getTexture(full));
    };
    // A state without a picture passes nullptr to its setter.
    b.setDefaultSkin(skin("_up"));
    b.setHoverSkin(skin("_hover"));
    b.setDownSkin(skin("_down"));
    b.setDisabledSkin(skin("_disabled"));
}

void greenButton(Button& b, const char* name, double fontSize, double sidePadding) {
    // The name comes without a trailing underscore, since the state adds it: "button_green"
    // becomes "button_green_up", which then matches the "button_green_" grid.
    skinButton(b, name, true);
    b.setLabelFont(MobileTheme::BUTTON_FONT, fontSize);
    b.setPaddings(4, sidePadding, 10, sidePadding);  // the shadow takes the lower edge
    b.setDownOffset(0, 2);
    b.setClickSound(SOUND_BUTTON);
}

}  // namespace

display::TextureAtlasPtr MobileTheme::atlas() { return loadedAtlas(); }

// Returns nullptr both before an atlas is installed and for an unknown name, with a warning in
// either case, so callers need only test the result.
TexturePtr MobileTheme::texture(const std::string& name) {
    auto atlas = loadedAtlas();
    TexturePtr t = atlas ? atlas->getTexture(name) : nullptr;
    if (!t) Log::warn(LOG_CHANNEL, "theme: no texture \"" + name + "\"");
    return t;
}

std::shared_ptr<Scale9Image> MobileTheme::sliced(const std::string& name) {
    TexturePtr t = texture(name);
    // texture() has already logged the miss.
    if (!t) return nullptr;
    // The longest prefix wins. "button_green_small_up" starts with both "button_green_" (13
    // characters) and "button_green_small_" (19), and must get the grid of the small button.
    const Grid* best = nullptr;
    for (const Grid& g : GRIDS)
        if (name.rfind(g.prefix, 0) == 0 && (!best || std::strlen(g.prefix) > std::strlen(best->prefix))) best = &g;
    // A picture without a grid stretches as a whole.
    Rectangle grid = best ? best->grid : Rectangle(0, 0, t->width(), t->height());
    return std::make_shared<Scale9Image>(t, grid);
}

bool MobileTheme::install(const std::string& appDirectory) {
    // An empty directory leaves the path relative; otherwise "app" gives "app/" followed by
    // ATLAS_XML.
    std::string xml = appDirectory.empty() ? ATLAS_XML : appDirectory + "/" + ATLAS_XML;
    auto atlas = display::TextureAtlas::fromFiles(xml);
    // Returning here leaves an atlas and styles installed earlier as they were.
    if (!atlas) {
        Log::error(LOG_CHANNEL, "theme: cannot read the theme atlas " + std::string(ATLAS_XML));
        return false;
    }
    return install(atlas);
}

bool MobileTheme::install(display::TextureAtlasPtr atlas) {
    if (!atlas) return false;
    // Stored before any style is registered, so a style function finds the new atlas whenever
    // Theme calls it.
    loadedAtlas() = std::move(atlas);
    Theme& theme = Theme::instance();

    theme.setButtonStyle(ThemeStyles::GREEN_BUTTON, [](Button& b) { greenButton(b, "button_green", 30, 20); });
    theme.setButtonStyle(ThemeStyles::GREEN_SMALL_BUTTON,
                         [](Button& b) { greenButton(b, "button_green_small", 24, 12); });
    theme.setButtonStyle(ThemeStyles::FACEBOOK_BUTTON, [](Button& b) {
        skinButton(b, "button_blue", true);
        b.setLabelFont(BLUE_BUTTON_FONT, 26);
        b.setPaddings(4, 18, 10, 18);
        b.setDownOffset(0, 2);
        // The icon is optional: without its picture the button keeps its label and the other
        // settings.
        if (auto f = texture("icon_facebook")) b.setIcon(f);
        b.setIconPosition(IconPosition::Left);
        b.setGap(10);
        b.setClickSound(SOUND_BUTTON);
    });
    theme.setButtonStyle(ThemeStyles::CLOSE_BUTTON, [](Button& b) {
        // Not sliced, so the picture is a plain Image and has no fixed corners when resized.
        skinButton(b, "button_close", false);
        b.setClickSound(SOUND_CLOSE);
    });
    theme.setButtonStyle(ThemeStyles::SEND_LIVES_TAB_BUTTON, [](Button& b) {
        skinButton(b, "tab", true);
        // The style receives a plain Button reference, and only a ToggleButton has selected skins.
        // Any other button still gets the rest of the style.
        if (auto* t = dynamic_cast<ToggleButton*>(&b)) {
            // These go straight to sliced(), so unlike the four ordinary states a missing picture
            // is logged. Both names fall under the "tab_" grid.
            t->setSelectedSkin(sliced("tab_selected"));
            t->setSelectedHoverSkin(sliced("tab_selected_hover"));
        }
        b.setLabelFont(TAB_FONT, 22);
        b.setPaddings(4, 14, 8, 14);
        b.setClickSound(SOUND_BUTTON);
    });
    theme.setButtonStyle(ThemeStyles::PURPLE_PLUS_BUTTON, [](Button& b) {
        skinButton(b, "button_plus", false);
        b.setClickSound(SOUND_SHOP);
    });
    theme.setButtonStyle(ThemeStyles::PURPLE_RIBBON_BUTTON, [](Button& b) {
        skinButton(b, "ribbon_purple", false);
        b.setClickSound(SOUND_SHOP);
    });
    theme.setButtonStyle(ThemeStyles::RED_RIBBON_BUTTON, [](Button& b) {
        skinButton(b, "ribbon_red", false);
        b.setClickSound(SOUND_BUTTON);
    });

    theme.setScrollBarStyle(ThemeStyles::GIFT_SROLLER_BLUE, [](ScrollBar& bar) {
        // Track and thumb are sliced so that their rounded ends keep their shape while the length
        // changes.
        bar.setTrackSkin(sliced("scroll_track_blue"));
        bar.setThumbSkin(sliced("scroll_thumb_blue"));
        bar.setWidth(20);
        bar.setMinimumThumbSize(28);
        bar.setThumbInset(2, 2);
    });

    theme.setCalloutSkin([](Callout& c) {
        c.setBackgroundSkin(sliced("callout_background"));
        // Arrows are plain images rather than sliced ones. The null case is tested here because an
        // Image is built only from a texture that exists.
        auto arrow = [](const char* name) -> display::DisplayObjectPtr {
            TexturePtr t = texture(name);
            return t ? std::make_shared<display::Image>(t) : nullptr;
        };
        // The arrows overlap the bubble's rim (the rim and the shadow lie
        // inside the picture's edges), so that they join it without a seam.
        c.setTopArrowSkin(arrow("callout_arrow_up"), -4);
        c.setBottomArrowSkin(arrow("callout_arrow_down"), -8);
        c.setLeftArrowSkin(arrow("callout_arrow_left"), -5);
        c.setRightArrowSkin(arrow("callout_arrow_right"), -5);
        c.setPaddings(10, 12, 14, 12);
    });
    return true;
}

}  // namespace platform::ui
