/*
 * Turns a new number of lives into a refill countdown, a notification and a HUD display. The
 * number comes from the message, while the player record supplies the stored refill end and
 * receives the one in force. The count kept from the previous run decides whether the countdown
 * starts afresh, and the local save comes last so that it follows these changes.
 */
#include "quarryDeal/command/UpdateLifeCommand.h"

#include <cmath>

#include "platform/core/Log.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/interfaces/ITopHud.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::command {

using config::GameSettings;
using config::GlobalConfig;
using manager::TimingEventsManager;
using platform::Value;

void UpdateLifeCommand::execute(const Value& message) {
    const int lives = static_cast<int>(message.get("lives").asInt());
    const int max = GameSettings::ENERGY_MAX;
    const bool full = lives >= max;
    auto& bus = event::GameEventDispatcher::instance();
    auto& timing = TimingEventsManager::instance();

    if (full) {
        timing.unregisterEvent(TimingEventsManager::TIMING_EVENT_ENERGY);
        bus.dispatchEventWith(CANCEL_FULL_LIVES_NOTIFICATION);
        platform::Log::info("REFILL", "lives " + std::to_string(lives) + " of " + std::to_string(max) + ": full");
    } else {
        // With a maximum of 5 and -1 lost, a step from 5 to 4 restarts; 4 to 3 does not. A first
        // run with 4 lives compares with 0, so it asks for no restart.
        const bool restart = _previousLives == max && lives == max + GameSettings::ENERGY_LOST;
        const double period = static_cast<double>(GameSettings::ENERGY_REFILL_DELAY) * 60000.0;
        const double stored = GlobalConfig::player ? GlobalConfig::player->nextRefillAt() : 0.0;
        const double end = timing.registerEvent(TimingEventsManager::TIMING_EVENT_ENERGY,
                                                std::isfinite(stored) ? stored : 0.0, period, true, 5, restart);
        if (GlobalConfig::player) GlobalConfig::player->setNextRefillAt(end);
        // One life is due at end and the others follow a period apart. With 2 of 5 lives and a
        // delay of 1 minute, that is end plus 2 * 60 = 120 seconds.
        const double seconds = std::trunc(end / 1000.0) +
                               static_cast<double>(max - lives - 1) * GameSettings::ENERGY_REFILL_DELAY * 60.0;
        bus.dispatchEventWith(SCHEDULE_FULL_LIVES_NOTIFICATION, false, Value::object({{"time", static_cast<long long>(seconds)}}));
        platform::Log::info("REFILL", "lives " + std::to_string(lives) + " of " + std::to_string(max) +
                                          "; next life at " + std::to_string(static_cast<long long>(end)) + " ms");
    }
    // Set after the restart test and on full runs too, since a full count here is what lets the
    // next loss restart the countdown.
    _previousLives = lives;

    if (_controllerFactory)
        if (auto hud = support::hudController(*_controllerFactory))
            hud->updateLives(lives, full, GlobalConfig::timeUnlimitedEnergy);
    manager::OfflineProgressManager::getInstance().saveE();
}

}  // namespace quarryDeal::command
