/*
 * Reads loosely typed values with forgiving rules and formats durations as clock text. Bad input
 * yields a fallback, false, an empty list or zero time. Both seconds formatters convert to
 * milliseconds and go through msToTime, so rounding and limits are decided there.
 */
#include "quarryDeal/utils/ParseHelper.h"

#include <cmath>
#include <cstdint>

namespace quarryDeal::utils {

platform::Value ParseHelper::parse(const platform::Value& object, std::string_view key,
                                   const platform::Value& fallback) {
    if (object.isObject() && object.has(key)) return object.get(key);
    return fallback;
}

bool ParseHelper::parseBoolean(const platform::Value& value) {
    if (!value.truthy()) return false;
    if (value.isString()) {
        const std::string s = value.asString();
        // The match is exact, so "False" counts as true.
        return s != "false" && s != "0";
    }
    return true;
}

std::vector<bool> ParseHelper::parseArrayBoolean(const platform::Value& list) {
    std::vector<bool> out;
    // Anything but a list gives an empty result, and so a count of 0.
    if (auto a = list.arrayPtr())
        for (const auto& item : *a) out.push_back(parseBoolean(item));
    return out;
}

unsigned ParseHelper::countBoolean(const platform::Value& list) {
    unsigned n = 0;
    for (bool b : parseArrayBoolean(list)) n += b ? 1 : 0;
    return n;
}

namespace {

std::string twoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string ParseHelper::msToTime(double milliseconds, const std::string& separator, bool withHours) {
    // Whole seconds, cut toward zero; bounded so the conversion stays defined.
    double cut = std::isfinite(milliseconds) ? std::trunc(milliseconds / 1000.0) : 0.0;
    const std::int64_t s = static_cast<std::int64_t>(std::clamp(cut, 0.0, 1e15));
    // 3725900 ms is cut to 3725 s: 1 hour, 2 minutes, 5 seconds, or "01:02:05" with ":".
    const std::int64_t h = s / 3600, m = (s % 3600) / 60, x = s % 3600 % 60;
    const bool symbols = separator == "symbols";
    std::string text;
    // Without hours they are dropped, not added to the minutes: the same time reads "02:05".
    if (withHours) text += twoDigits(h) + (symbols ? "h " : separator);
    text += twoDigits(m) + (symbols ? "m " : separator);
    // The "symbols" form ends with a blank: "01h 02m 05s ".
    text += twoDigits(x) + (symbols ? "s " : "");
    return text;
}

std::string ParseHelper::secondsToTime(double seconds, const std::string& separator, bool withHours) {
    return msToTime(seconds * 1000.0, separator, withHours);
}

std::string ParseHelper::autoSecondsToTime(double seconds, const std::string& separator) {
    // Hours appear from 3600 on: 3599 gives "59:59", 3600 gives "01:00:00".
    return msToTime(seconds * 1000.0, separator, seconds >= 3600);
}

double ParseHelper::autoSecondsToDays(double seconds) { return seconds / 86400.0; }

}  // namespace quarryDeal::utils
