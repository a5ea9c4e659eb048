/*
 * Turns script text into commands: each line is cut into words, and parseLine() fills a
 * ScriptCommand from them and answers with an error text, empty when the line is good. A bad line
 * adds an error and no command, and reading goes on, so one pass reports the errors of the whole
 * script. The good lines stay in `commands` even then, which is why ok() has to be asked before
 * playing them.
 */
#include "platform/app/InputScript.h"

#include <array>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/app/Application.h"

namespace platform::app {

namespace {

// The number must fill the whole word: "12px" leaves `end` at the 'p' and fails. "nan", "inf" and
// an overflowing "1e999" fail at isfinite(). `out` keeps its old value on failure.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// A word as an error line shows it: printable ASCII as it is, every other
// byte as \xNN, and at most 40 bytes of it.
std::string shown(const std::string& word) {
    // The backslash is escaped too, so a "\x" in the result can only come from an escape: a tab
    // byte shows as \x09, a backslash as \x5c.
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < word.size() && i < 40; ++i) {
        // Without the unsigned type, bytes from 0x80 up could be negative and index HEX out of
        // bounds.
        const auto b = static_cast<unsigned char>(word[i]);
        if (b >= 0x20 && b < 0x7f && b != '\\') {
            out += static_cast<char>(b);
        } else {
            out += "\\x";
            out += HEX[b >> 4];
            out += HEX[b & 15];
        }
    }
    if (word.size() > 40) out += "...";
    return out;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        // Only a '#' that starts a word opens a comment: "type a#b" keeps "a#b", while "type a #b"
        // types just "a".
        if (w[0] == '#') break;  // the rest is a comment
        out.push_back(w);
    }
    return out;
}

// What a line says, or an error text.
std::string parseLine(const std::vector<std::string>& w, ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    // Needs at least one word; parseInputScript() skips empty lines before calling.
    const std::string& verb = w[0];
    auto arity = [&](std::size_t n) { return w.size() == n + 1; };
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        c.kind = verb == "tap" ? Kind::Tap : verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
        if (!arity(2)) return verb + " needs X and Y";
        if (!toNumber(w[1], c.x) || !toNumber(w[2], c.y)) return verb + ": X and Y must be numbers";
        return "";
    }
    if (verb == "wait") {
        c.kind = Kind::Wait;
        if (!arity(1)) return "wait needs SECONDS";
        if (!toNumber(w[1], c.seconds) || c.seconds < 0 || c.seconds > MAX_WAIT_SECONDS)
            return "wait: SECONDS must be a number from 0 to " + std::to_string(static_cast<int>(MAX_WAIT_SECONDS));
        return "";
    }
    if (verb == "key") {
        static constexpr std::array<const char*, 7> NAMED = {KeyNames::ENTER,   KeyNames::BACKSPACE, KeyNames::UP,
                                                             KeyNames::DOWN,    KeyNames::PAGE_UP,   KeyNames::PAGE_DOWN,
                                                             KeyNames::TAB};
        if (!arity(1)) return "key needs one NAME";
        if (w[1] == "back") {
            c.kind = Kind::BackKey;
            return "";
        }
        c.kind = Kind::Key;
        c.text = w[1];
        for (const char* name : NAMED)
            if (c.text == name) return "";
        return "key: unknown key \"" + shown(w[1]) + "\"";
    }
    if (verb == "type") {
        c.kind = Kind::Type;
        if (w.size() < 2) return "type needs TEXT";
        // Joins by single spaces, so a run of blanks in the script is typed as one.
        for (std::size_t i = 1; i < w.size(); ++i) c.text += (i > 1 ? " " : "") + w[i];
        return "";
    }
    if (verb == "deactivate" || verb == "activate") {
        c.kind = verb == "deactivate" ? Kind::Deactivate : Kind::Activate;
        return arity(0) ? "" : verb + " takes nothing more";
    }
    if (verb == "screenshot") {
        c.kind = Kind::Screenshot;
        if (!arity(1)) return "screenshot needs one FILE";
        c.file = w[1];
        return "";
    }
    return "unknown command \"" + shown(verb) + "\"";
}

}  // namespace

InputScript parseInputScript(std::string_view text) {
    InputScript script;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so that the number matches the script's own lines.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto w = words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = number;
        std::string error = parseLine(w, c);
        if (!error.empty()) script.errors.push_back("line " + std::to_string(number) + ": " + error);
        else script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace platform::app
