// Shared fixture of the asset, scene and layout tests: every process-wide
// holder starts fresh, the main loop's task queue is pumped by hand, and
// small fixture files are written into a temporary application folder.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/display/BitmapFont.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        _dir = std::filesystem::path(testing::TempDir()) /
               ("qd-assets-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        app().setAppDirectory(_dir.string());
    }
    void TearDown() override {
        resetAll();
        std::filesystem::remove_all(_dir);
    }

    static void resetAll() {
        // The facade first: its groups unregister their fonts.
        quarryDeal::manager::MainAssetManager::resetForTests();
        platform::app::Application::resetForTests();
        platform::display::FontRegistry::resetForTests();
        quarryDeal::event::GameEventDispatcher::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        quarryDeal::manager::LanguageManager::resetForTests();
        quarryDeal::config::GlobalConfig::resetToDefaults();
        quarryDeal::config::GameSettings::resetToDefaults();
    }

    static platform::app::Application& app() { return platform::app::Application::instance(); }
    static quarryDeal::manager::MainAssetManager& assets() { return quarryDeal::manager::MainAssetManager::instance(); }
    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }

    // Runs main-loop turns until no task is left; returns how many turns ran.
    static int pump(int maxTurns = 10000) {
        int turns = 0;
        while (app().hasPendingTasks() && turns < maxTurns) {
            app().runTasks();
            ++turns;
        }
        return turns;
    }

    // Writes a file under the temporary application folder.
    void write(const std::string& relative, const std::string& content) const {
        auto path = _dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Writes a w x h PNG of one colour 0xAARRGGBB.
    void writePng(const std::string& relative, int w, int h, std::uint32_t argb) const {
        auto path = _dir / relative;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    // An asset list of the given groups: {group, [paths]}.
    static platform::Value listOf(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) {
        auto scenes = platform::Value::array();
        for (const auto& [name, paths] : groups) {
            auto files = platform::Value::array();
            for (const auto& p : paths) files.push(p);
            scenes.push(platform::Value::object({{"sceneName", name}, {"assets", files}}));
        }
        return platform::Value::object({{"scenes", scenes}});
    }

    std::filesystem::path _dir;
};
