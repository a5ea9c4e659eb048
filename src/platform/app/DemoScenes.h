// Scenes the program shows before the game's start-up takes over the stage:
// a placeholder (a coloured background and the program's name), and the
// render test scene of --demo-scene render-test.
#pragma once

namespace platform::app {

class Application;

void showPlaceholderScene(Application& app);
void showRenderTestScene(Application& app);

}  // namespace platform::app
