/*
 * Fills and searches the table that turns a command name into the object that runs it. The table
 * is a vector of pairs searched from the front, so it keeps the order of registration, which
 * commandNames reports. registerCommand is the one way in and keeps names unique; getCommandByName
 * relies on that when it returns the first match.
 */
#include "quarryDeal/command/CommandFactory.h"

#include "quarryDeal/command/ChangeSceneCommand.h"
#include "quarryDeal/command/CleanControllerCommand.h"
#include "quarryDeal/command/CustomizeHudCommand.h"
#include "quarryDeal/command/InitSceneCommand.h"
#include "quarryDeal/command/ManagePreloaderCommand.h"
#include "quarryDeal/command/NotEnoughCoinsCommand.h"
#include "quarryDeal/command/NotEnoughLivesCommand.h"
#include "quarryDeal/command/PauseGameCommand.h"
#include "quarryDeal/command/RefreshMapProgress.h"
#include "quarryDeal/command/StartMinigameCommand.h"
#include "quarryDeal/command/UpdateLifeCommand.h"
#include "quarryDeal/command/UpdateNotificationsCommand.h"
#include "quarryDeal/command/UpdateUnlimitedEnergyCommand.h"
#include "quarryDeal/command/ZoomMapCommand.h"
#include "quarryDeal/config/CommandNames.h"

namespace quarryDeal::command {

using config::CommandNames;
using interfaces::ICommand;

// Calling this again puts fresh objects in place of the old ones, so any state kept in the earlier
// commands is no longer reached through the table.
void CommandFactory::registerCommands() {
    registerCommand(CommandNames::CHANGE_SCENE_COMMAND, std::make_shared<ChangeSceneCommand>());
    registerCommand(CommandNames::INIT_SCENE_COMMAND, std::make_shared<InitSceneCommand>());
    registerCommand(CommandNames::CLEAN_CONTROLLER_COMMAND, std::make_shared<CleanControllerCommand>());
    registerCommand(CommandNames::CUSTOMIZE_HUD_COMMAND, std::make_shared<CustomizeHudCommand>());
    registerCommand(CommandNames::ZOOM_MAP_COMMAND, std::make_shared<ZoomMapCommand>());
    registerCommand(CommandNames::MANAGE_PRELOADER_COMMAND, std::make_shared<ManagePreloaderCommand>());
    registerCommand(CommandNames::REFRESH_MAP_PROGRESS, std::make_shared<RefreshMapProgress>());
    registerCommand(CommandNames::START_MINIGAME_COMMAND, std::make_shared<StartMinigameCommand>());
    registerCommand(CommandNames::UPDATE_LIVES_COMMAND, std::make_shared<UpdateLifeCommand>());
    registerCommand(CommandNames::NOT_ENOUGH_COINS_COMMAND, std::make_shared<NotEnoughCoinsCommand>());
    registerCommand(CommandNames::NOT_ENOUGH_LIVES_COMMAND, std::make_shared<NotEnoughLivesCommand>());
    registerCommand(CommandNames::UPDATE_UNLIMITED_LIVES_COMMAND, std::make_shared<UpdateUnlimitedEnergyCommand>());
    registerCommand(CommandNames::UPDATE_NOTIFICATIONS_COMMAND, std::make_shared<UpdateNotificationsCommand>());
    registerCommand(CommandNames::PAUSE_GAME_COMMAND, std::make_shared<PauseGameCommand>());
}

// Replaces in place or appends: registering "a", "b" and then "a" again leaves the order "a", "b",
// with the second object under "a". A null command is stored as given, and a lookup then looks the
// same as for an unknown name.
void CommandFactory::registerCommand(const std::string& name, std::shared_ptr<ICommand> command) {
    for (auto& [n, c] : _commands) {
        if (n == name) {
            c = std::move(command);
            return;
        }
    }
    _commands.emplace_back(name, std::move(command));
}

// The caller shares ownership, so a command stays alive while it runs even if its name is
// registered anew meanwhile.
std::shared_ptr<ICommand> CommandFactory::getCommandByName(const std::string& name) const {
    for (const auto& [n, c] : _commands)
        if (n == name) return c;
    return nullptr;
}

std::vector<std::string> CommandFactory::commandNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _commands) names.push_back(entry.first);
    return names;
}

}  // namespace quarryDeal::command
