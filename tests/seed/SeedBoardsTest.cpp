// Every level of the shipped seed dealt by the game's own models with a
// fixed seed, and its dealt board looked at through the cover rule: one
// table row per rule, run over all levels; then the fixed deals of the
// first two levels against their boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "SeedData.h"
#include "platform/core/Random.h"
#include "quarryDeal/config/AssetConstants.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/CardDeal.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/DefaultCardProvider.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/model/TutorialStep1CardProvider.h"
#include "quarryDeal/view/CoverRule.h"

namespace seed_test {
namespace {

using quarryDeal::model::Card;
using quarryDeal::model::CardDeal;
using quarryDeal::model::CardList;
using quarryDeal::model::DifficultyBalance;
using quarryDeal::model::LevelDefinition;
using quarryDeal::model::SpecialTypes;
using quarryDeal::view::CoverRule;

// A fixed seed makes the random deals the same on each run, so a level that fails a check fails it
// again.
constexpr std::uint64_t DEAL_SEED = 20240611;

// A level as the game sets it up: its definition with the identity the map
// gives it, its deck size and its deal.
struct Dealt {
    // The parts are filled in this order by SeedBoards::deal, as each needs the one before: the
    // level gives the deck size, both give the deal, and the dealt board gives the cover rule.
    LevelDefinition level;
    // Counts the hand card as well, so the deck itself holds one card less.
    int deckSize = 0;
    CardDeal deal;
    // Precomputed from the full board. Later calls pass the list of cards still lying there, which
    // may be shorter.
    CoverRule cover;
};

// Dirty and fly-covered cards cannot be played as they lie. Sponge cards and cards on fire do not
// count as locked.
bool locked(const Card& c) {
    return c.carriesSpecial(SpecialTypes::SPECIAL_CARD_DIRTY) || c.carriesSpecial(SpecialTypes::SPECIAL_CARD_FLY);
}

// The first card in board order that may be played onto the hand card.
std::shared_ptr<Card> playable(const Dealt& d, const CardList& board, const Card& hand) {
    // Four conditions must hold together: face up, not locked, uncovered by the cards still in the
    // list, and matching the hand card.
    for (const auto& card : board)
        if (card->isActive && !locked(*card) && d.cover.isCardOnTop(board, *card) && Card::matches(hand, *card))
            return card;
    // Null ends the loop in playRun.
    return nullptr;
}

// Takes playable cards one after the other, turning up every card left
// uncovered after each; gives how many were taken.
int playRun(const Dealt& d, CardList& board, std::shared_ptr<Card>& hand) {
    // Changes the caller's board and hand in place. The run is greedy: it takes the first card
    // that fits and never goes back to try another, so it follows one line of play and does not
    // look for the longest.
    int taken = 0;
    // Each round removes a card, so the loop ends at the latest when the board is empty.
    while (auto card = playable(d, board, *hand)) {
        board.erase(std::find(board.begin(), board.end(), card));
        hand = card;
        ++taken;
        // Must come after the erase: a card that only the taken one covered counts as uncovered
        // from now on and may be the next to fit.
        for (const auto& left : board)
            if (d.cover.isCardOnTop(board, *left)) left->isActive = true;
    }
    return taken;
}

// Dealing depends on global settings, balance tables and the random generator. This fixture loads
// them from the seed before a test and puts the defaults back afterwards.
class SeedBoards : public ::testing::Test {
protected:
    void SetUp() override {
        const SeedData& data = SeedData::get();
        // A fatal failure in SetUp skips the test body, so no check runs on data that did not
        // load.
        ASSERT_TRUE(data.loadProblems.empty()) << data.loadProblems;
        // Defaults come first, so a setting that the seed leaves out has its default and not a
        // value from an earlier test.
        quarryDeal::config::GameSettings::resetToDefaults();
        DifficultyBalance::resetForTests();
        quarryDeal::config::GameSettings::applySettingsList(data.seed.get("x_settings"));
        DifficultyBalance::applySettings(data.seed.get("x_settings"));
        // The tuning is stored under the area's x_order, the number that deal() passes on as the
        // country id. A field that is missing counts as 0.
        for (const auto& [name, area] : data.areas)
            DifficultyBalance::setCountryTuning(static_cast<int>(area->get("x_order").asInt(0)),
                                                area->get("x_deckdiv").asNumber(0),
                                                static_cast<int>(area->get("x_difficulty").asInt(0)));
        // Seeded once per test, not per level: the levels of one test draw from the same random
        // stream, so a level's deal can depend on those dealt before it.
        platform::Random::instance().seed(DEAL_SEED);
    }
    void TearDown() override {
        quarryDeal::config::GameSettings::resetToDefaults();
        DifficultyBalance::resetForTests();
    }

    static std::unique_ptr<Dealt> deal(const LevelRef& ref) {
        auto d = std::make_unique<Dealt>();
        // The record does not know its place on the map. The setters below add it, and they must
        // run before the deck size is computed and the cards are dealt.
        d->level = LevelDefinition::fromRecord(*ref.record);
        d->level.setCountryName(ref.area);
        d->level.setCountryID(ref.areaOrder);
        d->level.setLevelNumber(ref.number);
        d->level.setGlobalLevelNumber(ref.globalNumber);
        d->level.setLevelName("level_" + std::to_string(ref.number));
        const auto slots = static_cast<unsigned>(d->level.cardsPool().size());
        // The size is worked out from the balance tables here, not read from the level's
        // deckCards, so that a check can compare the two.
        d->deckSize = DifficultyBalance::computeDeckSize(d->level, slots, platform::Random::instance()).cards;
        // The first two levels are dealt from the tutorial's fixed deals.
        const Value& fixed = SeedData::get().tutorialDeals.get(ref.area + "_" + d->level.levelName());
        // The key joins area and level name, as in "area1_level_2". For a level without a fixed
        // deal the lookup gives no object and the default provider deals.
        std::unique_ptr<quarryDeal::model::ICardProvider> provider;
        if (fixed.isObject()) provider = std::make_unique<quarryDeal::model::TutorialStep1CardProvider>(fixed);
        else provider = std::make_unique<quarryDeal::model::DefaultCardProvider>();
        d->deal = CardDeal::deal(*provider, d->level, d->deckSize, 0);
        // Needs the dealt board, so it has to follow the deal. The checks ask this rule which
        // cards lie open.
        d->cover.precompute(d->deal.board);
        return d;
    }
};

// ---- the checks over every dealt level ---------------------------------------

void dealsTheWholeLevel(const LevelRef& ref, const Dealt& d, Problems& p) {
    // The test for an empty pool is needed as well: a level with no slots would deal no cards and
    // the sizes would agree.
    if (d.deal.board.size() != d.level.cardsPool().size() || d.level.cardsPool().empty())
        p.add(ref.where(), "deals " + std::to_string(d.deal.board.size()) + " board cards for " +
                               std::to_string(d.level.cardsPool().size()) + " slots");
    if (!d.deal.hand) p.add(ref.where(), "deals no hand card");
    // The hand card is part of the deck size: a size of 20 means 19 deck cards and the hand card.
    // Adding 1 on the left avoids subtracting from a size of 0.
    if (d.deal.deck.size() + 1 != static_cast<std::size_t>(d.deckSize))
        p.add(ref.where(), "deals " + std::to_string(d.deal.deck.size()) + " deck cards for a deck size of " +
                               std::to_string(d.deckSize));
}

void deckSizeFollowsFromTheBoardAndTables(const LevelRef& ref, const Dealt& d, Problems& p) {
    // The level carries its own deckCards, while deal() computes the size from the tables. They
    // drift apart when a board or a table changes and the stored number does not.
    if (d.deckSize != d.level.deckCards())
        p.add(ref.where(), "the tables give a deck of " + std::to_string(d.deckSize) + " but deckCards is " +
                               std::to_string(d.level.deckCards()) + " (rebuild the seed after changing a board)");
}

void startsWithAPlayableCard(const LevelRef& ref, const Dealt& d, Problems& p) {
    // One open card is enough. It need not match the hand card, since the player can draw until
    // something fits.
    for (const auto& card : d.deal.board)
        if (card->isActive && !locked(*card) && d.cover.isCardOnTop(d.deal.board, *card)) return;
    p.add(ref.where(), "no face-up, uncovered card free of dirt and flies at the deal");
}

void specialCardsCanAllBeCleared(const LevelRef& ref, const Dealt& d, Problems& p) {
    const CardList& board = d.deal.board;
    const std::size_t n = board.size();
    // Each fly-covered card needs a sponge of its own: three flies with two sponges are reported,
    // two with two are not.
    int flies = 0, sponges = 0;
    for (const auto& c : board) {
        flies += c->carriesSpecial(SpecialTypes::SPECIAL_CARD_FLY);
        sponges += c->carriesSpecial(SpecialTypes::SPECIAL_CARD_FLY_FLAP);
    }
    if (flies > sponges)
        p.add(ref.where(), std::to_string(flies) + " fly-covered cards but only " + std::to_string(sponges) + " sponges");
    // A dirty or fly-covered card that lies, directly or through other cards,
    // over a dirty, fly-covered or sponge card holds both back for good.
    for (std::size_t top = 0; top < n; ++top) {
        // The walk starts from locked cards alone, because a card that can be played does not hold
        // back what lies under it for good.
        if (!locked(*board[top])) continue;
        std::vector<bool> under(n, false);
        // Cards whose own undersides still have to be looked at. Each is pushed once, when it is
        // first marked in under, so the walk ends.
        std::vector<std::size_t> open = {top};
        while (!open.empty()) {
            const std::size_t upper = open.back();
            open.pop_back();
            // A card can cover those earlier in the board list only, so lower slots are enough. If
            // slot 7 covers 4 and 4 covers 2, then 2 is marked as under 7 even where 7 does not
            // touch it.
            for (std::size_t lower = 0; lower < upper; ++lower)
                if (!under[lower] && d.cover.covers(*board[upper], *board[lower])) {
                    under[lower] = true;
                    open.push_back(lower);
                }
        }
        // The starting card is never marked, since the walk goes to lower slots only. Cards on
        // fire are left out: lying under a locked card does not make them a dead end.
        for (std::size_t i = 0; i < n; ++i)
            if (under[i] && board[i]->isSpecialCard && board[i]->specialType != SpecialTypes::SPECIAL_CARD_ON_FIRE)
                p.add(ref.where(), "the " + board[top]->specialType + " card in slot " + std::to_string(top) +
                                       " lies over the " + board[i]->specialType + " card in slot " +
                                       std::to_string(i) + "; neither can ever be cleared");
    }
}

void cardsLieInsideTheFreeBoard(const LevelRef& ref, const Dealt& d, Problems& p) {
    const BoardArea area = freeBoardArea(SeedData::get());
    const double scale = quarryDeal::config::GlobalConfig::SCALE_FACTOR;
    // Texture sizes are divided by the scale factor to bring them into the units of the card
    // positions.
    const double w = quarryDeal::config::CARD_TEXTURE_WIDTH / scale, h = quarryDeal::config::CARD_TEXTURE_HEIGHT / scale;
    for (std::size_t i = 0; i < d.deal.board.size(); ++i) {
        const Card& c = *d.deal.board[i];
        // Absolute values make the result hold for any angle, whichever way the card is turned.
        const double cs = std::fabs(std::cos(c.rotation())), sn = std::fabs(std::sin(c.rotation()));
        // Half the width and height of the upright box around the turned card. Unturned they are
        // w/2 and h/2; after a quarter turn they swap to h/2 and w/2.
        const double hx = cs * w / 2 + sn * h / 2, hy = sn * w / 2 + cs * h / 2;
        // The position is the card's centre. Both comparisons are strict, so a card that just
        // touches the edge still lies inside: centre 100 with half width 30 passes for a left edge
        // of 70.
        if (c.cardPositionX - hx < area.left || c.cardPositionX + hx > area.right ||
            c.cardPositionY - hy < area.top || c.cardPositionY + hy > area.bottom)
            p.add(ref.where(), "the card in slot " + std::to_string(i) + " at (" + std::to_string(int(c.cardPositionX)) +
                                   ", " + std::to_string(int(c.cardPositionY)) + ") reaches beyond the free board " +
                                   "(y " + std::to_string(int(area.top)) + " to " + std::to_string(int(area.bottom)) + ")");
    }
}

struct BoardCheck {
    const char* name;
    // A plain function pointer, so a check keeps no state between levels and reports through
    // Problems.
    void (*run)(const LevelRef&, const Dealt&, Problems&);
};
// GoogleTest finds this by its name and argument type and prints the check's name instead of the
// struct's raw bytes.
void PrintTo(const BoardCheck& check, std::ostream* out) { *out << check.name; }

// A new rule needs a function and a row here. The name becomes part of the test's name, so it must
// be unique and made of letters and digits.
const BoardCheck BOARD_CHECKS[] = {
    {"DealsTheWholeLevel", dealsTheWholeLevel},
    {"DeckSizeFollowsFromTheBoardAndTables", deckSizeFollowsFromTheBoardAndTables},
    {"StartsWithAPlayableCard", startsWithAPlayableCard},
    {"SpecialCardsCanAllBeCleared", specialCardsCanAllBeCleared},
    {"CardsLieInsideTheFreeBoard", cardsLieInsideTheFreeBoard},
};

// TEST_P needs the parameter interface; the fixture half brings the settings and deal().
class SeedBoardCheck : public SeedBoards, public ::testing::WithParamInterface<BoardCheck> {};

TEST_P(SeedBoardCheck, HoldsOnEveryLevel) {
    const SeedData& data = SeedData::get();
    // With no levels the loop would check nothing and the test would pass.
    ASSERT_FALSE(data.levels.empty());
    Problems problems;
    // Each level is dealt anew for each check. The dealt level is a temporary that lives until run
    // returns, so a check must not keep a reference to it.
    for (const auto& ref : data.levels) GetParam().run(ref, *deal(ref), problems);
    EXPECT_TRUE(problems.empty()) << problems.report();
}

INSTANTIATE_TEST_SUITE_P(Seed, SeedBoardCheck, ::testing::ValuesIn(BOARD_CHECKS),
                         [](const ::testing::TestParamInfo<BoardCheck>& info) { return std::string(info.param.name); });

TEST_F(SeedBoards, FreeBoardComesFromTheSceneAndTheTopBar) {
    const BoardArea area = freeBoardArea(SeedData::get());
    // A top of 0 or a bottom of 600 would mean that the area was never narrowed by the screen's
    // own elements, and the check on card positions would let too much through.
    EXPECT_GT(area.top, 0) << "the top bar's level elements were not found";
    EXPECT_LT(area.bottom, 600) << "the card-game scene's controls were not found";
    // Room for at least two card heights guards against an area that was narrowed too far.
    EXPECT_GT(area.bottom - area.top, 2 * quarryDeal::config::CARD_TEXTURE_HEIGHT / 1.28);
}

// ---- the fixed deals of the first two levels ----------------------------------

TEST_F(SeedBoards, TutorialDealsLieWithinTheFirstTwoLevels) {
    const SeedData& data = SeedData::get();
    Problems p;
    // Without this a missing table would have no keys and pass unchecked.
    ASSERT_TRUE(data.tutorialDeals.isObject());
    for (const auto& key : data.tutorialDeals.keys()) {
        const LevelRef* ref = nullptr;
        for (const auto& level : data.levels)
            if (level.area + "_level_" + std::to_string(level.number) == key) ref = &level;
        // A misspelt key would never be looked up by deal(), and the level would quietly get a
        // random deal.
        if (!ref) {
            p.add(key, "names no level of the seed");
            continue;
        }
        const auto d = deal(*ref);
        // Positions run through the board, then the hand card, then the deck. A board of 20 and a
        // deck of 15 give 36 cards, so 0 to 35 are valid.
        const std::size_t dealt = d->deal.board.size() + 1 + d->deal.deck.size();
        for (const auto& position : data.tutorialDeals.get(key).keys()) {
            // The fallback of -1 lands in the same report as a position that is too high.
            const auto at = Value(position).asInt(-1);
            if (at < 0 || static_cast<std::size_t>(at) >= dealt)
                p.add(key, "forces position " + position + " beyond the board, hand card and deck (" +
                               std::to_string(dealt) + " cards)");
            const std::string rank = data.tutorialDeals.get(key).get(position).asString();
            // A negative index means that the rank is not in the card map.
            if (quarryDeal::model::CardMap::rankIndexOf(rank) < 0) p.add(key, "forces the unknown rank " + rank);
        }
    }
    EXPECT_TRUE(p.empty()) << p.report();
}

TEST_F(SeedBoards, FirstLevelPlaysAsItsTutorialTeaches) {
    // A run of six from the hand card ends the first step; then nothing fits
    // and the player draws; the end step blocks the deck, so the rest of the
    // board must go in one run.
    const LevelRef* ref = SeedData::get().level("area1", 1);
    ASSERT_TRUE(ref);
    const auto d = deal(*ref);
    // This copies the list but not the cards, which are shared pointers: playRun leaves the deal's
    // list whole, yet the cards it turns up are turned up there too.
    CardList board = d->deal.board;
    auto hand = d->deal.hand;
    ASSERT_TRUE(hand);
    // Leaves board and hand as they stand after the run, and the steps below go on from there.
    const int firstRun = playRun(*d, board, hand);
    EXPECT_GE(firstRun, 6) << "the first run ends before the intro step does";
    EXPECT_FALSE(playable(*d, board, *hand)) << "a move is left when the deck step asks for a draw";
    ASSERT_FALSE(d->deal.deck.empty());
    // A draw takes the last card of the deck list and makes it the hand card.
    hand = d->deal.deck.back();
    // The count does not matter here; what counts is that the board is empty afterwards.
    playRun(*d, board, hand);
    EXPECT_TRUE(board.empty()) << board.size() << " cards stay on the board with the deck blocked";
}

TEST_F(SeedBoards, SecondLevelShowsItsFixedCardsAndHoldsAJoker) {
    const SeedData& data = SeedData::get();
    const LevelRef* ref = data.level("area1", 2);
    ASSERT_TRUE(ref);
    const auto d = deal(*ref);
    EXPECT_GE(d->level.jockerAmount(), 1) << "the joker step needs a joker in the slot";
    const Value& fixed = data.tutorialDeals.get("area1_level_2");
    const std::size_t slots = d->deal.board.size();
    for (const auto& position : fixed.keys()) {
        const auto at = static_cast<std::size_t>(Value(position).asInt(0));
        // Positions below the slot count are board cards, the one equal to it is the hand card,
        // and higher ones are deck cards.
        if (at < slots) {
            const Card& card = *d->deal.board[at];
            // A fixed card that is face down or covered would not be visible when the level
            // starts.
            EXPECT_TRUE(card.isActive && d->cover.isCardOnTop(d->deal.board, card))
                << "the fixed card of position " << position << " is not open at the deal";
        } else {
            EXPECT_GT(at, slots) << "position " << position << " is the hand card, which the board leaves free";
        }
    }
}

}  // namespace
}  // namespace seed_test
