#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class StartMinigameCommand : public StandInCommand {
public:
    StartMinigameCommand() : StandInCommand("StartMinigameCommand") {}
};

}  // namespace quarryDeal::command
