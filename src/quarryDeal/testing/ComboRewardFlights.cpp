/*
 * Replaces the top bar's timing for combo rewards: it hears an announcement on the game's bus,
 * holds the reward for FLIGHT_S on the "minigame" clock and then reports the landing on the same
 * bus. _flying pairs a waiting reward with its delayed call, so land() and reset() can cancel that
 * call. The JugglerManager's clocks must be set up before a reward is announced.
 */
#include "quarryDeal/testing/ComboRewardFlights.h"

#include <string>

#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/ITopHudView.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/view/hud/ComboBar.h"

namespace quarryDeal::testing {

using platform::Value;

bool ComboRewardFlights::flies(const model::ComboThreshold& reward) {
    return !view::hud::ComboBarIcon::textureOf(reward.bonusType).empty() &&
           view::hud::ComboBarIcon::targetOf(reward.bonusType).has_value();
}

ComboRewardFlights::ComboRewardFlights() {
    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        std::string(event::EventNames::UPDATE) + event::EventNames::COMBO,
        [this](platform::Event& e) {
            auto reward = e.data().get("reward").as<model::ComboThreshold>();
            // Updates of the combo that carry no reward come under the same event name and are
            // ignored.
            if (!reward) return;
            if (!flies(*reward)) {
                // Lands inside the announcement's own dispatch, so listeners hear of the landing
                // before the announcing call returns.
                landed(reward);
                return;
            }
            auto call = manager::JugglerManager::instance().minigame()->delayedCall(
                [this, reward] {
                    // Removed before the landing is sent, so a listener that asks inFlight() no
                    // longer finds this reward.
                    std::erase_if(_flying, [&](const Flight& f) { return f.reward == reward; });
                    landed(reward);
                },
                FLIGHT_S, _lifetime);
            _flying.push_back({reward, call});
        },
        _lifetime);
    bus.addEventListener(
        event::EventNames::RESET_HUD, [this](platform::Event&) { reset(); }, _lifetime);
}

ComboRewardFlights::~ComboRewardFlights() { reset(); }

void ComboRewardFlights::landed(const model::ComboThresholdPtr& reward) {
    event::GameEventDispatcher::instance().dispatchEventWith(
        interfaces::ITopHudView::COMBO_REWARD_ANIMATION_COMPLETE, false,
        Value::object({{"reward", Value::ref<model::ComboThreshold>(reward)}}));
}

void ComboRewardFlights::land() {
    // Takes the front afresh on each pass because a landing runs listeners, which may announce
    // another reward; that one joins the end and lands in this loop too. The flight is copied and
    // erased, and its call cancelled, before the landing, so it cannot land a second time from the
    // clock.
    while (!_flying.empty()) {
        const auto flight = _flying.front();
        _flying.erase(_flying.begin());
        if (flight.call) flight.call->cancel();
        landed(flight.reward);
    }
}

void ComboRewardFlights::reset() {
    // The calls are cancelled before the list is emptied; clearing it alone would give up the
    // handles needed to stop them.
    for (const auto& flight : _flying)
        if (flight.call) flight.call->cancel();
    _flying.clear();
}

}  // namespace quarryDeal::testing
