/*
 * Puts simple scenes on the application's stage. The placeholder is kept in a static object: its
 * parts are built and added to the stage, laid out once for the current stage size, and laid out
 * again by a listener on every resize. The render test scene is built elsewhere, scaled and added,
 * with no listener of its own.
 */
#include "platform/app/DemoScenes.h"

#include <filesystem>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTestScene.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

namespace platform::app {

namespace {

const char* const CHANNEL = "APP";
const char* const TITLE_FONT = "rundschrift";
constexpr std::uint32_t BACKGROUND = 0x1F5A3A;
constexpr std::uint32_t TITLE_COLOR = 0xFFF4D6;

// The generated title font, from the application folder's font atlas, unless
// it is registered already. False when the folder does not have it.
bool ensureTitleFont(const Application& app) {
    auto& fonts = display::FontRegistry::instance();
    if (fonts.has(TITLE_FONT)) return true;
    const std::string xml = app.appPath("assets/fonts/atlas1.xml");
    const std::string fnt = app.appPath(std::string("assets/fonts/") + TITLE_FONT + ".fnt");
    std::error_code ec;
    // With the error code given, a folder that cannot be read does not throw but counts as a
    // missing file.
    if (!std::filesystem::exists(xml, ec) || !std::filesystem::exists(fnt, ec)) return false;
    auto atlas = display::TextureAtlas::fromFiles(xml);
    // Without an atlas the font stays null, nothing is registered, and the caller falls back to a
    // plain quad.
    display::BitmapFontPtr font = atlas ? display::BitmapFont::fromFile(fnt, atlas->getTexture(TITLE_FONT)) : nullptr;
    if (font) fonts.registerFont(TITLE_FONT, font);
    return font != nullptr;
}

// The placeholder scene and its listener; it lives until the program ends.
struct Placeholder {
    Lifetime lifetime;
    std::shared_ptr<display::Quad> background;
    std::shared_ptr<display::DisplayObject> title;

    void layout(const StageSize& s) {
        background->setWidth(s.width);
        background->setHeight(s.height);
        // A text title gets a box as wide as the stage and 200 high, so on a stage 1000 high it
        // sits at y = 400. Another object keeps its own size and is centred by it.
        if (auto text = std::dynamic_pointer_cast<display::TextField>(title)) {
            text->setBoxSize(s.width, 200);
            text->setPosition(0, (s.height - 200) / 2.0);
        } else {
            title->setPosition((s.width - title->width()) / 2, (s.height - title->height()) / 2);
        }
    }
};

}  // namespace

void showPlaceholderScene(Application& app) {
    static Placeholder scene;
    // The static scene is reused by a second call, so the resize listener tied to this lifetime is
    // ended before a new one is added.
    scene.lifetime.reset();
    auto stage = app.stage();
    scene.background = std::make_shared<display::Quad>(1, 1, BACKGROUND);
    stage->addChild(scene.background);
    if (ensureTitleFont(app)) {
        // The size of 1 by 1 is provisional; layout() sets the real box.
        auto text = std::make_shared<display::TextField>(1, 1, "quarryDeal", TITLE_FONT, 96, TITLE_COLOR);
        text->setHAlign(display::HAlign::Center);
        text->setVAlign(display::VAlign::Center);
        scene.title = text;
    } else {
        Log::info(CHANNEL, std::string("font \"") + TITLE_FONT + "\" not in " + app.appDirectory() +
                               "; the placeholder shows a plain quad");
        scene.title = std::make_shared<display::Quad>(400, 120, TITLE_COLOR);
    }
    stage->addChild(scene.title);
    scene.layout(app.stageSize());
    app.addEventListener(
        Application::RESIZE, [&app](Event&) { scene.layout(app.stageSize()); }, scene.lifetime);
}

void showRenderTestScene(Application& app) {
    display::rendertest::Scene scene = display::rendertest::buildRenderTestScene(app.appDirectory());
    scene.root->setScale(RENDER_TEST_SCALE);
    app.stage()->addChild(scene.root);
}

}  // namespace platform::app
