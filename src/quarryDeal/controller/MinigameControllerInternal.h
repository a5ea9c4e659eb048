// Helpers shared by the source files of the level controller.
#pragma once

#include <memory>

#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::controller::minigame_detail {

// The log channel of the level's rules.
inline constexpr const char* LOG = "minigame";

inline event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

}  // namespace quarryDeal::controller::minigame_detail

namespace quarryDeal::controller {
class ILevelPurchases;
}

namespace quarryDeal::controller::minigame_detail {

// Purchases through the game's purchase manager.
std::shared_ptr<ILevelPurchases> makePurchaseManagerLink();

}  // namespace quarryDeal::controller::minigame_detail
