// Shared set-up of the rules tests: every process-wide state the rules touch
// starts fresh, the generator is seeded and time is virtual.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/ICardProvider.h"
#include "quarryDeal/model/DifficultyBalance.h"

namespace rules_test {

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        quarryDeal::event::GameEventDispatcher::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        quarryDeal::config::GameSettings::resetToDefaults();
        quarryDeal::model::DifficultyBalance::resetForTests();
        platform::Time::reset();
        platform::Random::instance().seed(1234);
    }
    void TearDown() override { quarryDeal::event::GameEventDispatcher::resetForTests(); }

    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }
    static const std::shared_ptr<platform::anim::Juggler>& minigameClock() {
        return quarryDeal::manager::JugglerManager::instance().minigame();
    }
    // Advances the monotonic time and the "minigame" clock together, in steps.
    static void play(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            platform::Time::advance(step * 1000.0);
            minigameClock()->advanceTime(step);
        }
    }
};

// Collects the bus events of the given names with their data.
class BusRecorder {
public:
    explicit BusRecorder(const std::vector<std::string>& names) {
        for (const auto& name : names)
            quarryDeal::event::GameEventDispatcher::instance().addEventListener(
                name, [this](platform::Event& e) { events.push_back({e.type(), e.data()}); }, _lifetime);
    }
    struct Entry {
        std::string name;
        platform::Value data;
    };
    std::vector<Entry> events;

private:
    platform::Lifetime _lifetime;
};

inline std::shared_ptr<quarryDeal::model::Card> card(unsigned rank, unsigned suit = 0) {
    return std::make_shared<quarryDeal::model::Card>(rank, suit);
}

// A board card resting at a design-unit place and rotation, in stacking order `index`.
inline std::shared_ptr<quarryDeal::model::Card> boardCard(double x, double y, double rotationRadians = 0,
                                                          unsigned index = 0, bool faceUp = true) {
    auto c = card(0);
    quarryDeal::model::CardDefinition slot;
    slot.x = x;
    slot.y = y;
    slot.rotation = rotationRadians;
    slot.index = index;
    slot.isActive = faceUp;
    c->initWithBoardDefinition(slot);
    return c;
}

// A goal card of rank 4.
inline std::shared_ptr<quarryDeal::model::Card> goalCard() {
    auto c = card(3);
    quarryDeal::model::CardDefinition slot;
    slot.isLevelObjective = true;
    c->initWithBoardDefinition(slot);
    return c;
}

}  // namespace rules_test
