/*
 * Settles what can refuse a start before changing anything: the level must be found and the player
 * must hold a life. Only then does it replace the last facade, send the level start, set the
 * current country, spend the life and change the scene. The level definition found first serves
 * both the start request and the scene's parameters.
 */
#include "quarryDeal/command/StartMinigameCommand.h"

#include "platform/core/Log.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::command {

using config::GlobalConfig;
using config::SceneNames;
using platform::Value;

// Constructor and destructor are defined here because the header only declares
// SaveProgressManager, and the unique_ptr member needs the complete type to delete it.
StartMinigameCommand::StartMinigameCommand() = default;

StartMinigameCommand::~StartMinigameCommand() { clean(); }

void StartMinigameCommand::execute(const Value& message) {
    const std::string area = message.get("scene").asString();
    auto level = support::levelDefinitionFor(area, static_cast<int>(message.get("level").asInt()));
    if (!level) return;
    auto& player = GlobalConfig::player;
    if (!player || player->lives() <= 0) {
        platform::Log::warn("scenes", "startMinigameCommand: no life left to start " + area + " " + level->levelName());
        return;
    }

    // Assigning over the old facade would destroy it without this explicit clean() call; being a
    // member, the new one outlives execute.
    clean();
    _progressManager = std::make_unique<manager::SaveProgressManager>();
    support::sendStartLevel(*_progressManager, *level, Value::array());
    GlobalConfig::mapData->setCurrentCountryId(GlobalConfig::mapData->getCountryId(area));
    // A life, as the map's own start spends it: the lives command restarts
    // the refill countdown, tells the top bar and stores the lives.
    player->setLives(static_cast<std::int64_t>(player->lives()) + config::GameSettings::ENERGY_LOST);
    // The count is read back after the change, since the lives command works from the message:
    // with ENERGY_LOST at -1, 5 lives send 4.
    event::GameEventDispatcher::instance().execute(config::CommandNames::UPDATE_LIVES_COMMAND,
                                                   Value::object({{"lives", player->lives()}}));

    event::GameEventDispatcher::instance().executeChangeSceneCommand(
        SceneNames::MINIGAME_SCENE, Value::array({area + SceneNames::MINIGAME, SceneNames::TOP_HUD}),
        Value::object({{"levelDefinition", Value::ref(level)}, {"softBoosters", support::noSoftBoosters()}}));
}

void StartMinigameCommand::clean() {
    if (_progressManager) _progressManager->clean();
    _progressManager.reset();
}

}  // namespace quarryDeal::command
