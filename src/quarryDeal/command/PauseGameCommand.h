#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class PauseGameCommand : public StandInCommand {
public:
    PauseGameCommand() : StandInCommand("PauseGameCommand") {}
};

}  // namespace quarryDeal::command
