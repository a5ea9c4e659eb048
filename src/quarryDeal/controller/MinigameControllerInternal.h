// Helpers shared by the source files of the level controller.
#pragma once

#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::controller::minigame_detail {

// The log channel of the level's rules.
inline constexpr const char* LOG = "minigame";

inline event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

}  // namespace quarryDeal::controller::minigame_detail
