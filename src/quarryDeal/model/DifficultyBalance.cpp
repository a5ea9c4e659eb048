/*
 * Works out how many cards a level's deck holds and whether it is played in the steered mode.
 * Shared static tables start from the defaults, applySettings and setCountryTuning overwrite parts
 * of them, and computeDeckSize reads them through the lookup methods. A table change reaches only
 * decks computed afterwards, so tuning has to be loaded before a level is sized.
 */
#include "quarryDeal/model/DifficultyBalance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/model/LevelDataFields.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/SuitDefinition.h"

namespace quarryDeal::model {

namespace {
const std::vector<int> DEFAULT_CURVE = {0, 0, 1, 1, 2, 0, 1, 1, 2, 3, 1, 2, 3, 4, 5, 2, 3, 4, 5, 5};
const std::vector<double> DEFAULT_FAIL = {0,   0,    0.1, 0.15, 0.2, 0.25, 0.3,  0.35, 0.4, 0.5,
                                          0.1, 0.15, 0.2, 0.25, 0.4, 0.35, 0.4, 0.45, 0.5, 0.6};
const std::vector<std::optional<int>> DEFAULT_FUDGE = {0, 1, 1, 2, 2};
const std::vector<std::optional<double>> DEFAULT_DIVIDER = {2, 2.1, 2.1, 2.2, 2.2};
constexpr int DEFAULT_MAX = 30;
constexpr int DEFAULT_MIN = 10;

template <class T>
T entryOr(const std::vector<T>& table, int position, T fallback) {
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) return fallback;
    return table[static_cast<std::size_t>(position)];
}

template <class T>
T optionalEntryOr(const std::vector<std::optional<T>>& table, int position, T fallback) {
    // Two kinds of absence end in the same fallback: a position outside the table and an entry
    // inside it that was left empty.
    return entryOr(table, position, std::optional<T>()).value_or(fallback);
}

template <class T>
void storeAt(std::vector<std::optional<T>>& table, int position, std::optional<T> v) {
    const auto at = static_cast<std::size_t>(position);
    // Skipped positions grow as empty entries: storing at 7 in a table of five leaves 5 and 6 not
    // set.
    if (table.size() <= at) table.resize(at + 1);
    table[at] = v;
}

// Splits "a,b,c" into its pieces, each read as a number (0 when it is none).
std::vector<double> numberPieces(const std::string& text) {
    std::vector<double> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) out.push_back(platform::Value(piece).asNumber(0));
    // getline yields no piece after a final comma, so the last empty one is added here: "1,2,"
    // gives 1, 2, 0.
    if (!text.empty() && text.back() == ',') out.push_back(0);
    return out;
}

// The object of key to value, from either form of the settings.
platform::Value settingsMap(const platform::Value& settings) {
    if (!settings.isArray()) return settings;
    platform::Value map = platform::Value::object();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const platform::Value& pair = settings.at(i);
        if (pair.isObject() && pair.has("k")) map.set(pair.get("k").asString(), pair.get("v"));
    }
    return map;
}
}  // namespace

// The DEFAULT tables must stay above these definitions: objects in one source file are initialised
// in order of definition, and these copy them.
std::vector<int> DifficultyBalance::LEVELSDIFFICULTYCURVE = DEFAULT_CURVE;
std::vector<double> DifficultyBalance::FORCEFAILPROB = DEFAULT_FAIL;
std::vector<std::optional<int>> DifficultyBalance::COUNTRYFUDGE = DEFAULT_FUDGE;
std::vector<std::optional<double>> DifficultyBalance::COUNTRYCARDDIVIDER = DEFAULT_DIVIDER;
int DifficultyBalance::MAXCARDSINDECK = DEFAULT_MAX;
int DifficultyBalance::MINCARDSINDECK = DEFAULT_MIN;

void DifficultyBalance::resetForTests() {
    LEVELSDIFFICULTYCURVE = DEFAULT_CURVE;
    FORCEFAILPROB = DEFAULT_FAIL;
    COUNTRYFUDGE = DEFAULT_FUDGE;
    COUNTRYCARDDIVIDER = DEFAULT_DIVIDER;
    MAXCARDSINDECK = DEFAULT_MAX;
    MINCARDSINDECK = DEFAULT_MIN;
}

void DifficultyBalance::applySettings(const platform::Value& settings) {
    const platform::Value map = settingsMap(settings);
    const int most = LevelDefinition::MAX_DECK_CARDS;
    MAXCARDSINDECK = config::ParseHelper::boundedInt(map.get("MAXCARDSINDECK"), 0, most, 0, "minigame",
                                                    "setting \"MAXCARDSINDECK\"");
    MINCARDSINDECK = config::ParseHelper::boundedInt(map.get("MINCARDSINDECK"), 0, most, 0, "minigame",
                                                    "setting \"MINCARDSINDECK\"");
    if (map.has("LEVELSDIFFICULTYCURVE")) {
        // A key that is present but holds empty text leaves the table empty, so curveAt then gives
        // 0 for every level.
        LEVELSDIFFICULTYCURVE.clear();
        for (double d : numberPieces(map.get("LEVELSDIFFICULTYCURVE").asString()))
            LEVELSDIFFICULTYCURVE.push_back(fields::clampToInt32(platform::Value(d).asInt(0)));
    }
    if (map.has("FAILPROB")) FORCEFAILPROB = numberPieces(map.get("FAILPROB").asString());
}

void DifficultyBalance::setCountryTuning(int countryID, double deckDivider, int difficulty) {
    if (countryID < 0) return;
    // An unusable divider still overwrites the area's entry, with nothing, so dividerAt falls back
    // to 1.2; the fudge is stored either way.
    const bool usable = std::isfinite(deckDivider) && deckDivider > 0;
    storeAt(COUNTRYCARDDIVIDER, countryID, usable ? std::optional<double>(deckDivider) : std::nullopt);
    storeAt(COUNTRYFUDGE, countryID, std::optional<int>(difficulty));
}

int DifficultyBalance::curveAt(int levelNumber) { return entryOr(LEVELSDIFFICULTYCURVE, levelNumber - 1, 0); }

double DifficultyBalance::failChanceAt(int levelNumber) { return entryOr(FORCEFAILPROB, levelNumber - 1, 0.0); }

int DifficultyBalance::fudgeAt(int countryID) { return optionalEntryOr(COUNTRYFUDGE, countryID, 0); }

double DifficultyBalance::dividerAt(int countryID) {
    const double d = optionalEntryOr(COUNTRYCARDDIVIDER, countryID, FALLBACK_CARD_DIVIDER);
    return std::isfinite(d) && d > 0 ? d : FALLBACK_CARD_DIVIDER;
}

int DifficultyBalance::deckFromBoard(unsigned boardCount, int countryID) {
    const double share = static_cast<double>(boardCount) / dividerAt(countryID);
    // Capped while still a double, because converting one beyond int range is undefined. 30 slots
    // over 2.1 give 14.28, cut to 14.
    return static_cast<int>(std::min(share, static_cast<double>(INT32_MAX)));
}

DifficultyBalance::DeckSize DifficultyBalance::computeDeckSize(const LevelDefinition& level, unsigned boardCount,
                                                               platform::Random& random) {
    const std::int64_t slots = boardCount;
    std::int64_t d = 0;
    DeckSize result;
    if (level.globalLevelNumber() > 2) {
        const int c = level.countryID();
        const std::int64_t fudge = fudgeAt(c);
        d = deckFromBoard(boardCount, c);
        const std::int64_t v = curveAt(level.levelNumber());
        // With the default tables, 30 slots in area 1 at level 5 give 14 - 2 = 12, under the cap
        // of 30 - (1 + 2) = 27 and over the minimum of 10.
        d -= v;
        if (d > MAXCARDSINDECK - (fudge + v)) d = MAXCARDSINDECK - (fudge + v);
        // Comes after the cap, so the minimum wins where the two cross.
        if (d < MINCARDSINDECK) d = MINCARDSINDECK;
        // The draw is made even when the chance is 0, so a seeded sequence advances equally for
        // each such level.
        result.forceFail = random.next() < failChanceAt(level.levelNumber());
    }
    // The level's own size sets a window from 10 below it up to itself. The first two levels
    // arrive with 0, so an own size of 20 gives them 10.
    const std::int64_t own = level.deckCards();
    if (d > own) d = own;
    if (d < own - 10) d = own - 10;
    // Deck and board together make at least one pack, even past the level's own size: 12 with 30
    // slots becomes 22.
    if (d + slots < SuitDefinition::CARDS_IN_DECK) d = SuitDefinition::CARDS_IN_DECK - slots;
    // The deck holds at least the starting hand card, and no more than a level can deal.
    result.cards = static_cast<int>(std::clamp<std::int64_t>(d, 1, LevelDefinition::MAX_DECK_CARDS));
    return result;
}

}  // namespace quarryDeal::model
