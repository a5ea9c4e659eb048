// The pictures and the font of the start screen. They ship with the program
// in the application folder and are read by the loading screen itself, not
// through an asset group, so the start screen can show before any group is
// loaded: the splash "PreloaderGraphicsMobile" (1024 x 768), the square bar
// pictures "BrownBar" (track) and "GreenBar" (fill), and the bitmap font
// "mainEmbeded" of the percent text.
#pragma once

#include <string>

#include "platform/display/Texture.h"

namespace quarryDeal::view {

class PreloaderGraphics {
public:
    PreloaderGraphics() = delete;

    static constexpr const char* ATLAS_XML = "assets_mobile/preloader/preloaderAtlas.xml";
    static constexpr const char* FONT_FILE = "assets_mobile/preloader/mainEmbeded.fnt";
    static constexpr const char* SPLASH = "PreloaderGraphicsMobile";
    static constexpr const char* TRACK = "BrownBar";
    static constexpr const char* FILL = "GreenBar";
    static constexpr const char* FONT = "mainEmbeded";

    // Reads the atlas from the application folder once and registers the
    // font (again when the font registry has lost it). False (logged) when
    // the files cannot be read; the start screen then shows its colour only.
    static bool load();
    // A picture of the atlas; nullptr when it is not there.
    static platform::display::TexturePtr texture(const std::string& name);
    static void resetForTests();
};

}  // namespace quarryDeal::view
