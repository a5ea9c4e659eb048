// Input scripts for headless runs: one command per line, played against
// virtual time so that a run repeats exactly.
//
//   tap X Y          touch down and, one frame later, up (stage units)
//   down X Y         touch down
//   move X Y         touch moves (held down) or hovers
//   up X Y           touch up
//   wait SECONDS     let game time pass (0 to MAX_WAIT_SECONDS)
//   key back         the back key
//   key NAME         a named key of KeyNames (enter, backspace, up, down,
//                    pageUp, pageDown, tab)
//   type TEXT        the rest of the line typed as text (words joined by
//                    one space), e.g. into the debug console
//   deactivate       the application goes to the background
//   activate         the application comes back
//   screenshot FILE  PNG of the frame drawn at that moment
//   # ...            comment; blank lines are ignored
//
// Words of a bad line are quoted in its error with bytes that are not
// printable text written as \xNN.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

// The longest wait: an hour of game time.
constexpr double MAX_WAIT_SECONDS = 3600;

struct ScriptCommand {
    enum class Kind { Tap, Down, Move, Up, Wait, BackKey, Key, Type, Deactivate, Activate, Screenshot };
    Kind kind = Kind::Wait;
    double x = 0, y = 0;   // Tap, Down, Move, Up
    double seconds = 0;    // Wait
    std::string file;      // Screenshot
    std::string text;      // Key: the key's name; Type: the text
    int line = 0;          // 1-based line of the script
};

struct InputScript {
    std::vector<ScriptCommand> commands;
    // One text per bad line: "line N: what is wrong".
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

InputScript parseInputScript(std::string_view text);

}  // namespace platform::app
