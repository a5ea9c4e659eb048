// "updateUnlimitedLivesCommand" {timeToEnd, lives}: applies a change of
// unlimited lives that the caller has already put into
// GlobalConfig::timeUnlimitedEnergy (ms of the game clock; a purchase
// reckons its end with model::extendUnlimitedLives).
//  - timeToEnd 0 or none: the countdown "TIMING_EVENT_ENERGY_UNLIMITED"
//    stops and timeUnlimitedEnergy becomes 0;
//  - negative (for ever, −1 or a value restored by the start-up): no
//    countdown runs (a timed one is stopped) and
//    "TIMING_EVENT_ENERGY_UNLIMITED_UPDATE" {unlimited: true} is raised;
//  - positive: the countdown is registered anew to end then, without
//    repetition, replacing a running one's end; while lives are unlimited
//    for ever a timed end is not taken.
// Then the HUD shows the lives (full while unlimited lives last) with that
// unlimited value, and lives, next refill and unlimited end are stored
// locally (saveE).
#pragma once

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class UpdateUnlimitedEnergyCommand : public interfaces::ICommand {
public:
    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    void clean() override { _controllerFactory = nullptr; }

private:
    controller::ControllerFactory* _controllerFactory = nullptr;
};

}  // namespace quarryDeal::command
