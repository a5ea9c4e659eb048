// In-level boosters through the bus and the headless board view: arming,
// the rank change, refused targets, the single and the suit removal, the
// undo and the shuffle, and what each spends and reports.
#include "EndFixture.h"

#include <set>

#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/UndoManager.h"

namespace minigame_test {
namespace {

// Gives a face-up slot that carries the special `kind`. The third value is the faceUp flag, so a
// test can use the card straight after the deal. Pass true for `goal` to make it a goal card as
// well.
Slot special(double x, double y, const char* kind, bool goal = false) { return {x, y, true, goal, kind}; }

// "UseBooster" requests sent, by booster id.
std::vector<std::string> usedIds(const std::vector<QuietStore::Request>& sent) {
    // The ids keep the order of sending, so comparing the result with a one-element list checks
    // both that one booster was spent and which one. They are the "dbN" ids that the fixture's
    // SetUp gives the boosters, not the "booster_N" names used for arming.
    std::vector<std::string> ids;
    for (const auto& r : sent) ids.push_back(r.parameters.get("booster_id").asString());
    return ids;
}

// ---------------------------------------------------------------- arming

TEST_F(EndTest, ArmingNeedsAKnownBoosterWithACount) {
    // The ranks go to the slots in order and the last one is the hand card: a 2 and a 3 on the
    // board, a 7 in the hand.
    startAt("area1", 1, {.slots = {{0, 0}, {400, 0}}}, {R2, R3, R7});
    arm("booster_9");
    EXPECT_EQ(controller->activatedBooster(), "");
    // With a count of zero the booster is still a known one, so this checks the count apart from
    // the name check above.
    player()->boosters()[1]->initValue(0);
    arm("booster_1");
    EXPECT_EQ(controller->activatedBooster(), "") << "none left";
    // Two boosters are armed without a tap in between. The second replaces the first, so one tap
    // can't spend both.
    arm("booster_0");
    arm("booster_2");
    EXPECT_EQ(controller->activatedBooster(), "booster_2") << "the last one armed";
    bus().dispatchEventWith(MinigameController::DISABLE_BOOSTER, false, "booster_2");
    EXPECT_EQ(controller->activatedBooster(), "");
    EXPECT_NE(view->lastCall("removeHighlightFromCards"), nullptr);
    // Arming and disarming alone send no request. Spending a booster takes a target or an action
    // that works.
    EXPECT_TRUE(requestsNamed("UseBooster").empty());
}

// ---------------------------------------------------------------- rank change

TEST_F(EndTest, RankChangeGivesARankNextToTheHandCard) {
    // The listener must be in place before the first use, because lastHeard reads what was
    // recorded since then.
    listen({"updatebooster_0"});
    // Ranks wrap at both ends: an ace has the 2 and the king as neighbours, a king the queen and
    // the ace. A joker in the hand gives a king or an ace.
    const std::vector<std::pair<unsigned, std::set<unsigned>>> cases = {
        {R5, {R4, R6}}, {A, {R2, K}}, {K, {Q, A}}, {JOKER, {K, A}}};
    for (const auto& [hand, expected] : cases) {
        SCOPED_TRACE("hand " + std::to_string(hand));
        // Collects the ranks dealt over all seeds. Comparing it with the expected set at the end
        // needs both neighbours to turn up and no other rank.
        std::set<unsigned> got;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            // The new rank is a random choice between two, so each run gets its own fixed seed.
            // Eight runs make both choices show, and the outcome is the same each time the test
            // runs.
            platform::Random::instance().seed(seed);
            // SetUp is not run again inside this loop, so the count and the requests are put back
            // by hand. Starting from 2, one use must report 1.
            player()->boosters()[0]->initValue(2);
            store->requests.clear();
            // The target starts as a 9, which is in none of the expected sets, so a card whose
            // rank did not change would spoil the set.
            startAt("area1", 1, {.slots = {special(0, 0, "DIRTY", true), {400, 0}}}, {R9, R9, hand});
            rememberDeal();
            const std::string suit = slot(0)->cardSuit;
            // The mixer goes on counting over the runs, so the sound is checked as a difference of
            // one.
            const std::size_t plays = mixer->count("cardAdjustment_02");
            useOn("booster_0", slot(0));
            EXPECT_EQ(mixer->count("cardAdjustment_02"), plays + 1);
            got.insert(slot(0)->cardId);
            EXPECT_EQ(slot(0)->cardSuit, suit);
            EXPECT_TRUE(slot(0)->isSpecialCard && slot(0)->isLevelObjective()) << "special and goal mark stay";
            EXPECT_EQ(count(0), 1u);
            EXPECT_EQ(lastHeard("updatebooster_0")->get("value").asInt(), 1);
            EXPECT_EQ(usedIds(requestsNamed("UseBooster")), (std::vector<std::string>{"db0"}));
            EXPECT_EQ(controller->activatedBooster(), "");
            EXPECT_EQ(view->lastCall("refreshCrdView")->args.as<Card>(), slot(0));
            EXPECT_EQ(controller->lastAction(), nullptr) << "not recorded for undo";
            controller->clean();
        }
        EXPECT_EQ(got, expected);
    }
}

struct Refusal {
    const char* name;
    const char* booster;
    unsigned slotIndex;  // slot 0 lies face down under slot 1; slot 2 is face down and free
};

// Each case names a target that its booster must turn down. A refusal still announces the
// booster's count, with the old value, and the booster ends up disarmed as it does after a use.
TEST_F(EndTest, RefusedTargetsSpendNothingAndDeselectTheSlot) {
    const Refusal cases[] = {
        {"rank change on a covered card", "booster_0", 0},
        {"rank change on a face-down card", "booster_0", 2},
        {"suit removal on a face-down card", "booster_2", 2},
        {"single removal on a covered card", "booster_1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh controller and fresh counts. The test framework has already run
        // SetUp before the first case and runs TearDown again after the last one, so both must
        // bear being repeated.
        SetUp();
        const std::string update = std::string("update") + c.booster;
        listen({update});
        startAt("area1", 1, {.slots = {{0, 0, false}, {20, 20}, {400, 0, false}}}, {R2, R3, R4, R7});
        rememberDeal();
        // Turns the "booster_N" name into the index into the player's boosters, which is what
        // count() takes.
        const unsigned index = static_cast<unsigned>(quarryDeal::model::BoosterNames::indexOf(c.booster));
        const unsigned before = count(index);
        const unsigned rank = slot(c.slotIndex)->cardId;
        useOn(c.booster, slot(c.slotIndex));
        EXPECT_EQ(count(index), before);
        // Stops here if no update was heard, since the next line reads through the pointer.
        ASSERT_NE(lastHeard(update), nullptr);
        EXPECT_EQ(lastHeard(update)->get("value").asInt(), static_cast<int>(before));
        EXPECT_EQ(controller->activatedBooster(), "");
        EXPECT_TRUE(requestsNamed("UseBooster").empty());
        EXPECT_EQ(controller->board().size(), 3u);
        // For the rank change, an unchanged board size would prove nothing, so the card's rank is
        // compared as well.
        EXPECT_EQ(slot(c.slotIndex)->cardId, rank);
        TearDown();
    }
}

// ---------------------------------------------------------------- removals

TEST_F(EndTest, SingleRemovalScoresCollectsAndFreesWithoutTheHand) {
    // The goal card (slot 1) lies on a face-down card; slot 2 is a fly card
    // and slot 3 a sponge card; slot 4 lies face down and free.
    startAt("area1", 1,
            {.slots = {{0, 0, false}, {20, 20, true, true}, special(400, 0, "FLY"), special(800, 0, "FLY_FLAP"),
                       {1200, 0, false}}},
            {R2, R9, R10, R3, R4, R5});
    // Keeps the dealt cards by slot, so slot(i) still names a card after it has left the board.
    rememberDeal();
    useOn("booster_1", slot(1));
    // Only the tapped card is gone, and the others keep their order.
    EXPECT_EQ(controller->board(), (CardList{slot(0), slot(2), slot(3), slot(4)}));
    EXPECT_EQ(controller->currentPoints(), 100);
    EXPECT_EQ(controller->objectiveManager()->objectiveAt(0)->currentProgress(), 1) << "collected";
    EXPECT_TRUE(slot(0)->isActive) << "freed";
    EXPECT_TRUE(slot(4)->isActive) << "every uncovered card turns up";
    // A played card would go onto the hand. A removed one doesn't, so the hand still holds its
    // single card, the combo stays at 0 and there is nothing to undo.
    EXPECT_EQ(controller->hand().size(), 1u);
    EXPECT_EQ(controller->comboCount(), 0);
    EXPECT_EQ(controller->lastAction(), nullptr);
    EXPECT_EQ(mixer->count("cardRemoved_01"), 1);
    EXPECT_EQ(view->lastCall("animateRemovingCard")->args.as<Card>(), slot(1));
    EXPECT_EQ(usedIds(requestsNamed("UseBooster")), (std::vector<std::string>{"db1"}));

    // A fly card: its points, its special, and the sponge it takes along.
    player()->boosters()[1]->initValue(1);
    // The fly card has the 10 and the hand the 5, so it could not have been played: the removal
    // does not look at ranks.
    useOn("booster_1", slot(2));
    EXPECT_EQ(controller->currentPoints(), 100 + 1 + 50 + 50);
    // The sponge loses its special but stays on the board, where it can still be taken as a plain
    // card.
    EXPECT_FALSE(slot(3)->isSpecialCard) << "the sponge became a plain card";
    EXPECT_EQ(controller->board(), (CardList{slot(0), slot(3), slot(4)}));
}

TEST_F(EndTest, RemovedFaceDownCardLeavesTheBoardAndCountsOnce) {
    // Slot 0 lies face down and uncovered from the deal.
    startAt("area1", 1, {.slots = {{0, 0, false}, {400, 0}}}, {R2, R3, R7});
    rememberDeal();
    // These two checks hold the point of the test: the card is face down and yet lies on top, so
    // the single removal may take it.
    ASSERT_FALSE(slot(0)->isActive);
    ASSERT_TRUE(view->isCardOnTop(slot(0)));
    useOn("booster_1", slot(0));
    EXPECT_EQ(controller->board(), (CardList{slot(1)})) << "not left on the board";
    // The view of the card must go together with the card, or the board would still show it.
    EXPECT_EQ(view->boardViewOf(slot(0)), nullptr);
    EXPECT_EQ(controller->currentPoints(), 1);
    // The second objective counts the cards taken. A face-down card must be counted once, and not
    // a second time for being turned up.
    EXPECT_EQ(controller->objectiveManager()->objectiveAt(1)->currentProgress(), 1);
    EXPECT_EQ(count(1), 0u);

    // The last card: the level ends, once.
    player()->boosters()[1]->initValue(1);
    useOn("booster_1", slot(1));
    EXPECT_TRUE(controller->levelEnded());
    // Longer than the end show, so a second end set off by the removal's animation would have time
    // to send its own request.
    advance(25.0);
    EXPECT_EQ(requestsNamed("LevelFinished").size(), 1u);
}

TEST_F(EndTest, SuitRemovalTakesTheUncoveredCardsOfTheSuitInBoardOrder) {
    // The cards deal suits in turn (slot i: suit i % 4): slots 0, 4 and 8
    // share one. Slot 0 lies face down under slot 4; slot 8 is free.
    std::vector<Slot> slots;
    // Steps of 400 keep the cards from covering each other, so the overlap set up below is the
    // only one.
    for (int i = 0; i < 9; ++i) slots.push_back({400.0 * i, 0});
    slots[0].faceUp = false;
    // At (20, 20) this card covers slot 0 at (0, 0), which makes slot 0 a covered card of the same
    // suit.
    slots[4] = {20, 20};
    startAt("area1", 1, {.slots = slots}, {R2, R2, R2, R2, R3, R2, R2, R2, R4, R9});
    rememberDeal();
    // The test rests on these slots sharing a suit, so this is checked before the booster is used.
    ASSERT_EQ(slot(0)->cardSuit, slot(4)->cardSuit);
    // Board order is 0, 4, 8. Slot 0 is looked at while slot 4 still covers it and is passed over,
    // then 4 and 8 go. In the opposite order slot 0 would be free by its turn and would go too.
    useOn("booster_2", slot(4));
    EXPECT_EQ(std::count(controller->board().begin(), controller->board().end(), slot(4)), 0);
    EXPECT_EQ(std::count(controller->board().begin(), controller->board().end(), slot(8)), 0);
    ASSERT_EQ(std::count(controller->board().begin(), controller->board().end(), slot(0)), 1)
        << "tested first, while still covered";
    EXPECT_TRUE(slot(0)->isActive) << "freed and face up";
    // Nine cards less two.
    EXPECT_EQ(controller->board().size(), 7u);
    EXPECT_EQ(controller->currentPoints(), 2);
    // The sound plays per card removed, while the booster below is spent once for the whole suit.
    EXPECT_EQ(mixer->count("colorRemoved_03"), 2);
    EXPECT_EQ(count(2), 0u) << "spent once";
    EXPECT_EQ(usedIds(requestsNamed("UseBooster")), (std::vector<std::string>{"db2"}));
}

// ---------------------------------------------------------------- undo and shuffle

TEST_F(EndTest, UndoBoosterTakesBackTheLastMoveOrSpendsNothing) {
    startAt("area1", 1, {.slots = {{0, 0}, {400, 0}}}, {R8, R2, R7});
    rememberDeal();
    ASSERT_EQ(count(3), 1u) << "every level starts with an undo";
    // This booster needs no target: arming it runs the undo at once. With nothing to take back it
    // is disarmed and keeps its count.
    arm("booster_3");
    EXPECT_EQ(count(3), 1u) << "nothing to take back";
    EXPECT_EQ(controller->activatedBooster(), "");
    EXPECT_TRUE(requestsNamed("UseBooster").empty());

    // The 8 goes on the 7 in the hand, which gives the undo one move to take back.
    ASSERT_TRUE(tap(slot(0)));
    ASSERT_EQ(controller->currentPoints(), 1);
    arm("booster_3");
    advance(1.0);
    EXPECT_EQ(count(3), 0u);
    EXPECT_EQ(usedIds(requestsNamed("UseBooster")), (std::vector<std::string>{"db3"}));
    EXPECT_EQ(mixer->count("undo_02"), 1);
    // The undo uses up the recorded move, so a second one would find nothing.
    EXPECT_EQ(controller->undoManager()->size(), 0u);
    EXPECT_EQ(controller->currentPoints(), 0) << "the move's points are taken back";
    EXPECT_EQ(std::count(controller->board().begin(), controller->board().end(), slot(0)), 1);
}

TEST_F(EndTest, ShuffleDealsRanksAnewAndKeepsPlacesMarksAndSpecials) {
    std::vector<Slot> slots;
    // The cards lie apart and face up, so every one of them takes part on equal terms.
    for (int i = 0; i < 8; ++i) slots.push_back({400.0 * i, 0});
    slots[1].goal = true;
    slots[5].special = "FLY";
    // The eight board ranks all differ, so any change of order shows in the comparison below.
    startAt("area1", 1, {.slots = slots}, {A, R2, R3, R4, R5, R6, R8, R9, K});
    rememberDeal();
    std::multiset<unsigned> ranks;
    std::vector<unsigned> before;
    // `dealt` holds pointers to the cards, and the shuffle changes the ranks in place. The ranks
    // are therefore copied out first and read again from the same cards afterwards.
    for (const auto& card : dealt) {
        ranks.insert(card->cardId);
        before.push_back(card->cardId);
    }
    // Like the undo, the shuffle acts on arming and waits for no tap.
    arm("booster_4");
    std::multiset<unsigned> after;
    std::vector<unsigned> now;
    for (const auto& card : dealt) {
        after.insert(card->cardId);
        now.push_back(card->cardId);
    }
    // The multiset ignores places: the same ranks must still be there, none lost and none added.
    // The vector on the next line is in slot order and must differ.
    EXPECT_EQ(after, ranks);
    EXPECT_NE(now, before);
    EXPECT_TRUE(slot(1)->isLevelObjective());
    EXPECT_TRUE(slot(5)->carriesSpecial("FLY"));
    // Slot 5 was dealt at 5 * 400 = 2000, so the card has not moved.
    EXPECT_EQ(slot(5)->cardPositionX, 2000);
    EXPECT_EQ(count(4), 0u);
    EXPECT_EQ(usedIds(requestsNamed("UseBooster")), (std::vector<std::string>{"db4"}));
    EXPECT_EQ(mixer->count("colorRemoved_03"), 1);
    EXPECT_EQ(controller->activatedBooster(), "") << "never left armed";
}

}  // namespace
}  // namespace minigame_test
