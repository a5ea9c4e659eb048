// Shared set-up of the combo, undo, steered-mode and automatic-player tests,
// on top of the level controller fixture: a row of free cards that a run
// can be played on, the HUD's answer to a combo reward's flight, the undo
// booster, and a clock that runs until the level waits for nothing.
#pragma once

#include <string>
#include <vector>

#include "minigame/MinigameFixture.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LevelTimer.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace minigame_test {

namespace qd = quarryDeal;
using qd::model::ComboThreshold;
using qd::model::ComboThresholdPtr;

// `n` face-up cards side by side, none covering another.
inline std::vector<Slot> row(std::size_t n) {
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < n; ++i) slots.push_back({400.0 * static_cast<double>(i), 0});
    return slots;
}

// Both reward lists: that reward at the first threshold, nothing at the
// other three, and a coin past the last (so that the lists are never all
// "none", which would bring in the default rewards).
inline platform::Value firstRewardOnly(const char* kind, int value) {
    const auto list = comboRow({{kind, value}, {"none", 0}, {"none", 0}, {"none", 0}, {"coins", 1}});
    return platform::Value::object({{"first", list}, {"second", list}});
}

class ComboTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        bus().addEventListener(
            "updatecombo",
            [this](platform::Event& e) {
                if (auto reward = e.data().get("reward").as<ComboThreshold>()) flying.push_back(reward);
            },
            busOwner);
    }

    // The HUD: every reward flying has landed.
    void landRewards() {
        const auto landing = flying;
        flying.clear();
        for (const auto& reward : landing) land(reward);
    }
    void land(const ComboThresholdPtr& reward) {
        const auto data = platform::Value::object({{"reward", platform::Value::ref<ComboThreshold>(reward)}});
        bus().dispatchEventWith(MinigameController::COMBO_REWARD_ANIMATION_COMPLETE, false, data);
    }

    // Runs the clock until nothing of the level is left to wait for (the
    // level clock's sampling aside), at most `limit` seconds.
    void idle(double limit = 5.0) {
        const auto& clock = qd::manager::JugglerManager::instance().minigame();
        for (double t = 0; t < limit; t += 0.1) {
            std::size_t waiting = clock->size();
            const auto& timer = controller->levelTimer();
            if (timer && timer->isSampling() && waiting > 0) --waiting;
            if (waiting == 0) return;
            platform::Time::advance(100.0);
            root->advanceTime(0.1);
        }
    }

    // The undo booster, used once, and the clock run out.
    void undo() {
        bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, "booster_3");
        idle();
    }
    bool tapIdle(const CardPtr& card) {
        const bool heardIt = view->tapBoardCard(card);
        idle();
        return heardIt;
    }
    bool drawIdle() {
        const bool heardIt = view->tapDeck();
        idle();
        return heardIt;
    }

    std::vector<ComboThresholdPtr> flying;
};

}  // namespace minigame_test
