// Runs the game's program as a player's machine would, its output and error
// read together, for the end-to-end tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

struct Played {
    int exitCode = -1;
    std::string log;
    std::size_t at(const std::string& text) const { return log.find(text); }
    bool has(const std::string& text) const { return at(text) != std::string::npos; }
};

// A word quoted for the shell, whatever it holds.
inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs `args` (the program first) to its end; -1 as exit code when it did
// not end by itself.
inline Played runProgram(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) line += quoted(a) + " ";
    Played run;
    if (FILE* pipe = ::popen((line + "2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.log.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

}  // namespace e2e
