/*
 * Installs the control styles through the UI layer's mobile theme and takes the close button's
 * style as the sign that they are registered.
 */
#include "quarryDeal/view/Theme.h"

#include "platform/app/Application.h"

namespace quarryDeal::view {

bool Theme::initialize(const std::string& appDirectory) {
    const std::string dir = appDirectory.empty() ? platform::app::Application::instance().appDirectory() : appDirectory;
    return platform::ui::MobileTheme::install(dir);
}

bool Theme::isInitialized() { return platform::ui::Theme::instance().hasButtonStyle(CLOSE_BUTTON); }

}  // namespace quarryDeal::view
