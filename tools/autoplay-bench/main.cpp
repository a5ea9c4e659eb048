// qd-autoplay-bench: the automatic level player plays every level of the
// seed configuration once per seed of a range and prints, as JSON, how fast
// the rules run and how the levels play, per area. See README.md.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "quarryDeal/testing/AutoPlayRunner.h"

// The exit codes of main. The second also covers a release build and a run that finds no level to
// play.
constexpr int EXIT_OK = 0;
constexpr int EXIT_BAD_INPUT = 2;

#ifndef QD_RELEASE_BUILD
namespace {

using platform::Value;
using quarryDeal::testing::AutoPlayRunner;
using quarryDeal::testing::LevelPlay;

const char* USAGE =
    "usage: qd-autoplay-bench [--app-dir DIR] [--first-seed S] [--seeds N] [--area areaN] [--verbose]\n"
    "  --app-dir DIR     application folder holding localConfig.json (default: the build's app folder)\n"
    "  --first-seed S    first seed of the range (default 1)\n"
    "  --seeds N         seeds per level (default 100)\n"
    "  --area areaN      only the levels of that area (default: every area)\n"
    "  --verbose         log lines of the game on stderr\n";


// Accepts digits only, so signs and spaces are refused. Eighteen digits always fit in a long long,
// which keeps std::stoll from throwing. On failure out is left as it was.
bool readNumber(const std::string& text, long long& out) {
    if (text.empty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoll(text);
    return true;
}

// Sums over the plays of one area (or all).
struct Tally {
    // steeredWon counts the wins among the steered plays, so it is divided by steered and not by
    // plays.
    long plays = 0, unfinished = 0, won = 0, steered = 0, steeredWon = 0;
    // Indexed by the star count itself; slot 0 stays unused.
    long stars[4] = {0, 0, 0, 0};
    double points = 0, draws = 0, jockers = 0, moves = 0;
    double seconds = 0;  // wall time spent playing

    void add(const LevelPlay& p, double wall) {
        ++plays;
        // An unfinished play still counts in plays, and so weighs on every mean and on the win
        // rate.
        if (!p.ended) ++unfinished;
        if (p.won) ++won;
        if (p.steered) {
            ++steered;
            if (p.won) ++steeredWon;
        }
        // The range test protects the array index. A win with another star count is still a win,
        // so the three star counts can add up to less than won.
        if (p.won && p.stars >= 1 && p.stars <= 3) ++stars[p.stars];
        points += p.points;
        draws += p.draws;
        jockers += p.jockers;
        moves += p.moves();
        seconds += wall;
    }
    // An empty denominator gives 0, so a run without steered plays reports a steeredWinRate of 0
    // instead of a NaN, which JSON cannot express.
    static double ratio(double a, double b) { return b > 0 ? a / b : 0; }
    // Rounded so that the text does not depend on the last bits of a sum.
    static double round4(double v) {
        // The cast cuts toward zero, so half a unit is added away from zero first. For 2/3,
        // 6666.67 + 0.5 is cut to 6667 and gives 0.6667; for -2/3 the result is -0.6667.
        return static_cast<double>(static_cast<long long>(v * 10000 + (v < 0 ? -0.5 : 0.5))) / 10000;
    }

    // Holds nothing measured by the clock; wall time goes to timing() alone, so the two can be
    // compared separately between runs.
    Value results() const {
        return Value::object({{"plays", plays},
                              {"unfinished", unfinished},
                              {"winRate", round4(ratio(won, plays))},
                              {"stars", Value::object({{"1", stars[1]}, {"2", stars[2]}, {"3", stars[3]}})},
                              {"meanPoints", round4(ratio(points, plays))},
                              {"drawsPerLevel", round4(ratio(draws, plays))},
                              {"jokersPerLevel", round4(ratio(jockers, plays))},
                              {"movesPerLevel", round4(ratio(moves, plays))},
                              {"steeredShare", round4(ratio(steered, plays))},
                              {"steeredWinRate", round4(ratio(steeredWon, steered))}});
    }
    // Left unrounded, since these figures differ from run to run anyway.
    Value timing() const {
        return Value::object({{"seconds", seconds},
                              {"levelsPerSecond", ratio(plays, seconds)},
                              {"movesPerSecond", ratio(moves, seconds)}});
    }
};

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef QD_RELEASE_BUILD
    (void)argc;
    (void)argv;
    std::cerr << "qd-autoplay-bench: the release build has no automatic level player\n";
    return EXIT_BAD_INPUT;
#else
    // Sound plays silently on the dummy audio driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string appDir = QD_AUTOPLAY_BENCH_APP_DIR;
    std::string onlyArea;
    long long firstSeed = 1, seeds = 100;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The next argument, or an empty text after the last one. readNumber refuses the empty
        // text, so a trailing --seeds ends in the error branch.
        std::string text = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return EXIT_OK;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--app-dir" && i + 1 < argc) {
            appDir = argv[++i];
        } else if (arg == "--area" && i + 1 < argc) {
            onlyArea = argv[++i];
        } else if (arg == "--first-seed" && readNumber(text, firstSeed)) {
            ++i;
        } else if (arg == "--seeds" && readNumber(text, seeds) && seeds > 0 && seeds <= 1000000) {
            ++i;
        } else {
            // Options with a missing or refused value also land here, because their condition
            // includes the check: "--seeds 0" is reported as a bad --seeds.
            std::cerr << "qd-autoplay-bench: bad argument " << arg << "\n" << USAGE;
            return EXIT_BAD_INPUT;
        }
    }
    // Set before the runner is built, so the level already applies to whatever is logged while it
    // loads the configuration.
    platform::Log::setStderrLevel(verbose ? platform::LogLevel::Debug : platform::LogLevel::Error);

    const std::string path = appDir + "/localConfig.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bool parsed = false;
    // Reading through the buffer leaves the state of `in` as opening set it. If the file did not
    // open, parsed stays false, and the check below handles that and malformed JSON alike.
    const Value config = in ? Value::parse(text.str(), &parsed) : Value();
    if (!parsed) {
        std::cerr << "qd-autoplay-bench: cannot read " << path << " as JSON\n";
        return EXIT_BAD_INPUT;
    }
    AutoPlayRunner runner(config);
    if (!runner.ok()) {
        std::cerr << "qd-autoplay-bench: " << path << ": " << runner.error() << "\n";
        return EXIT_BAD_INPUT;
    }

    Tally total;
    // Keyed by area order so that the report lists the areas in that order, whatever the order of
    // runner.levels().
    std::map<int, std::pair<std::string, Tally>> areas;  // by area order
    long levels = 0;
    for (const auto& level : runner.levels()) {
        if (!onlyArea.empty() && level.area != onlyArea) continue;
        ++levels;
        // The first level of an area creates its empty tally; later ones add to the same entry.
        auto& [areaName, tally] = areas[level.areaOrder];
        areaName = level.area;
        for (long long s = 0; s < seeds; ++s) {
            // Wall time of the program itself, not game time: only this
            // benchmark reads it.
            const auto start = std::chrono::steady_clock::now();
            // The seeds run from firstSeed upward: a first seed of 5 and a count of 3 play 5, 6
            // and 7. Each level gets the same seeds. The clock brackets this call alone, leaving
            // the tallying out of the time.
            const LevelPlay play = runner.play(level, static_cast<std::uint64_t>(firstSeed + s));
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            tally.add(play, wall);
            // The total is fed play by play, not averaged from the areas, so larger areas weigh
            // more: 50 wins in 100 plays and 90 in 300 give 0.35, not 0.4.
            total.add(play, wall);
        }
    }
    // Also reached when --area names an area that no level has; nothing has been written to
    // standard output by then.
    if (levels == 0) {
        std::cerr << "qd-autoplay-bench: no level to play" << (onlyArea.empty() ? "" : " in " + onlyArea) << "\n";
        return EXIT_BAD_INPUT;
    }

    Value perArea = Value::array();
    for (const auto& [order, entry] : areas)
        perArea.push(Value::object(
            {{"area", entry.first}, {"results", entry.second.results()}, {"timing", entry.second.timing()}}));
    // levels counts each level once, while plays in the results counts every seed: 3 levels with
    // 100 seeds give 300 plays.
    const Value report = Value::object({{"seeds", Value::object({{"first", firstSeed}, {"count", seeds}})},
                                        {"levels", levels},
                                        {"results", total.results()},
                                        {"timing", total.timing()},
                                        {"areas", perArea}});
    std::cout << report.toJsonText(2) << "\n";
    return EXIT_OK;
#endif
}
