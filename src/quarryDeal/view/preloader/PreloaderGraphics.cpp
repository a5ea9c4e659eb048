/*
 * Loads the start screen's atlas and font once and hands out the atlas's textures by name. load()
 * has to succeed before texture() can return one.
 */
#include "quarryDeal/view/preloader/PreloaderGraphics.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextureAtlas.h"

namespace quarryDeal::view {

namespace {

const char* LOG_CHANNEL = "preloader";

struct Loaded {
    platform::display::TextureAtlasPtr atlas;
    bool failed = false;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

}  // namespace

bool PreloaderGraphics::load() {
    Loaded& l = loaded();
    auto& app = platform::app::Application::instance();
    // A failure is remembered, so later calls return false without reading the files or logging
    // again.
    if (!l.atlas && !l.failed) {
        l.atlas = platform::display::TextureAtlas::fromFiles(app.appPath(ATLAS_XML));
        if (!l.atlas) {
            l.failed = true;
            platform::Log::error(LOG_CHANNEL, std::string("cannot read the start screen's pictures ") + ATLAS_XML);
        }
    }
    if (!l.atlas) return false;
    auto& fonts = platform::display::FontRegistry::instance();
    // The font is checked on each call and its failure only logged: the result tells about the
    // pictures alone.
    if (!fonts.has(FONT)) {
        auto font = platform::display::BitmapFont::fromFile(app.appPath(FONT_FILE), l.atlas->getTexture(FONT));
        if (font) fonts.registerFont(FONT, font);
        else platform::Log::error(LOG_CHANNEL, std::string("cannot read the start screen's font ") + FONT_FILE);
    }
    return true;
}

platform::display::TexturePtr PreloaderGraphics::texture(const std::string& name) {
    const auto& atlas = loaded().atlas;
    // Null before a successful load().
    return atlas ? atlas->getTexture(name) : nullptr;
}

// Forgets atlas and failure, so the next load() reads again; a registered font stays registered.
void PreloaderGraphics::resetForTests() { loaded() = Loaded{}; }

}  // namespace quarryDeal::view
