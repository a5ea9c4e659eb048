// Small pieces shared by the map, HUD, shop and social commands: the top HUD
// controller, the shop popup of a currency and the level-start pieces of
// LevelStart.h.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "quarryDeal/controller/LevelStart.h"

namespace quarryDeal::controller {
class ControllerFactory;
}

namespace quarryDeal::interfaces {
class ITopHud;
}

namespace quarryDeal::command::support {

// The top HUD, its controller made by the factory when there is none yet;
// null when the factory holds a controller under that name that is no HUD.
std::shared_ptr<interfaces::ITopHud> hudController(controller::ControllerFactory& factory);

// The shop popup of a Price currency ("hard_currency", "soft_currency",
// "heart_currency") with the matching list of the catalogue, queued on the
// default popup layer.
void openShopPopup(const std::string& currency);

// The level-start pieces, under the names the commands know them by.
using controller::level_start::levelDefinitionFor;
using controller::level_start::noSoftBoosters;
using controller::level_start::sendStartLevel;

}  // namespace quarryDeal::command::support
