#include "platform/app/DemoScenes.h"

#include "platform/app/Application.h"

namespace platform::app {

void showPlaceholderScene(Application&) {}
void showRenderTestScene(Application&) {}

}  // namespace platform::app
