// Small pieces shared by the map, HUD, shop and social commands and the
// map's stand-in controller: the top HUD controller, the level definition of
// a level of the progress model, the shop popup of a currency and the
// "StartLevel" request.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::controller {
class ControllerFactory;
}

namespace quarryDeal::interfaces {
class ITopHud;
}

namespace quarryDeal::model {
class LevelDefinition;
}

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::command::support {

// The top HUD, its controller made by the factory when there is none yet;
// null when the factory holds a controller under that name that is no HUD.
std::shared_ptr<interfaces::ITopHud> hudController(controller::ControllerFactory& factory);

// The definition of level `levelNumber` of the area `area` of
// GlobalConfig::mapData, with its identity set (number, area name and
// order number, key, global number); null (logged) when the progress model
// holds no such level.
std::shared_ptr<model::LevelDefinition> levelDefinitionFor(const std::string& area, int levelNumber);

// The shop popup of a Price currency ("hard_currency", "soft_currency",
// "heart_currency") with the matching list of the catalogue, queued on the
// default popup layer.
void openShopPopup(const std::string& currency);

// Sends "StartLevel" {country_id, level_id, boosters} (POST) through the
// facade.
void sendStartLevel(manager::SaveProgressManager& facade, const model::LevelDefinition& level,
                    platform::Value boosterIds);

// The four pre-level booster flags of a level started without the intro.
platform::Value noSoftBoosters();

}  // namespace quarryDeal::command::support
