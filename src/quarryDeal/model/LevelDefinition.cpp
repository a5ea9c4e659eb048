/*
 * Parses a level's two raw values into typed fields, logging a warning rather than failing when
 * the layout, the settings or the objective list is malformed. The layout fills the card pool
 * first, then the settings fill the numbers, the objectives and the two combo rows. Neither part
 * depends on the other, so a level lacking one still gets the other.
 */
#include "quarryDeal/model/LevelDefinition.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Log.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/model/LevelDataFields.h"

namespace quarryDeal::model {

namespace {
constexpr const char* LOG_CHANNEL = "minigame";

std::vector<ComboThresholdPtr> readRewardRow(const platform::Value& row) {
    std::vector<ComboThresholdPtr> list;
    // The type is tested along with the size, so a value that is not an array gives an empty row.
    for (std::size_t i = 0; i < row.size() && row.isArray(); ++i)
        list.push_back(ComboThreshold::fromValue(row.at(i), static_cast<unsigned>(i)));
    return list;
}
}  // namespace

LevelDefinition::LevelDefinition(const platform::Value& cardsDefinition, const platform::Value& levelData) {
    if (!cardsDefinition.isArray())
        platform::Log::warn(LOG_CHANNEL, "level without a card layout: the board stays empty");
    std::size_t slots = cardsDefinition.isArray() ? cardsDefinition.size() : 0;
    if (slots > static_cast<std::size_t>(MAX_BOARD_CARDS)) {
        platform::Log::warn(LOG_CHANNEL, "level card layout of " + std::to_string(slots) + " slots; the first " +
                                             std::to_string(MAX_BOARD_CARDS) + " are used");
        // The cut comes before the sort, so with 250 slots the last 50 in data order are dropped,
        // whatever their stacking index.
        slots = MAX_BOARD_CARDS;
    }
    for (std::size_t i = 0; i < slots; ++i) _cardsPool.push_back(CardDefinition::fromValue(cardsDefinition.at(i)));
    // Stable, so slots sharing a stacking index keep their order in the data.
    std::stable_sort(_cardsPool.begin(), _cardsPool.end(),
                     [](const CardDefinition& a, const CardDefinition& b) { return a.index < b.index; });

    if (!levelData.isObject()) platform::Log::warn(LOG_CHANNEL, "level without level data: defaults used");
    using config::ParseHelper;
    _jockerAmount = ParseHelper::boundedInt(levelData.get("jokerValue"), 0, MAX_JOKERS, 0, LOG_CHANNEL, "level \"jokerValue\"");
    // The lower bound lets negative times through, because 0 or less means the level has no clock.
    _levelTime = ParseHelper::boundedInt(levelData.get("levelTime"), INT32_MIN, MAX_LEVEL_TIME, 0, LOG_CHANNEL,
                                         "level \"levelTime\"");
    _deckCards = ParseHelper::boundedInt(levelData.get("deckCards"), 0, MAX_DECK_CARDS, 0, LOG_CHANNEL, "level \"deckCards\"");
    const platform::Value& objectives = levelData.get("objectives");
    // An unreadable entry is kept as 0 instead of being skipped: entries are looked up by
    // position, and a gap would shift the later ones to another kind.
    for (std::size_t i = 0; i < objectives.size() && objectives.isArray(); ++i)
        _objectives.push_back(fields::toInt(objectives.at(i)));
    // With three entries objectiveEntry(3) returns 0; entries beyond the fourth stay in the list.
    if (_objectives.size() != 4)
        platform::Log::warn(LOG_CHANNEL, "level objectives hold " + std::to_string(_objectives.size()) +
                                             " entries instead of 4; missing ones count as not set");

    const platform::Value& combo = levelData.get("combo");
    if (combo.isObject()) {
        _combo1 = readRewardRow(combo.get("first"));
        _combo2 = readRewardRow(combo.get("second"));
    }
}

LevelDefinition LevelDefinition::fromRecord(const platform::Value& record) {
    return LevelDefinition(record.get("cardsDefinition"), record.get("levelData"));
}

}  // namespace quarryDeal::model
