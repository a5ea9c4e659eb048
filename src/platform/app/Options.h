// The program's command line: window or headless mode and the device facts
// that tests override.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::app {

struct Options {
    bool headless = false;
    int width = 1365;   // window or off-screen canvas, in pixels
    int height = 768;
    bool sizeGiven = false;
    double runSeconds = 0;       // game time to run; 0: until the script ends (headless) or for ever (window)
    std::string screenshot;      // PNG of the last frame, written at the end
    std::string dataDir;         // folder of the persistent stores; empty: the default
    std::string appDir;          // the application folder; empty: QD_APP_DIR, else "app" next to the program
    std::optional<std::uint64_t> seed;
    std::string scriptFile;      // input script (headless)
    std::string demoScene;       // "render-test", or empty for the game
    // Device facts.
    std::string deviceMaker;     // empty: "Linux"
    std::string osName;          // empty: the platform's name
    std::string language;        // empty: from LANG
    std::optional<std::int64_t> deviceTimeMs;
    std::optional<int> timezoneOffsetMinutes;
    // The network is unreachable at start (the device extension's start state).
    bool offline = false;
    // Development builds: the Facebook extension to use; "fake:FILE" is the
    // scriptable one set up from a JSON file. Empty: the platform's own.
    std::string facebook;
    // Development builds: "fake:FILE" gives the phone store of the device
    // maker (Android or iOS) a script read from a JSON file.
    std::string store;
    bool help = false;
    // Drawing (for measurements and for checking the kept picture): headless
    // runs draw every frame instead of only the captured ones; every drawn
    // frame is drawn whole instead of only where it changed; the frame
    // statistics are logged at the end.
    bool drawEveryFrame = false;
    bool wholeFrames = false;
    bool frameStats = false;
};

// Parses argv[1..]. Options take their value as the next word or after '='
// ("--size 1365x768", "--size=1365x768"). On a bad command line returns
// false and tells why in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

// The usage text for --help and bad command lines.
std::string usageText(const std::string& program);

}  // namespace platform::app
