// Lenient number readers, used for the fields of the level data: integers take the
// integer part of a number (cut toward zero, held to 32 bits) and read a
// missing or unreadable value as 0; flags take the value's ordinary truth.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/core/Value.h"

namespace quarryDeal::model::fields {

// A 64-bit whole number held to the 32-bit range.
inline std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

inline int toInt(const platform::Value& v) { return clampToInt32(v.asInt(0)); }

inline int intField(const platform::Value& record, std::string_view key) { return toInt(record.get(key)); }

inline bool flagField(const platform::Value& record, std::string_view key) { return record.get(key).truthy(); }

}  // namespace quarryDeal::model::fields
