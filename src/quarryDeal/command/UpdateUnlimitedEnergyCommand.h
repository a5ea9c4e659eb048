#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class UpdateUnlimitedEnergyCommand : public StandInCommand {
public:
    UpdateUnlimitedEnergyCommand() : StandInCommand("UpdateUnlimitedEnergyCommand") {}
};

}  // namespace quarryDeal::command
