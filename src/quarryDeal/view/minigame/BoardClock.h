// What the board's views share: the level's clock ("minigame"), on which
// every motion of the board runs and which stops with the level's pause, and
// the degree in the radians that rotations are given in.
#pragma once

#include <memory>
#include <numbers>

#include "platform/anim/Juggler.h"
#include "quarryDeal/manager/JugglerManager.h"

namespace quarryDeal::view::board {

inline const std::shared_ptr<platform::anim::Juggler>& clock() { return manager::JugglerManager::instance().minigame(); }

inline constexpr double DEG = std::numbers::pi / 180.0;

}  // namespace quarryDeal::view::board
