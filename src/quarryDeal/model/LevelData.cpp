/*
 * Reads and counts a level's three star flags, and merges a finish's stars into the stored list
 * without clearing a held one.
 */
#include "quarryDeal/model/LevelData.h"

#include <algorithm>

#include "quarryDeal/config/ParseHelper.h"

namespace quarryDeal::model {

std::array<std::int32_t, 3> LevelData::lastPointsAwarded = {0, 0, 0};

void LevelData::setStars(const platform::Value& list) {
    const std::vector<bool> flags = config::ParseHelper::parseArrayBoolean(list);
    for (std::size_t i = 0; i < _stars.size(); ++i) _stars[i] = i < flags.size() && flags[i];
}

std::uint32_t LevelData::starCount() const {
    return static_cast<std::uint32_t>(std::count(_stars.begin(), _stars.end(), true));
}

platform::Value LevelData::mergeStars(const platform::Value& stored, const platform::Value& won) {
    const std::size_t n = won.size();
    // Works on a copy, so the caller's stored list keeps its length and values.
    platform::Value merged = stored.isArray() ? stored.shallowCopy() : platform::Value::array();
    while (merged.size() < n) merged.push(platform::Value());
    unsigned held = 0;
    for (std::size_t i = 0; i < n; ++i) held += config::ParseHelper::parseBoolean(merged.at(i)) ? 1 : 0;
    const unsigned gained = won.isArray() ? config::ParseHelper::countBoolean(won) : 0;
    // Only the number won matters, not which slots: stored 1, 0, 0 against won 0, 1, 1 has 2 over
    // 1 and becomes 1, 1, 0.
    if (gained > held)
        for (std::size_t i = 0; i < gained && i < merged.size(); ++i) merged[i] = 1;
    return merged;
}

}  // namespace quarryDeal::model
