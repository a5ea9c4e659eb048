#include "MainMobile.h"

#include <cstdio>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/DemoScenes.h"
#include "platform/app/Host.h"
#include "platform/app/Options.h"
#include "platform/core/Log.h"

using platform::app::Application;

namespace {
// Tells tools/play.sh that no window could be opened, so it runs headless.
constexpr int EXIT_NO_WINDOW = 3;
}  // namespace

int MainMobile::run(int argc, char** argv) {
    platform::app::Options options;
    std::string error;
    const std::string program = argc > 0 ? argv[0] : "quarry-deal";
    if (!platform::app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), platform::app::usageText(program).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", platform::app::usageText(program).c_str());
        return 0;
    }
    platform::app::applyOptions(options, program);

    platform::app::Host host(options);
    if (!host.init(error)) {
        platform::Log::error("APP", error);
        return host.windowFailed() ? EXIT_NO_WINDOW : 2;
    }
    Application& app = Application::instance();
    app.keepAwake();
    if (options.demoScene == "render-test") platform::app::showRenderTestScene(app);
    else platform::app::showPlaceholderScene(app);
    return host.run();
}
