// Base fixture of the framework tests: every process-wide holder starts from
// its initial state.
#pragma once

#include <gtest/gtest.h>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/utils/Analytics.h"

// The holders are static and outlive a test, so they are reset on both sides: before, against
// whatever ran earlier, and after, so that tests without this fixture start from the same state. A
// derived fixture that overrides SetUp has to call this one before it sets up holders of its own.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        quarryDeal::event::GameEventDispatcher::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        quarryDeal::manager::LanguageManager::resetForTests();
        quarryDeal::utils::Analytics::resetForTests();
        quarryDeal::config::GlobalConfig::resetToDefaults();
        quarryDeal::config::GameSettings::resetToDefaults();
    }

public:
    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }
};
