#include "quarryDeal/command/UpdateUnlimitedEnergyCommand.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/ITopHud.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/UnlimitedLivesPeriod.h"

namespace quarryDeal::command {

using config::GlobalConfig;
using manager::TimingEventsManager;
using platform::Value;

void UpdateUnlimitedEnergyCommand::execute(const Value& message) {
    double timeToEnd = message.get("timeToEnd").asNumber(0);
    if (!std::isfinite(timeToEnd)) timeToEnd = 0;
    const int lives = static_cast<int>(message.get("lives").asInt());
    const std::string name = TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED;
    auto& timing = TimingEventsManager::instance();

    // For ever wins over a timed period: a timed end arriving while lives
    // are unlimited for ever leaves them so.
    if (timeToEnd > 0 && GlobalConfig::timeUnlimitedEnergy < 0) {
        platform::Log::info("REFILL", "unlimited lives stay for ever; the timed end is not taken");
        timeToEnd = GlobalConfig::timeUnlimitedEnergy;
    }

    if (timeToEnd == 0) {
        timing.unregisterEvent(name);
        GlobalConfig::timeUnlimitedEnergy = 0;
    } else if (timeToEnd < 0) {
        // No countdown runs for ever: a timed one still registered would
        // write its time over FOREVER and end the unlimited lives.
        timing.unregisterEvent(name);
        GlobalConfig::timeUnlimitedEnergy = timeToEnd;
        event::GameEventDispatcher::instance().dispatchEventWith(name + TimingEventsManager::UPDATE_SUFFIX, false,
                                                                 Value::object({{"unlimited", true}}));
    } else {
        // A new end replaces the running countdown's, so more time bought
        // while a period runs is not cut off at the old end.
        GlobalConfig::timeUnlimitedEnergy = timeToEnd;
        timing.unregisterEvent(name);
        timing.registerEvent(name, timeToEnd, 0, false);
    }

    // While unlimited lives last the bar shows them full; when they end it
    // shows the lives as they are.
    const bool full = timeToEnd != 0 || lives >= config::GameSettings::ENERGY_MAX;
    if (_controllerFactory)
        if (auto hud = support::hudController(*_controllerFactory)) hud->updateLives(lives, full, timeToEnd);
    manager::OfflineProgressManager::getInstance().saveE();
}

}  // namespace quarryDeal::command
