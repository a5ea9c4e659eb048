// The tutorial sequencer over real level runs: which levels have steps, the
// order of a queue, a replay, the end of a level and a quit while a step is
// open, the fixed deal of the first level, and a step that closes itself
// from its own handler.
#include "TutorialFixture.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/interfaces/IMinigameView.h"

namespace tutorial_test {

using quarryDeal::manager::JugglerManager;

// Plays levels through the real controller and checks what the tutorial manager holds: the open
// step, the queue behind it, the tutorial layer and the clocks. Steps move on by real taps, by
// dispatched events such as sendRun, or by a direct call to update. The manager is one shared
// object that outlives each controller, so tests that play several levels clean and reset the
// controller before the next start.
TEST_F(TutorialTest, LevelsWithoutAQueueShowNoStepAtStartOrEnd) {
    struct Case {
        const char* area;
        int number;
    } cases[] = {{"area1", 3}, {"area1", 10}, {"area2", 1}, {"area2", 6}, {"area3", 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.area) + " " + std::to_string(c.number));
        auto& level = startLevel(c.area, c.number, {{300, 200}}, {R5, R6});
        EXPECT_EQ(step(), nullptr);
        EXPECT_EQ(tutorialLayer->numChildren(), 0);
        // The level's end is a second moment at which a step could open, so the same two checks
        // are repeated after it.
        level.endGame();
        EXPECT_EQ(step(), nullptr);
        EXPECT_EQ(tutorialLayer->numChildren(), 0);
        controller->clean();
        controller.reset();
    }
}

TEST_F(TutorialTest, TheQueueOfEachLevelOpensItsStepsInOrder) {
    struct Case {
        const char* area;
        int number;
        std::vector<std::string> steps;
    } cases[] = {
        {"area1", 1, {"FirstLevelIntroStep", "FirstLevelDeckStep", "FirstLevelEndStep"}},
        {"area1", 2, {"SecondLevelIntroStep", "SecondLevelJockerStep", "SecondLevelBoosterStep"}},
        {"area1", 6, {"FireCardLevelStep"}},
        {"area1", 18, {"SpongeLevelStep"}},
        {"area2", 10, {"RibbonLevelStep"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.area) + " " + std::to_string(c.number));
        startLevel(c.area, c.number, firstLevelSlots(), {R5}, 1);
        std::vector<std::string> seen;
        // The bound allows one pass more than the expected steps. For three steps a fourth pass
        // runs only if a step is still open, which then shows up as an extra entry in seen, and a
        // step that fails to advance cannot loop forever.
        for (std::size_t i = 0; i < c.steps.size() + 1 && step(); ++i) {
            seen.push_back(tutorial().openStepName());
            // The last child is drawn on top, so the open step must lie above anything else in the
            // layer.
            EXPECT_EQ(tutorialLayer->getChildAt(tutorialLayer->numChildren() - 1).get(), step());
            // Each step is asked to advance as the sequencer is asked by a finished step.
            tutorial().update(c.area, c.number);
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(step(), nullptr) << "an empty queue leaves no step open";
        controller->clean();
        controller.reset();
    }
}

TEST_F(TutorialTest, TheFirstLevelRunsItsFixedDealAndItsStepsOnTheRulesEvents) {
    // The ranks passed in are all kings on purpose: other ranks on the board, in the hand and in
    // the deck can only come from the fixed deal.
    auto& level = startLevel("area1", 1, firstLevelSlots(), {K, K, K, K, K, K, K, K, K, K, K, K, K, K, K});
    // Shoe: back row A K A 2 J Q 10, front row 3 to 8, hand 2, then the deck's 9.
    std::vector<unsigned> ranks;
    for (const auto& card : level.board()) ranks.push_back(card->cardId);
    EXPECT_EQ(ranks, (std::vector<unsigned>{A, K, A, R2, J, Q, R10, R3, R4, R5, R6, R7, R8}));
    EXPECT_EQ(level.handCard()->cardId, R2);
    EXPECT_EQ(level.deck().back()->cardId, R9);
    EXPECT_EQ(tutorial().openStepName(), "FirstLevelIntroStep");

    // Five cards taken leave the intro open; the sixth of the run ends it.
    for (std::size_t i = 7; i < 12; ++i) tapCard(level.board().at(7));
    EXPECT_EQ(tutorial().openStepName(), "FirstLevelIntroStep");
    // A taken card leaves the board and the next front-row card moves to index 7, so the same
    // index takes 3, 4, 5, 6 and 7 on the hand's 2, and now the 8.
    tapCard(level.board().at(7));
    EXPECT_EQ(tutorial().openStepName(), "FirstLevelDeckStep");
    tapDeckButton();
    EXPECT_EQ(tutorial().openStepName(), "FirstLevelEndStep");
    // The deck's 9 is now in the hand, and these seven ranks are the whole back row in an order
    // that can be played: up to the king, then ace, 2 and the second ace.
    for (unsigned rank : {R10, J, Q, K, A, R2, A}) {
        // Cards are looked up by rank because positions shift with each card taken. The search
        // stops at the first match, since the tap changes the board and the rank A must take only
        // one of the two aces each time.
        for (const auto& card : level.board())
            if (card->cardId == rank) {
                tapCard(card);
                break;
            }
    }
    EXPECT_TRUE(level.levelEnded());
    EXPECT_TRUE(level.gameWon());
    EXPECT_EQ(step(), nullptr) << "the level's end closes the end step and opens nothing";
}

TEST_F(TutorialTest, APlayOfTheFirstLevelAgainRunsItsStepsAndDealAgain) {
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        auto& level = startLevel("area1", 1, firstLevelSlots(), {K});
        EXPECT_EQ(tutorial().openStepName(), "FirstLevelIntroStep");
        EXPECT_EQ(level.handCard()->cardId, R2);
        // The queue holds only the steps still waiting; the open intro has already left it.
        EXPECT_EQ(tutorial().queued("area1_level_1"),
                  (std::vector<std::string>{"FirstLevelDeckStep", "FirstLevelEndStep"}));
        // The two run reports replace the card play: a run of 6 ends the intro and a run of 0 ends
        // the deck step.
        sendRun(6);
        sendRun(0);
        EXPECT_EQ(tutorial().openStepName(), "FirstLevelEndStep");
        controller->clean();
        controller.reset();
        EXPECT_EQ(step(), nullptr);
    }
}

TEST_F(TutorialTest, ALevelEndWhileAnEarlierStepIsOpenClosesItAndLeavesNothingBlocking) {
    auto& level = startLevel("area1", 2, firstLevelSlots(), {K}, 2);
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelIntroStep");
    // The shared pointer keeps the step alive after it closes, so its masks and parent can still
    // be read below.
    const auto opened = openStep();
    const auto deck = centreOf(*board->deckContainer());
    ASSERT_TRUE(isMask(hitAt(deck.x, deck.y))) << "the intro blocks the deck";

    level.endGame();
    EXPECT_TRUE(opened->isCleaned());
    EXPECT_EQ(step(), nullptr) << "no joker step opens over a level that is over";
    EXPECT_EQ(tutorialLayer->numChildren(), 0);
    // isMask looks only at the open step and would answer false for everything now, so the masks
    // of the closed step are checked directly.
    for (const auto& mask : opened->masks()) EXPECT_FALSE(mask->touchable());
    EXPECT_EQ(opened->parent(), nullptr);
    // The joker and booster steps were still waiting; the end of the level drops them.
    EXPECT_TRUE(tutorial().queued("area1_level_2").empty());
}

TEST_F(TutorialTest, QuittingThroughThePauseCleansTheOpenStepWithoutAdvancing) {
    startLevel("area1", 1, firstLevelSlots(), {K});
    ASSERT_EQ(tutorial().openStepName(), "FirstLevelIntroStep");
    const auto opened = openStep();
    auto& clocks = JugglerManager::instance();
    ASSERT_TRUE(clocks.isAttached(clocks.tutorial()));

    // The pause popup stops the level's clock; QUIT sends "exitGame"; the way
    // back to the map cleans the level.
    clocks.detach(clocks.minigame());
    bus().dispatchEventWith(quarryDeal::event::EventNames::EXIT_GAME);
    EXPECT_EQ(openStep(), opened) << "the quit does not advance the queue";
    controller->clean();
    controller.reset();

    EXPECT_TRUE(opened->isCleaned());
    EXPECT_EQ(step(), nullptr);
    EXPECT_EQ(tutorialLayer->numChildren(), 0);
    for (const auto& mask : opened->masks()) EXPECT_FALSE(mask->touchable());
    // The tutorial clock was attached before the quit, so this shows that the clean-up detached
    // it.
    EXPECT_FALSE(clocks.isAttached(clocks.tutorial()));
    EXPECT_TRUE(tutorial().queued("area1_level_1").empty());
}

TEST_F(TutorialTest, AStepThatEndsItselfInItsHandlerIsDisposedOnlyAfterIt) {
    startLevel("area1", 2, firstLevelSlots(), {K}, 2);
    sendRun(0);  // not the joker: nothing happens
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelIntroStep");
    bus().dispatchEventWith(quarryDeal::interfaces::IMinigameView::JOCKER_SELECTED);
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelJockerStep");
    sendRun(1);
    ASSERT_EQ(tutorial().openStepName(), "SecondLevelBoosterStep");

    auto* booster = stepAs<quarryDeal::view::SecondLevelBoosterStep>();
    ASSERT_NE(booster, nullptr);
    // A weak pointer, because a shared one held here would keep the step alive and the last check
    // could never pass.
    const std::weak_ptr<TutorialStep> kept = openStep();
    // The button's place is read before the tap, while the step is still on the stage.
    const auto ok = centreOf(*booster->okButton());
    tapAt(ok);
    EXPECT_EQ(step(), nullptr) << "OK closes the step";
    ASSERT_FALSE(kept.expired()) << "still alive after its own button's handler";
    EXPECT_FALSE(kept.lock()->isDisposed());
    // The queued task lets go of the step, so the handler has returned long before its object is
    // destroyed.
    app().runTasks();
    EXPECT_TRUE(kept.expired()) << "disposed on the next turn";
}

TEST_F(TutorialTest, AStageResizeReplacesTheOpenStep) {
    startLevel("area1", 1, firstLevelSlots(), {K});
    ASSERT_NE(step(), nullptr);
    app().setViewportSize(2560, 1080);
    tutorial().reorganizeAssets();
    // The step moves right by a quarter of the width beyond 1024: a stage 1424 wide would give x =
    // 100.
    EXPECT_DOUBLE_EQ(step()->x(), (stage().stageWidth() - 1024) / 4);
    controller->clean();
    controller.reset();
    tutorial().reorganizeAssets();  // nothing open: nothing happens
}

}  // namespace tutorial_test
