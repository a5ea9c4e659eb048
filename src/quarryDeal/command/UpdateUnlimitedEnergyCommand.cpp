#include "quarryDeal/command/UpdateUnlimitedEnergyCommand.h"

#include <cmath>
#include <string>

#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/stand_in/StandInSceneController.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"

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

    if (timeToEnd == 0) {
        timing.unregisterEvent(name);
        GlobalConfig::timeUnlimitedEnergy = 0;
    } else if (timeToEnd == FOREVER) {
        event::GameEventDispatcher::instance().dispatchEventWith(name + TimingEventsManager::UPDATE_SUFFIX, false,
                                                                 Value::object({{"unlimited", true}}));
    } else if (timeToEnd > 0) {
        timing.registerEvent(name, GlobalConfig::timeUnlimitedEnergy, 0, false);
    }

    if (_controllerFactory)
        if (auto hud = support::hudController(*_controllerFactory)) hud->updateLives(lives, true, timeToEnd);
    manager::OfflineProgressManager::getInstance().saveE();
}

}  // namespace quarryDeal::command
