#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class RefreshMapProgress : public StandInCommand {
public:
    RefreshMapProgress() : StandInCommand("RefreshMapProgress") {}
};

}  // namespace quarryDeal::command
