// Background, pause and the back key: the pause command's decision table and
// its popups' ends, the bus hold between "ON_PAUSE" and "ON_RESUME", and the
// start-up class's device-dependent calls (Android, advertising).
#include <cstdlib>

#include "MainMobile.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

using quarryDeal::config::ControllerNames;
using quarryDeal::manager::JugglerManager;
using quarryDeal::view::BasePopup;

// The pause popup and the quit question with both of their ends.
class EndablePopup : public BasePopup {
public:
    // Both registered names build on the same "pausePopup" layout. The tests tell the two apart by
    // the name kept in `opened`, not by the popup itself.
    explicit EndablePopup(const Value& data) : BasePopup(data) { createPopup("pausePopup"); }
    // Stands in for a press on a button: the test names the exit itself, "close" or "ok", and the
    // base class ends the popup with it.
    void end(const std::string& exit) { endWith(exit); }
};

// Starts the game for a returning player up to its first scene, with the pause popup and the quit
// question replaced by popups a test can end at will. Each one the factory creates is kept in
// `opened`, so a test reads off what the pause command opened, and in which order.
class LifecycleTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Value progress = smallSeed();
        progress.set("x_is_new", false);
        writeStore(OfflineProgressManager::GAME_PROGRESS, progress);
        // `name` is captured by value because the creator runs long after this loop; it points to
        // a string literal, so the pointer stays good. `this` is captured for `opened`.
        for (const char* name : {"pausePopup", "GAME_EXIT_POPUP"})
            quarryDeal::view::PopupFactory::instance().registerPopup(name, [this, name](const Value& data) {
                auto popup = std::make_shared<EndablePopup>(data);
                // Recorded when the popup is created, not when it is shown: a popup queued behind
                // another one already counts here.
                opened.push_back({name, popup});
                return popup;
            });
        startGame();
        quarryDeal::manager::SupportMobileManager::instance().init();
        ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
        turn(5);
    }
    static void execute(const std::string& command, const Value& data = {}) {
        quarryDeal::event::GameEventDispatcher::instance().execute(command, data);
    }
    static void pause(bool exit) {
        execute("pauseGameCommand", exit ? Value::object({{"exit", true}}) : Value());
    }
    void hideLoadingScreen() { execute("managePreloaderCommand", Value::object({{"show", false}})); }
    // A level controller whose game is in progress, or not.
    std::shared_ptr<quarryDeal::controller::MinigameController> makeLevel(bool inProgress) {
        // The creator hands out this one object, so the level that the controller factory gives
        // out is the one whose progress flag was set here. The lookup by ID makes the factory call
        // the creator.
        auto level = std::make_shared<quarryDeal::controller::MinigameController>();
        level->setGameInprogress(inProgress);
        manager->controllerFactory().registerController(ControllerNames::MINIGAME_CONTROLLER, [level] { return level; });
        manager->controllerFactory().getControllerByID(ControllerNames::MINIGAME_CONTROLLER);
        return level;
    }
    // Ends the latest popup and lets it slide out.
    void endLatest(const std::string& exit) {
        opened.back().popup->end(exit);
        // 60 turns make a second of game time, so this leaves the popup two thirds of a second to
        // slide out.
        turn(40);
    }
    static bool attached(const std::shared_ptr<platform::anim::Juggler>& clock) {
        return JugglerManager::instance().isAttached(clock);
    }
    static const std::shared_ptr<platform::anim::Juggler>& ui() { return JugglerManager::instance().ui(); }
    static const std::shared_ptr<platform::anim::Juggler>& minigame() { return JugglerManager::instance().minigame(); }

    struct Opened {
        std::string name;
        std::shared_ptr<EndablePopup> popup;
    };
    // In the order of opening. Holding the popups here keeps them alive after they have ended, so
    // a test can still ask about them.
    std::vector<Opened> opened;
};

TEST_F(LifecycleTest, ThePauseCommandOpensTheQuitQuestionOnlyWhereNothingElseIsGoingOn) {
    BusRecorder bus({"EXIT", "gamePaused"});
    // Under the loading screen, during a scene change: nothing.
    execute("managePreloaderCommand", Value::object({{"show", true}}));
    // The call asks to exit, as the back key does, so that the loading screen is what keeps the
    // question away.
    pause(true);
    EXPECT_TRUE(opened.empty());
    // Taken away before the next step, so that the scene change alone has to hold the question
    // back.
    hideLoadingScreen();
    execute("changeSceneCommand", Value::object({{"sceneName", "mapScene"}}));
    pause(true);
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(runUntil([&] {
        return !manager->controllerFactory()
                    .getController<quarryDeal::controller::SceneController>(ControllerNames::SCENE_CONTROLLER)
                    ->changingInProgress();
    }));
    // Hidden once more after the scene change. Otherwise the next check could pass because of a
    // loading screen and not because the exit flag is missing.
    hideLoadingScreen();
    // No level and no exit (the background on the map): nothing.
    pause(false);
    EXPECT_TRUE(opened.empty());

    // The back key on the map: the quit question, the "ui" clock stops.
    pause(true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "GAME_EXIT_POPUP");
    EXPECT_FALSE(attached(ui()));
    pause(true);
    EXPECT_EQ(opened.size(), 1u) << "while it is open nothing more opens";
    endLatest("close");
    EXPECT_TRUE(attached(ui()));
    // "close" starts the clock again and leaves the program running; the "ok" further down starts
    // the clock too, but also raises "EXIT" and asks the application to end.
    EXPECT_EQ(bus.count("EXIT"), 0u);
    EXPECT_FALSE(platform::app::Application::instance().exitRequested());
    pause(true);
    endLatest("ok");
    EXPECT_TRUE(attached(ui()));
    EXPECT_EQ(bus.count("EXIT"), 1u);
    EXPECT_TRUE(platform::app::Application::instance().exitRequested()) << "QUIT ends the program";
    // The quit question on the map is not a pause of a level, so neither of its two rounds may
    // announce one.
    EXPECT_EQ(bus.count("gamePaused"), 0u);
}

TEST_F(LifecycleTest, TheQuitQuestionStopsTheUiClockWhenItIsShownNotWhileItWaits) {
    hideLoadingScreen();
    // Takes the screen first, so that the quit question has to queue behind it.
    auto other = quarryDeal::view::PopupFactory::instance().openPopup("errorPopup", Value::object({{"unlocked", true}}));
    ASSERT_TRUE(other);
    pause(true);
    // The question exists already, though it is not on the stage. Stopping the clock at creation
    // would freeze "ui" while the player still looks at the other popup.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(attached(ui())) << "queued behind the other popup";
    // One and a half seconds of waiting, to show that time alone does not stop the clock.
    turn(90);
    EXPECT_TRUE(attached(ui()));
    other->autoOKClick();
    ASSERT_TRUE(runUntil([&] { return !attached(ui()); }, 120));
    EXPECT_TRUE(opened[0].popup->stage());
}

TEST_F(LifecycleTest, InARunningLevelThePauseCommandPausesUntilThePopupEnds) {
    hideLoadingScreen();
    BusRecorder bus({"gamePaused", "gameResumed", "exitGame"});
    // The level exists but is not in progress. Even the back key then opens nothing, neither the
    // pause popup nor the quit question.
    makeLevel(false);
    pause(true);
    EXPECT_TRUE(opened.empty()) << "a level no longer in progress";

    auto level = makeLevel(true);
    // The clock is attached by hand because no level scene was opened here. Without this, the
    // check that the pause detaches it would prove nothing.
    JugglerManager::instance().attach(minigame());
    pause(true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "pausePopup");
    EXPECT_EQ(bus.count("gamePaused"), 1u);
    EXPECT_FALSE(attached(minigame()));
    // Unlike the quit question, the pause popup stops the level's clock and leaves "ui" running.
    EXPECT_TRUE(attached(ui()));
    pause(false);
    EXPECT_EQ(opened.size(), 1u) << "pressed twice: one popup";

    endLatest("close");
    EXPECT_TRUE(attached(minigame()));
    EXPECT_EQ(bus.count("gameResumed"), 1u);

    // The second round ends with "ok", which here means leaving the level: "exitGame" is raised
    // and the level's clock stays detached, where "close" had attached it again.
    pause(false);
    endLatest("ok");
    EXPECT_EQ(bus.count("exitGame"), 1u);
    EXPECT_FALSE(attached(minigame())) << "the level ends as quit";
}

TEST_F(LifecycleTest, TheBackgroundPausesEverythingAndHoldsTheBusUntilTheReturn) {
    hideLoadingScreen();
    auto level = makeLevel(true);
    auto& app = platform::app::Application::instance();
    auto& bus = quarryDeal::event::GameEventDispatcher::instance();
    BusRecorder recorder({"ON_PAUSE", "ON_RESUME", "probe"});
    // Listening after the recorder, so that the recorder shows the order of raising.
    quarryDeal::manager::SupportMobileManager::resetForTests();
    quarryDeal::manager::SupportMobileManager::instance().init();
    platform::Lifetime owner;
    // The listener does nothing. It gives "probe" someone to wait for while the bus is held.
    bus.addEventListener("probe", [](platform::Event&) {}, owner);

    app.deactivate();
    // "ON_PAUSE" and the pause command both get through before the hold begins. If the bus were
    // held first, the popup would not open until the return.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"ON_PAUSE", "cmd pauseGameCommand"}));
    ASSERT_EQ(opened.size(), 1u) << "the pause popup of the running level";
    EXPECT_TRUE(bus.isPaused());
    // One frame in ten seconds.
    EXPECT_EQ(app.frameRate(), 0.1);
    EXPECT_FALSE(app.isStarted());
    EXPECT_TRUE(app.isRenderingSuspended());
    EXPECT_TRUE(platform::sound::SoundManager::instance().findGroup("music")->isPaused());
    EXPECT_TRUE(platform::sound::SoundManager::instance().findGroup("sounds/Minigame")->isPaused());

    // What arrives meanwhile waits: a command, an event someone listens to.
    execute("zoomMapCommand", Value::object({{"zoom", "in"}}));
    bus.dispatchEventWith("probe");
    bus.dispatchEventWith("nobody listens");
    app.pressBackKey();
    // Still the two entries from before: the zoom command, "probe" and the back key's pause
    // command are all held back.
    EXPECT_EQ(recorder.entries.size(), 2u);

    app.activate();
    // What was held comes out in the order it arrived, the back key's pause command last, and
    // "ON_RESUME" follows when the queue is empty. Listeners to "ON_RESUME" thus run after the
    // delayed work.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"ON_PAUSE", "cmd pauseGameCommand", "cmd zoomMapCommand",
                                                          "probe", "cmd pauseGameCommand", "ON_RESUME"}));
    // The back key's command is carried out only now, finds the pause popup open and adds no
    // second one.
    EXPECT_EQ(opened.size(), 1u) << "the same popup stays open";
    EXPECT_FALSE(bus.isPaused());
    EXPECT_EQ(app.frameRate(), 60);
    EXPECT_TRUE(app.isStarted());
    EXPECT_FALSE(platform::sound::SoundManager::instance().findGroup("music")->isPaused());
    EXPECT_EQ(app.fullScreenRequests(), 1);
}

// Uses the plain fixture, because `MainMobile` is built here by the test itself and no game may be
// started before it.
TEST_F(StartupTest, TheStartUpClassCallsAndroidAndTheAdvertisingServiceOnlyOnAnAndroidDevice) {
    struct Case {
        const char* maker;
        bool android;
    };
    for (const Case& c : {Case{"Linux", false}, Case{"Android 13 (Pixel)", true}}) {
        // Gives each device a fresh fixture. The pairs stay balanced: the framework's own SetUp is
        // undone by the first TearDown, and its final TearDown undoes the last SetUp.
        TearDown();
        SetUp();
        ::setenv(MainMobile::AD_APP_ID_VARIABLE, "0123456789abcdef01234567", 1);
        ::setenv(MainMobile::AD_APP_SIGNATURE_VARIABLE, "0123456789abcdef0123456789abcdef01234567", 1);
        auto& app = platform::app::Application::instance();
        app.setDevice({c.maker, "os", "en"});
        // The double is told whether advertising is supported, in step with the device's name, and
        // has to be in place before `MainMobile` is built.
        recordedAds = std::make_shared<platform::ads::RecordingAdvertising>(c.android);
        platform::ads::AdvertisingService::setInstance(recordedAds);
        quarryDeal::manager::MainAssetManager::instance().initWithList(smallAssetList());
        {
            // Lives in a block of its own, so that it is gone before the variables are unset and
            // before the next round tears the fixture down.
            MainMobile main(app);
            auto& device = platform::device::DeviceExtension::instance();
            EXPECT_EQ(device.isImmersive(), c.android) << c.maker;
            // Construction asks for no full screen on either device; the request counted in the
            // background test comes with the return to the foreground.
            EXPECT_EQ(app.fullScreenRequests(), 0) << c.maker;
            EXPECT_EQ(recordedAds->callCount("start"), c.android ? 1u : 0u) << c.maker;
            EXPECT_EQ(recordedAds->isStarted(), c.android) << c.maker;
            EXPECT_EQ(recordedAds->callCount("cacheInterstitial"), c.android ? 1u : 0u) << c.maker;
            turn(3);
        }
        ::unsetenv(MainMobile::AD_APP_ID_VARIABLE);
        ::unsetenv(MainMobile::AD_APP_SIGNATURE_VARIABLE);
    }
}

}  // namespace
}  // namespace startup_test
