// One area of the progress model: its levels in level order, its chests and
// its stars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MysteryChestData.h"

namespace quarryDeal::model {

class CountryData : public config::IAreaProgress {
public:
    // The area's place in the map, from 0 ("x_order"); its index in MapData::countries.
    std::uint32_t countryID() const { return _countryID; }
    void setCountryID(std::uint32_t id) { _countryID = id; }
    // "area1" ... "area9": the area id of requests.
    const std::string& countryName() const { return _countryName; }
    void setCountryName(std::string n) { _countryName = std::move(n); }

    // Sorted by number within the area.
    std::vector<LevelDataPtr>& levels() { return _levels; }
    const std::vector<LevelDataPtr>& levels() const { return _levels; }
    // Level n, counted from 1; nullptr when the area has no such level.
    LevelDataPtr getLevel(std::int64_t n) const;
    // The level with that key ("level_3"), or nullptr.
    LevelDataPtr getLevelByName(const std::string& levelName) const;

    // The chests in the order of the record; the map may shorten the list.
    std::vector<MysteryChestPtr>& mysteryChestVector() { return _mysteryChestVector; }
    const std::vector<MysteryChestPtr>& mysteryChestVector() const { return _mysteryChestVector; }

    std::uint32_t countryStars() const { return _countryStars; }
    void setCountryStars(std::uint32_t n) { _countryStars = n; }
    // Three per level.
    std::uint32_t possibleStars() const { return _possibleStars; }
    void setPossibleStars(std::uint32_t n) { _possibleStars = n; }

    // What the completion rewards look up.
    std::string areaName() const override { return _countryName; }
    bool timesPlayed(unsigned levelNumber, std::uint32_t& out) const override;

private:
    std::uint32_t _countryID = 0;
    std::string _countryName;
    std::vector<LevelDataPtr> _levels;
    std::vector<MysteryChestPtr> _mysteryChestVector;
    std::uint32_t _countryStars = 0;
    std::uint32_t _possibleStars = 0;
};

using CountryDataPtr = std::shared_ptr<CountryData>;

}  // namespace quarryDeal::model
