// Indented text of any values, for debug log lines.
#pragma once

#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::utils {

class ObjectDumper {
public:
    ObjectDumper() = delete;

    // For each value in turn: its position from 0, ": " and its dump. A list
    // dumps as " (Array) [ ", its items by index one level deeper, "]"; an
    // object as " (Object) { ", its fields in order as key " => " value, "}";
    // anything else as its text and " (" type ")". Each level indents by four
    // blanks and every dump ends with a line break.
    static std::string objectToString(const platform::ValueList& values);
    template <class... Ts>
    static std::string objectToString(const Ts&... values) {
        return objectToString(platform::ValueList{platform::Value(values)...});
    }

    // Does nothing; kept for the callers that trace.
    template <class... Ts>
    static void traceObjectToString(const Ts&...) {}

    // The dump of one value at an indent.
    static std::string dump(const platform::Value& value, const std::string& indent = "");
};

}  // namespace quarryDeal::utils
