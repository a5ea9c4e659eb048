// Shared bits of the fuzz targets: log lines kept off stderr (bad input is
// expected to be logged, and printing would slow every run), and the bytes of
// an input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace qdfuzz {

inline void quietLogs() {
    static const bool once = [] {
        // Above every level: nothing reaches stderr.
        platform::Log::setStderrLevel(static_cast<platform::LogLevel>(static_cast<int>(platform::LogLevel::Error) + 1));
        return true;
    }();
    (void)once;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace qdfuzz
