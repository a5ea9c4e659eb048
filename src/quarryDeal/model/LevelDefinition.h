// The level to be played: its card layout and settings, parsed from the two
// raw objects of a level record ("cardsDefinition" and "levelData"), and its
// identity, which the creator sets right after construction.
#pragma once

#include <string>
#include <vector>

#include "quarryDeal/model/CardDefinition.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace platform {
class Value;
}

namespace quarryDeal::model {

class LevelDefinition {
public:
    // What a level can hold: its data is held to these (with a log line).
    static constexpr int MAX_BOARD_CARDS = 200;
    static constexpr int MAX_DECK_CARDS = 200;
    static constexpr int MAX_JOKERS = 50;
    // Seconds on the level clock: a day at the most.
    static constexpr int MAX_LEVEL_TIME = 86400;

    // An empty level: no slots, no objectives, no clock.
    LevelDefinition() = default;
    // Parses the layout array and the settings object of a level.
    LevelDefinition(const platform::Value& cardsDefinition, const platform::Value& levelData);
    // Parses a level record carrying "cardsDefinition" and "levelData".
    static LevelDefinition fromRecord(const platform::Value& record);

    // Board slots, sorted by stacking index.
    const std::vector<CardDefinition>& cardsPool() const { return _cardsPool; }
    int jockerAmount() const { return _jockerAmount; }
    // Seconds on the level clock; 0 or less: the level has no clock.
    int levelTime() const { return _levelTime; }
    int deckCards() const { return _deckCards; }
    // One entry per objective kind, in kind order, as the data gave them.
    const std::vector<int>& objectives() const { return _objectives; }
    // Entry i of the objectives; 0 (not set) past the end of the list.
    int objectiveEntry(std::size_t i) const { return i < _objectives.size() ? _objectives[i] : 0; }
    const std::vector<ComboThresholdPtr>& combo1() const { return _combo1; }
    const std::vector<ComboThresholdPtr>& combo2() const { return _combo2; }

    const std::string& countryName() const { return _countryName; }
    int countryID() const { return _countryID; }
    int levelNumber() const { return _levelNumber; }
    int globalLevelNumber() const { return _globalLevelNumber; }
    const std::string& levelName() const { return _levelName; }
    void setCountryName(std::string name) { _countryName = std::move(name); }
    void setCountryID(int id) { _countryID = id; }
    void setLevelNumber(int n) { _levelNumber = n; }
    void setGlobalLevelNumber(int n) { _globalLevelNumber = n; }
    void setLevelName(std::string name) { _levelName = std::move(name); }

private:
    std::vector<CardDefinition> _cardsPool;
    std::string _countryName;
    int _countryID = 0;
    int _jockerAmount = 0;
    int _levelTime = 0;
    int _levelNumber = 0;
    int _globalLevelNumber = 0;
    std::string _levelName;
    int _deckCards = 0;
    std::vector<int> _objectives;
    std::vector<ComboThresholdPtr> _combo1;
    std::vector<ComboThresholdPtr> _combo2;
};

}  // namespace quarryDeal::model
