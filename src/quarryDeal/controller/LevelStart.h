// Starting a level from the map or from a command: the level definition of a
// level of the progress model, the "StartLevel" request and the booster
// flags of a level started without its intro.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::model {
class LevelDefinition;
}

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::controller::level_start {

// The definition of level `levelNumber` of the area `area` of
// GlobalConfig::mapData, with its identity set (number, area name and
// order number, key, global number); null (logged) when the progress model
// holds no such level.
std::shared_ptr<model::LevelDefinition> levelDefinitionFor(const std::string& area, int levelNumber);

// Sends "StartLevel" {country_id, level_id, boosters} (POST) through the
// facade.
void sendStartLevel(manager::SaveProgressManager& facade, const model::LevelDefinition& level,
                    platform::Value boosterIds);

// The four pre-level booster flags of a level started without the intro.
platform::Value noSoftBoosters();

}  // namespace quarryDeal::controller::level_start
