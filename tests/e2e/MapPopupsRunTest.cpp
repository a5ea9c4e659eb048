// End to end, headless and offline: the map's popups as a returning player
// meets them. A player back on the next day gets the daily reward board and
// then the prize pick on entering the map, and opens a mystery chest of the
// page; a player who has finished area 1 with the gates on finds the gate in
// front of area 2, pays it, and still finds it open after a restart.
// Screenshots of each popup are kept beside the runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/core/Value.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

const fs::path OUT = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e" / "map-popups";
constexpr long long DAY_MS = 86'400'000;
constexpr long long START_MS = 1'700'000'000'000;

// Popups are laid out in an 800-unit design space whose x 0 stands at 171 on
// the 1365-unit stage; 1.28 stage units a design unit.
std::string tapDesign(double x, double y) {
    return "tap " + std::to_string(int(171 + x * 1.28)) + " " + std::to_string(int(y * 1.28)) + "\n";
}

using Played = e2e::Played;

Value readJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

// One run on the data folder of `group`, at the device time given.
Played play(const std::string& group, const std::string& name, const std::string& script, long long deviceMs,
         const fs::path& appDir = QD_TEST_APP_DIR) {
    const fs::path dir = OUT / group;
    fs::create_directories(dir / "data");
    std::ofstream(dir / (name + ".txt")) << script;
    const std::vector<std::string> args = {
        QD_PROGRAM_PATH, "--headless", "--offline", "--size", "1365x768", "--app-dir", appDir.string(),
        "--data-dir", (dir / "data").string(), "--language", "en", "--seed", "5", "--device-time-ms",
        std::to_string(deviceMs), "--script", (dir / (name + ".txt")).string(), "--run-seconds", "1"};
    Played run = e2e::runProgram(args);
    std::ofstream(dir / (name + ".log")) << run.log;
    return run;
}

// A returning player's progress store, last seen at `lastSeenS`: the seed's
// store with the first `won` levels of area 1 won with two stars each.
void returningPlayer(const fs::path& data, int won, long long lastSeenS) {
    Value store = readJson(fs::path(QD_TEST_APP_DIR) / "localConfig.json");
    store.set("x_is_new", false);
    store.set("x_time", lastSeenS);
    store.set("lL", lastSeenS);
    Value area = store.get("x_countries").get("area1");
    for (int k = 1; k <= won; ++k) {
        Value level = area.get("level_" + std::to_string(k));
        level.set("x_progress", Value::object({{"pT", 100 * k}, {"sT", Value::array({1, 1, 0})}, {"ctr", 1}}));
    }
    fs::create_directories(data);
    std::ofstream(data / "gameProgress.json") << store.toJsonText();
}

std::string shot(const std::string& group, const std::string& name) {
    return "screenshot " + (OUT / group / (name + ".png")).string() + "\n";
}

TEST(MapPopupsRun, NextDayTheBoardThenThePrizePickAndAChestOpenedFromTheMap) {
    fs::remove_all(OUT / "daily");
    returningPlayer(OUT / "daily" / "data", 10, START_MS / 1000);
    const Value before = readJson(OUT / "daily" / "data" / "gameProgress.json");

    // The same day: nothing to collect.
    const Played same = play("daily", "1-same-day", "wait 5\n" + shot("daily", "same-day"), START_MS + 3'600'000);
    ASSERT_EQ(same.exitCode, 0) << same.log;
    EXPECT_FALSE(same.has("daily board:"));

    // The next day: the board, OK once stamped, the prize pick, a plate.
    const std::string script = "wait 4\n" + shot("daily", "board-stamp") + "wait 2\n" + shot("daily", "board") +
                               tapDesign(400, 485) + "wait 2.5\n" + shot("daily", "prize-pick") +
                               tapDesign(331, 329) + "wait 2.5\n" + shot("daily", "prize-picked") +
                               tapDesign(683, 113) + "wait 1.5\n" + shot("daily", "map") +
                               // area1's first chest (15 stars; the player has 20).
                               "tap 620 381\nwait 2\n" + shot("daily", "chest-reveal") + "wait 2\n" +
                               shot("daily", "chest") + tapDesign(400, 494) + "wait 1.5\n" +
                               shot("daily", "chest-gone");
    const Played next = play("daily", "2-next-day", script, START_MS + DAY_MS);
    ASSERT_EQ(next.exitCode, 0) << next.log;
    const auto board = next.at("daily board: day 1");
    const auto pick = next.at("daily prize pick: ");
    ASSERT_NE(board, std::string::npos) << next.log;
    ASSERT_NE(pick, std::string::npos);
    EXPECT_LT(board, pick) << "the board first, then the prize pick";
    EXPECT_FALSE(next.has("is shown by a stand-in popup (data fields: daily)"));

    const Value after = readJson(OUT / "daily" / "data" / "gameProgress.json");
    EXPECT_EQ(after.get("dRDC").asInt(), 1);
    // The day's 50 silver and the chest's 100.
    EXPECT_GE(after.get("sC").asInt(), before.get("sC").asInt() + 150) << after.get("sC").toJsonText();
    bool collected = false;
    if (auto chests = after.get("x_countries").get("area1").get("x_chests").arrayPtr())
        for (const auto& c : *chests)
            if (c.get("oId").asString() == "area1_chest_1") collected = c.get("x_collected").asBool();
    EXPECT_TRUE(collected) << "CollectChest reached the local store";
    for (const char* name : {"board", "prize-pick", "prize-picked", "chest", "chest-gone"})
        EXPECT_TRUE(fs::exists(OUT / "daily" / (std::string(name) + ".png"))) << name;
}

// A copy of the application folder whose seed turns the area gates on.
fs::path gatedApp() {
    const fs::path app = OUT / "gated-app";
    fs::remove_all(app);
    fs::create_directories(app);
    for (const auto& entry : fs::directory_iterator(QD_TEST_APP_DIR))
        if (entry.path().filename() != "localConfig.json")
            fs::create_directory_symlink(fs::absolute(entry.path()), app / entry.path().filename());
    Value seed = readJson(fs::path(QD_TEST_APP_DIR) / "localConfig.json");
    Value settings = Value::array();
    for (std::size_t i = 0; i < seed.get("x_settings").size(); ++i) {
        Value s = seed.get("x_settings").at(i).clone();
        const std::string k = s.get("k").asString();
        if (k == "DO_AREA_BLOCKING") s.set("v", true);
        if (k == "AREA_UNLOCK_DELAY") s.set("v", 3600);
        if (k == "AREA_UNLOCK_COST") s.set("v", 10);
        settings.push(s);
    }
    seed.set("x_settings", settings);
    std::ofstream(app / "localConfig.json") << seed.toJsonText();
    return app;
}

TEST(MapPopupsRun, AfterAreaOneTheGateStandsBeforeAreaTwoAndAPaidGateStaysOpen) {
    fs::remove_all(OUT / "gate");
    const fs::path app = gatedApp();
    returningPlayer(OUT / "gate" / "data", 20, START_MS / 1000);

    const Played first = play("gate", "1-gate",
                           "wait 4\n" + shot("gate", "gate") + "wait 2\n" + shot("gate", "gate-later") +
                               tapDesign(400, 544) + "wait 3\n" + shot("gate", "area2"),
                           START_MS + 60'000, app);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_TRUE(first.has("area2 gate popup made")) << first.log;
    EXPECT_TRUE(first.has("area2 opened"));
    EXPECT_NE(first.log.find("map: area2 shown", first.at("area2 opened")), std::string::npos)
        << "the paid gate turns the page to area 2";
    const Value progress = readJson(OUT / "gate" / "data" / "gameProgress.json");
    bool open = false;
    if (auto gates = progress.get("lBlocking").arrayPtr())
        for (const auto& g : *gates)
            if (g.get("areaID").asString() == "area2") open = g.get("locked").asInt() == 0;
    EXPECT_TRUE(open) << progress.get("lBlocking").toJsonText();

    const Played restart = play("gate", "2-restart", "wait 4\n" + shot("gate", "restart"), START_MS + 120'000, app);
    ASSERT_EQ(restart.exitCode, 0) << restart.log;
    EXPECT_FALSE(restart.has("area2 gate popup made")) << "the paid gate stays open";
    EXPECT_TRUE(restart.has("map: area2 shown"));
}

}  // namespace
