#pragma once

#include "quarryDeal/command/StandInCommand.h"

namespace quarryDeal::command {

// Logs what it is asked until the real command takes its place.
class UpdateNotificationsCommand : public StandInCommand {
public:
    UpdateNotificationsCommand() : StandInCommand("UpdateNotificationsCommand") {}
};

}  // namespace quarryDeal::command
