// The popup factory: every popup name is made (built from its layout), shown
// and ended; names that cannot be built are logged and make nothing.
#include "ScreensTestSupport.h"
#include "platform/core/Log.h"
#include "platform/display/TextField.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/view/popups/StandInPopup.h"

using namespace screens_test;
using platform::Value;
using quarryDeal::config::PopupNames;
using quarryDeal::view::BasePopup;
using quarryDeal::view::PopupFactory;

namespace {

class Factory : public ScreensTest {
protected:
    // An empty result means that poptop_text is missing or is no TextField, so two popups without
    // a header would compare as equal.
    static std::string headerOf(const BasePopup& popup) {
        auto text = std::dynamic_pointer_cast<platform::display::TextField>(popup.contentChild("poptop_text"));
        return text ? text->text() : "";
    }
};

}  // namespace

TEST_F(Factory, EveryNameIsMadeShownAndEnded) {
    // A popup name added to the factory or dropped from it must change this count as well.
    ASSERT_EQ(PopupFactory::popupNames().size(), 29u);
    // One capture spans the whole loop, so the check at the end covers each popup made in it.
    platform::LogCapture log;
    for (const auto& name : PopupFactory::popupNames()) {
        if (name == PopupNames::MAINTENANCE_POPUP) continue;  // it stops every clock: its own test
        auto popup = make(name);
        ASSERT_NE(popup, nullptr) << name;
        EXPECT_NE(popup->content(), nullptr) << name;
        HiddenLog hidden;
        // The recorder is attached before the popup is queued, so that no report of its end can be
        // missed.
        hidden.watch(*popup, clock);
        add(popup);
        // The extra step makes sure that the slide is over before a button is pressed, even when
        // time moves in whole steps.
        advance(BasePopup::SHOW_DURATION + ScreensTest::STEP);
        // The daily board takes OK once today's stamp is done; the prize
        // pick has only its close button before a plate is picked.
        if (name == PopupNames::DAILY_RAFFLE_BOARD_POPUP) advance(2.1);
        if (name == PopupNames::DAILY_RAFFLE_POPUP) popup->autoCloseClick();
        else popup->autoOKClick();
        advance(BasePopup::HIDE_DURATION + ScreensTest::STEP);
        // Their OK (allow, share) leaves them open; close ends them.
        const bool okStaysOpen = name == PopupNames::FRIENDS_PERM_POPUP || name == PopupNames::BONUS_POPUP ||
                                 name == PopupNames::SHARE_CONFIRMATION;
        // OK must not have reported an end yet. The close click then has to supply the single
        // entry that is checked below.
        if (okStaysOpen) {
            EXPECT_TRUE(hidden.entries.empty()) << name;
            popup->autoCloseClick();
            advance(BasePopup::HIDE_DURATION + ScreensTest::STEP);
        }
        ASSERT_EQ(hidden.entries.size(), 1u) << name;
        if (std::dynamic_pointer_cast<quarryDeal::view::StandInPopup>(popup))
            EXPECT_EQ(hidden.entries[0].exit, Value("close")) << name << ": a stand-in ends with close";
        else if (name == PopupNames::MINIGAME_INTRO_POPUP)
            EXPECT_TRUE(hidden.entries[0].exit.isNull()) << name << ": PLAY without lives leaves without an exit code";
        else if (name == PopupNames::COMPLETED_POPUP || name == PopupNames::DAILY_RAFFLE_POPUP || okStaysOpen)
            EXPECT_EQ(hidden.entries[0].exit, Value("close")) << name << ": share without Facebook closes";
        else
            EXPECT_EQ(hidden.entries[0].exit, Value("ok")) << name;
        // The next round relies on a free layer: a popup still holding it would keep the next one
        // waiting, and that one's slide would not run in the time given.
        EXPECT_FALSE(queue()->isPopupShowing()) << name;
    }
    EXPECT_FALSE(log.contains("cannot be built"));
}

TEST_F(Factory, PopupsBuildTheirOwnLayouts) {
    EXPECT_EQ(PopupFactory::layoutNameOf(PopupNames::GAME_EXIT_POPUP), "pausePopup");
    EXPECT_EQ(PopupFactory::layoutNameOf(PopupNames::INVITE_POPUP), "sendLives");
    EXPECT_EQ(PopupFactory::layoutNameOf(PopupNames::SHARE_CONFIRMATION), "confirmShare");
    // The temporary pointers live until the end of the full expression, so both popups still exist
    // while their headers are compared.
    EXPECT_EQ(headerOf(*make(PopupNames::GAME_EXIT_POPUP)), headerOf(*make(PopupNames::MINIGAME_PAUSE_POPUP)));
    // The invite popup is the send-lives layout under a header of its own.
    EXPECT_NE(headerOf(*make(PopupNames::INVITE_POPUP)), headerOf(*make(PopupNames::SEND_LIVES_POPUP)));
    EXPECT_NE(make(PopupNames::INVITE_POPUP)->contentChild("allFriendsButton"), nullptr);
}

TEST_F(Factory, NamesThatCannotBeBuiltAreLoggedAndMakeNothing) {
    platform::LogCapture log;
    EXPECT_EQ(PopupFactory::instance().createPopupByName("noSuchPopup"), nullptr);
    EXPECT_TRUE(log.contains("noSuchPopup"));

    // Without the layouts of the common group, every name that needs one is
    // refused, without a crash.
    auto& assets = quarryDeal::manager::MainAssetManager::instance();
    assets.disposeAssetManagerBySceneName("common");
    // The assets are process-wide and other tests build popups from them. Restoring them in a
    // destructor also covers a test that is left early.
    struct Reload {
        ~Reload() {
            auto& assets = quarryDeal::manager::MainAssetManager::instance();
            assets.preloadAssetsBySceneName("common");
            // Preloading goes on through queued tasks, so they are run until none is pending; the
            // limit of 100000 rounds keeps a load that does not finish from hanging the run.
            for (int i = 0; platform::app::Application::instance().hasPendingTasks() && i < 100000; ++i)
                platform::app::Application::instance().runTasks();
        }
    } reload;
    for (const auto& name : PopupFactory::popupNames()) {
        // Cleared for each name, or the message of an earlier name would satisfy the check for
        // this one.
        log.clear();
        auto popup = PopupFactory::instance().createPopupByName(name, Value::object());
        EXPECT_EQ(popup, nullptr) << name;
        EXPECT_TRUE(log.contains("cannot be built")) << name;
        // Opening it is harmless too.
        EXPECT_EQ(PopupFactory::instance().openPopup(name), nullptr) << name;
    }
    EXPECT_FALSE(queue()->isPopupShowing());
}

TEST_F(Factory, OpenPopupQueuesOnTheNamedLayerOrGoesToTheOpener) {
    auto popup = PopupFactory::instance().openPopup(PopupNames::TRANSACTION_STATUS_POPUP, Value::object(),
                                                    quarryDeal::config::LayerNames::MIDDLE_POPUP_LAYER);
    ASSERT_NE(popup, nullptr);
    // The default layer staying empty shows that the layer argument was followed, not merely that
    // a popup was shown somewhere.
    EXPECT_TRUE(queue(quarryDeal::config::LayerNames::MIDDLE_POPUP_LAYER)->isPopUp(popup.get()));
    EXPECT_FALSE(queue()->isPopupShowing());

    std::vector<std::string> asked;
    // While an opener is set, openPopup passes the request to it and returns its answer, here
    // null.
    PopupFactory::instance().setOpener([&](const std::string& name, const Value&, const std::string&) {
        asked.push_back(name);
        return nullptr;
    });
    EXPECT_EQ(PopupFactory::instance().openPopup(PopupNames::ERROR_POPUP), nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{PopupNames::ERROR_POPUP});
    // The factory is a single shared instance and the opener holds a reference to the local list,
    // so it must be taken out before the test ends.
    PopupFactory::instance().setOpener(nullptr);

    // A later popup class takes its stand-in's place.
    PopupFactory::instance().registerPopup(PopupNames::GIFTS_POPUP, [](const Value& data) {
        return std::make_shared<quarryDeal::view::StandInPopup>("gifts", "pausePopup", data);
    });
    auto replaced = std::dynamic_pointer_cast<quarryDeal::view::StandInPopup>(make(PopupNames::GIFTS_POPUP));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->popupName(), "gifts");
    // Registering null removes the maker and brings the built-in class back, which also keeps this
    // test from changing the popups of later ones.
    PopupFactory::instance().registerPopup(PopupNames::GIFTS_POPUP, nullptr);
    auto builtIn = make(PopupNames::GIFTS_POPUP);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<quarryDeal::view::StandInPopup>(builtIn), nullptr) << "the built-in class again";
}
