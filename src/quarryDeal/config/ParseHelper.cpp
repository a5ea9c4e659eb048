/*
 * Turns loosely typed values into booleans and bounded numbers, and durations into clock text. The
 * readers replace bad input with a fallback or the nearest bound and log it where a number is
 * concerned, so callers always get a usable value. The list functions build on parseBoolean(),
 * boundedInt() on boundedNumber(), and the clock functions all end in msToTime().
 */
#include "quarryDeal/config/ParseHelper.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"

namespace quarryDeal::config {

platform::Value ParseHelper::parse(const platform::Value& object, std::string_view key,
                                   const platform::Value& fallback) {
    if (object.isObject() && object.has(key)) return object.get(key);
    return fallback;
}

bool ParseHelper::parseBoolean(const platform::Value& value) {
    if (!value.truthy()) return false;
    if (value.isString()) {
        const std::string s = value.asString();
        // Non-empty texts count as true by themselves, so these two need their own test. "False"
        // or "0.0" still reads as true.
        return s != "false" && s != "0";
    }
    return true;
}

std::vector<bool> ParseHelper::parseArrayBoolean(const platform::Value& list) {
    std::vector<bool> out;
    if (auto a = list.arrayPtr())
        for (const auto& item : *a) out.push_back(parseBoolean(item));
    return out;
}

unsigned ParseHelper::countBoolean(const platform::Value& list) {
    unsigned n = 0;
    for (bool b : parseArrayBoolean(list)) n += b ? 1 : 0;
    return n;
}

double ParseHelper::boundedNumber(const platform::Value& value, double lo, double hi, double fallback,
                                  const char* channel, const std::string& what) {
    if (value.isNull()) return fallback;
    // Booleans are turned away first so that true is not taken as 1; NAN as the default sends
    // unreadable values down the same path.
    const double d = value.isBool() ? NAN : value.asNumber(NAN);
    if (!std::isfinite(d)) {
        // Long text is cut before it is quoted, so the closing quote normally survives the second
        // cut at 60.
        std::string shown = value.isString() ? platform::Value(value.asString().substr(0, 40)).toJsonText()
                                             : value.toJsonText();
        if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
        platform::Log::warn(channel, what + " " + shown + " is not a finite number; " +
                                         platform::Value(fallback).toJsonText() + " is used");
        return fallback;
    }
    if (d >= lo && d <= hi) return d;
    // Needs lo <= hi. NaN and infinities have already left above, so an infinite value gives the
    // fallback and not a bound.
    const double held = std::clamp(d, lo, hi);
    platform::Log::warn(channel, what + " " + platform::Value(d).toJsonText() + " is outside " +
                                     platform::Value(lo).toJsonText() + " to " + platform::Value(hi).toJsonText() +
                                     "; held to " + platform::Value(held).toJsonText());
    return held;
}

// The bounds are tested before the cut: with 0 to 10, 9.7 gives 9 silently, while 10.4 is logged
// and held to 10. Since the bounds and the fallback are ints, the cast always fits.
int ParseHelper::boundedInt(const platform::Value& value, int lo, int hi, int fallback, const char* channel,
                            const std::string& what) {
    // Cut toward zero, as whole numbers of the data are read everywhere.
    return static_cast<int>(std::trunc(boundedNumber(value, lo, hi, fallback, channel, what)));
}

namespace {

std::string twoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string ParseHelper::msToTime(double milliseconds, const std::string& separator, bool withHours) {
    // Whole seconds, cut toward zero; bounded so the conversion stays defined.
    double cut = std::isfinite(milliseconds) ? std::trunc(milliseconds / 1000.0) : 0.0;
    const std::int64_t s = static_cast<std::int64_t>(std::clamp(cut, 0.0, 1e15));
    // For 3725000 ms, s is 3725, giving h = 1, m = 2 and x = 5: "01:02:05" with hours, "02:05"
    // without. Hours from 100 on simply take more digits.
    const std::int64_t h = s / 3600, m = (s % 3600) / 60, x = s % 3600 % 60;
    const bool symbols = separator == "symbols";
    std::string text;
    if (withHours) text += twoDigits(h) + (symbols ? "h " : separator);
    text += twoDigits(m) + (symbols ? "m " : separator);
    text += twoDigits(x) + (symbols ? "s " : "");
    return text;
}

std::string ParseHelper::secondsToTime(double seconds, const std::string& separator, bool withHours) {
    return msToTime(seconds * 1000.0, separator, withHours);
}

std::string ParseHelper::autoSecondsToTime(double seconds, const std::string& separator) {
    // The uncut seconds decide: 3599.9 gives "59:59", 3600 gives "01:00:00".
    return msToTime(seconds * 1000.0, separator, seconds >= 3600);
}

// Keeps the fraction: 129600 seconds give 1.5.
double ParseHelper::autoSecondsToDays(double seconds) { return seconds / 86400.0; }

}  // namespace quarryDeal::config
