#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class UpdateLifeCommand : public StandInCommand {
public:
    UpdateLifeCommand() : StandInCommand("UpdateLifeCommand") {}
};

}  // namespace quarryDeal::command
