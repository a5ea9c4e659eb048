// The progress model of the whole map: every area with its levels, the
// frontier (the furthest level open to play), the furthest area reached and
// the star totals. Built at session start and patched one area at a time
// after every level (RemoteDataParser).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarryDeal/model/CountryData.h"

namespace quarryDeal::model {

class MapData {
public:
    // Sorted by area order; an area's index equals its countryID.
    std::vector<CountryDataPtr>& countries() { return _countries; }
    const std::vector<CountryDataPtr>& countries() const { return _countries; }

    // The area the player is in: the frontier's area after a build or a
    // refresh, the started level's area while a level runs.
    std::int32_t currentCountryId() const { return _currentCountryId; }
    void setCurrentCountryId(std::int32_t id) { _currentCountryId = id; }
    // Index of the furthest area reached; also moved by an opened gate.
    std::int32_t maxPlayerCountry() const { return _maxPlayerCountry; }
    void setMaxPlayerCountry(std::int32_t id) { _maxPlayerCountry = id; }
    // Global number of the frontier level.
    std::int32_t maxPlayerGlobalLevel() const { return _maxPlayerGlobalLevel; }
    void setMaxPlayerGlobalLevel(std::int32_t n) { _maxPlayerGlobalLevel = n; }
    // maxPlayerGlobalLevel before the last refresh.
    std::int32_t previousPlayerGlobalLevel() const { return _previousPlayerGlobalLevel; }
    void setPreviousPlayerGlobalLevel(std::int32_t n) { _previousPlayerGlobalLevel = n; }
    std::uint32_t totalStars() const { return _totalStars; }
    void setTotalStars(std::uint32_t n) { _totalStars = n; }
    std::uint32_t possibleStars() const { return _possibleStars; }
    void setPossibleStars(std::uint32_t n) { _possibleStars = n; }

    // The area at that index, or nullptr.
    CountryDataPtr getCountry(std::int64_t index) const;
    // The area id at that index; "" when there is none.
    std::string getCountryName(std::int64_t index) const;
    // countryID of the first area with that id; -1 when there is none.
    std::int32_t getCountryId(const std::string& name) const;
    // The position in the list of the first area with that id; -1 when there is none.
    std::int32_t getCountryIndex(const std::string& name) const;
    // The area ids in list order.
    std::vector<std::string> getCountries() const;
    // The last area with that id, or nullptr.
    CountryDataPtr getCountryDataByName(const std::string& name) const;
    // Every level of the map, areas and levels in order.
    std::vector<LevelDataPtr> levelsInGlobalOrder() const;

    // After a build: numbers the levels across the map, unlocks the levels
    // holding a star and the first starless one (the frontier), moves the
    // current and furthest area and the frontier there (the last level of
    // the map when every level holds a star), and counts the stars.
    void computeAtBuild();
    // After one area was patched: every starless level whose predecessor
    // holds a star is unlocked (the map's first level counts as having one),
    // the last one unlocked becoming the frontier; a walk that unlocks
    // nothing leaves the frontier. The total is counted again.
    void computeAfterRefresh();

private:
    void countTotalStars();
    void moveFrontier(std::size_t areaIndex, std::uint32_t globalLevel);

    std::vector<CountryDataPtr> _countries;
    std::int32_t _currentCountryId = 0;
    std::int32_t _maxPlayerCountry = 0;
    std::int32_t _maxPlayerGlobalLevel = 0;
    std::int32_t _previousPlayerGlobalLevel = 0;
    std::uint32_t _totalStars = 0;
    std::uint32_t _possibleStars = 0;
};

using MapDataPtr = std::shared_ptr<MapData>;

}  // namespace quarryDeal::model
