#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class NotEnoughLivesCommand : public StandInCommand {
public:
    NotEnoughLivesCommand() : StandInCommand("NotEnoughLivesCommand") {}
};

}  // namespace quarryDeal::command
