/*
 * Reads fields from loosely typed records in one pattern: fetch by key, check that the type can
 * stand for the wanted one, convert, and fall back if the result is unusable. The number reads
 * pass NAN as the conversion's default, so a failed conversion ends at the caller's fallback and
 * not at 0.
 */
#include "quarryDeal/model/RecordFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarryDeal/config/ParseHelper.h"

namespace quarryDeal::model::records {

namespace {

bool numberLike(const platform::Value& v) { return v.isNumber() || v.isBool() || v.isString(); }

std::int64_t clampToInt32(std::int64_t v) {
    return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

}  // namespace

std::int32_t readInt(const platform::Value& record, std::string_view key, std::int32_t fallback) {
    const platform::Value& v = record.get(key);
    if (!numberLike(v)) return fallback;
    const double d = v.asNumber(NAN);
    if (!std::isfinite(d)) return fallback;
    // Casting a double beyond the 64-bit range is undefined, so the value is held to 1e12 before
    // the cast and to 32 bits after it: 3e9 gives 2147483647, -2.7 gives -2.
    return static_cast<std::int32_t>(clampToInt32(static_cast<std::int64_t>(std::clamp(std::trunc(d), -1e12, 1e12))));
}

std::uint32_t readUint(const platform::Value& record, std::string_view key, std::uint32_t fallback) {
    const platform::Value& v = record.get(key);
    if (!numberLike(v)) return fallback;
    const double d = v.asNumber(NAN);
    if (!std::isfinite(d)) return fallback;
    // Negative numbers become 0, not the fallback.
    return static_cast<std::uint32_t>(std::clamp(std::trunc(d), 0.0, 4294967295.0));
}

double readNumber(const platform::Value& record, std::string_view key, double fallback) {
    const platform::Value& v = record.get(key);
    if (!numberLike(v)) return fallback;
    const double d = v.asNumber(NAN);
    return std::isfinite(d) ? d : fallback;
}

std::string readText(const platform::Value& record, std::string_view key, const std::string& fallback) {
    const platform::Value& v = record.get(key);
    if (v.isString() || v.isNumber()) return v.asString(fallback);
    return fallback;
}

bool readFlag(const platform::Value& record, std::string_view key) {
    return config::ParseHelper::parseBoolean(record.get(key));
}

std::string readDatabaseId(const platform::Value& record) { return readText(record.get("_id"), "$id"); }

std::int64_t numberAfterLastUnderscore(const std::string& id) {
    const auto at = id.rfind('_');
    if (at == std::string::npos) return 0;
    // "hard_pack" has an underscore but no number after it: "pack" does not convert and gives 0.
    return platform::Value(id.substr(at + 1)).asInt(0);
}

}  // namespace quarryDeal::model::records
