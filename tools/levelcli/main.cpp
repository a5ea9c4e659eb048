// qd-level: deals a level of the seed configuration and plays taps on it.
// See README.md beside this file.
#include <cstdlib>
#include <iostream>
#include <string>

#include "LevelTool.h"

namespace {

// Goes to stdout when help is asked for, and to stderr after a bad argument.
const char* USAGE =
    "usage: qd-level [--app-dir DIR] [--area areaN] [--level K] [--seed S]\n"
    "                [--taps \"b3,d,b7,j,e\"] [--soft-boosters P,C,J,T] [--verbose]\n"
    "  --app-dir DIR        application folder holding localConfig.json (default: the build's app folder)\n"
    "  --area areaN         area id (default area1)\n"
    "  --level K            level number within the area, from 1 (default 1)\n"
    "  --seed S             seed of the random generator (default 1)\n"
    "  --taps LIST          moves to play: bN board card N of the deal, d deck, j joker, e END GAME,\n"
    "                       q quit, Bn:bK booster_n on board card K, Bn booster_n alone (undo, shuffle)\n"
    "  --soft-boosters LIST four 0/1 flags: points, extra cards, extra joker, extra time\n"
    "  --verbose            log lines of the game on stderr\n";

// Only digits pass, so "-1", "+5" and an empty text are refused. `out` is written before the
// minimum is tested; use it only when the result is true.
bool readNumber(const std::string& text, long long min, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoll(text);
    return out >= min;
}

}  // namespace

// Options are read from left to right, a repeated one overriding the earlier value, and --help
// ends the program as soon as it is reached. The 0 given to setenv keeps an audio driver already
// set in the environment.
int main(int argc, char** argv) {
    // Sound plays silently on the dummy audio driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    levelcli::Options options;
    options.appDir = QD_LEVEL_DEFAULT_APP_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` past the value, so the loop does not read it as an option. Each caller
        // compares the name first, because this must run only for the option that matches. A
        // missing or unusable value makes the condition false and ends in the last branch, where
        // `arg` still holds the option's name.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return levelcli::EXIT_OK;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--app-dir" && value(text)) {
            options.appDir = text;
        } else if (arg == "--area" && value(text)) {
            // The upper limit keeps the cast to int within range.
            options.area = text;
        } else if (arg == "--level" && value(text) && readNumber(text, 1, number) && number <= 100000) {
            options.level = static_cast<int>(number);
        } else if (arg == "--seed" && value(text) && readNumber(text, 0, number)) {
            options.seed = static_cast<std::uint64_t>(number);
        } else if (arg == "--taps" && value(text)) {
            options.taps = text;
        } else if (arg == "--soft-boosters" && value(text)) {
            // Empty items are dropped, so "1,,0,1" counts as three flags and is refused. Any text
            // except "0" switches a flag on.
            const auto flags = levelcli::splitList(text);
            if (flags.size() != 4) {
                std::cerr << "qd-level: --soft-boosters takes four flags\n" << USAGE;
                return levelcli::EXIT_BAD_INPUT;
            }
            for (std::size_t f = 0; f < 4; ++f) options.softBoosters[f] = flags[f] != "0";
        } else {
            std::cerr << "qd-level: bad argument " << arg << "\n" << USAGE;
            return levelcli::EXIT_BAD_INPUT;
        }
    }
    return levelcli::run(options, std::cout, std::cerr);
}
