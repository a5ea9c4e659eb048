/*
 * Looks up areas in the map's list and works out unlocks, the frontier and the star totals from
 * the stars the levels hold. computeAtBuild has to run first, since it gives out the global
 * numbers that computeAfterRefresh reads when it moves the frontier. Both walk areas and levels in
 * list order, so the list must be sorted beforehand.
 */
#include "quarryDeal/model/MapData.h"

namespace quarryDeal::model {

CountryDataPtr MapData::getCountry(std::int64_t index) const {
    if (index < 0 || static_cast<std::uint64_t>(index) >= _countries.size()) return nullptr;
    return _countries[static_cast<std::size_t>(index)];
}

std::string MapData::getCountryName(std::int64_t index) const {
    const CountryDataPtr country = getCountry(index);
    return country ? country->countryName() : std::string();
}

std::int32_t MapData::getCountryId(const std::string& name) const {
    for (const auto& country : _countries)
        if (country->countryName() == name) return static_cast<std::int32_t>(country->countryID());
    return -1;
}

std::int32_t MapData::getCountryIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _countries.size(); ++i)
        if (_countries[i]->countryName() == name) return static_cast<std::int32_t>(i);
    return -1;
}

std::vector<std::string> MapData::getCountries() const {
    std::vector<std::string> names;
    for (const auto& country : _countries) names.push_back(country->countryName());
    return names;
}

// Searches from the back, so the last of several areas sharing an id is found, while
// getCountryIndex finds the first.
CountryDataPtr MapData::getCountryDataByName(const std::string& name) const {
    for (auto it = _countries.rbegin(); it != _countries.rend(); ++it)
        if ((*it)->countryName() == name) return *it;
    return nullptr;
}

// The vector is new, but its pointers lead to the map's own levels.
std::vector<LevelDataPtr> MapData::levelsInGlobalOrder() const {
    std::vector<LevelDataPtr> all;
    for (const auto& country : _countries) all.insert(all.end(), country->levels().begin(), country->levels().end());
    return all;
}

void MapData::countTotalStars() {
    _totalStars = 0;
    for (const auto& country : _countries) _totalStars += country->countryStars();
}

// The area of the frontier is kept as its index in the list, which the
// readers keep equal to its countryID; the index is what callers look up.
void MapData::computeAtBuild() {
    // With stars on levels 1, 2 and 4 of five, levels 1, 2 and 4 open by their stars, 3 opens as
    // the frontier and 5 stays locked.
    std::uint32_t global = 0;
    _possibleStars = 0;
    bool frontierFound = false;
    for (std::size_t a = 0; a < _countries.size(); ++a) {
        _possibleStars += _countries[a]->possibleStars();
        for (const auto& level : _countries[a]->levels()) {
            level->setGlobalLevelNum(++global);
            // Also withdraws an earlier unlock from a starless level, so a repeated build starts
            // afresh.
            level->setUnlocked(level->hasStar());
            if (!frontierFound && !level->unlocked()) {
                frontierFound = true;
                level->setUnlocked(true);
                moveFrontier(a, global);
            }
        }
    }
    // Here global equals the number of levels, so the last one becomes the frontier. The empty
    // test keeps size() - 1 from wrapping around.
    if (!frontierFound && !_countries.empty()) moveFrontier(_countries.size() - 1, global);
    // Taken after the frontier is placed, so a build by itself shows no advance.
    _previousPlayerGlobalLevel = _maxPlayerGlobalLevel;
    countTotalStars();
}

void MapData::computeAfterRefresh() {
    // Must be saved before the walk, because moveFrontier overwrites it.
    _previousPlayerGlobalLevel = _maxPlayerGlobalLevel;
    bool previousHasStar = true;  // the map's first level is always open
    for (std::size_t a = 0; a < _countries.size(); ++a) {
        for (const auto& level : _countries[a]->levels()) {
            // Levels already open are passed over. If level 3 of the build example gains a star, 4
            // is already open, and 5 opens because 4 holds a star, so the frontier moves from 3 to
            // 5.
            if (!level->unlocked() && previousHasStar) {
                level->setUnlocked(true);
                moveFrontier(a, level->globalLevelNum());
            }
            // Carried across area borders: the last level of one area decides whether the first
            // level of the next opens.
            previousHasStar = level->hasStar();
        }
    }
    countTotalStars();
}

void MapData::moveFrontier(std::size_t areaIndex, std::uint32_t globalLevel) {
    _currentCountryId = _maxPlayerCountry = static_cast<std::int32_t>(areaIndex);
    _maxPlayerGlobalLevel = static_cast<std::int32_t>(globalLevel);
}

}  // namespace quarryDeal::model
