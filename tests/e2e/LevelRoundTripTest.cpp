// End to end, headless and offline on a fresh data folder: a new player's
// first level is ended through the debug console, the won level's popup is
// closed with a tap and the game goes back to the map; and the life spent on
// that first level comes back after the refill period.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

const fs::path OUT = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e" / "round-trip";

struct Played {
    int exitCode = -1;
    std::string log;
    std::size_t at(const std::string& text) const { return log.find(text); }
    bool has(const std::string& text) const { return at(text) != std::string::npos; }
};

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The program on a fresh data folder named `name`, headless, offline and
// seeded, with the input script `script`; its output is kept beside it.
Played play(const std::string& name, const std::string& script, double seconds) {
    const fs::path dir = OUT / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "script.txt") << script;
    const std::vector<std::string> args = {
        QD_PROGRAM_PATH, "--headless",       "--offline",          "--size",  "1365x768",
        "--data-dir",    (dir / "data").string(), "--language",    "en",      "--seed",
        "5",             "--device-time-ms", "1700000000000",      "--script", (dir / "script.txt").string(),
        "--run-seconds", std::to_string(seconds)};
    std::string line;
    for (const auto& a : args) line += quoted(a) + " ";
    Played run;
    if (FILE* pipe = ::popen((line + "2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.log.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ofstream(dir / "run.log") << run.log;
    return run;
}

Value storedProgress(const std::string& name) {
    std::ifstream in(OUT / name / "data" / "gameProgress.json");
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

TEST(LevelRoundTrip, AWonFirstLevelLeadsBackToTheMap) {
    // The console opens with its access character; the level is won with
    // three stars; the outro popup is left by its close button, at its top
    // right corner on the 1365-unit stage.
    const Played run = play("won-level",
                         "wait 5\ntype `\ntype endGameWithStars win 3\nkey enter\nwait 3\n"
                         "tap 1097 41\nwait 4\n",
                         1);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto level = run.at("scene: minigameScene area1 level_1");
    ASSERT_NE(level, std::string::npos) << run.log;
    EXPECT_FALSE(run.has("\"minigameOutroPopup\" is shown by a stand-in popup"));
    const auto map = run.at("scene: mapScene area1");
    ASSERT_NE(map, std::string::npos) << "back to the map after the popup";
    EXPECT_GT(map, level);
    EXPECT_NE(run.log.find("MapController (stand-in) init {\"currentCountry\":\"area1\"}", map), std::string::npos);

    const Value progress = storedProgress("won-level");
    const Value& won = progress.get("x_countries").get("area1").get("level_1").get("x_progress");
    EXPECT_EQ(won.get("sT"), Value::array({1, 1, 1})) << progress.get("x_countries").get("area1").get("level_1").toJsonText();
    EXPECT_EQ(progress.get("e").asInt(), 5) << "the won level gave its life back";
}

TEST(LevelRoundTrip, TheLifeSpentOnTheFirstLevelComesBackAfterTheRefillPeriod) {
    // The seed refills one life a minute.
    const Played run = play("refill", "wait 65\n", 1);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto spent = run.at("lives 4 of 5; next life at");
    ASSERT_NE(spent, std::string::npos) << run.log;
    const auto refilled = run.log.find("lives 5 of 5: full", spent);
    EXPECT_NE(refilled, std::string::npos);
    const Value progress = storedProgress("refill");
    EXPECT_EQ(progress.get("e").asInt(), 5);
    EXPECT_GE(progress.get("tTNR").asInt(), 1700000060) << "the next refill moved on by a period";
}

}  // namespace
