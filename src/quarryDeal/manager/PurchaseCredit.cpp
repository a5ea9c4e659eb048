/*
 * Credits lives and unlimited-lives time to the global player, then announces the result as
 * commands on the game bus. Without a player nothing is credited or announced.
 */
#include "quarryDeal/manager/PurchaseCredit.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/UnlimitedLivesPeriod.h"

namespace quarryDeal::manager::purchase_credit {

using config::CommandNames;
using config::GlobalConfig;
using platform::Value;

// Falls back to the device clock while the timing manager's time is not finite, so no NaN or
// infinity enters the stored end.
double serverNowMs() {
    const double now = TimingEventsManager::getCurrentTimeMillis();
    return std::isfinite(now) ? now : static_cast<double>(platform::Time::deviceNowMs());
}

void creditLives(std::int64_t amount) {
    auto& player = GlobalConfig::player;
    if (!player) return;
    player->setLives(static_cast<std::int64_t>(player->lives()) + amount);
    // Lives are read back after the set, so the command carries what the player really holds.
    event::GameEventDispatcher::instance().execute(CommandNames::UPDATE_LIVES_COMMAND,
                                                   Value::object({{"lives", player->lives()}}));
}

// Takes seconds but returns the end kept in GlobalConfig, unchanged without a player. 3600 becomes
// 3600000 ms; a negative value selects the forever marker, which is not scaled.
double creditUnlimitedLives(double seconds) {
    auto& player = GlobalConfig::player;
    if (!player) return GlobalConfig::timeUnlimitedEnergy;
    creditLives(config::GameSettings::ENERGY_MAX);
    const double duration = seconds < 0 ? model::UNLIMITED_LIVES_FOREVER : seconds * 1000.0;
    GlobalConfig::timeUnlimitedEnergy =
        model::extendUnlimitedLives(GlobalConfig::timeUnlimitedEnergy, serverNowMs(), duration);
    // Dropped before the command runs, so a timing event that a handler registers for the new end
    // is not removed here.
    TimingEventsManager::instance().unregisterEvent(TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED);
    event::GameEventDispatcher::instance().execute(
        CommandNames::UPDATE_UNLIMITED_LIVES_COMMAND,
        Value::object({{"timeToEnd", GlobalConfig::timeUnlimitedEnergy}, {"lives", player->lives()}}));
    return GlobalConfig::timeUnlimitedEnergy;
}

}  // namespace quarryDeal::manager::purchase_credit
