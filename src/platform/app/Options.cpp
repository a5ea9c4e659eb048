/*
 * Fills an Options from the command line with two tables: flags, which only switch a bool on, and
 * valued options, whose setters check and store a text. The main parser splits "--name=value",
 * looks the name up among the flags first and then among the valued options, and stops at the
 * first error. What was stored up to then stays in `out`, so after a false return it may be partly
 * filled. The argc/argv form only drops the program name and hands over. The usage text is written
 * by hand and has to be changed together with the tables.
 */
#include "platform/app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace platform::app {

namespace {

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a value left by an earlier call
    // would make a good number fail.
    errno = 0;
    double d = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// Decimal only: "0x10" stops at the 'x' and fails. A number beyond 64 bits, such as
// 9223372036854775808, sets errno and fails instead of being clamped.
bool parseInt64(const std::string& s, std::int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

// Splits at the first 'x': "1365x768" gives 1365 and 768. "1365x" fails on its empty second half,
// and "10x20x30" because "20x30" is no number. Width and height are stored only when both are
// good, so a bad size leaves the earlier ones in place.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    std::int64_t a = 0, b = 0;
    if (!parseInt64(s.substr(0, x), a) || !parseInt64(s.substr(x + 1), b)) return false;
    // Checked while still 64 bits wide, so that the casts below cannot cut anything off.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    // Makes a setter for a plain text field. An empty value is refused, so "--script=" is an error
    // and not a way back to the default.
    auto text = [](std::string& field) { return Setter([&field](const std::string& v) { field = v; return !v.empty(); }); };
    // The setters hold references into `out`, so this table is built anew for each call and must
    // not outlive it. A setter may store its value before refusing it: "--run-seconds=-1" leaves
    // -1 in runSeconds and returns false.
    const std::map<std::string, Setter> valued = {
        {"--size", [&](const std::string& v) { return out.sizeGiven = parseSize(v, out.width, out.height); }},
        {"--run-seconds", [&](const std::string& v) { return parseDouble(v, out.runSeconds) && out.runSeconds >= 0; }},
        {"--screenshot", text(out.screenshot)},
        {"--data-dir", text(out.dataDir)},
        {"--app-dir", text(out.appDir)},
        {"--script", text(out.scriptFile)},
        {"--demo-scene", [&](const std::string& v) { out.demoScene = v; return v == "render-test"; }},
        {"--device-maker", text(out.deviceMaker)},
        {"--os-name", text(out.osName)},
        {"--language", text(out.language)},
#ifndef QD_RELEASE_BUILD
        {"--facebook", text(out.facebook)},
        {"--store", text(out.store)},
#endif
        {"--seed",
         [&](const std::string& v) {
             std::int64_t n = 0;
             // Negative seeds are refused before the cast, which would turn -1 into the largest
             // unsigned value.
             if (!parseInt64(v, n) || n < 0) return false;
             out.seed = static_cast<std::uint64_t>(n);
             return true;
         }},
        {"--device-time-ms",
         [&](const std::string& v) {
             std::int64_t n = 0;
             if (!parseInt64(v, n)) return false;
             out.deviceTimeMs = n;
             return true;
         }},
        {"--tz-offset-minutes",
         [&](const std::string& v) {
             std::int64_t n = 0;
             // Up to a day either way, -1440 to 1440 minutes.
             if (!parseInt64(v, n) || n < -24 * 60 || n > 24 * 60) return false;
             out.timezoneOffsetMinutes = static_cast<int>(n);
             return true;
         }},
    };

    // An option given twice is simply set twice, so the later value wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        // Only words starting with "--" are split, and only at the first '=', so "--script=a=b"
        // gives the value "a=b".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Member pointers are not tied to a particular Options, so unlike the setters this table
        // can be built once and shared by all calls.
        static const std::map<std::string, bool Options::*> flags = {
            {"--headless", &Options::headless},          {"--offline", &Options::offline},
            {"--help", &Options::help},                  {"-h", &Options::help},
            {"--draw-every-frame", &Options::drawEveryFrame}, {"--whole-frames", &Options::wholeFrames},
            {"--frame-stats", &Options::frameStats},
        };
        if (auto flag = flags.find(name); flag != flags.end()) {
            // Even "--headless=1" is refused; a flag can only be switched on, by its bare name.
            if (hasValue) {
                error = name + " takes no value";
                return false;
            }
            out.*(flag->second) = true;
            continue;
        }
        auto it = valued.find(name);
        if (it == valued.end()) {
            error = "unknown option " + name;
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Takes the next word whatever it looks like, which lets "--tz-offset-minutes -60"
            // work; it also means "--script --headless" reads "--headless" as the file name.
            // Advancing `i` keeps the loop from reading the value as an option.
            value = args[++i];
        }
        if (!it->second(value)) {
            error = "bad value for " + name + ": \"" + value + "\"";
            return false;
        }
    }
    return true;
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args, out, error);
}

// One expression of adjacent string literals, which the compiler joins. The development options
// stand under the same macro as their setters, so the help does not offer what the parser would
// refuse; the semicolon comes after the #endif to end the expression in both builds.
std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless               no window: off-screen drawing, virtual time in 1/60 s steps\n"
           "  --size WxH               window or canvas size in pixels (default 1365x768)\n"
           "  --run-seconds S          run S seconds of game time, then end\n"
           "  --screenshot FILE        write the last frame as PNG at the end\n"
           "  --script FILE            input script: tap/down/move/up X Y, wait S, key back|NAME, type TEXT,\n"
           "                           deactivate, activate, screenshot FILE, # comments\n"
           "  --data-dir DIR           folder of the saved stores\n"
           "  --app-dir DIR            the application folder (default: $QD_APP_DIR, else app/ next to the program)\n"
           "  --seed N                 seed of the random source\n"
           "  --demo-scene render-test show the render test scene instead of the game\n"
           "  --device-maker TEXT      device maker (default Linux)\n"
           "  --os-name TEXT           operating system name\n"
           "  --language CODE          device language (default from LANG)\n"
           "  --device-time-ms MS      device clock at start, ms since 1970 UTC\n"
           "  --tz-offset-minutes M    time-zone offset, minutes east of UTC\n"
           "  --offline                start with the network unreachable\n"
           "  --draw-every-frame       headless: draw every frame, not only the captured ones\n"
           "  --whole-frames           draw each frame whole, not only where it changed\n"
           "  --frame-stats            log how many frames were drawn and what they cost\n"
#ifndef QD_RELEASE_BUILD
           "  --facebook fake:FILE     a scripted Facebook (development builds; FILE is JSON)\n"
           "  --store fake:FILE        a scripted phone store, with --device-maker Android or iOS\n"
           "                           (development builds; FILE is JSON)\n"
#endif
           ;
}

}  // namespace platform::app
