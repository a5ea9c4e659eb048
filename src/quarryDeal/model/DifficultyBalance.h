// Deck-size and steered-mode tuning tables, shared by every level. They hold
// their defaults until the start-up data replace them (applySettings,
// setCountryTuning). Reads past the end of a table, and entries that were
// never set, count as not set: 0 for the curve, the fudge and the fail
// chance, the fallback divider for the divider.
#pragma once

#include <optional>
#include <vector>

namespace platform {
class Random;
class Value;
}  // namespace platform

namespace quarryDeal::model {

class LevelDefinition;

class DifficultyBalance {
public:
    // Deck lowering per level number within the area, minus 1.
    static std::vector<int> LEVELSDIFFICULTYCURVE;
    // Chance of the steered mode per level number within the area, minus 1.
    static std::vector<double> FORCEFAILPROB;
    // Deck cap lowering per area order number.
    static std::vector<std::optional<int>> COUNTRYFUDGE;
    // Board slots per deck card per area order number.
    static std::vector<std::optional<double>> COUNTRYCARDDIVIDER;
    static int MAXCARDSINDECK;
    static int MINCARDSINDECK;

    // Divider used for an area that has none.
    static constexpr double FALLBACK_CARD_DIVIDER = 1.2;

    // Back to the built-in tables.
    static void resetForTests();

    // Takes the deck-size keys from the settings: either the list of {k, v}
    // pairs of the start-up data or an object of key to value. The two
    // numbers read an absent key as 0, like every other setting; an absent
    // "LEVELSDIFFICULTYCURVE" or "FAILPROB" keeps the table in force.
    static void applySettings(const platform::Value& settings);
    // An area's divider and fudge, stored at its order number. Negative
    // order numbers are ignored; a divider that is not above 0 is not set.
    static void setCountryTuning(int countryID, double deckDivider, int difficulty);

    static int curveAt(int levelNumber);
    static double failChanceAt(int levelNumber);
    static int fudgeAt(int countryID);
    static double dividerAt(int countryID);

    // The first deck size of an area's board: the integer part of the slots
    // over the area's divider, divided in 64-bit floating point.
    static int deckFromBoard(unsigned boardCount, int countryID);

    struct DeckSize {
        int cards = 1;           // D: the hand card and the deck, at least 1
        bool forceFail = false;  // the level is played in the steered mode
    };
    // The deck size of a level with `boardCount` slots. Draws one random
    // number, for the steered mode, for levels beyond the game's second.
    static DeckSize computeDeckSize(const LevelDefinition& level, unsigned boardCount, platform::Random& random);
};

}  // namespace quarryDeal::model
