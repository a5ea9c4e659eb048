/*
 * Checks the card rules and the parsing of level data on plain objects. Ranks and suits are
 * zero-based indexes into name tables: rank 0 is the ace, 12 the king and 13 the joker. Levels are
 * built from Value objects that mix numbers, texts and booleans, so the cases also fix how loosely
 * typed settings are converted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RulesFixture.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/LevelDefinition.h"

using namespace quarryDeal::model;
using platform::Value;

namespace {

TEST(Card, NewCardTakesRankAndSuitNamesAndDefaults) {
    // Rank 12 is the thirteenth name, K, and suit 2 is the third, KIER.
    Card k(12, 2);
    EXPECT_EQ(k.cardName, "K");
    EXPECT_EQ(k.cardSuit, "KIER");
    EXPECT_TRUE(k.isActive);
    EXPECT_FALSE(k.isSpecialCard);
    EXPECT_EQ(k.specialType, "");
    EXPECT_FALSE(k.isLevelObjective());

    Card joker(13, 1);
    EXPECT_TRUE(joker.isJoker());
    EXPECT_EQ(joker.cardName, "Jocker");
    // Indexes outside the tables give empty names rather than a read past them.
    Card odd(20, 9);
    EXPECT_EQ(odd.cardName, "");
    EXPECT_EQ(odd.cardSuit, "");
}

TEST(Card, SlotPlacesAreCutTowardZeroAndRotationToTwoDecimals) {
    // The negative case tells cutting from rounding: -45 degrees is about -0.785 radians, which is
    // cut to -0.78 but would round to -0.79. Likewise -5.5 becomes -5, where rounding down would
    // give -6.
    struct Case {
        double x, degrees;
        double wantX, wantRotation;
    } cases[] = {{123.9, 30, 123, 0.52}, {-5.5, -45, -5, -0.78}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        CardDefinition slot = CardDefinition::fromValue(Value::object({{"x", c.x}, {"rotation", c.degrees}}));
        // The rank is set here and must survive taking over the slot, which supplies the place.
        // Rank 3 is named 4 because the ace is 0.
        Card card(3, 0);
        card.initWithBoardDefinition(slot);
        EXPECT_EQ(card.cardPositionX, c.wantX) << c.x;
        EXPECT_NEAR(card.rotation(), c.wantRotation, 1e-12) << c.degrees;
        EXPECT_EQ(card.cardName, "4") << "the rank stays the card's";
    }
}

TEST(Card, MatchRule) {
    // The two cards get suits 0 and 3 below, so each match also shows that the suits need not
    // agree.
    struct Case {
        unsigned hand, played;
        bool match;
    } cases[] = {
        {0, 1, true},   {0, 12, true},  {0, 11, false},  // ace: two and king, not queen
        {12, 11, true}, {12, 0, true},  {12, 1, false},  // king: queen and ace, not two
        {5, 4, true},   {5, 6, true},   {5, 5, false},   {5, 7, false},
        {13, 7, true},  {7, 13, true},  {13, 13, true},  // a joker matches anything
    };
    for (const auto& c : cases)
        EXPECT_EQ(Card::matches(Card(c.hand, 0), Card(c.played, 3)), c.match) << c.hand << " <- " << c.played;
}

TEST(Card, MatchingRanksWrapOnlyBetweenKingAndAce) {
    // The lower neighbour comes first, also across the wrap: the ace gives king and then two, so
    // 12 stands before 1.
    EXPECT_EQ(Card::matchingRanks(6), (std::array<unsigned, 2>{5, 7}));
    EXPECT_EQ(Card::matchingRanks(0), (std::array<unsigned, 2>{12, 1}));
    EXPECT_EQ(Card::matchingRanks(12), (std::array<unsigned, 2>{11, 0}));
}

TEST(NameTables, LookUps) {
    EXPECT_EQ(CardMap::rankIndexOf("10"), 9);
    EXPECT_EQ(CardMap::rankIndexOf("Jocker"), 13);
    // Names are found only by the table's exact spelling, and an unknown one gives -1.
    EXPECT_EQ(CardMap::rankIndexOf("Joker"), -1);
    EXPECT_EQ(CardMap::suitIndexOf("PIK"), 3);
    EXPECT_EQ(BoosterNames::indexOf("booster_3"), 3);
    EXPECT_EQ(BoosterNames::indexOf("booster_5"), -1);
}

// Makes one slot record. The slot with childIndex 2 is the level objective, and the fixed
// specialIndex of 7 shows that the field is carried over.
Value slot(int childIndex, double x, bool special = false, const char* type = "NONE") {
    return Value::object({{"x", x},
                          {"y", 10},
                          {"rotation", 0},
                          {"childIndex", childIndex},
                          {"isFaceUp", true},
                          {"isObjective", childIndex == 2},
                          {"isSpecial", special},
                          {"specialType", type},
                          {"specialIndex", 7}});
}

TEST(LevelDefinition, ParsesLayoutAndSettings) {
    // The slots are given in the order 3, 1, 2, and each x is ten times its childIndex, so the x
    // values alone reveal whether they were sorted. Slot 3 is flagged special but has type NONE,
    // which must win over the flag.
    Value cards = Value::array({slot(3, 30, true, "NONE"), slot(1, 10, true, "ON_FIRE"), slot(2, 20)});
    // Values come as number and as text, and addCard as 0, as true or not at all.
    Value combo = Value::object(
        {{"first", Value::array({Value::object({{"bonus", "points"}, {"value", 10}, {"addCard", 0}}),
                                 Value::object({{"bonus", "card"}, {"value", "1"}, {"addCard", true}})})},
         {"second", Value::array({Value::object({{"bonus", "coins"}, {"value", 12.7}})})}});
    // The level time of 90.9 is cut to 90, and deckCards is given as text but must read as the
    // number 20.
    Value data = Value::object({{"jokerValue", 2},
                                {"levelTime", 90.9},
                                {"deckCards", "20"},
                                {"objectives", Value::array({1, 0, 500, 1})},
                                {"combo", combo}});
    LevelDefinition level(cards, data);

    ASSERT_EQ(level.cardsPool().size(), 3u);
    EXPECT_EQ(level.cardsPool()[0].x, 10) << "slots are dealt in childIndex order";
    EXPECT_EQ(level.cardsPool()[1].x, 20);
    EXPECT_EQ(level.cardsPool()[2].x, 30);
    EXPECT_TRUE(level.cardsPool()[0].isSpecialCard);
    EXPECT_FALSE(level.cardsPool()[2].isSpecialCard) << "type NONE is a plain card";
    EXPECT_TRUE(level.cardsPool()[1].isLevelObjective);
    EXPECT_EQ(level.cardsPool()[0].specialIndex, 7);

    EXPECT_EQ(level.jockerAmount(), 2);
    EXPECT_EQ(level.levelTime(), 90);
    EXPECT_EQ(level.deckCards(), 20);
    EXPECT_EQ(level.objectives(), (std::vector<int>{1, 0, 500, 1}));

    // A fatal check, because the lines after it index into the list.
    ASSERT_EQ(level.combo1().size(), 2u);
    EXPECT_EQ(level.combo1()[1]->bonusType, "card");
    EXPECT_EQ(level.combo1()[1]->index, 1u);
    EXPECT_TRUE(level.combo1()[1]->addCard);
    EXPECT_FALSE(level.combo1()[0]->addCard);
    ASSERT_EQ(level.combo2().size(), 1u);
    EXPECT_EQ(level.combo2()[0]->intValue(), 12);
}

TEST(LevelDefinition, MissingPartsReadAsEmptyAndShortObjectivesAsNotSet) {
    // The record has no cards and no combo, and its objectives stop after two entries. Reading
    // entries 2 and 3 must then give 0 rather than reach past the list.
    LevelDefinition level = LevelDefinition::fromRecord(
        Value::object({{"levelData", Value::object({{"objectives", Value::array({1, 0})}})}}));
    EXPECT_TRUE(level.cardsPool().empty());
    EXPECT_TRUE(level.combo1().empty());
    EXPECT_TRUE(level.combo2().empty());
    EXPECT_EQ(level.objectiveEntry(0), 1);
    EXPECT_EQ(level.objectiveEntry(2), 0);
    EXPECT_EQ(level.objectiveEntry(3), 0);
    EXPECT_EQ(level.levelTime(), 0);
}

TEST(ComboThreshold, ValueReadsAsWholeNumber) {
    EXPECT_EQ(ComboThreshold("points", "20", false, 0).intValue(), 20);
    // Cut toward zero, so -7.9 gives -7 and not -8. Text that is no number reads as 0.
    EXPECT_EQ(ComboThreshold("points", "-7.9", false, 0).intValue(), -7);
    EXPECT_EQ(ComboThreshold("points", "many", false, 0).intValue(), 0);
}

}  // namespace
