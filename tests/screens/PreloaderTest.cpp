// The loading screen: the progress arithmetic of a run, showing and hiding
// through "managePreloaderCommand", the turning circle on the "ui" clock,
// the store page touch, and the small spinner.
#include <cmath>
#include <numbers>

#include "ScreensTestSupport.h"
#include "platform/core/Log.h"
#include "quarryDeal/command/ManagePreloaderCommand.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/PreloaderController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/view/preloader/SmallPreloader.h"

using namespace screens_test;
using platform::Value;
using quarryDeal::controller::PreloaderController;

namespace {

// Drives the real controller in two ways: progress events sent over the shared bus, and show or
// hide orders given to the command. Each test starts with the controller's view already in its
// layer and a run of one load.
class Preloader : public ScreensTest {
protected:
    void SetUp() override {
        // The base set-up must come first: it makes the fresh bus, the stage and the gameView that
        // the lines below use.
        ScreensTest::SetUp();
        controllers.registerController<PreloaderController>(quarryDeal::config::ControllerNames::PRELOADER_CONTROLLER);
        // The command gets at the controller through this factory. The tests give orders through
        // the command and read the outcome from preloader, so the factory must hand the same
        // instance to both.
        command.initControllerFactory(controllers);
        // As start-up does it: made, started, put into the preloader layer.
        preloader = controllers.getController<PreloaderController>(quarryDeal::config::ControllerNames::PRELOADER_CONTROLLER);
        preloader->init(Value::object());
        gameView->addViewToLayer(quarryDeal::config::LayerNames::PRELOADER_LAYER, preloader->currentView());
    }
    void TearDown() override {
        // Lets go of this reference while the bus, the clocks and the application of the test
        // still stand; the base tear-down resets them.
        preloader.reset();
        ScreensTest::TearDown();
    }
    // p is the percentage of the current load, 0 to 100, not of the whole run.
    void progress(double p) { bus().dispatchEventWith(PreloaderController::PRELOAD_PROGRESS, false, Value::object({{"progress", p}})); }
    void complexPreload(const Value& n) {
        bus().dispatchEventWith(PreloaderController::COMPLEX_PRELOAD, false, Value::object({{"numPreloads", n}}));
    }
    std::string shown() const { return preloader->view()->percentText()->text(); }
    void manage(const Value& data) { command.execute(data); }

    // Declared before the command, and so destroyed after it.
    quarryDeal::controller::ControllerFactory controllers;
    quarryDeal::command::ManagePreloaderCommand command;
    std::shared_ptr<PreloaderController> preloader;
};

}  // namespace

// No order to show is given here: set-up alone must leave the start screen shown and the scenes
// screen hidden.
TEST_F(Preloader, StartScreenShowsOnReachingTheStage) {
    const auto& view = preloader->view();
    EXPECT_TRUE(preloader->isShown());
    EXPECT_TRUE(view->appPreloader()->visible());
    EXPECT_FALSE(view->scenesPreloader()->visible());
    EXPECT_EQ(shown(), "0%");
    EXPECT_DOUBLE_EQ(view->fillWidth(), 0);
    // The bar: 400 wide, centred on the stage and 10 units to the right.
    auto bar = view->barTrack()->getBounds(nullptr);
    EXPECT_NEAR(bar.width, 400, 1e-9);
    // 1365 / 2 + 10 is 692.5, so the bar runs from 492.5 to 892.5.
    EXPECT_NEAR(bar.x + bar.width / 2, 1365.0 / 2 + 10, 1e-9);
}

TEST_F(Preloader, TwoLoadRunCountsEachLoadAsHalf) {
    complexPreload(2);
    struct Step {
        double progress;
        const char* text;
    };
    // With two loads each percent counts half, and the text drops the fraction: 37.5 gives 18.75,
    // shown as 18%. Reaching 99 ends the first load and stacks its 50, so the next 0 reads 50% and
    // 60 reads 50 + 30. The order of the steps therefore matters. 99.5 in the second load leaves
    // the text at 80%.
    const Step steps[] = {{0, "0%"}, {37.5, "18%"}, {98.9, "49%"}, {99, "49%"}, {0, "50%"}, {60, "80%"}, {99.5, "80%"}};
    for (const Step& s : steps) {
        progress(s.progress);
        EXPECT_EQ(shown(), s.text) << "progress " << s.progress;
    }
    // Still 50, as the 99.5 step stacks no second share. The fill keeps to the last shown
    // percentage: 320 of 400.
    EXPECT_EQ(preloader->stackedPercents(), 50);
    EXPECT_DOUBLE_EQ(preloader->view()->fillWidth(), 400 * 0.8);
}

TEST_F(Preloader, OneLoadRunsAndOddCounts) {
    // No count was announced, so this load stands for the whole run.
    progress(100);
    EXPECT_EQ(shown(), "100%");
    EXPECT_DOUBLE_EQ(preloader->view()->fillWidth(), 400);

    platform::LogCapture log;
    complexPreload(0);  // no loads: counts as one, no division by zero
    EXPECT_EQ(preloader->numPreloads(), 1);
    // 42% also proves that the load finished above left nothing stacked.
    progress(42.7);
    EXPECT_EQ(shown(), "42%");
    // A count that is not a number must end as one load too.
    complexPreload(Value("three"));
    EXPECT_EQ(preloader->numPreloads(), 1);
    complexPreload(3);
    progress(99);
    // The share of a third is stacked as the whole number 33. Half of the next load adds 16.67,
    // which makes 49.67 and the text 49%; with 33.33 stacked it would read 50%.
    EXPECT_EQ(preloader->stackedPercents(), 33);
    progress(50);
    EXPECT_EQ(shown(), "49%");
}

TEST_F(Preloader, ManagedByItsCommand) {
    bus().dispatchEventWith(quarryDeal::event::EventNames::CONSTRUCT_SCENES_PRELOADER);
    const auto& view = preloader->view();
    // Stops the test on failure, since the steps below work on the circle.
    ASSERT_TRUE(view->isScenesPreloaderBuilt());
    const auto& circle = view->circle();
    ASSERT_NE(circle, nullptr);

    // Leaves two loads and 50 stacked, so that the values checked after hiding come from a real
    // reset and not from untouched defaults.
    complexPreload(2);
    progress(99);
    manage(Value::object({{"show", true}}));
    EXPECT_TRUE(preloader->isShown());
    EXPECT_TRUE(view->scenesPreloader()->visible());
    EXPECT_FALSE(view->appPreloader()->visible());
    EXPECT_TRUE(circle->isTurning());
    advance(0.2);
    // 0.2 s is 12 frames, and a whole turn takes 0.8 s. Anticlockwise angles are negative.
    EXPECT_NEAR(circle->rotation(), -2 * std::numbers::pi * 0.25, 1e-6) << "a quarter turn anticlockwise in 0.2 s";

    manage(Value::object({{"show", false}}));
    EXPECT_FALSE(preloader->isShown());
    EXPECT_FALSE(circle->isTurning());
    EXPECT_DOUBLE_EQ(circle->rotation(), 0);
    EXPECT_EQ(preloader->numPreloads(), 1);
    EXPECT_EQ(preloader->stackedPercents(), 0);
    EXPECT_EQ(shown(), "0%");

    manage(Value::object({{"show", true}}));
    EXPECT_DOUBLE_EQ(circle->rotation(), 0) << "the turn starts again from 0 degrees";
    advance(0.1);
    EXPECT_LT(circle->rotation(), 0);

    // The circle turns on the "ui" clock: detached, it stands still.
    auto& clocks = quarryDeal::manager::JugglerManager::instance();
    clocks.detach(clocks.ui());
    // Read after detaching, so a change during the next 12 frames would mean that something other
    // than the "ui" clock turns the circle.
    const double r = circle->rotation();
    advance(0.2);
    EXPECT_DOUBLE_EQ(circle->rotation(), r);
    clocks.attach(clocks.ui());

    manage(Value::object());  // no show: hides
    EXPECT_FALSE(preloader->isShown());
    // mainPreloader picks the start screen in place of the scenes screen, so the circle must stay
    // still.
    manage(Value::object({{"show", true}, {"mainPreloader", true}}));
    EXPECT_TRUE(view->appPreloader()->visible());
    EXPECT_FALSE(circle->isTurning());

    // Hiding while nothing turns only resets.
    preloader->hide();
    // The second call finds the screen already hidden and must leave it so.
    preloader->hide();
    EXPECT_FALSE(preloader->isShown());
}

TEST_F(Preloader, ScenesLoadingScreenIsBuiltOnce) {
    bus().dispatchEventWith(quarryDeal::event::EventNames::CONSTRUCT_SCENES_PRELOADER);
    const int children = preloader->view()->scenesPreloader()->numChildren();
    EXPECT_EQ(children, 3) << "backdrop, circle, picture";
    // A repeated event must not add a second set of pictures, which would make six children.
    bus().dispatchEventWith(quarryDeal::event::EventNames::CONSTRUCT_SCENES_PRELOADER);
    EXPECT_EQ(preloader->view()->scenesPreloader()->numChildren(), children);
}

TEST_F(Preloader, StartScreenTouchOpensTheStorePageOnlyWhereThereIsOne) {
    touch(platform::display::TouchPhase::Began, 300, 200);
    touch(platform::display::TouchPhase::Ended, 300, 200);
    EXPECT_TRUE(app().openedUrls().empty()) << "the desktop has no store page";

    // A local copy: the new maker takes effect through setDevice, not by the assignment.
    auto device = app().device();
    device.maker = "Android";
    app().setDevice(device);
    touch(platform::display::TouchPhase::Began, 300, 200);
    touch(platform::display::TouchPhase::Ended, 300, 200);
    // One page for the whole touch, not one for each phase. The assertion also guards the index
    // below.
    ASSERT_EQ(app().openedUrls().size(), 1u);
    EXPECT_EQ(app().openedUrls()[0], quarryDeal::view::PreloaderView::storePageUrlFor("Android"));
}

TEST_F(Preloader, SmallSpinner) {
    // Never added to the stage, yet it must turn below: being on display is no condition for the
    // animation.
    quarryDeal::view::SmallPreloader spinner;
    ASSERT_NE(spinner.circle(), nullptr);
    EXPECT_DOUBLE_EQ(spinner.circle()->scaleX(), 0.5);
    spinner.stopCircleAnim();  // before any start: only hides
    EXPECT_FALSE(spinner.circle()->visible());
    spinner.startCircleAnim();
    EXPECT_TRUE(spinner.circle()->visible());
    advance(0.4);
    // 24 frames are half of the 0.8 s turn, the same pace as the large circle.
    EXPECT_NEAR(spinner.circle()->rotation(), -std::numbers::pi, 1e-6);
    spinner.stopCircleAnim();
    EXPECT_DOUBLE_EQ(spinner.circle()->rotation(), 0);
    EXPECT_FALSE(spinner.circle()->visible());
    spinner.clean();
    EXPECT_EQ(spinner.numChildren(), 0);

    // The argument replaces the default scale of 0.5.
    quarryDeal::view::SmallPreloader friends(0.3);
    EXPECT_DOUBLE_EQ(friends.circle()->scaleX(), 0.3);
}
