#include "quarryDeal/testing/ComboRewardFlights.h"

#include <string>

#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::testing {

using platform::Value;

ComboRewardFlights::ComboRewardFlights() {
    event::GameEventDispatcher::instance().addEventListener(
        std::string(event::EventNames::UPDATE) + event::EventNames::COMBO,
        [this](platform::Event& e) {
            if (auto reward = e.data().get("reward").as<model::ComboThreshold>()) _flying.push_back(reward);
        },
        _lifetime);
}

void ComboRewardFlights::land() {
    auto& bus = event::GameEventDispatcher::instance();
    while (!_flying.empty()) {
        const auto reward = _flying.front();
        _flying.erase(_flying.begin());
        bus.dispatchEventWith(controller::MinigameController::COMBO_REWARD_ANIMATION_COMPLETE, false,
                              Value::object({{"reward", Value::ref<model::ComboThreshold>(reward)}}));
    }
}

}  // namespace quarryDeal::testing
