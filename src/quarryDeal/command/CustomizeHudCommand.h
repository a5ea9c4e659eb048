#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class CustomizeHudCommand : public StandInCommand {
public:
    CustomizeHudCommand() : StandInCommand("CustomizeHudCommand") {}
};

}  // namespace quarryDeal::command
