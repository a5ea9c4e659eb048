// Draws the render-test scene with SDL's software renderer on a plain
// surface (no window), saves it as a PNG among the test artefacts and checks
// the scene's probe points.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTestScene.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Stage.h"

using namespace platform::display;

namespace {

struct SoftwareCanvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    SoftwareCanvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareCanvas() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::string artefact(const std::string& name) {
    std::filesystem::create_directories(QD_TEST_ARTIFACTS_DIR);
    return (std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / name).string();
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { FontRegistry::resetForTests(); }
    void TearDown() override { FontRegistry::resetForTests(); }
};

TEST_F(RenderTest, SceneProbesMatchAtScaleOneAndTwo) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto scene = rendertest::buildRenderTestScene(QD_TEST_APP_DIR);
        auto stage = std::make_shared<Stage>(rendertest::SCENE_WIDTH, rendertest::SCENE_HEIGHT);
        stage->addChild(scene.root);
        SoftwareCanvas canvas(int(rendertest::SCENE_WIDTH * scale), int(rendertest::SCENE_HEIGHT * scale));
        ASSERT_NE(canvas.sdl, nullptr) << SDL_GetError();
        {
            Renderer renderer(canvas.sdl);
            renderer.setPixelScale(scale);
            renderer.renderStage(*stage);
            SDL_RenderFlush(canvas.sdl);
        }
        IMG_SavePNG(canvas.surface, artefact("display-render-test-x" + std::to_string(int(scale)) + ".png").c_str());
        auto failures = rendertest::checkRenderTestPicture(canvas.surface, scale);
        for (const auto& f : failures) ADD_FAILURE() << f;
        RecordProperty("generatedFont", scene.generatedFont ? "yes" : "no");
    }
}

}  // namespace
