// Lenient reading of loose data and clock texts of durations.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Value.h"

namespace quarryDeal::config {

class ParseHelper {
public:
    ParseHelper() = delete;

    // The object's own field under `key` when the object has it, even when
    // the field is null; otherwise `fallback`.
    static platform::Value parse(const platform::Value& object, std::string_view key,
                                 const platform::Value& fallback = {});

    // Lenient truth: false for null, false, 0, not-a-number, the empty text
    // and the texts "false" and "0" (exact, case-sensitive); true otherwise.
    static bool parseBoolean(const platform::Value& value);
    // parseBoolean of each item of a list; anything but a list gives an empty list.
    static std::vector<bool> parseArrayBoolean(const platform::Value& list);
    // How many items of a list parseBoolean makes true.
    static unsigned countBoolean(const platform::Value& list);

    // A size, count or position read from outside data (a layout, a level,
    // the seed, a reply), held to what the game can draw or deal: a missing
    // value reads as `fallback`; one that is not a finite number (numbers in
    // text count) reads as `fallback` with a log line; one outside
    // [lo, hi] is held to the nearer end, with a log line. `what` names the
    // field in the line, on the log channel `channel`.
    static double boundedNumber(const platform::Value& value, double lo, double hi, double fallback,
                                const char* channel, const std::string& what);
    static int boundedInt(const platform::Value& value, int lo, int hi, int fallback, const char* channel,
                          const std::string& what);

    // Clock text of a duration: two-digit minutes and seconds, with two-digit
    // hours in front when asked for (the hours are then left out, not folded
    // into the minutes). The separator "symbols" writes "01h 02m 05s ".
    // Durations below zero, and values that are not numbers, read as 0.
    static std::string msToTime(double milliseconds, const std::string& separator = ":", bool withHours = false);
    static std::string secondsToTime(double seconds, const std::string& separator = ":", bool withHours = false);
    // With hours exactly from 3600 seconds on.
    static std::string autoSecondsToTime(double seconds, const std::string& separator = ":");
    static double autoSecondsToDays(double seconds);

    // Removes the first item equal to `item` (for Values: the same object,
    // or an equal scalar); true when one was removed.
    template <class T>
    static bool removeFromVector(std::vector<T>& list, const T& item) {
        auto it = std::find_if(list.begin(), list.end(), [&](const T& x) {
            if constexpr (std::is_same_v<T, platform::Value>) return x.sameAs(item);
            else return x == item;
        });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }
};

}  // namespace quarryDeal::config
