// Shared set-up of the local store tests: every process-wide holder starts
// fresh, the device clock is virtual, the generator seeded, the stores live
// in a folder of their own per test, and the seed is the compact fixture
// next to these tests (or the shipped one where a test asks for it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/facebook/FacebookExtension.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace platform {
// Values print as their JSON text in test failures.
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.toJsonText(); }
}  // namespace platform

namespace local_store_test {

using platform::Value;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::OfflineProgressManager;

// 2026-01-01 12:00 UTC.
constexpr std::int64_t START_MS = 1767268800000;
constexpr std::int64_t DAY = 86400000;

inline std::string fixtureDir() { return std::string(QD_SOURCE_DIR) + "/tests/local_store/fixture"; }

// The compact seed of these tests.
inline Value fixtureSeed() {
    std::ifstream in(fixtureDir() + "/localConfig.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Value::parse(text);
}

// Every reply the store raises under the given names, in order.
class ReplyRecorder {
public:
    struct Entry {
        std::string type;
        Value data;
        platform::EventDispatcher* target;
    };
    ReplyRecorder(platform::EventDispatcher& source, const std::vector<std::string>& types) {
        for (const auto& t : types)
            source.addEventListener(
                t, [this](platform::Event& e) { entries.push_back({e.type(), e.data(), e.target()}); }, _lifetime);
    }
    std::size_t count(const std::string& type) const {
        std::size_t n = 0;
        for (const auto& e : entries) n += e.type == type ? 1 : 0;
        return n;
    }
    const Value& last() const { return entries.back().data; }
    std::vector<Entry> entries;

private:
    platform::Lifetime _lifetime;
};

// Every bus event of the given names, as "NAME value".
class BusRecorderLite {
public:
    explicit BusRecorderLite(const std::vector<std::string>& types) {
        for (const auto& t : types)
            quarryDeal::event::GameEventDispatcher::instance().addEventListener(
                t, [this](platform::Event& e) { _values.push_back(e.type() + " " + e.data().toJsonText()); }, _lifetime);
    }
    const std::vector<std::string>& values() const { return _values; }

private:
    std::vector<std::string> _values;
    platform::Lifetime _lifetime;
};

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // Not logged in: every request facade binds to the store.
        GlobalConfig::REMOTE = false;
        platform::Time::reset();
        platform::Time::setDeviceNowMs(START_MS);
        platform::Random::instance().seed(7);
        _dataDir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "local-store" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        platform::store::Stores::instance().setDataDirectory(_dataDir.string());
        _appDir = fixtureDir();
        platform::app::Application::instance().setAppDirectory(_appDir);
        OfflineProgressManager::setFacebookLoginCheck([this] { return _loggedIn; });
    }
    void TearDown() override {
        resetAll();
        platform::Time::reset();
    }

    static void resetAll() {
        OfflineProgressManager::resetForTests();
        quarryDeal::manager::TimingEventsManager::resetForTests();
        quarryDeal::event::GameEventDispatcher::resetForTests();
        GlobalConfig::resetToDefaults();
        GameSettings::resetToDefaults();
        quarryDeal::model::DifficultyBalance::resetForTests();
        quarryDeal::model::LevelData::resetForTests();
        platform::store::Stores::resetForTests();
        platform::facebook::FacebookExtension::resetForTests();
        platform::app::Application::resetForTests();
        platform::store::Store::setFlushHookForTests(nullptr);
    }

    static OfflineProgressManager& store() { return OfflineProgressManager::getInstance(); }
    static quarryDeal::model::Player& player() { return *GlobalConfig::player; }
    static Value& progress() { return store().gameProgress(); }

    // As after a restart of the program: the store object, the open stores
    // and the global state are gone; the files stay.
    void restart() {
        resetAll();
        GlobalConfig::REMOTE = false;
        platform::store::Stores::instance().setDataDirectory(_dataDir.string());
        platform::app::Application::instance().setAppDirectory(_appDir);
        OfflineProgressManager::setFacebookLoginCheck([this] { return _loggedIn; });
    }

    // A restart on a device that never ran the game, its clock at START_MS.
    void freshDevice() {
        restart();
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        platform::Time::setDeviceNowMs(START_MS);
    }

    // Sends "Init" and runs the main loop's next turn; returns the reply.
    Value init() {
        ReplyRecorder replies(store(), {OfflineProgressManager::SAVE_PROGRESS_DONE});
        store().getData("Init", "POST", Value::object());
        EXPECT_EQ(replies.entries.size(), 0u) << "Init is answered on a later turn";
        platform::app::Application::instance().runTasks();
        EXPECT_EQ(replies.entries.size(), 1u);
        return replies.entries.empty() ? Value() : replies.last();
    }

    // What the session takes from an Init answered on the device, in its
    // order; given the reply or its res.
    static void applyInit(const Value& reply) {
        using quarryDeal::utils::RemoteDataParser;
        const Value res = reply.has("ex") ? reply.get("res") : reply;
        auto& p = player();
        p.setHardCurrency(res.get("hC").asInt());
        p.setSoftCurrency(res.get("sC").asInt());
        p.setBoosters(RemoteDataParser::parseHardBoostersData(res.get("x_boosters")));
        GlobalConfig::softBoostersDefinition = RemoteDataParser::parseSoftBoostersData(res.get("x_boosters"));
        RemoteDataParser::parseGameSettings(res.get("x_settings"));
        GlobalConfig::mapData = RemoteDataParser::parseInitMapData(res.get("x_countries"), res.get("x_countries"));
        RemoteDataParser::parseEvents(res.get("x_events"), *GlobalConfig::mapData);
        GlobalConfig::dailyRaffle = RemoteDataParser::parseDailyRaffle(res.get("dRDC"), res.get("x_daily_raffle"));
        if (!GlobalConfig::shop) GlobalConfig::shop = RemoteDataParser::parseShopItem(res.get("x_shop_items"));
        p.setAreaBlockingProgressData(res.get("lBlocking"));
        p.setIsNew(quarryDeal::config::ParseHelper::parseBoolean(res.get("x_is_new")));
        GlobalConfig::time = res.get("x_time").asNumber() * 1000;
        RemoteDataParser::applyInventory(res.get("x_inventory"), p.boosters());
        GlobalConfig::timeUnlimitedEnergy = res.get("uEU").asNumber() * 1000;
        p.setLives(res.get("e").asInt());
        p.setNextRefillAt(res.get("tTNR").asNumber() * 1000);
        store().postInit();
    }

    // Makes `text` the seed file of the application folder.
    void useSeedText(const std::string& text) {
        const auto dir = _dataDir / "app";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "localConfig.json", std::ios::binary | std::ios::trunc) << text;
        _appDir = dir.string();
        platform::app::Application::instance().setAppDirectory(_appDir);
    }
    void useSeed(const Value& seed) { useSeedText(seed.toJsonText()); }

    // The file of a store as it is on disk.
    Value onDisk(const std::string& name) const {
        std::ifstream in(_dataDir / (name + ".json"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool ok = false;
        Value v = Value::parse(text, &ok);
        return ok ? v : Value();
    }

    std::filesystem::path _dataDir;
    std::string _appDir;
    bool _loggedIn = false;
};

}  // namespace local_store_test
