// The steps of the second level and the three obstacle explanations on a
// real level run: the booster step blocks every control of the level until
// OK; the explanations veil the screen, block it, show their example cards,
// and the sponge and dirty-card ones stop the level's clock until OK while
// the burning-card one lets the deal play. Pictures of the explanations and
// of the booster step are kept among the test artefacts.

#include <filesystem>

#include "TutorialFixture.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "support/StageShot.h"

namespace tutorial_test {

using quarryDeal::manager::JugglerManager;
using quarryDeal::view::ObstacleLevelStep;
using quarryDeal::view::SecondLevelBoosterStep;

namespace {

// Draws the stage as the game does and keeps the picture as tutorial_<name>.png.
void keepPicture(platform::display::Stage& stage, const std::string& name) {
    support::writeStageShot(stage, std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / ("tutorial_" + name + ".png"));
}

}  // namespace

TEST_F(TutorialTest, TheBoosterStepBlocksEveryControlOfTheLevelUntilItsOk) {
    addHudBoosterSlots();
    auto& level = startLevel("area1", 2, firstLevelSlots(), {K}, 2);
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelIntroStep");
    run(1);
    keepPicture(stage(), "second_level_intro");
    // The intro leaves only the joker free: its tap uses a joker and opens the joker step.
    tapAt(centreOf(*board->jockerButton()));
    run(0.8);
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelJockerStep");
    keepPicture(stage(), "second_level_jocker");
    // The joker step leaves the board free: a card onto the joker makes a run of 1.
    tapCard(level.board().back());
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelBoosterStep");
    auto* booster = stepAs<SecondLevelBoosterStep>();
    ASSERT_NE(booster, nullptr);
    keepPicture(stage(), "second_level_boosters");

    listen({quarryDeal::event::EventNames::RESTART_HINT, quarryDeal::interfaces::IMinigameView::JOCKER_SELECTED});
    const auto deck = level.deck().size();
    const auto jockers = level.jockers().size();
    const auto onBoard = level.board().size();
    tapDeckButton();
    tapAt(centreOf(*board->jockerButton()));
    run(0.8);
    for (const auto& card : level.board())
        if (card->isActive) tapCard(card, 0.1);
    EXPECT_EQ(level.deck().size(), deck);
    EXPECT_EQ(level.jockers().size(), jockers);
    EXPECT_EQ(level.board().size(), onBoard);
    EXPECT_TRUE(heard.empty()) << "no tap reached the rules";
    for (std::size_t i = 0; i < hudSlots.size(); ++i) {
        SCOPED_TRACE(i);
        const auto centre = centreOf(*hudSlots[i]);
        EXPECT_TRUE(isMask(hitAt(centre.x, centre.y))) << "the top bar's booster slot is covered";
    }

    tapAt(centreOf(*booster->okButton()));
    EXPECT_EQ(step(), nullptr);
    EXPECT_TRUE(tutorial().queued("area1_level_2").empty());
    tapDeckButton();
    EXPECT_EQ(level.deck().size(), deck - 1) << "after OK the deck takes taps again";
    const auto slot = centreOf(*hudSlots[0]);
    EXPECT_EQ(hitAt(slot.x, slot.y)->parent(), hudSlots[0].get());
}

TEST_F(TutorialTest, TheJokerHintIsShownOnceAboveTheSlotAndStaysThroughTaps) {
    // Three cards: the deal takes 1.24 s of the 2 s.
    startLevel("area1", 2, {{250, 200}, {400, 200}, {550, 200}}, {K}, 2);
    run(0.7);
    EXPECT_FALSE(step()->hintShown());
    run(0.1);
    ASSERT_TRUE(step()->hintShown());
    const auto& figure = step()->hintCatContainer();
    const auto at = figure->localToGlobal({figure->pivotX(), figure->pivotY()});
    const auto origin = step()->localToGlobal({0, 0});
    EXPECT_NEAR(at.x - origin.x, 540 * 1.28, 0.01);
    EXPECT_NEAR(at.y - origin.y, 400 * 1.28, 0.01);
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESTART_HINT);
    run(4);
    EXPECT_TRUE(step()->hintShown());
    EXPECT_NEAR(figure->localToGlobal({figure->pivotX(), figure->pivotY()}).x, at.x, 0.01);
}

TEST_F(TutorialTest, TheObstacleExplanationsVeilTheLevelAndStopItsClockAsTheirKindSays) {
    struct Case {
        const char* area;
        int number;
        const char* special;
        const char* picture;
        bool stopsClock;
        std::size_t exampleCards;
    } cases[] = {{"area1", 6, "ON_FIRE", "fire", false, 4},
                 {"area1", 18, "FLY_FLAP", "sponge", true, 4},
                 {"area2", 10, "DIRTY", "ribbon", true, 9}};
    auto& clocks = JugglerManager::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        std::vector<Slot> slots = {{250, 200}, {400, 200}, {550, 200}};
        slots[1].special = c.special;
        auto& level = startLevel(c.area, c.number, slots, {R5, R6, R7, R4});
        auto* explanation = dynamic_cast<ObstacleLevelStep*>(step());
        ASSERT_NE(explanation, nullptr);
        EXPECT_EQ(clocks.isAttached(clocks.minigame()), !c.stopsClock);
        EXPECT_EQ(level.playing(), !c.stopsClock) << "the deal waits for OK only where the clock stopped";
        EXPECT_EQ(explanation->exampleCards().size(), c.exampleCards);
        std::size_t faceDown = 0;
        for (const auto& card : explanation->exampleCards()) faceDown += card->isBackVisible();
        EXPECT_EQ(faceDown, std::string(c.picture) == "ribbon" ? 1u : 0u);
        keepPicture(stage(), std::string("obstacle_") + c.picture);

        // Veiled: a tap anywhere on the board reaches no card.
        for (const auto& card : level.board()) {
            const auto view = board->boardViewOf(card);
            if (!view) continue;
            const auto at = centreOf(*view);
            const auto* hit = hitAt(at.x, at.y);
            EXPECT_TRUE(isMask(hit) || hit == explanation->fade().get());
        }

        tapAt(centreOf(*explanation->okButton()));
        EXPECT_EQ(step(), nullptr);
        EXPECT_TRUE(clocks.isAttached(clocks.minigame()));
        run(2);
        EXPECT_TRUE(level.playing());
        level.endGame();
        EXPECT_EQ(step(), nullptr) << "the queue is empty";
        controller->clean();
        controller.reset();
        EXPECT_FALSE(clocks.isAttached(clocks.minigame())) << "the level's clean-up stops its clock for good";
    }
}

TEST_F(TutorialTest, LeavingASpongeExplanationThroughThePauseClosesItAndTheLevelStopsItsClock) {
    auto& clocks = JugglerManager::instance();
    startLevel("area1", 18, {{250, 200}}, {R5, R6});
    ASSERT_NE(dynamic_cast<ObstacleLevelStep*>(step()), nullptr);
    // Pause and resume attach the level's clock again: the deal plays behind the explanation.
    clocks.attach(clocks.minigame());
    run(2);
    EXPECT_TRUE(controller->playing());
    EXPECT_NE(step(), nullptr);
    bus().dispatchEventWith(quarryDeal::event::EventNames::EXIT_GAME);
    controller->clean();
    controller.reset();
    EXPECT_EQ(step(), nullptr);
    EXPECT_EQ(tutorialLayer->numChildren(), 0);
    EXPECT_FALSE(clocks.isAttached(clocks.minigame()));
}

}  // namespace tutorial_test
