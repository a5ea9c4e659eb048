// Small helpers shared by the parts of GameManager (one source file each:
// the spine, the session start, the online changes, the lives).
#pragma once

#include <string>

#include "platform/core/Value.h"
#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::manager::startup_detail {

inline event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

// ex of a reply envelope is 0 (a number, or a text reading 0).
inline bool isSuccessCode(const platform::Value& reply) {
    const platform::Value& ex = reply.get("ex");
    return (ex.isNumber() || ex.isString()) && ex.asNumber(-1) == 0;
}

// A reply field that is there: present and not null (a 0 or an empty list
// counts as there).
inline bool carries(const platform::Value& record, const char* key) {
    return record.isObject() && record.has(key) && !record.get(key).isNull();
}

// A text field that is there and not empty.
inline bool carriesText(const platform::Value& record, const char* key) {
    return carries(record, key) && !record.get(key).asString().empty();
}

constexpr const char* POST = "POST";

}  // namespace quarryDeal::manager::startup_detail
