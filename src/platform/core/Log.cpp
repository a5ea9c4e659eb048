/*
 * Prints each line to stderr when its level is high enough, then hands it to the registered sinks
 * whatever its level. Settings and sinks sit in one function-local state, built on first use.
 * LogCapture is itself a sink that collects lines from construction until its destructor removes
 * it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace platform {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
    bool inWrite = false;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

void Log::write(LogLevel level, const std::string& channel, const std::string& text) {
    auto& s = state();
    if (level >= s.stderrLevel) std::fprintf(stderr, "[%s] %s: %s\n", channel.c_str(), levelName(level), text.c_str());
    // The nested line has already reached stderr by now; only its delivery to the sinks is
    // dropped.
    if (s.inWrite) return;  // a sink that logs does not recurse
    s.inWrite = true;
    LogLine line{level, channel, text};
    // Iterating over a copy keeps the loop valid when a sink adds or removes sinks; such changes
    // take effect from the next line.
    auto sinks = s.sinks;  // sinks may remove themselves
    for (auto& [id, sink] : sinks) sink(line);
    s.inWrite = false;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }
void Log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }
LogLevel Log::stderrLevel() { return state().stderrLevel; }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must unregister it.
    id_ = Log::addSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos || l.channel.find(fragment) != std::string::npos) return true;
    return false;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const auto& l : lines_) out += "[" + l.channel + "] " + l.text + "\n";
    return out;
}

}  // namespace platform
