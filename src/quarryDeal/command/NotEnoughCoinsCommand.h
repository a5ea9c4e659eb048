#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class NotEnoughCoinsCommand : public StandInCommand {
public:
    NotEnoughCoinsCommand() : StandInCommand("NotEnoughCoinsCommand") {}
};

}  // namespace quarryDeal::command
