/*
 * Checks the way from a level's data to the dealt cards: the data is held to its ranges, the deck
 * is sized, a provider builds a shoe of whole packs, and CardDeal splits it into board, hand, deck
 * and reserve. The sizing reads process-wide tables in DifficultyBalance, which several tests
 * overwrite; the fixture resets them before each test. Shuffles and the steering draw use the
 * shared generator, so tests that compare shoes seed it again right before each build.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "RulesFixture.h"
#include "platform/core/Log.h"
#include "quarryDeal/model/CardDeal.h"
#include "quarryDeal/model/DefaultCardProvider.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/TutorialStep1CardProvider.h"

using namespace quarryDeal::model;
using platform::Value;

namespace {

// The fixture adds nothing of its own, but its base class is needed: without the reset, tables
// changed by one test would alter the deck sizes expected by the next.
class Shoe : public rules_test::RulesTest {};

// A level of `slots` plain face-up slots.
LevelDefinition makeLevel(unsigned slots, int deckCards, int globalLevel, int levelNumber, int countryID) {
    // Slot i lies at x = 10 * i, which lets a test tell from a card's position which slot it was
    // dealt to.
    Value cards = Value::array();
    for (unsigned i = 0; i < slots; ++i)
        cards.push(Value::object({{"x", i * 10}, {"y", 0}, {"childIndex", i}, {"isFaceUp", true}}));
    LevelDefinition level(cards, Value::object({{"deckCards", deckCards}, {"objectives", Value::array({1, 1, 1, 0})}}));
    level.setGlobalLevelNumber(globalLevel);
    level.setLevelNumber(levelNumber);
    level.setCountryID(countryID);
    return level;
}

// The slot count goes in twice, as the level's own slots and as the board size for the
// calculation, so the two agree here.
int deckSize(unsigned slots, int deckCards, int globalLevel, int levelNumber, int countryID) {
    return DifficultyBalance::computeDeckSize(makeLevel(slots, deckCards, globalLevel, levelNumber, countryID), slots,
                                              platform::Random::instance())
        .cards;
}

TEST_F(Shoe, DeckSizesOfTheWorkedExamples) {
    struct Case {
        unsigned slots;
        int deckCards, globalLevel, levelNumber, countryID, want;
    } cases[] = {
        {28, 20, 25, 5, 1, 24},  // 13 - 2 = 11, raised to a whole pack with the board
        {40, 30, 35, 15, 3, 20}, // 18 - 5 = 13, raised to deckCards - 10
        {60, 12, 40, 20, 4, 12}, // 27 - 5 = 22 within the cap 23, lowered to deckCards
        {30, 40, 3, 3, 7, 30},   // no tuning for the area: 30 / 1.2 = 25, - 1, raised to 30
        {20, 15, 1, 1, 0, 32},   // first level of the game: tables skipped, 0 -> 5 -> 52 - 20
        {20, 15, 2, 2, 0, 32},   // second level likewise
        {52, 0, 1, 1, 0, 1},     // a deck size below 1 still holds the hand card
    };
    // The size counts the hand card too, which is why the last case asks for 1 although its 52
    // slots use up a whole pack and its level has no deck cards.
    for (const auto& c : cases)
        EXPECT_EQ(deckSize(c.slots, c.deckCards, c.globalLevel, c.levelNumber, c.countryID), c.want)
            << c.slots << " slots, level " << c.globalLevel;
}

TEST_F(Shoe, BoardShareIsCutAfterFloatingDivision) {
    // Area 3 divides by 2.2; 33 / 2.2 lies just below 15 in 64-bit arithmetic.
    EXPECT_EQ(DifficultyBalance::deckFromBoard(33, 3), 14);
    // On paper 55 / 2.2 is 25 and 66 / 2.2 is 30, but the quotients fall just short and are cut to
    // 24 and 29. Rounding, or dividing in whole numbers, would change these deck sizes.
    EXPECT_EQ(DifficultyBalance::deckFromBoard(55, 3), 24);
    EXPECT_EQ(DifficultyBalance::deckFromBoard(66, 3), 29);
    // The same shares come through the whole sizing once the cap allows them.
    DifficultyBalance::MAXCARDSINDECK = 60;
    // deckCards equals the expected share because it is an upper limit for the size: with 20 in
    // its place the 24 would be lowered to 20.
    EXPECT_EQ(deckSize(55, 24, 10, 1, 3), 24);
    EXPECT_EQ(deckSize(66, 29, 10, 1, 3), 29);
}

TEST_F(Shoe, SteeredModeIsDrawnOnlyBeyondTheSecondLevel) {
    // A probability of 1 for each entry makes the result depend on whether a draw takes place, not
    // on its luck.
    DifficultyBalance::FORCEFAILPROB.assign(20, 1.0);
    auto& random = platform::Random::instance();
    random.seed(5);
    // The first number after the seed is kept as a marker. If sizing level 2 used up a draw, the
    // next number after it would be the second of the sequence and the comparison below would
    // fail.
    const double firstDraw = random.next();

    random.seed(5);
    EXPECT_FALSE(DifficultyBalance::computeDeckSize(makeLevel(30, 20, 2, 2, 0), 30, random).forceFail);
    EXPECT_EQ(random.next(), firstDraw) << "levels 1 and 2 draw nothing";

    EXPECT_TRUE(DifficultyBalance::computeDeckSize(makeLevel(30, 20, 3, 3, 0), 30, random).forceFail);
    DifficultyBalance::FORCEFAILPROB.assign(20, 0.0);
    EXPECT_FALSE(DifficultyBalance::computeDeckSize(makeLevel(30, 20, 3, 3, 0), 30, random).forceFail);
}

TEST_F(Shoe, ShortOrMissingTablesCountAsNotSet) {
    DifficultyBalance::LEVELSDIFFICULTYCURVE = {5};
    DifficultyBalance::FORCEFAILPROB = {};
    // Level 15 of area 3 has no curve entry now: 40 / 2.2 = 18, cap 28, floor 10, no steering.
    auto size = DifficultyBalance::computeDeckSize(makeLevel(40, 18, 15, 15, 3), 40, platform::Random::instance());
    // 40 / 2.2 is cut to 18 and nothing is taken off for the curve. That is also the level's
    // deckCards and lies above the 12 that would fill one pack with the board.
    EXPECT_EQ(size.cards, 18);
    EXPECT_FALSE(size.forceFail);

    // Area 7 tuned while 5 and 6 are not: those use the fallback divider and no fudge.
    DifficultyBalance::setCountryTuning(7, 3.0, 4);
    // Setting area 7 leaves a gap for the areas before it. The gap must read as not set rather
    // than as a divider of 0.
    EXPECT_EQ(DifficultyBalance::fudgeAt(6), 0);
    EXPECT_EQ(DifficultyBalance::dividerAt(6), DifficultyBalance::FALLBACK_CARD_DIVIDER);
    EXPECT_EQ(DifficultyBalance::fudgeAt(7), 4);
    EXPECT_EQ(DifficultyBalance::dividerAt(7), 3.0);
    // A divider of 0 would divide by zero: it counts as not set.
    DifficultyBalance::setCountryTuning(2, 0.0, 1);
    // The 0.0 is passed over for the fallback of 1.2, so 36 / 1.2 = 30.
    EXPECT_EQ(DifficultyBalance::deckFromBoard(36, 2), 30);
}

TEST_F(Shoe, SettingsReplaceTheTables) {
    // Settings may come as rows of k and v with the values as text, or, as further down, as one
    // object keyed by name. Lists are split at the commas, and an entry for the whole-number curve
    // is cut, 2.7 to 2. The key FAILPROB fills FORCEFAILPROB.
    DifficultyBalance::applySettings(Value::array({Value::object({{"k", "MAXCARDSINDECK"}, {"v", "40"}}),
                                                   Value::object({{"k", "LEVELSDIFFICULTYCURVE"}, {"v", "0,1,2.7"}}),
                                                   Value::object({{"k", "FAILPROB"}, {"v", "0,0,0.1"}})}));
    EXPECT_EQ(DifficultyBalance::MAXCARDSINDECK, 40);
    EXPECT_EQ(DifficultyBalance::MINCARDSINDECK, 0) << "an absent number reads as 0";
    EXPECT_EQ(DifficultyBalance::LEVELSDIFFICULTYCURVE, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DifficultyBalance::FORCEFAILPROB, (std::vector<double>{0, 0, 0.1}));

    // Absent settings differ by kind: a missing number becomes 0, while a missing list leaves the
    // table from the call before in place.
    DifficultyBalance::applySettings(Value::object({{"MAXCARDSINDECK", 25}}));
    EXPECT_EQ(DifficultyBalance::MAXCARDSINDECK, 25);
    EXPECT_EQ(DifficultyBalance::LEVELSDIFFICULTYCURVE.size(), 3u) << "an absent list keeps the table";
}

// Sizes, counts and places of a level's data are held to what a level can
// deal and draw; what is no finite number reads as the default. Each with a
// log line.
TEST_F(Shoe, LevelDataBeyondWhatALevelCanDealIsHeld) {
    struct Case {
        const char* label;
        const char* levelData;
        const char* slot;
        // The expected values after holding: deck cards from 0 to 200, jokers from 0 to 50, time
        // from 0 to 86400, x within 100000 and rotation within 3600 degrees to either side. A
        // number written as text is read, such as "30"; "many", "NaN" and true give 0.
        int deckCards, jokers, levelTime;
        double x, degrees;
    };
    const Case cases[] = {
        {"a billion deck cards", R"({"deckCards": 1e9})", R"({"x": 12})", 200, 0, 0, 12, 0},
        {"far past every range", R"({"deckCards": 1e308, "jokerValue": 1e12, "levelTime": 1e300})",
         R"({"x": 1e308, "rotation": -1e308})", 200, 50, 86400, 100000, -3600},
        {"below every range", R"({"deckCards": -5, "jokerValue": -1e308})", R"({"x": -1e9})", 0, 0, 0, -100000, 0},
        {"texts and numbers in texts", R"({"deckCards": "30", "jokerValue": "many", "levelTime": true})",
         R"({"x": "NaN", "rotation": "90"})", 30, 0, 0, 0, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The capture has to exist before the level is built, since the log lines are written
        // during construction.
        platform::LogCapture log;
        const LevelDefinition level(Value::array({Value::parse(c.slot)}), Value::parse(c.levelData));
        EXPECT_EQ(level.deckCards(), c.deckCards);
        EXPECT_EQ(level.jockerAmount(), c.jokers);
        EXPECT_EQ(level.levelTime(), c.levelTime);
        ASSERT_EQ(level.cardsPool().size(), 1u);
        EXPECT_DOUBLE_EQ(level.cardsPool()[0].x, c.x);
        // Slots give the rotation in degrees and the level keeps it in radians, so it is turned
        // back here; the tolerance covers the rounding of both conversions.
        EXPECT_NEAR(level.cardsPool()[0].rotation * 180 / 3.141592653589793, c.degrees, 1e-9);
        EXPECT_TRUE(log.contains("level \"") || log.contains("card slot")) << log.joined();
    }

    // A deal never holds more than a level can deal, nor a board more slots.
    // The level's own deck held to 200, less the ten the balance may take off.
    EXPECT_EQ(deckSize(10, 1'000'000'000, 1, 1, 0), 190);
    Value many = Value::array();
    for (int i = 0; i < 250; ++i) many.push(Value::object({{"x", i}, {"childIndex", i}}));
    platform::LogCapture log;
    EXPECT_EQ(LevelDefinition(many, Value::object()).cardsPool().size(), 200u);
    EXPECT_TRUE(log.contains("250 slots")) << log.joined();

    // The text 1e999 is beyond the range of a double, so it is no finite number and reads as 0,
    // whereas 1e9 is finite and is held to the upper limit.
    DifficultyBalance::applySettings(Value::object({{"MAXCARDSINDECK", 1e9}, {"MINCARDSINDECK", "1e999"}}));
    EXPECT_EQ(DifficultyBalance::MAXCARDSINDECK, LevelDefinition::MAX_DECK_CARDS);
    EXPECT_EQ(DifficultyBalance::MINCARDSINDECK, 0);
}

TEST_F(Shoe, WholePacksRunAceToKingSuitBySuit) {
    CardList packs = DefaultCardProvider::orderedPacks(2);
    ASSERT_EQ(packs.size(), 104u);
    // A card's index is 52 * pack + 13 * suit + rank, counted from 0. Index 38 is 2 * 13 + 12, the
    // king of the third suit, and 52 starts the second pack.
    EXPECT_EQ(packs[0]->cardName + packs[0]->cardSuit, "AACORN");
    EXPECT_EQ(packs[12]->cardName + packs[12]->cardSuit, "KACORN");
    EXPECT_EQ(packs[13]->cardName + packs[13]->cardSuit, "AHEART");
    EXPECT_EQ(packs[38]->cardName + packs[38]->cardSuit, "KKIER");
    EXPECT_EQ(packs[51]->cardName + packs[51]->cardSuit, "KPIK");
    EXPECT_EQ(packs[52]->cardName + packs[52]->cardSuit, "AACORN");

    DefaultCardProvider provider;
    // Deck and board together decide the number of packs: 24 + 28 = 52 fits one exactly, and one
    // card more takes a second.
    EXPECT_EQ(provider.buildSuits(24, 28).size(), 52u);
    EXPECT_EQ(provider.buildSuits(25, 28).size(), 104u);
    std::set<std::string> fresh;
    for (const auto& c : provider.generateNextCards()) fresh.insert(c->cardName + c->cardSuit);
    EXPECT_EQ(fresh.size(), 52u) << "a fresh pack holds every card once";
}

TEST_F(Shoe, ASeedAlwaysDealsTheSameShoe) {
    auto names = [](const CardList& cards) {
        std::string s;
        for (const auto& c : cards) s += c->cardName + c->cardSuit + ",";
        return s;
    };
    DefaultCardProvider provider;
    platform::Random::instance().seed(77);
    const std::string first = names(provider.buildSuits(20, 40));
    platform::Random::instance().seed(77);
    EXPECT_EQ(names(provider.buildSuits(20, 40)), first);
    // 20 + 40 = 60 cards take two packs, the same cards as in the ordered packs, so the texts can
    // differ only through the shuffle.
    EXPECT_NE(names(DefaultCardProvider::orderedPacks(2)), first);
}

TEST_F(Shoe, DealFillsBoardHandDeckAndReserveFromTheFront) {
    LevelDefinition level = makeLevel(40, 30, 35, 15, 3);
    DefaultCardProvider provider;
    platform::Random::instance().seed(9);
    CardList shoe = provider.buildSuits(25, 40);
    // The same seed makes deal build the same shoe as the one kept above, provided that it asks
    // for 20 + 5 = 25 cards and 40 slots. The kept shoe then serves as the map of where each card
    // must go.
    platform::Random::instance().seed(9);
    CardDeal deal = CardDeal::deal(provider, level, 20, 5);

    ASSERT_EQ(deal.board.size(), 40u);
    ASSERT_EQ(deal.deck.size(), 24u);
    // Of 104 cards, 40 go to the board, 1 to the hand and 24 to the deck, which leaves 39. In the
    // shoe these are the indexes 0 to 39, 40, 41 to 64 and 65 onwards.
    ASSERT_EQ(deal.reserve.size(), 39u);
    ASSERT_TRUE(deal.hand);
    // The two shoes are separate builds with card objects of their own, so cards are compared by
    // name and suit and not by pointer.
    auto same = [](const CardPtr& a, const CardPtr& b) { return a->cardName == b->cardName && a->cardSuit == b->cardSuit; };
    EXPECT_TRUE(same(deal.board[0], shoe[0]));
    EXPECT_EQ(deal.board[39]->cardPositionX, 390) << "board card i lies in slot i";
    EXPECT_TRUE(same(deal.hand, shoe[40]));
    // The deck is drawn from its back, so it holds its part of the shoe in reverse.
    EXPECT_TRUE(same(deal.deck.back(), shoe[41])) << "the first deck card is drawn first";
    EXPECT_TRUE(same(deal.deck.front(), shoe[64]));
    EXPECT_TRUE(same(deal.reserve.front(), shoe[65]));
}

// A provider that hands out too short a shoe.
class ShortProvider : public DefaultCardProvider {
public:
    // Both arguments are ignored: however many cards are asked for, the shoe holds 52.
    CardList buildSuits(int, unsigned) override { return DefaultCardProvider::orderedPacks(1); }
};

TEST_F(Shoe, DealNeverRunsOutOfCards) {
    ShortProvider provider;
    // The board uses up all 52 cards, so the hand card has to come from beyond the shoe.
    CardDeal deal = CardDeal::deal(provider, makeLevel(52, 0, 1, 1, 0), 0, 0);
    EXPECT_EQ(deal.board.size(), 52u);
    EXPECT_TRUE(deal.hand) << "a deck size of 0 still deals the hand card";
    EXPECT_TRUE(deal.deck.empty());

    CardDeal longer = CardDeal::deal(provider, makeLevel(40, 30, 35, 15, 3), 30, 0);
    // Board and deck size ask for 40 + 30 = 70 cards, 18 more than the shoe has. One of the 30 is
    // the hand card, which leaves 29.
    EXPECT_EQ(longer.deck.size(), 29u);
    EXPECT_TRUE(longer.hand);
}

TEST_F(Shoe, ReserveRefillsWithAFreshPack) {
    DefaultCardProvider provider;
    CardList reserve;
    // An empty reserve is filled with a pack of 52 before the card is taken, hence the 51 left.
    CardPtr first = CardDeal::getNextCard(reserve, provider);
    ASSERT_TRUE(first);
    EXPECT_EQ(reserve.size(), 51u);
    // Kept before the call, because taking the card removes it from the reserve.
    CardPtr last = reserve.back();
    EXPECT_EQ(CardDeal::getNextCard(reserve, provider), last) << "the last card is taken first";
}

TEST_F(Shoe, JokersAreAcornOrHeart) {
    DefaultCardProvider provider;
    std::map<std::string, int> suits;
    for (int i = 0; i < 200; ++i) {
        CardPtr j = provider.getNewJocker();
        EXPECT_TRUE(j->isJoker());
        ++suits[j->cardSuit];
    }
    // The size is checked before the lookups below, since operator[] on a map would add a missing
    // suit and hide its absence.
    EXPECT_EQ(suits.size(), 2u);
    EXPECT_GT(suits["ACORN"], 0);
    EXPECT_GT(suits["HEART"], 0);
}

TEST_F(Shoe, ScriptedShoeForcesListedRanksKeepingSuits) {
    platform::Random::instance().seed(3);
    CardList plain = DefaultCardProvider().buildSuits(10, 20);
    // The keys are positions in the shoe, counted from 0. Of these, "52" lies past the last card
    // and "x" is no number; both must be passed over without growing the shoe.
    TutorialStep1CardProvider scripted(
        Value::object({{"0", "A"}, {"1", "K"}, {"5", "Jocker"}, {"7", "Ace"}, {"52", "Q"}, {"x", "2"}}));
    platform::Random::instance().seed(3);
    CardList shoe = scripted.buildSuits(10, 20);

    ASSERT_EQ(shoe.size(), 52u);
    EXPECT_EQ(shoe[0]->cardName, "A");
    // The unscripted shoe from the same seed shows which suit the card had before its rank was
    // replaced.
    EXPECT_EQ(shoe[0]->cardSuit, plain[0]->cardSuit);
    EXPECT_EQ(shoe[1]->cardName, "K");
    EXPECT_TRUE(shoe[5]->isJoker());
    EXPECT_EQ(shoe[7]->cardName, plain[7]->cardName) << "an unknown rank name changes nothing";
    EXPECT_EQ(shoe[8]->cardName, plain[8]->cardName);
}

}  // namespace
