#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class InitSceneCommand : public StandInCommand {
public:
    InitSceneCommand() : StandInCommand("InitSceneCommand") {}
};

}  // namespace quarryDeal::command
