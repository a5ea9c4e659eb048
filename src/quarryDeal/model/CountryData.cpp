/*
 * Finds an area's levels by number or key, and answers play counts through the same number lookup.
 */
#include "quarryDeal/model/CountryData.h"

namespace quarryDeal::model {

LevelDataPtr CountryData::getLevel(std::int64_t n) const {
    // Zero and negatives are refused before the cast, which would wrap them to huge indexes.
    if (n < 1 || static_cast<std::uint64_t>(n) > _levels.size()) return nullptr;
    return _levels[static_cast<std::size_t>(n - 1)];
}

LevelDataPtr CountryData::getLevelByName(const std::string& levelName) const {
    for (const auto& level : _levels)
        if (level->levelName() == levelName) return level;
    return nullptr;
}

bool CountryData::timesPlayed(unsigned levelNumber, std::uint32_t& out) const {
    const LevelDataPtr level = getLevel(levelNumber);
    if (!level) return false;
    out = level->timesPlayed();
    return true;
}

}  // namespace quarryDeal::model
