#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class ZoomMapCommand : public StandInCommand {
public:
    ZoomMapCommand() : StandInCommand("ZoomMapCommand") {}
};

}  // namespace quarryDeal::command
