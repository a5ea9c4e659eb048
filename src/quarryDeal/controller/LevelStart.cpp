/*
 * Turns an area name and level number into a level definition by reading the shared progress
 * model, and reports the start of such a level to the server. The definition must come first,
 * since the request takes its area and level keys from it.
 */
#include "quarryDeal/controller/LevelStart.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"

namespace quarryDeal::controller::level_start {

using config::GlobalConfig;
using platform::Value;

std::shared_ptr<model::LevelDefinition> levelDefinitionFor(const std::string& area, int levelNumber) {
    const auto& map = GlobalConfig::mapData;
    const auto country = map ? map->getCountryDataByName(area) : nullptr;
    const auto level = country ? country->getLevel(levelNumber) : nullptr;
    // One test covers three cases: no model loaded, an unknown area, or a number the area lacks.
    if (!level) {
        platform::Log::warn("levels", "the progress model holds no level " + std::to_string(levelNumber) + " of " +
                                          (area.empty() ? std::string("an unnamed area") : area));
        return nullptr;
    }
    // Each call makes a new definition, so values set on one start do not carry over to another.
    auto definition = std::make_shared<model::LevelDefinition>(level->cardsDefinition(), level->levelData());
    definition->setLevelNumber(levelNumber);
    definition->setCountryName(area);
    definition->setCountryID(static_cast<int>(country->countryID()));
    definition->setLevelName(level->levelName());
    definition->setGlobalLevelNumber(static_cast<int>(level->globalLevelNum()));
    return definition;
}

void sendStartLevel(manager::SaveProgressManager& facade, const model::LevelDefinition& level, Value boosterIds) {
    // Both ids are texts: country_id is the area's name, such as "area2", not its order number.
    facade.getData(config::RequestNames::LEVEL_START, "POST",
                   Value::object({{"country_id", level.countryName()},
                                  {"level_id", level.levelName()},
                                  {"boosters", std::move(boosterIds)}}));
}

Value noSoftBoosters() { return Value::array({false, false, false, false}); }

}  // namespace quarryDeal::controller::level_start
