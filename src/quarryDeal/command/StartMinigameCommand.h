// "startMinigameCommand" {scene: an area id, level: a level number}: starts
// that level without the map's intro popup: "StartLevel" with no boosters
// through a facade of its own, the area made current, a life spent as the
// map spends it (ENERGY_LOST added, then "updateLivesCommand" {lives}) and
// the scene changed to "minigameScene" with the further scenes [area +
// "Minigame", "topHud"] and {levelDefinition, softBoosters: four false
// flags}. An area or level the progress model does not hold, or a player
// without a life, starts nothing.
#pragma once

#include <memory>

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::command {

class StartMinigameCommand : public interfaces::ICommand {
public:
    StartMinigameCommand();
    ~StartMinigameCommand() override;

    void initControllerFactory(controller::ControllerFactory&) override {}
    void execute(const platform::Value& message) override;
    // Cleans the facade of the last execution.
    void clean() override;

private:
    std::unique_ptr<manager::SaveProgressManager> _progressManager;
};

}  // namespace quarryDeal::command
