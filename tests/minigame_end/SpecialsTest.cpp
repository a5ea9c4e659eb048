// Special cards played through the level controller and the headless board
// view: the burning card's burn, the sponge card's choice of the fly card it
// cleans, dirty cards cleaned only all together, refused taps, unknown
// kinds, and an overlay that never reports the end of its fade.
#include "EndFixture.h"

#include "quarryDeal/manager/UndoManager.h"

namespace minigame_test {
namespace {

Slot special(double x, double y, const char* kind, bool goal = false) { return {x, y, true, goal, kind}; }

// ---------------------------------------------------------------- burning cards

TEST_F(EndTest, BurningCardBurnsTheHandCardAndStaysAsAPlainCard) {
    // First move: the hand list holds only the starting card, so the new
    // hand card comes from the reserve.
    startAt("area1", 1, {.slots = {special(0, 0, "ON_FIRE"), {400, 0}}}, {R8, R2, R7});
    rememberDeal();
    const CardPtr start = controller->handCard();
    ASSERT_TRUE(view->tapBoardCard(slot(0)));
    EXPECT_TRUE(view->touchable()) << "unlocked at once";
    EXPECT_EQ(controller->hand().size(), 1u);
    EXPECT_NE(controller->handCard(), start);
    EXPECT_EQ(std::count(controller->deck().begin(), controller->deck().end(), controller->handCard()), 0);
    EXPECT_EQ(controller->board(), (CardList{slot(0), slot(1)})) << "the burning card stays in its place";
    EXPECT_FALSE(slot(0)->isSpecialCard);
    EXPECT_EQ(slot(0)->specialType, "ON_FIRE") << "kept for undo";
    EXPECT_EQ(controller->currentPoints(), 50);
    EXPECT_EQ(controller->comboCount(), 0);
    const auto action = controller->lastAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->special, "ON_FIRE");
    EXPECT_EQ(action->boardCad, slot(0));
    EXPECT_EQ(action->handCard, start);
    EXPECT_EQ(action->points, 50);
    const auto* burnt = view->lastCall("removeCardFromHand");
    ASSERT_NE(burnt, nullptr);
    EXPECT_EQ(burnt->args.get("old").as<Card>(), start);
    EXPECT_EQ(burnt->args.get("newHand").as<Card>(), controller->handCard());
    EXPECT_EQ(view->lastCall("showPointsForCard")->args.get("points").asInt(), 50);
    EXPECT_EQ(mixer->count("burnCardPutDown_01"), 1);
    EXPECT_EQ(mixer->count("cardMatch1_01"), 1) << "it counts as a match";
    controller->clean();

    // After one taken card: the card played before is the hand card again.
    startAt("area1", 1, {.slots = {{0, 0}, special(400, 0, "ON_FIRE")}}, {R6, R5, R7});
    rememberDeal();
    ASSERT_TRUE(tap(slot(0)));
    ASSERT_TRUE(tap(slot(1)));
    EXPECT_EQ(controller->handCard()->cardId, R7);
    EXPECT_EQ(controller->hand().size(), 1u);
    EXPECT_EQ(controller->comboCount(), 1) << "the run is neither raised nor ended";
    EXPECT_EQ(controller->getUnlockedCards(), (CardList{slot(1)}));
    EXPECT_EQ(controller->getHintCard(), nullptr) << "the plain 5 does not go onto the 7";
}

// ---------------------------------------------------------------- sponge cards

struct SpongeCase {
    const char* name;
    std::vector<Slot> slots;  // slot 0: the sponge taken
    int cleaned;              // the slot whose fly is cleaned, -1 none
};

TEST_F(EndTest, SpongeCleansTheFlyCardItsRuleChooses) {
    const SpongeCase cases[] = {
        {"no fly card left: card points only", {special(0, 0, "FLY_FLAP"), {400, 0}}, -1},
        {"the fly covering another sponge",
         {special(0, 0, "FLY_FLAP"), special(400, 0, "FLY"), special(800, 0, "FLY_FLAP"), special(820, 20, "FLY")},
         3},
        {"the least covered fly",
         {special(0, 0, "FLY_FLAP"), special(400, 0, "FLY"), {420, 20}, {380, 20}, special(800, 0, "FLY"), {820, 20}},
         4},
        {"an uncovered fly before a covered one",
         {special(0, 0, "FLY_FLAP"), special(400, 0, "FLY"), {420, 20}, special(800, 0, "FLY")},
         3},
    };
    // Each case with several seeds: the rule decides, not the draw.
    for (const auto& c : cases) for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(c.name + (" seed " + std::to_string(seed)));
        SetUp();
        platform::Random::instance().seed(seed);
        std::vector<unsigned> ranks(c.slots.size(), R2);
        ranks[0] = R8;
        ranks.push_back(R7);
        startAt("area1", 1, {.slots = c.slots}, ranks);
        rememberDeal();
        ASSERT_TRUE(view->tapBoardCard(slot(0)));
        EXPECT_TRUE(view->touchable()) << "unlocked while the sponge flies";
        EXPECT_EQ(controller->comboCount(), 1);
        EXPECT_EQ(mixer->count("dirtyCardCleaned_01"), 1);
        const auto action = controller->lastAction();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->boardCad, slot(0));
        for (std::size_t i = 1; i < c.slots.size(); ++i) {
            if (c.slots[i].special != "FLY") continue;
            EXPECT_EQ(slot(i)->isSpecialCard, static_cast<int>(i) != c.cleaned) << "slot " << i;
        }
        if (c.cleaned < 0) {
            EXPECT_EQ(action->connectedSpecialCard, nullptr);
            EXPECT_EQ(controller->currentPoints(), 1);
            EXPECT_EQ(action->points, 1);
        } else {
            EXPECT_EQ(action->connectedSpecialCard, slot(static_cast<std::size_t>(c.cleaned)));
            EXPECT_EQ(controller->currentPoints(), 51);
            EXPECT_EQ(action->points, 51);
            const auto* fade = view->lastCall("takeOffSpecialFromCard");
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->args.get("card").as<Card>(), slot(static_cast<std::size_t>(c.cleaned)));
            EXPECT_EQ(fade->args.get("kind").asString(), "FLY");
        }
        advance(0.5);
        EXPECT_EQ(controller->handCard(), slot(0)) << "the sponge lands as a plain card";
        TearDown();
    }
}

// ---------------------------------------------------------------- dirty cards

TEST_F(EndTest, DirtyCardsAreCleanedOnlyOnceAllLieFaceUpAndUncovered) {
    listen({"ENABLE_BOOSTER_VIEW"});
    // Slot 0 (dirty 8) is free; slot 1 (dirty) lies under slot 2 (5).
    startAt("area1", 1, {.slots = {special(0, 0, "DIRTY"), special(400, 0, "DIRTY"), {420, 20}, {800, 0}}},
            {R8, R2, R5, R6, R7});
    rememberDeal();
    tap(slot(0));
    EXPECT_EQ(controller->board().size(), 4u) << "a dirty card is not played";
    EXPECT_EQ(view->lastCall("shakeNotMachedCard")->args.as<Card>(), slot(0));
    EXPECT_EQ(mixer->count("cardNotMatch_01"), 1);
    EXPECT_TRUE(slot(0)->isSpecialCard);

    ASSERT_TRUE(tap(slot(3)));  // 6 on 7; slot 1 is still covered
    EXPECT_TRUE(slot(0)->isSpecialCard);
    EXPECT_TRUE(slot(1)->isSpecialCard);
    EXPECT_EQ(controller->currentPoints(), 1);

    ASSERT_TRUE(tap(slot(2)));  // 5 on 6 frees slot 1: both are cleaned after the landing
    EXPECT_FALSE(slot(0)->isSpecialCard);
    EXPECT_FALSE(slot(1)->isSpecialCard);
    EXPECT_EQ(controller->currentPoints(), 1 + 1 + 2 * 50);
    EXPECT_EQ(mixer->count("dirtyCardRemoved_01"), 1);
    EXPECT_EQ(view->callCount("takeOffSpecialFromCard"), 2u);
    EXPECT_TRUE(view->touchable()) << "the landing unlocks at once";
    EXPECT_EQ(controller->lastAction()->boardCad, slot(2)) << "the cleaning is not recorded";
    controller->clean();

    // Dirt free from the deal waits for the first landed card.
    startAt("area1", 1, {.slots = {special(0, 0, "DIRTY"), {400, 0}}}, {R2, R8, R7});
    rememberDeal();
    advance(2.0);
    EXPECT_TRUE(slot(0)->isSpecialCard);
    ASSERT_TRUE(tap(slot(1)));
    EXPECT_FALSE(slot(0)->isSpecialCard);
}

// ---------------------------------------------------------------- bad level data and views

TEST_F(EndTest, UnknownSpecialKindIsAPlainCard) {
    startAt("area1", 1, {.slots = {special(0, 0, "ICE"), {400, 0}}}, {R8, R2, R7});
    rememberDeal();
    EXPECT_FALSE(slot(0)->isSpecialCard);
    EXPECT_EQ(slot(0)->specialType, "NONE");
    ASSERT_TRUE(tap(slot(0)));
    EXPECT_EQ(controller->handCard(), slot(0));
}

// A board view whose special overlays never report the end of their fade.
class SilentFadeView : public HeadlessMinigameView {
public:
    void takeOffSpecialFromCard(const CardPtr&, const std::string&) override {}
};

TEST_F(EndTest, CleaningByABoosterUnlocksTheBoardEvenWithoutAnOverlayFade) {
    listen({"ENABLE_BOOSTER_VIEW", "DISABLE_BOOSTER_VIEW"});
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "no fade reports" : "the fade reports");
        makeView = [silent]() -> std::shared_ptr<HeadlessMinigameView> {
            if (silent) return std::make_shared<SilentFadeView>();
            return std::make_shared<HeadlessMinigameView>();
        };
        // The dirty card lies under slot 1; removing slot 1 frees it.
        startAt("area1", 1, {.slots = {special(0, 0, "DIRTY"), {20, 20}, {400, 0}}}, {R2, R3, R4, R7});
        rememberDeal();
        player()->boosters()[1]->initValue(1);
        heard.clear();
        useOn("booster_1", slot(1), 0.0);
        EXPECT_FALSE(slot(0)->isSpecialCard) << "cleaned";
        EXPECT_FALSE(view->touchable()) << "locked while the dirt fades";
        advance(2.0);
        EXPECT_TRUE(view->touchable());
        EXPECT_EQ(heardCount("ENABLE_BOOSTER_VIEW"), 1u) << "unlocked once";
        controller->clean();
    }
}

}  // namespace
}  // namespace minigame_test
