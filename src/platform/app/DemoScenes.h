// Scenes the program shows before the game's start-up takes over the stage:
// a placeholder (a coloured background and the program's name), and the
// render test scene of --demo-scene render-test.
#pragma once

namespace platform::app {

class Application;

void showPlaceholderScene(Application& app);
// The display layer's render test scene (platform/display/RenderTestScene.h),
// drawn RENDER_TEST_SCALE times its size at the stage's top-left corner.
void showRenderTestScene(Application& app);
constexpr double RENDER_TEST_SCALE = 2.0;

}  // namespace platform::app
