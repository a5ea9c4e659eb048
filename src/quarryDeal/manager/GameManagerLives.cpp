// The lives: the catch-up with the time that passed since the stored next
// refill, the announcement to the lives commands, and the ends of the two
// countdowns (a refill period, the unlimited lives).
#include <cmath>

#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/manager/GameManager.h"
#include "quarryDeal/manager/GameManagerInternal.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::manager {

using config::CommandNames;
using config::GameSettings;
using config::GlobalConfig;
using config::RequestNames;
using platform::Log;
using platform::Value;
using startup_detail::bus;
using startup_detail::POST;

// Each pass stands for one refill period that has ended by referenceMs. The loop counter starts at
// the current lives and rises by one a pass whatever ENERGY_REFILL_AMOUNT is, so the pass count is
// capped by the lives held at entry. With a maximum of 5, 2 lives and a refill overdue by one and
// a half periods, two passes run and the next refill ends half a period ahead.
int GameManager::catchUpLives(model::Player& p, double referenceMs) {
    const std::int64_t max = GameSettings::ENERGY_MAX;
    // ENERGY_REFILL_DELAY is in minutes and the refill times are in milliseconds: a delay of 30
    // would give 1,800,000.
    const double period = static_cast<double>(GameSettings::ENERGY_REFILL_DELAY) * 60000.0;
    const std::int64_t amount = GameSettings::ENERGY_REFILL_AMOUNT;
    double next = p.nextRefillAt();
    // Leaves before anything is written, so neither the lives nor the stored time is touched by an
    // infinite or NaN time.
    if (!std::isfinite(next)) return 0;
    int passes = 0;
    for (std::int64_t counter = p.lives(); counter < max && next <= referenceMs; ++counter, ++passes) {
        next += period;
        p.setLives(static_cast<std::int64_t>(p.lives()) + amount);
    }
    p.setNextRefillAt(next);
    return passes;
}

// The countdowns announce their end on the bus under their own name plus a common suffix. The
// refill period leads to onRefillDue, the unlimited lives to onUnlimitedLivesEnd.
void GameManager::listenToLivesCountdowns() {
    const std::string energy = TimingEventsManager::TIMING_EVENT_ENERGY;
    const std::string unlimited = TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED;
    bus().addEventListener(energy + TimingEventsManager::COMPLETE_SUFFIX, _energyCompleteListener);
    bus().addEventListener(unlimited + TimingEventsManager::COMPLETE_SUFFIX, _unlimitedCompleteListener);
}

void GameManager::announceLives() {
    model::Player& p = player();
    // The catch-up comes first so that both commands below carry the lives after it, not the stale
    // count.
    const int passes = catchUpLives(p, GlobalConfig::time);
    if (passes > 0) Log::info("REFILL", "lives caught up by " + std::to_string(passes) + " refill periods");
    bus().execute(CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", p.lives()}}));
    bus().execute(CommandNames::UPDATE_UNLIMITED_LIVES_COMMAND,
                  Value::object({{"timeToEnd", GlobalConfig::timeUnlimitedEnergy}, {"lives", p.lives()}}));
}

// Runs at the end of a refill period and again from the retry in onRefillReply.
void GameManager::onRefillDue() {
    if (!_progressManagerRefill) return;
    // A rebinding drops the listeners of every facade: listen again each time.
    _progressManagerRefill->addEventListener(REFILL_RESPONSE, _refillListener);
    _progressManagerRefill->getData(RequestNames::REFILL, POST, Value::object());
}

void GameManager::onRefillReply(const Value& replyData) {
    const Value reply = replyData;
    if (!startup_detail::isSuccessCode(reply)) {
        Log::warn("REFILL", "the refill failed; asked again in " + std::to_string(int(REFILL_RETRY_SECONDS)) + " s");
        // The retry is tied to _lifetime, so it cannot fire on a destroyed manager. Without a root
        // clock no retry is planned.
        if (const auto& root = JugglerManager::instance().root())
            root->delayedCall([this] { onRefillDue(); }, REFILL_RETRY_SECONDS, _lifetime);
        return;
    }
    const Value& res = reply.get("res");
    const auto lives = static_cast<std::int64_t>(res.get("e").asNumber());
    // A count of 0 leaves the player's lives and next refill time as they were.
    if (lives == 0) return;
    model::Player& p = player();
    p.setLives(lives);
    // tTNR is in seconds: it is cut to whole seconds, then turned into the milliseconds that
    // catchUpLives compares.
    p.setNextRefillAt(static_cast<double>(static_cast<std::int64_t>(res.get("tTNR").asNumber())) * 1000.0);
    bus().execute(CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", p.lives()}}));
}

// Sends a remaining time of 0 first, then the plain lives count, and tells the session facade
// last, so the display does not wait for a reply.
void GameManager::onUnlimitedLivesEnd() {
    model::Player& p = player();
    bus().execute(CommandNames::UPDATE_UNLIMITED_LIVES_COMMAND, Value::object({{"timeToEnd", 0}, {"lives", p.lives()}}));
    bus().execute(CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", p.lives()}}));
    if (_progressManager) _progressManager->getData(RequestNames::STOP_UNLIMITED_ENERGY, POST, Value::object());
}

}  // namespace quarryDeal::manager
