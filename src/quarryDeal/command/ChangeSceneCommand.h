#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class ChangeSceneCommand : public StandInCommand {
public:
    ChangeSceneCommand() : StandInCommand("ChangeSceneCommand") {}
};

}  // namespace quarryDeal::command
