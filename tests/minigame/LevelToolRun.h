// Runs qd-level, built beside the game program, on a fixture application
// folder of the source tree and collects what it prints.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace level_tool_test {

struct ToolRun {
    int exitCode = -1;
    std::string out;  // stdout and stderr
};

inline std::filesystem::path tool() { return std::filesystem::path(QD_PROGRAM_PATH).parent_path() / "qd-level"; }

// `appDir`: relative to the source tree.
inline ToolRun runTool(const std::string& appDir, const std::string& arguments) {
    const std::string command = "'" + tool().string() + "' --app-dir '" + std::string(QD_SOURCE_DIR) + "/" + appDir +
                                "' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace level_tool_test
