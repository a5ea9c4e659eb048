// End to end, headless and offline, on one data folder over three runs: the
// top bar over a new player's first level (a life spent) with the music
// switched off; then over the map, where the refill countdown runs and the
// music stays off, and a switch to each of the nine languages from the flag
// panel, French last; and French again after a restart. Screenshots of each
// step are kept beside the runs.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/core/Value.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

const fs::path OUT = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e" / "top-hud";

// The bar's design is 1024 units wide, centred on the 1365-unit stage.
constexpr double LEFT = (1365 - 1024) / 2.0;
constexpr double DESIGN = 1.28;

using HudRun = e2e::Played;

// One run of the program on the shared data folder with that input script.
HudRun play(const std::string& name, const std::string& script, double seconds) {
    fs::create_directories(OUT / "data");
    const fs::path scriptFile = OUT / (name + ".txt");
    std::ofstream(scriptFile) << script;
    const std::vector<std::string> args = {
        QD_PROGRAM_PATH, "--headless", "--offline", "--size", "1365x768", "--data-dir", (OUT / "data").string(),
        "--language", "en", "--seed", "5", "--device-time-ms", "1700000000000", "--script", scriptFile.string(),
        "--run-seconds", std::to_string(seconds)};
    HudRun run = e2e::runProgram(args);
    std::ofstream(OUT / (name + ".log")) << run.log;
    return run;
}

Value stored(const std::string& store) {
    std::ifstream in(OUT / "data" / (store + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

std::string shot(const std::string& name) { return (OUT / (name + ".png")).string(); }

// Counts the pixels of a screenshot's rectangle that pass `test` (r, g, b),
// and gives a checksum of the rectangle.
struct Region {
    int matching = 0;
    std::uint64_t sum = 0;
};
template <class Test>
Region region(const std::string& png, int x0, int y0, int x1, int y1, Test test) {
    Region out;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return {-1, 0};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {-1, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            out.matching += test(r, g, b);
            out.sum = out.sum * 31 + p;
        }
    SDL_FreeSurface(s);
    return out;
}

bool red(int r, int g, int b) { return r > 200 && g < 90 && b < 90; }

// Where the bar puts its buttons (stage units).
std::string tapAt(double x, double y) { return "tap " + std::to_string(int(x)) + " " + std::to_string(int(y)) + "\n"; }
const double MUSIC_MAP_X = LEFT + 747 + 216 + 23.5, MUSIC_LEVEL_X = LEFT + 709 + 160 + 23.5, MUSIC_Y = 7.68 - 2 + 23.5;
const double SOUND_MAP_X = LEFT + 709 + 196 + 23.5;
const double LANGUAGE_X = LEFT + 700 * DESIGN - 60 + 24.8, LANGUAGE_Y = 7 * DESIGN - 2 + 17.6;
// The flag slot k of the open panel (three to a row).
std::string tapFlag(int k) {
    const double x = LEFT + 790 + (8 + (k % 3) * 56) * DESIGN + 30.7;
    const double y = 46 * DESIGN + (8 + (k / 3) * 40) * DESIGN + 21.8;
    // The pointer leaves first, which closes a tooltip still open.
    return "move 700 400\n" + tapAt(LANGUAGE_X, LANGUAGE_Y) + "wait 0.3\n" + tapAt(x, y);
}

const std::vector<std::string> LANGUAGES = {"en_EN", "pl_PL", "fr_FR", "de_DE", "it_IT",
                                            "no_NO", "pt_PT", "es_ES", "sv_SV"};

TEST(TopHudRun, TheBarOverALevelAndTheMapItsMusicToggleAndTheLanguageSwitch) {
    fs::remove_all(OUT);

    // 1. A new player's first level: the level look; the music goes off.
    const HudRun level = play("1-level",
                           "wait 4\nscreenshot " + shot("level") + "\n" + tapAt(MUSIC_LEVEL_X, MUSIC_Y) +
                               "wait 0.5\nscreenshot " + shot("level-music-off") + "\n",
                           0.5);
    ASSERT_EQ(level.exitCode, 0) << level.log;
    ASSERT_TRUE(level.has("scene: minigameScene area1 level_1")) << level.log;
    EXPECT_EQ(stored("soundMuteStates").get("muted").get("music"), Value(true));
    EXPECT_EQ(stored("gameProgress").get("e").asInt(), 4) << "the level took a life";
    EXPECT_GT(region(shot("level-music-off"), int(MUSIC_LEVEL_X) - 14, 15, int(MUSIC_LEVEL_X) + 14, 43, red).matching,
              20)
        << "the music button shows its off icon";

    // 2. The map: the refill countdown runs and the music is still off; then
    // every language from the flag panel, French last. The panel offers the
    // languages but the one in force, in the list's order.
    const std::vector<std::string> order = {"pl_PL", "de_DE", "it_IT", "no_NO", "pt_PT",
                                            "es_ES", "sv_SV", "en_EN", "fr_FR"};
    const std::string hoverSound = "move " + std::to_string(int(SOUND_MAP_X)) + " " + std::to_string(int(MUSIC_Y)) + "\n";
    std::string script = "wait 4\nscreenshot " + shot("map") + "\nwait 2\nscreenshot " + shot("map-later") + "\n";
    std::string current = "en_EN";
    for (const auto& target : order) {
        std::vector<std::string> offered;
        for (const auto& id : LANGUAGES)
            if (id != current) offered.push_back(id);
        const int k = int(std::find(offered.begin(), offered.end(), target) - offered.begin());
        // The sound button's tooltip shows a text of the language.
        script += tapFlag(k) + "wait 0.5\nmove 700 400\n" + hoverSound + "wait 0.1\nscreenshot " +
                  shot("language-" + target) + "\n";
        current = target;
    }
    const HudRun map = play("2-map", script, 0.2);
    ASSERT_EQ(map.exitCode, 0) << map.log;
    ASSERT_TRUE(map.has("scene: mapScene area1")) << map.log;
    const int cx = int(LEFT + (358 - 2) * DESIGN - 19);
    const auto countdown = region(shot("map"), cx, 8, cx + 92, 36, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    const auto later = region(shot("map-later"), cx, 8, cx + 92, 36, [](int, int, int) { return false; });
    EXPECT_GT(countdown.matching, 30) << "the countdown's white digits";
    EXPECT_NE(countdown.sum, later.sum) << "two seconds later the countdown reads another time";
    EXPECT_GT(region(shot("map"), int(MUSIC_MAP_X) - 14, 15, int(MUSIC_MAP_X) + 14, 43, red).matching, 20)
        << "the music stays off after the restart";
    EXPECT_EQ(stored("soundMuteStates").get("muted").get("music"), Value(true));

    for (const auto& id : order) EXPECT_TRUE(map.has("language " + id + " in force")) << id;
    EXPECT_FALSE(map.has("superseded"));
    EXPECT_EQ(stored("PLAYER").get("sL").asString(), "fr_FR");
    // A switch runs no start-up step again.
    std::size_t firstScenes = 0;
    for (std::size_t at = 0; (at = map.log.find("scene: mapScene", at)) != std::string::npos; ++at) ++firstScenes;
    EXPECT_EQ(firstScenes, 1u);

    // 3. French after a restart.
    const HudRun restart =
        play("3-restart", "wait 4\n" + hoverSound + "wait 0.2\nscreenshot " + shot("map-french") + "\n", 0.5);
    ASSERT_EQ(restart.exitCode, 0) << restart.log;
    EXPECT_TRUE(restart.has("fr_FR.json")) << restart.log;
    EXPECT_EQ(stored("PLAYER").get("sL").asString(), "fr_FR");
}

}  // namespace
