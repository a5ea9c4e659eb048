// Shared set-up of the model tests: every process-wide holder starts fresh,
// the device clock is virtual and fixed, the root clock is a test juggler,
// and the "PLAYER" store lives in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/facebook/FacebookExtension.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/Player.h"

namespace models_test {

using platform::Value;

// Device clock at the start of every test: 2026-01-01 12:00 UTC.
constexpr std::int64_t START_MS = 1767268800000;

class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        platform::Time::reset();
        platform::Time::setDeviceNowMs(START_MS);
        _root = std::make_shared<platform::anim::Juggler>("root");
        quarryDeal::manager::JugglerManager::instance().init(_root);
        _storeDir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "models-stores" /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_storeDir);
        platform::store::Stores::instance().setDataDirectory(_storeDir.string());
    }
    void TearDown() override {
        resetAll();
        platform::Time::reset();
    }

    static void resetAll() {
        quarryDeal::manager::TimingEventsManager::resetForTests();
        quarryDeal::event::GameEventDispatcher::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        quarryDeal::config::GlobalConfig::resetToDefaults();
        quarryDeal::config::GameSettings::resetToDefaults();
        quarryDeal::model::DifficultyBalance::resetForTests();
        quarryDeal::model::LevelData::resetForTests();
        quarryDeal::model::LocalStoreLink::resetForTests();
        platform::store::Stores::resetForTests();
        platform::facebook::FacebookExtension::resetForTests();
    }

    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }
    static quarryDeal::manager::TimingEventsManager& timing() {
        return quarryDeal::manager::TimingEventsManager::instance();
    }
    static quarryDeal::model::Player& player() { return *quarryDeal::config::GlobalConfig::player; }

    // Starts the game clock so that it reads `gameSeconds` now.
    static void startGameClockAt(double gameSeconds) { timing().initServerTime(gameSeconds * 1000); }
    // Moves the device clock on without ticking (the application in the background).
    static void jumpClock(double ms) { platform::Time::shiftDeviceClock(static_cast<std::int64_t>(ms)); }
    // Moves device time and the root clock on together, one 0.1 s tick at a time.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            platform::Time::advance(100);
            _root->advanceTime(0.1);
        }
    }

    std::shared_ptr<platform::anim::Juggler> _root;
    std::filesystem::path _storeDir;
};

// Records every event of the given names raised on the bus.
class BusRecorder {
public:
    struct Entry {
        std::string type;
        Value data;
    };
    explicit BusRecorder(const std::vector<std::string>& types) {
        for (const auto& t : types)
            quarryDeal::event::GameEventDispatcher::instance().addEventListener(
                t, [this](platform::Event& e) { entries.push_back({e.type(), e.data()}); }, _lifetime);
    }
    std::size_t count(const std::string& type) const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e.type == type ? 1 : 0;
        return n;
    }
    std::vector<Entry> entries;

private:
    platform::Lifetime _lifetime;
};

}  // namespace models_test
