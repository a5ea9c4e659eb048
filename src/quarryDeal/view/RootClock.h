// The root animation clock of the screens: the clock the main loop advances
// every frame and that is never detached. Popup motions, the timed closing
// of tooltips and the maintenance stop use it.
#pragma once

#include <memory>

#include "platform/anim/Juggler.h"
#include "platform/app/Application.h"
#include "quarryDeal/manager/JugglerManager.h"

namespace quarryDeal::view {

// The clock the named clocks hang on, or the application's own root clock
// before the clocks are set up.
inline std::shared_ptr<platform::anim::Juggler> rootClock() {
    if (const auto& root = manager::JugglerManager::instance().root()) return root;
    return platform::app::Application::instance().juggler();
}

}  // namespace quarryDeal::view
