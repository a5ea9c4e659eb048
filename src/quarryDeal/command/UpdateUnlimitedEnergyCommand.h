// "updateUnlimitedLivesCommand" {timeToEnd, lives}: applies a change of
// unlimited lives that the caller has already put into
// GlobalConfig::timeUnlimitedEnergy (ms of the game clock).
//  - timeToEnd 0 or none: the countdown "TIMING_EVENT_ENERGY_UNLIMITED"
//    stops and timeUnlimitedEnergy becomes 0;
//  - −1 (for ever): "TIMING_EVENT_ENERGY_UNLIMITED_UPDATE" {unlimited: true}
//    is raised once, no countdown runs;
//  - positive: the countdown is registered to end at timeUnlimitedEnergy,
//    without repetition (a running one keeps its end).
// Then the HUD shows the lives as full with that unlimited value, and lives,
// next refill and unlimited end are stored locally (saveE).
#pragma once

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class UpdateUnlimitedEnergyCommand : public interfaces::ICommand {
public:
    // The value of timeToEnd that means unlimited lives for ever.
    static constexpr double FOREVER = -1;

    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    void clean() override { _controllerFactory = nullptr; }

private:
    controller::ControllerFactory* _controllerFactory = nullptr;
};

}  // namespace quarryDeal::command
