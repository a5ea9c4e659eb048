// "updateLivesCommand" {lives}: applies a change of lives that the caller
// has already made to the player record.
//  - Full (lives at or above ENERGY_MAX): the refill countdown
//    "TIMING_EVENT_ENERGY" stops and "cancelFullLivesNotification" is raised.
//  - Otherwise the countdown is registered to end at the player's next
//    refill, one period (ENERGY_REFILL_DELAY minutes) apart: a running
//    countdown keeps its end, an end not in the future becomes now plus one
//    period, and the first life spent from full lives (previous count
//    ENERGY_MAX, now ENERGY_MAX + ENERGY_LOST) starts it anew from now. The
//    end in force becomes the player's next refill, and
//    "scheduleFullLivesNotification" {time} is raised for the moment the
//    last missing life comes back (whole seconds of the game clock).
// Then the HUD controller (made when there is none, its view not built)
// shows the lives, and lives, next refill and unlimited end are stored
// locally (saveE). The command keeps the previous count between runs.
#pragma once

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class UpdateLifeCommand : public interfaces::ICommand {
public:
    static constexpr const char* SCHEDULE_FULL_LIVES_NOTIFICATION = "scheduleFullLivesNotification";
    static constexpr const char* CANCEL_FULL_LIVES_NOTIFICATION = "cancelFullLivesNotification";

    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    void clean() override { _controllerFactory = nullptr; }

    // The count of the previous run (0 before the first).
    int previousLives() const { return _previousLives; }

private:
    controller::ControllerFactory* _controllerFactory = nullptr;
    int _previousLives = 0;
};

}  // namespace quarryDeal::command
