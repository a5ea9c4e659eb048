#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class ManagePreloaderCommand : public StandInCommand {
public:
    ManagePreloaderCommand() : StandInCommand("ManagePreloaderCommand") {}
};

}  // namespace quarryDeal::command
