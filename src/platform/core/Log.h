// Logging. Every line has a channel (the debug console's channels, or a
// layer's own name) and a level. Lines go to stderr and to every registered
// sink (the debug console, tests that read the log).
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string channel;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void write(LogLevel level, const std::string& channel, const std::string& text);
    static void debug(const std::string& channel, const std::string& text) { write(LogLevel::Debug, channel, text); }
    static void info(const std::string& channel, const std::string& text) { write(LogLevel::Info, channel, text); }
    static void warn(const std::string& channel, const std::string& text) { write(LogLevel::Warning, channel, text); }
    static void error(const std::string& channel, const std::string& text) { write(LogLevel::Error, channel, text); }

    // Returns an id for removeSink().
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Lines below this level are not printed to stderr (sinks still get them).
    static void setStderrLevel(LogLevel level);
    static LogLevel stderrLevel();
};

// Collects log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    std::string joined() const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace platform
