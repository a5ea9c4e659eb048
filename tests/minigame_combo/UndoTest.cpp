// Undo through the undo booster: each of the five kinds of move taken back,
// the dirt and the fly of special cards coming back, and a property over a
// thousand random games on the shipped seed's levels: undoing every move one
// by one gives back the state before it.
#include "ComboFixture.h"

#include <fstream>
#include <set>
#include <sstream>

#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/UndoManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace minigame_test {
namespace {

using qd::model::SpecialTypes;

// A card with a special that is not a goal card: the fourth field of the slot is false.
Slot special(double x, double y, const char* kind, bool faceUp = true) { return {x, y, faceUp, false, kind}; }

class Undo : public ComboTest {
protected:
    void SetUp() override {
        ComboTest::SetUp();
        // Booster 3 is the one undo() triggers. The large stock keeps a test from running out of
        // undos halfway through.
        player()->boosters()[3]->initValue(1000);
    }
};

// ---------------------------------------------------------------- the five kinds

TEST_F(Undo, DeckDrawComesBackWithTheRunBeforeIt) {
    listen({"updatecombo"});
    // Slots 0 to 4 run from 8 to queen on the hand's 7, slot 5 is the 2 that keeps the level
    // going, and the 4 is the first card of the deck.
    start({.slots = row(6)}, {R8, R9, R10, J, Q, R2, R7, R4});
    rememberDeal();
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(tapIdle(slot(i)));
    const CardList deck = controller->deck();
    // Taken by value, so it keeps the entries in force before the draw. Five cards have passed the
    // first threshold, so the draw is expected to change that list, and undo has to bring the old
    // one back.
    const auto listBefore = controller->comboManager()->currentCombo();
    ASSERT_TRUE(drawIdle());
    const CardPtr drawn = controller->handCard();
    ASSERT_EQ(drawn->cardId, R4);

    undo();
    // Cards are compared by pointer and in order, so an equal card, or the right card in another
    // place, would not pass.
    EXPECT_EQ(controller->deck(), deck) << "the drawn card is on top again";
    EXPECT_EQ(controller->handCard(), slot(4));
    EXPECT_EQ(controller->comboCount(), 5);
    EXPECT_EQ(lastHeard("updatecombo")->get("start").asInt(), 1);
    EXPECT_EQ(controller->comboManager()->currentCombo(), listBefore);
    const auto* put = view->lastCall("putDeckCardBack");
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->args.get("deckCard").as<Card>(), drawn);
    EXPECT_EQ(put->args.get("hand").as<Card>(), slot(4));
    EXPECT_EQ(view->deckCount(), deck.size());
    EXPECT_EQ(view->lastCall("showPuffAnimationOnTopForHand")->args.asBool(), true);
}

// Two jokers are needed to see the order: with a single one, the front and the back of the slot
// would be the same place.
TEST_F(Undo, JokerGoesBackToTheFrontOfTheSlot) {
    start({.slots = row(2), .jokers = 2}, {R2, R3, R9});
    rememberDeal();
    const CardList jokers = controller->jockers();
    const CardPtr hand = controller->handCard();
    ASSERT_TRUE(view->tapJocker());
    idle();
    ASSERT_EQ(controller->handCard(), jokers.front());

    undo();
    EXPECT_EQ(controller->jockers(), jokers);
    // The whole pile is compared, not just its top card, so a joker left underneath would be
    // noticed.
    EXPECT_EQ(controller->hand(), (CardList{hand}));
    EXPECT_EQ(view->jockersCount(), 2u);
    EXPECT_EQ(view->jockerView()->cardReference(), jokers.front());
    EXPECT_EQ(view->lastCall("putJockerBack")->args.get("hand").as<Card>(), hand);
}

TEST_F(Undo, BoardCardGoesBackAndCoversItsCardsAgain) {
    // T (slot 2) lies on two face-down cards; slot 3 is far away.
    start({.slots = {{0, 0, false}, {90, 0, false}, {45, 30}, {400, 0}}}, {R2, R3, R8, R4, R7});
    rememberDeal();
    const CardList board = controller->board();
    // Read before the move, so the check after the undo does not depend on where this objective's
    // progress starts.
    const double collected = controller->objectiveManager()->objecitves()[1]->currentProgress();
    ASSERT_TRUE(tapIdle(slot(2)));
    // Confirms that the move really uncovered both cards. Without this, the checks after the undo
    // would also pass if nothing had ever been turned.
    ASSERT_TRUE(slot(0)->isActive);
    ASSERT_TRUE(slot(1)->isActive);

    undo();
    // The board is an ordered list, so putting the card back at the end would fail here even
    // though the same cards are present.
    EXPECT_EQ(controller->board(), board) << "back in its stacking position";
    EXPECT_EQ(view->boardCards().at(2)->cardReference(), slot(2));
    EXPECT_FALSE(slot(0)->isActive);
    EXPECT_FALSE(slot(1)->isActive);
    EXPECT_TRUE(view->boardViewOf(slot(0))->backVisible);
    EXPECT_EQ(controller->currentPoints(), 0);
    EXPECT_EQ(controller->comboCount(), 0);
    EXPECT_EQ(controller->objectiveManager()->objecitves()[1]->currentProgress(), collected);
    EXPECT_EQ(controller->handCard()->cardId, R7);
    const auto* puff = view->lastCall("showPuffAnimationForCard");
    EXPECT_EQ(puff->args.get("card").as<Card>(), slot(2));
    // The puff is played for the returning card with its reversed flag set.
    EXPECT_TRUE(puff->args.get("reversed").asBool());
}

TEST_F(Undo, DirtComesBackOnEveryDirtyCardWithItsPoints) {
    // Slot 1 (dirty) lies under slot 2; slot 0 (dirty) is free: taking slot 2
    // cleans both when it lands.
    start({.slots = {special(0, 0, "DIRTY"), special(400, 0, "DIRTY"), {420, 20}, {800, 0}}},
          {R2, R2, R8, R4, R7});
    rememberDeal();
    ASSERT_TRUE(tapIdle(slot(2)));
    ASSERT_FALSE(slot(0)->isSpecialCard);
    // One point for the card and 50 for each of the two cleaned cards, 101 in all. The single undo
    // below has to take back the whole sum.
    ASSERT_EQ(controller->currentPoints(), 1 + 2 * 50);

    undo();
    EXPECT_TRUE(slot(0)->isSpecialCard);
    EXPECT_TRUE(slot(1)->isSpecialCard);
    EXPECT_EQ(controller->currentPoints(), 0);
    EXPECT_NE(view->lastCall("revertSpecialForCard"), nullptr);
    EXPECT_EQ(view->lastCall("revertSpecialForCard")->args.get("kind").asString(), "DIRTY");

    // Dirt lying free from the deal is cleaned by the first landing, which
    // then takes it back too.
    controller->clean();
    start({.slots = {special(0, 0, "DIRTY"), {400, 0}, {800, 0}}}, {R2, R8, R4, R7});
    rememberDeal();
    // Slot 1 does not cover the dirty card, yet its landing is what cleans it. The cleaning
    // therefore belongs to this move, and undoing the move must bring the dirt back.
    ASSERT_TRUE(tapIdle(slot(1)));
    ASSERT_FALSE(slot(0)->isSpecialCard);
    undo();
    EXPECT_TRUE(slot(0)->isSpecialCard);
    EXPECT_EQ(controller->currentPoints(), 0);
}

// The burning 5 is played on the 6 from slot 0, and both leave the hand, so the 7 shows again. One
// undo has to return the 6 to the hand and the 5 to the board.
TEST_F(Undo, BurningCardBurnsAgainAndTheBurntCardComesBack) {
    start({.slots = {{0, 0}, special(400, 0, "ON_FIRE"), {800, 0}}}, {R6, R5, R2, R7});
    rememberDeal();
    ASSERT_TRUE(tapIdle(slot(0)));
    ASSERT_TRUE(tapIdle(slot(1)));
    ASSERT_EQ(controller->handCard()->cardId, R7);

    undo();
    EXPECT_EQ(controller->handCard(), slot(0));
    EXPECT_TRUE(slot(1)->isSpecialCard);
    // Only the second move is undone, so the point and the combo step earned by the 6 remain.
    EXPECT_EQ(controller->currentPoints(), 1);
    EXPECT_EQ(controller->comboCount(), 1);
    EXPECT_EQ(view->lastCall("putHandCardBack")->args.as<Card>(), slot(0));
    EXPECT_EQ(view->lastCall("revertSpecialForCard")->args.get("kind").asString(), "ON_FIRE");
}

// Two cards change in one move: the sponge leaves the board and the fly loses its special, for 1 +
// 50 points. Both must come back with a single undo.
TEST_F(Undo, SpongeAndTheFlyItCleanedCarryTheirSpecialsAgain) {
    start({.slots = {special(0, 0, "FLY_FLAP"), special(400, 0, "FLY"), {800, 0}}}, {R8, R2, R4, R7});
    rememberDeal();
    ASSERT_TRUE(tapIdle(slot(0)));
    ASSERT_FALSE(slot(1)->isSpecialCard);
    ASSERT_EQ(controller->currentPoints(), 51);

    undo();
    EXPECT_TRUE(slot(0)->isSpecialCard);
    EXPECT_TRUE(slot(1)->isSpecialCard);
    EXPECT_EQ(controller->currentPoints(), 0);
    EXPECT_EQ(controller->board().front(), slot(0));
}

// The hand goes from 3 to a drawn 4, then 5, then 6. Each undo is checked against the card just
// below, so a record taken in the wrong order shows at once.
TEST_F(Undo, WalksBackThroughTheStackNewestFirst) {
    start({.slots = row(3)}, {R5, R6, R2, R3, R4});
    rememberDeal();
    const CardPtr start = controller->handCard();
    ASSERT_TRUE(drawIdle());  // a 4
    ASSERT_TRUE(tapIdle(slot(0)));
    ASSERT_TRUE(tapIdle(slot(1)));
    undo();
    EXPECT_EQ(controller->handCard(), slot(0));
    undo();
    EXPECT_EQ(controller->handCard()->cardId, R4);
    undo();
    EXPECT_EQ(controller->handCard(), start);
    EXPECT_EQ(controller->undoManager()->size(), 0u);
    // Read after three undos, so the comparison below concerns only the one made with an empty
    // stack.
    const unsigned left = player()->boosters()[3]->value();
    undo();
    EXPECT_EQ(player()->boosters()[3]->value(), left) << "nothing left to take back spends nothing";
}

// ---------------------------------------------------------------- the property

// The levels of the shipped seed, read once.
const std::vector<std::shared_ptr<LevelDefinition>>& seedLevels() {
    // A function-local static is initialised on the first call only, so the file is read and
    // parsed once and later calls return the same levels.
    static const std::vector<std::shared_ptr<LevelDefinition>> levels = [] {
        std::vector<std::shared_ptr<LevelDefinition>> out;
        std::ifstream in(std::string(QD_TEST_APP_DIR) + "/localConfig.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const platform::Value config = platform::Value::parse(text.str());
        const auto map = qd::utils::RemoteDataParser::parseInitMapData(config.get("x_countries"), {});
        // If parsing yields no map, the loop runs over an empty vector and the result is empty,
        // which the size check in the test then reports. Either branch gives a temporary vector
        // that lives as long as the loop.
        for (const auto& area : map ? map->countries() : std::vector<qd::model::CountryDataPtr>{})
            for (std::size_t i = 0; i < area->levels().size(); ++i) {
                const auto& record = area->levels()[i];
                auto level = std::make_shared<LevelDefinition>(record->cardsDefinition(), record->levelData());
                level->setCountryName(area->countryName());
                level->setCountryID(static_cast<int>(area->countryID()));
                // Counts from 1 within each area, while the index into the records counts from 0.
                level->setLevelNumber(static_cast<int>(i + 1));
                level->setLevelName(record->levelName());
                level->setGlobalLevelNumber(static_cast<int>(record->globalLevelNum()));
                out.push_back(level);
            }
        return out;
    }();
    return levels;
}

// What undo gives back: every pile with each card's rank, face and special,
// points, combo count, tip and the objectives' progress (the clock's aside).
struct State {
    struct Face {
        CardPtr card;
        // The rank, face and special are copied out because the card object is shared with the
        // game and changes during play. Comparing pointers alone would find the same card and miss
        // that its state differs.
        unsigned rank;
        bool faceUp;
        bool special;
        bool operator==(const Face&) const = default;
        // GoogleTest calls this to print a mismatch. Name and suit come from the live card,
        // whereas the face and special flags are those of the snapshot.
        friend void PrintTo(const Face& f, std::ostream* os) {
            *os << f.card->cardName << " " << f.card->cardSuit << (f.faceUp ? " up" : " down")
                << (f.special ? " " + f.card->specialType : "");
        }
    };
    std::vector<Face> board, deck;
    // Only identity and order are compared for these two piles, not the rank or face of their
    // cards.
    CardList hand, jokers;
    int points = 0;
    int combo = 0;
    double tip = 0;
    std::vector<double> progress;

    // Copies everything by value, so later moves cannot alter the snapshot through the controller.
    static State of(const MinigameController& c) {
        State s;
        for (const auto& card : c.board()) s.board.push_back({card, card->cardId, card->isActive, card->isSpecialCard});
        for (const auto& card : c.deck()) s.deck.push_back({card, card->cardId, card->isActive, card->isSpecialCard});
        s.hand = c.hand();
        s.jokers = c.jockers();
        s.points = c.currentPoints();
        s.combo = c.comboCount();
        s.tip = c.tip();
        for (const auto& o : c.objectiveManager()->objecitves())
            if (o->name() != qd::model::ObjectiveNames::OBJECTIVE_FINISH_IN_TIME)
                s.progress.push_back(o->currentProgress());
        return s;
    }
    // The board without the specials of these cards.
    std::vector<Face> boardWithout(const std::set<Card*>& cards) const {
        // Clears the flag in a copy, and the test applies it to both sides. The given cards must
        // still be in the right place with the right rank and face; only their special is ignored.
        std::vector<Face> out = board;
        for (auto& f : out)
            if (cards.count(f.card.get())) f.special = false;
        return out;
    }
};

// Labels a failure with the kind of move. The order of the checks matters: a record with a special
// is a burn whatever else it holds, and the last line reads the board card, so it must come after
// the records that have none.
std::string moveName(const qd::model::MinigameAction& a) {
    if (!a.special.empty()) return "a burn";
    if (a.jockerCard) return "a joker";
    if (a.deckCard) return "a draw";
    if (a.connectedSpecialCard) return "a sponge and its fly";
    return "a board card (" + a.boardCad->specialType + ")";
}

class UndoProperty : public Undo {
protected:
    // A move that keeps the level going, drawn from the game's generator.
    bool playRandomMove() {
        // This is the generator seeded at the start of each game, so a failing game can be
        // replayed from its number alone.
        auto& random = platform::Random::instance();
        CardList playable;
        for (const auto& card : controller->getUnlockedCards())
            if (MinigameController::canPutCardOnHand(*controller->handCard(), *card) && view->isCardOnTop(card))
                playable.push_back(card);
        if (controller->board().size() <= 1) playable.clear();  // the last card would end the level
        // Entries from 0 up are indices into the playable cards, -1 is the deck and -2 a joker.
        // With three playable cards, a deck and a joker there are five entries, one for each
        // choice.
        std::vector<int> moves;
        for (std::size_t i = 0; i < playable.size(); ++i) moves.push_back(static_cast<int>(i));
        if (!controller->deck().empty()) moves.push_back(-1);
        if (!controller->jockers().empty()) moves.push_back(-2);
        if (moves.empty()) return false;
        const int move = moves[static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(moves.size())))];
        if (move == -1)
            EXPECT_TRUE(view->tapDeck());
        else if (move == -2)
            EXPECT_TRUE(view->tapJocker());
        else
            EXPECT_TRUE(view->tapBoardCard(playable[static_cast<std::size_t>(move)]));
        // Lets the move finish before the caller looks at the undo records or takes the next
        // snapshot.
        idle();
        return true;
    }
    // The HUD: a reward reached lands at once or flies until the next move
    // starts, so that an undo can meet it either given or still flying.
    // False when a card reward flies over an empty deck: it could land only
    // on a deck whose last card is never taken back, so the game stops there.
    bool landSomeRewards() {
        auto& random = platform::Random::instance();
        // Rewards not landed now are kept here and replace the flying list at the end. They land
        // at the start of the next move, before its snapshot is taken.
        std::vector<ComboThresholdPtr> still;
        for (const auto& reward : flying) {
            if (reward->bonusType == ComboThreshold::BONUS_TYPE_CARD && controller->deck().empty()) return false;
            if (random.next() < 0.5)
                still.push_back(reward);
            else
                land(reward);
        }
        flying = still;
        return true;
    }
};

TEST_F(UndoProperty, UndoingEveryMoveOfARandomGameRestoresTheStateBeforeIt) {
    const auto& levels = seedLevels();
    // Makes sure that the levels were loaded before their number is used as a divisor below.
    ASSERT_EQ(levels.size(), 180u);
    constexpr int GAMES = 1000;
    constexpr int MOVES = 30;
    int undone = 0;
    for (int game = 0; game < GAMES; ++game) {
        // 7 and 180 have no common factor, so the steps reach all 180 levels before one repeats:
        // game 25 takes level 175 and game 26 takes level 2. A thousand games play each level at
        // least five times.
        const auto& level = levels[static_cast<std::size_t>(game * 7) % levels.size()];
        SCOPED_TRACE(level->countryName() + "/" + level->levelName() + " game " + std::to_string(game));
        // Seeded before the controller is initialised, so that the set-up of the level depends on
        // the game number too.
        platform::Random::instance().seed(static_cast<std::uint64_t>(game) + 1);
        player()->boosters()[3]->initValue(1000);
        view = std::make_shared<HeadlessMinigameView>();
        controller = std::make_shared<MinigameController>(view);
        const auto noBoosters = platform::Value::array({false, false, false, false});
        controller->init(platform::Value::object(
            {{"levelDefinition", platform::Value::ref<LevelDefinition>(level)}, {"softBoosters", noBoosters}}));
        controller->forceFail = false;
        // The set-up may take longer than the usual five seconds. Snapshots make sense only once
        // the level has come to rest.
        idle(60.0);
        ASSERT_TRUE(controller->playing());

        // Sponges taken while no fly card is left stay plain cards after undo.
        std::set<Card*> spongesLost;
        // Used as a stack: entry k is the state just before recorded move k + 1, and the loop
        // below compares from the back.
        std::vector<State> before;
        for (int m = 0; m < MOVES; ++m) {
            // Must come before the snapshot. A reward that landed after it would be part of the
            // next undo's result but missing from the expected state.
            for (const auto& reward : flying) land(reward);
            flying.clear();
            State s = State::of(*controller);
            const std::size_t records = controller->undoManager()->size();
            if (!playRandomMove()) break;
            ASSERT_FALSE(controller->levelEnded());
            // A tap that left no undo record must not leave a snapshot either, or every later
            // comparison would be off by one move.
            if (controller->undoManager()->size() == records) continue;  // a refused tap
            before.push_back(std::move(s));
            const auto action = controller->lastAction();
            if (action->boardCad && action->boardCad->specialType == SpecialTypes::SPECIAL_CARD_FLY_FLAP &&
                !action->connectedSpecialCard)
                spongesLost.insert(action->boardCad.get());
            // The move just made is already on the stack, so a game that stops here still has all
            // its moves undone and checked.
            if (!landSomeRewards()) break;
        }
        while (!before.empty()) {
            const auto action = controller->lastAction();
            // The label is built before the undo, while the record it describes is still the last
            // one.
            SCOPED_TRACE("undoing " + moveName(*controller->lastAction()));
            undo();
            const State now = State::of(*controller);
            const State& expected = before.back();
            ASSERT_EQ(now.boardWithout(spongesLost), expected.boardWithout(spongesLost)) << "move " << before.size();
            ASSERT_EQ(now.deck, expected.deck) << "move " << before.size();
            // A burnt hand card with no card under it took one from the
            // reserve, which stays under it.
            ASSERT_GE(now.hand.size(), expected.hand.size()) << "move " << before.size();
            // Compares only as many cards as were expected, from the front of the pile; a card
            // added under them is allowed.
            ASSERT_EQ(CardList(now.hand.begin(), now.hand.begin() + static_cast<std::ptrdiff_t>(expected.hand.size())),
                      expected.hand)
                << "move " << before.size();
            ASSERT_EQ(now.jokers, expected.jokers) << "move " << before.size();
            ASSERT_EQ(now.points, expected.points) << "move " << before.size();
            ASSERT_EQ(now.combo, expected.combo) << "move " << before.size();
            ASSERT_EQ(now.tip, expected.tip) << "move " << before.size();
            ASSERT_EQ(now.progress, expected.progress) << "move " << before.size();
            before.pop_back();
            ++undone;
        }
        controller->clean();
        // Rewards still flying belong to the game that has ended and must not be landed in the
        // next one.
        flying.clear();
    }
    // Without this, games that end at once would pass with nothing compared. More than 10000 undos
    // means an average of over ten of the 30 possible moves per game.
    EXPECT_GT(undone, GAMES * 10) << "the games made moves";
}

}  // namespace
}  // namespace minigame_test
