// The game's generated main font, registered for the console's text fields.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/TextureAtlas.h"

namespace console_test {

constexpr const char* FONT = "rundschrift";

// Read once per test program.
inline void registerConsoleFont() {
    static const platform::display::BitmapFontPtr font = [] {
        const std::string app = QD_TEST_APP_DIR;
        auto atlas = platform::display::TextureAtlas::fromFiles(app + "/assets/fonts/atlas1.xml");
        return atlas ? platform::display::BitmapFont::fromFile(app + "/assets/fonts/" + FONT + ".fnt",
                                                               atlas->getTexture(FONT))
                     : nullptr;
    }();
    ASSERT_TRUE(font) << "the game fonts were not generated";
    platform::display::registerBitmapFont(FONT, font);
}

}  // namespace console_test
