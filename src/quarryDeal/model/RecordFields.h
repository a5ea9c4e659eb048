// Lenient typed reads of the fields of server and store records. A field
// that is absent, null or of a type that cannot stand for the wanted one
// reads as the given default; none of these reads ever throws or reads past
// a list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace quarryDeal::model::records {

// A whole number, cut toward zero and held to 32 bits; numbers, numeric
// texts and flags count, anything else gives `fallback`.
std::int32_t readInt(const platform::Value& record, std::string_view key, std::int32_t fallback = 0);
// The same, never below 0.
std::uint32_t readUint(const platform::Value& record, std::string_view key, std::uint32_t fallback = 0);
// A finite number (fraction kept); anything else gives `fallback`.
double readNumber(const platform::Value& record, std::string_view key, double fallback = 0);
// A text; a number is taken as its text; lists, objects, flags and null give `fallback`.
std::string readText(const platform::Value& record, std::string_view key, const std::string& fallback = "");
// A lenient flag (absent, null, false, 0, "0", "false" and "" are false).
bool readFlag(const platform::Value& record, std::string_view key);

// The database id of a record: the text "$id" inside its object "_id"; ""
// when either is missing or of another type.
std::string readDatabaseId(const platform::Value& record);

// The whole number after the last "_" of an item id ("hard_pack_12" -> 12);
// 0 when there is none.
std::int64_t numberAfterLastUnderscore(const std::string& id);

}  // namespace quarryDeal::model::records
