#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class CleanControllerCommand : public StandInCommand {
public:
    CleanControllerCommand() : StandInCommand("CleanControllerCommand") {}
};

}  // namespace quarryDeal::command
