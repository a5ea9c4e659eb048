// The fail, pause, quit-question and completion popups: the exit each way
// out ends with, the flags they leave for the map, and what the pause
// command does with the pause popup's and the quit question's ends.
#include <cctype>
#include <functional>

#include "LevelPopupsSupport.h"
#include "platform/display/TextField.h"
#include "quarryDeal/command/PauseGameCommand.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/view/popups/PausePopup.h"

using namespace levelpopups_test;
using quarryDeal::config::GlobalConfig;
using quarryDeal::config::PopupNames;
using quarryDeal::event::EventNames;
using quarryDeal::manager::JugglerManager;
using quarryDeal::view::BasePopup;
using quarryDeal::view::PausePopup;
using platform::Value;

namespace {

using ButtonOf = std::function<std::shared_ptr<platform::ui::Button>(BasePopup&)>;

// The finders share one signature, so a table row can name its button without knowing the popup's
// class. A null result means there is no such button, and the test then stops with the button's
// label.
std::shared_ptr<platform::ui::Button> ok(BasePopup& p) { return p.okButton(); }
std::shared_ptr<platform::ui::Button> close(BasePopup& p) { return p.closeButton(); }
// The resume button belongs to PausePopup, so any other popup yields null here. The quit question
// is also looked up through this function, which means it has to be a PausePopup as well.
std::shared_ptr<platform::ui::Button> resume(BasePopup& p) {
    auto* pause = dynamic_cast<PausePopup*>(&p);
    return pause ? pause->resumeButton() : nullptr;
}

// One row of the table: which popup to open, how to find the button, and the exit expected. The
// button text is a label for messages and test names; it is not used for the lookup.
struct WayOut {
    const char* popup;
    const char* button;
    ButtonOf find;
    const char* exit;
};

class FlowPopups : public LevelPopupsTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(FlowPopups, EachWayOutEndsWithItsExitAndNoResultData) {
    const WayOut& w = GetParam();
    auto popup = open(w.popup);
    ASSERT_TRUE(popup);
    auto button = w.find(*popup);
    // Fatal, since the button is dereferenced by the tap that follows.
    ASSERT_TRUE(button) << w.button;
    tapAndSettle(*button);
    // The end is read after the popup has settled, and the null result data shows that the exit is
    // the sole answer these buttons give.
    EXPECT_EQ(endOf().exit.asString(), w.exit);
    EXPECT_TRUE(endOf().resultData.isNull());
}

// Resume and close share the CLOSE exit, so whoever reads the end cannot tell them apart; quit and
// try again give OK. The completion popup's OK button has no row because it shares and ends with
// CLOSE, which a separate test covers.
INSTANTIATE_TEST_SUITE_P(
    Popups, FlowPopups,
    ::testing::Values(WayOut{PopupNames::MINIGAME_FAIL_POPUP, "try again", ok, BasePopup::OK},
                      WayOut{PopupNames::MINIGAME_FAIL_POPUP, "close", close, BasePopup::CLOSE},
                      WayOut{PopupNames::MINIGAME_PAUSE_POPUP, "quit", ok, BasePopup::OK},
                      WayOut{PopupNames::MINIGAME_PAUSE_POPUP, "resume", resume, BasePopup::CLOSE},
                      WayOut{PopupNames::MINIGAME_PAUSE_POPUP, "close", close, BasePopup::CLOSE},
                      WayOut{PopupNames::GAME_EXIT_POPUP, "quit", ok, BasePopup::OK},
                      WayOut{PopupNames::GAME_EXIT_POPUP, "resume", resume, BasePopup::CLOSE},
                      WayOut{PopupNames::COMPLETED_POPUP, "close", close, BasePopup::CLOSE}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique. Popup plus button is unique per row, and other characters are replaced: "try
        // again" becomes "try_again".
        std::string name = std::string(info.param.popup) + "_" + info.param.button;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(LevelPopupsTest, FailPopupSetsTheRetryFlagWhenBuiltSoThatEitherWayOutRetries) {
    // Cleared first, so that a true value below can come only from building the popup; no button
    // is tapped in this test.
    GlobalConfig::retryLastLevel = false;
    auto popup = make(PopupNames::MINIGAME_FAIL_POPUP, Value::object({{"toRemoteData", Value::object()}}));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(GlobalConfig::retryLastLevel);
    auto label = std::dynamic_pointer_cast<platform::display::TextField>(popup->contentChild("outOfCardsLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), quarryDeal::manager::LanguageManager::byKey("fail_label"));
    // No button ends this popup, so the test disposes of it itself.
    popup->dispose();
}

TEST_F(LevelPopupsTest, PauseShowsItsHeaderAndTheQuitQuestionKeepsThePlaceholder) {
    auto pause = make(PopupNames::MINIGAME_PAUSE_POPUP);
    auto question = make(PopupNames::GAME_EXIT_POPUP);
    ASSERT_TRUE(pause && question);
    // Returns "?" when the header field is missing or is not a text field, so the comparison fails
    // with a readable value instead of dereferencing null.
    auto header = [](BasePopup& p) {
        auto t = std::dynamic_pointer_cast<platform::display::TextField>(p.contentChild(BasePopup::HEADER_TEXT));
        return t ? t->text() : std::string("?");
    };
    EXPECT_EQ(header(*pause), quarryDeal::manager::LanguageManager::byKey("pause_poptop"));
    EXPECT_EQ(header(*question), "PAUSE");
    // The quit question's buttons are the smaller ones.
    EXPECT_LT(question->okButton()->width(), pause->okButton()->width());
    pause->dispose();
    question->dispose();
}

TEST_F(LevelPopupsTest, CompletedShareWithoutFacebookClosesAndAsksTheMapToOfferTheConnection) {
    GlobalConfig::askFBConnect = false;
    auto popup = open(PopupNames::COMPLETED_POPUP);
    ASSERT_TRUE(popup && popup->okButton());
    // The request count belongs to the shared Application object and may not start at zero, so the
    // test compares against the value before the tap.
    const int normal = platform::app::Application::instance().normalDisplayRequests();
    tapAndSettle(*popup->okButton());
    EXPECT_EQ(platform::app::Application::instance().normalDisplayRequests(), normal + 1)
        << "a share leaves full screen first";
    // The OK button starts the share, yet the popup ends as if closed; the request to connect
    // travels in the global flag instead of the exit.
    EXPECT_EQ(endOf().exit.asString(), BasePopup::CLOSE);
    EXPECT_TRUE(GlobalConfig::askFBConnect);
}

// The pause command opens the popups and reads their ends.
class PauseCommandEnds : public LevelPopupsTest {
protected:
    // Listening starts before any command runs, so the recorded list holds these three events from
    // the beginning. The controller is not registered here; the test that needs a running level
    // does that itself.
    void SetUp() override {
        LevelPopupsTest::SetUp();
        command.initControllerFactory(controllers);
        // The level sends nothing to a server.
        quarryDeal::controller::MinigameController::services().makeProgressManager = nullptr;
        for (const char* name : {EventNames::EXIT_GAME, EventNames::GAME_RESUMED, EventNames::EXIT})
            bus().addEventListener(name, [this](platform::Event& e) { heard.push_back(e.type()); }, owner);
    }
    // Taken down roughly in reverse: the command first, then the controller, then the listeners.
    // The services go back to normal after the controller is cleaned, and the base fixture comes
    // last.
    void TearDown() override {
        command.clean();
        controllers.cleanControllerByName(quarryDeal::config::ControllerNames::MINIGAME_CONTROLLER);
        owner.reset();
        quarryDeal::controller::MinigameController::resetServicesForTests();
        LevelPopupsTest::TearDown();
    }
    // Time has to pass before the queue is read, so that the popup has been opened. The last entry
    // is taken as the newest; with no queue, an empty one or another type the result is null,
    // which callers must check.
    std::shared_ptr<BasePopup> openedPopup() {
        advance(1.5);
        auto q = queue();
        if (!q || q->popUps().empty()) return nullptr;
        return std::dynamic_pointer_cast<BasePopup>(q->popUps().back());
    }

    // Declared before the command, so it is destroyed after it and outlives the object that was
    // given it.
    quarryDeal::controller::ControllerFactory controllers;
    quarryDeal::command::PauseGameCommand command;
    std::vector<std::string> heard;
    // Owns the listeners that write to the list above; being declared later, it is also destroyed
    // first.
    platform::Lifetime owner;
};

TEST_F(PauseCommandEnds, QuitInThePausePopupExitsTheLevelAndResumeRestartsItsClock) {
    controllers.registerController<quarryDeal::controller::MinigameController>(
        quarryDeal::config::ControllerNames::MINIGAME_CONTROLLER);
    ASSERT_TRUE(controllers.getControllerByID(quarryDeal::config::ControllerNames::MINIGAME_CONTROLLER));
    auto& clocks = JugglerManager::instance();
    // Attached by hand so that the pause has a running clock to stop; otherwise the detached check
    // below would hold without the command doing anything.
    clocks.attach(clocks.minigame());

    // An object without "exit" brings the pause popup; the other test passes exit as true and gets
    // the quit question.
    command.execute(Value::object());
    auto popup = openedPopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(clocks.isAttached(clocks.minigame()));
    tapAndSettle(*std::dynamic_pointer_cast<PausePopup>(popup)->resumeButton());
    EXPECT_TRUE(clocks.isAttached(clocks.minigame()));
    EXPECT_EQ(heard, std::vector<std::string>{EventNames::GAME_RESUMED});

    // Emptied so that the second round is judged alone: quitting must give EXIT_GAME with no
    // GAME_RESUMED beside it.
    heard.clear();
    command.execute(Value::object());
    popup = openedPopup();
    ASSERT_TRUE(popup);
    tapAndSettle(*popup->okButton());
    EXPECT_EQ(heard, std::vector<std::string>{EventNames::EXIT_GAME});
}

TEST_F(PauseCommandEnds, QuitQuestionGivesTheUiClockBackAndQuitSaysExit) {
    auto& clocks = JugglerManager::instance();
    command.execute(Value::object({{"exit", true}}));
    auto popup = openedPopup();
    ASSERT_TRUE(popup);
    // This question stops the ui clock, where the pause popup stops the level's clock, so the
    // command must give back the right one when it ends.
    EXPECT_FALSE(clocks.isAttached(clocks.ui()));
    tapAndSettle(*popup->okButton());
    EXPECT_TRUE(clocks.isAttached(clocks.ui()));
    // Quitting here raises EXIT, a different event from the EXIT_GAME that quitting in the pause
    // popup raises.
    EXPECT_EQ(heard, std::vector<std::string>{EventNames::EXIT});
}

}  // namespace
