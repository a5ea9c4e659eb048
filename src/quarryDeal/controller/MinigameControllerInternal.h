// Helpers shared by the source files of the level controller.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/core/Log.h"

#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::controller::minigame_detail {

// The log channel of the level's rules.
inline constexpr const char* LOG = "minigame";

inline event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

// One log line per rule not played yet, per run.
inline void notBuiltYet(const std::string& what) {
    static std::set<std::string> told;
    if (told.insert(what).second) platform::Log::warn(LOG, what + " not played yet");
}

}  // namespace quarryDeal::controller::minigame_detail

namespace quarryDeal::controller {
class ILevelPurchases;
}

namespace quarryDeal::controller::minigame_detail {

// Purchases through the game's purchase manager.
std::shared_ptr<ILevelPurchases> makePurchaseManagerLink();

}  // namespace quarryDeal::controller::minigame_detail
