// The step base: the pending hint on the "tutorial" clock (first delay,
// replacement, "restartHint", "removeHint", the pause popup), where the
// card-pointing hint stands on two stage widths, and the edges of the masks.
#include <cmath>

#include "TutorialFixture.h"
#include "quarryDeal/event/EventNames.h"

namespace tutorial_test {

using quarryDeal::manager::JugglerManager;
using quarryDeal::view::FirstLevelDeckStep;

constexpr double S = 1.28;

TEST_F(TutorialTest, TheHintShowsAfterItsDelayOnTheTutorialClockEvenWhileTheLevelIsPaused) {
    startLevel("area1", 1, firstLevelSlots(), {K});
    // startReal ran the deal: about 2 s of the intro step's first 3 s are gone.
    ASSERT_TRUE(step()->hintPending());
    EXPECT_FALSE(step()->hintShown());
    // The pause popup stops the level's clock, not the tutorial's.
    auto& clocks = JugglerManager::instance();
    clocks.detach(clocks.minigame());
    run(1.2);
    EXPECT_TRUE(step()->hintShown());
    EXPECT_FALSE(step()->hintPending());
    // The arrow bounces on, paused level or not.
    const double y0 = step()->arrow()->y();
    run(0.3);
    EXPECT_NE(step()->arrow()->y(), y0);
}

TEST_F(TutorialTest, RestartHintHidesTheHintAndBringsItBackThreeSecondsAfterTheLastOne) {
    startLevel("area1", 1, firstLevelSlots(), {K});
    run(1.5);
    ASSERT_TRUE(step()->hintShown());
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESTART_HINT);
    EXPECT_FALSE(step()->hintShown()) << "hidden at once";
    run(2.0);
    bus().dispatchEventWith(quarryDeal::event::EventNames::RESTART_HINT);
    run(2.9);
    EXPECT_FALSE(step()->hintShown()) << "the later restart replaced the earlier";
    run(0.2);
    EXPECT_TRUE(step()->hintShown());
}

TEST_F(TutorialTest, RemoveHintCancelsAPendingHintAndLeavesAShownOne) {
    startLevel("area1", 1, firstLevelSlots(), {K});
    bus().dispatchEventWith(quarryDeal::event::EventNames::REMOVE_HINT);
    run(5);
    EXPECT_FALSE(step()->hintShown());
    EXPECT_FALSE(step()->hintPending());

    step()->addHitntDelay(0.5);
    step()->addHitntDelay(1.0);  // replaces the first
    run(0.6);
    EXPECT_FALSE(step()->hintShown());
    run(0.5);
    ASSERT_TRUE(step()->hintShown());
    bus().dispatchEventWith(quarryDeal::event::EventNames::REMOVE_HINT);
    run(1);
    EXPECT_TRUE(step()->hintShown()) << "a hint on screen stays";
}

// The hint figure's centre and arrow on the stage.
struct Pointing {
    platform::display::Point centre;
    double turnDeg;
};

class HintPlaceTest : public TutorialTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        app().setViewportSize(GetParam(), 768);
        board->reorganizeAssets();
    }
    Pointing pointing() const {
        const auto& figure = step()->hintCatContainer();
        return {figure->localToGlobal({figure->pivotX(), figure->pivotY()}),
                step()->arrowHolder()->rotation() * 180 / 3.14159265358979323846};
    }
};

TEST_P(HintPlaceTest, TheHintStandsBelowLeftOfThePlayableCardOrPointsDownAtTheDeck) {
    auto& level = startLevel("area1", 1, firstLevelSlots(), {K});
    // The step is made after the resize: it and the board take the same shift.
    run(1.5);
    ASSERT_TRUE(step()->hintShown());
    const auto card = level.getHintCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardId, R3) << "the front row's 3 fits the hand's 2";
    const auto cardCentre = centreOf(*board->boardViewOf(card));
    const auto& figure = step()->hintCatContainer();
    const Pointing at = pointing();
    // The figure's size as it stood before this showing (arrow up, at rest), in stage units.
    step()->hideHint();
    step()->arrowHolder()->setRotation(0);
    const auto box = figure->getBounds(figure->parent());
    const double dx = -std::trunc(box.width / 1.2) * S, dy = std::trunc(box.height) * S;
    EXPECT_NEAR(at.centre.x - cardCentre.x, dx, 0.01);
    EXPECT_NEAR(at.centre.y - cardCentre.y, dy, 0.01);
    EXPECT_NEAR(at.turnDeg, 45, 1e-9);

    // In the deck step with no card fitting, the figure points down at the deck.
    for (const auto& c : std::vector<quarryDeal::model::CardPtr>(level.board().begin() + 7, level.board().end()))
        tapCard(c);
    ASSERT_NE(stepAs<FirstLevelDeckStep>(), nullptr);
    ASSERT_FALSE(level.getHintCard());
    run(0.4);
    ASSERT_TRUE(step()->hintShown());
    const Pointing deck = pointing();
    const auto stepOrigin = step()->localToGlobal({0, 0});
    EXPECT_NEAR(deck.centre.x - stepOrigin.x, 350 * S, 0.01);
    EXPECT_NEAR(deck.centre.y - stepOrigin.y, 400 * S, 0.01);
    EXPECT_NEAR(deck.turnDeg, 180, 1e-9);
    const auto deckCentre = centreOf(*board->deckContainer());
    EXPECT_NEAR(deck.centre.x, deckCentre.x, 2) << "straight above the deck";
}

INSTANTIATE_TEST_SUITE_P(StageWidths, HintPlaceTest, ::testing::Values(1365, 1820));

TEST_F(TutorialTest, AMaskTakesATouchOnItsLeftAndTopEdgesAndNotBeyondItsRightAndBottomOnes) {
    startLevel("area1", 1, firstLevelSlots(), {K});
    auto* open = step();
    ASSERT_NE(open, nullptr);
    const auto origin = open->localToGlobal({0, 0});
    const auto masks = open->masks();
    const TutorialStep::MaskRect rects[] = {TutorialStep::BOOSTER_MASKS[0], TutorialStep::BOOSTER_MASKS[1],
                                            TutorialStep::BOOSTER_MASKS[2], TutorialStep::BOOSTER_MASKS[3],
                                            TutorialStep::DECK_MASK,        TutorialStep::JOCKER_MASK,
                                            TutorialStep::BOARD_MASK};
    ASSERT_EQ(masks.size(), std::size(rects)) << "no top bar slots: the stand-in places";
    for (std::size_t i = 0; i < masks.size(); ++i) {
        SCOPED_TRACE(i);
        for (const auto& m : masks) m->setTouchable(false);
        masks[i]->setTouchable(true);
        // The mask's own corners on the stage.
        const auto& mask = *masks[i];
        const auto at = [&](double x, double y) { return mask.localToGlobal({x, y}); };
        const double w = rects[i].width * S, h = rects[i].height * S;
        EXPECT_NEAR(at(0, 0).x, origin.x + rects[i].x * S, 1e-9);
        EXPECT_NEAR(at(0, 0).y, origin.y + rects[i].y * S, 1e-9);
        const auto hit = [&](platform::display::Point p) { return hitAt(p.x, p.y); };
        EXPECT_EQ(hit(at(0, 0)), &mask) << "left and top edges are in";
        EXPECT_EQ(hit(at(w - 0.01, h - 0.01)), &mask);
        EXPECT_NE(hit(at(w + 1e-6, 5)), &mask) << "the right edge is out";
        EXPECT_NE(hit(at(5, h + 1e-6)), &mask) << "the bottom edge is out";
        EXPECT_NE(hit(at(-0.01, 5)), &mask);
        EXPECT_NE(hit(at(5, -0.01)), &mask);
    }
}

TEST_F(TutorialTest, AnOpenMaskLetsTouchesThroughAndABlockedOneStopsThem) {
    auto& level = startLevel("area1", 1, firstLevelSlots(), {K});
    // The intro leaves the board free: the 3 is taken.
    const auto three = level.board().at(7);
    tapCard(three);
    EXPECT_EQ(level.handCard(), three);
    // The deck is blocked: a tap on it draws nothing.
    const auto decked = level.deck().size();
    tapDeckButton();
    EXPECT_EQ(level.deck().size(), decked);
}

}  // namespace tutorial_test
