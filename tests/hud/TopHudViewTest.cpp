// The top bar on screen: built once, the heart states and the countdown's
// time text, the two looks and where they put the shared parts, the sound
// and music toggles and their saved states, what the buttons raise and
// open, the hover tooltips, and a picture of each look.
#include <cmath>

#include "HudSupport.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/view/hud/HeartState.h"

namespace hud_test {
namespace {

using quarryDeal::manager::LanguageManager;
using quarryDeal::view::hud::HeartState;
using quarryDeal::view::hud::TopHudView;
using quarryDeal::view::hud::timeLeftText;

// Each test drives one or more bars through direct update calls, bus events or taps, then reads
// back texts, visibility and positions. The class adds nothing to HudTest; deriving from it gives
// these tests their own suite name.
class TopHud : public HudTest {};

TEST_F(TopHud, IsBuiltOnceFromItsLayoutAndShowsNothingBeforeThat) {
    // This bar has had no createView call, so both updates below must cope with parts that do not
    // exist yet and must not create them as a side effect.
    TopHudView early;
    early.updateLives(3, false, 0);
    early.updateGiftsNotification(4);
    EXPECT_FALSE(early.isBuilt());
    EXPECT_EQ(early.numChildren(), 0);

    auto shown = bar();
    ASSERT_TRUE(shown->isBuilt());
    shown->createView();
    EXPECT_EQ(shown->numChildren(), 1) << "a second build adds nothing";
    // These are the texts before any update arrives, so they must be read ahead of the gift and
    // star updates further down.
    EXPECT_EQ(shown->starsText()->text(), "0/0");
    EXPECT_EQ(shown->giftText()->text(), "0");
    EXPECT_EQ(shown->countdownText()->text(), "FULL");
    // Names repeat between the two groups; each look finds its own.
    ASSERT_TRUE(shown->mapElements() && shown->levelElements());
    EXPECT_NE(shown->mapElements()->getChildByName("softCurrencyContainer"), nullptr);
    // The name is present in the map group and absent here, so a lookup that searched beyond its
    // own group would return something and fail.
    EXPECT_EQ(shown->levelElements()->getChildByName("softCurrencyContainer"), nullptr);
    EXPECT_FALSE(shown->mapElements()->getChildByName("newGift")->visible());

    shown->updateGiftsNotification(7);
    EXPECT_EQ(shown->giftText()->text(), "7");
    // Both figures travel in one object and are joined as current/total: 12 and 540 become
    // "12/540".
    bus().dispatchEventWith(TopHudView::UPDATE_STARS_AMOUNT, false,
                            Value::object({{"currentAmount", 12}, {"totalAmount", 540}}));
    EXPECT_EQ(shown->starsText()->text(), "12/540");
}

TEST_F(TopHud, HeartStates) {
    // The first three values go into updateLives; the rest is what the bar must show. In these
    // rows an unlimited value of 0 means no such period, a positive one is its end time in
    // milliseconds, and a negative one, whatever its size, means no end.
    struct Case {
        const char* name;
        int lives;
        bool full;
        double unlimited;
        const char* heart;
        bool livesShown;
        const char* countdown;  // the text after the update
        bool plus;
    };
    // One hour after START_MS, as 3,600,000 milliseconds.
    const double end = static_cast<double>(START_MS) + 3'600'000;
    // The rows run on the same bar, so each starts from the picture the row before left behind.
    // That is what lets the child count below catch a heart that was added without removing the
    // old one.
    const Case cases[] = {
        {"lives missing: the refill countdown keeps its text", 3, false, 0, HeartState::HEART, true, "00:42", true},
        {"full lives", 5, true, 0, HeartState::HEART, true, "FULL", false},
        {"a timed period: FOREVER until its countdown ticks", 5, true, end, HeartState::HEART_HOURGLASS, false,
         "FOREVER", false},
        {"for ever", 5, true, -1, HeartState::HEART_INFINITE, false, "FOREVER", false},
        {"for ever as the start-up restores it", 5, true, -1700, HeartState::HEART_INFINITE, false, "FOREVER", false},
    };
    auto shown = bar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding a known text tells "left alone" from "overwritten": the first row must still
        // read 00:42 afterwards, while the others must replace it.
        shown->countdownText()->setText("00:42");
        shown->updateLives(c.lives, c.full, c.unlimited);
        EXPECT_EQ(shown->heartTexture(), c.heart);
        // The count is written even when the field is hidden, so the unlimited rows also expect
        // "5" here.
        EXPECT_EQ(shown->livesText()->text(), std::to_string(c.lives));
        EXPECT_EQ(shown->livesText()->visible(), c.livesShown);
        EXPECT_EQ(shown->countdownText()->text(), c.countdown);
        EXPECT_EQ(shown->addLifeButton()->visible(), c.plus);
        auto heartGroup = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
            shown->mapElements()->getChildByName("heart_icon"));
        // A fatal check, because the next line reads child 0 and needs it to exist.
        ASSERT_EQ(heartGroup->numChildren(), 1) << "one heart image";
        EXPECT_EQ(heartGroup->getChildAt(0)->x(), 0);
    }
    // The unlimited countdown's {unlimited: true} gives the for-ever picture.
    shown->updateLives(3, false, 0);
    // The plain update just before this matters: the last row already left the for-ever picture on
    // the bar, and without going back to the plain heart the checks below would pass even if this
    // call did nothing.
    shown->updateUnlimitedLivesProgress();
    EXPECT_EQ(shown->heartTexture(), HeartState::HEART_INFINITE);
    EXPECT_FALSE(shown->livesText()->visible());
    EXPECT_FALSE(shown->addLifeButton()->visible());
    EXPECT_EQ(shown->countdownText()->text(), "FOREVER");
}

TEST_F(TopHud, TheCountdownShowsTheTimeLeft) {
    struct Case {
        double secondsLeft;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.9 gives 00:59 and 3599.9 gives 59:59 rather than an hour.
    // The hours part appears once there is a full hour, so 3700 = 3600 + 60 + 40 gives 01:01:40. A
    // time already past, such as -5, stops at 00:00.
    const Case cases[] = {{3700, "01:01:40"}, {59.9, "00:59"}, {90.5, "01:30"}, {3599.9, "59:59"}, {0, "00:00"},
                          {-5, "00:00"}};
    auto shown = bar();
    const double now = static_cast<double>(START_MS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        // The text function is checked by itself first and then through the bar, so a failure
        // shows whether the formatting or the field is wrong. Times are in milliseconds, hence the
        // factor of 1000.
        EXPECT_EQ(timeLeftText(now, now + c.secondsLeft * 1000), c.text);
        shown->updateLivesProgress(now, now + c.secondsLeft * 1000);
        EXPECT_EQ(shown->countdownText()->text(), c.text);
    }
}

TEST_F(TopHud, TheTwoLooksPlaceTheSharedParts) {
    // For sound and music, the holder's x and the button's x are separate expectations, since both
    // change with the look. The gold pair is the currency container and its plus button.
    struct Look {
        const char* scene;
        double soundHolder, soundX, musicHolder, musicX, goldX, goldPlusX;
    };
    const Look looks[] = {{"mapScene", 709, 196, 747, 216, 170 * 1.28, 275 * 1.28},
                          {"minigameScene", 673, 140, 709, 160, 141 * 1.28, 240 * 1.28}};
    auto shown = bar();
    for (const auto& look : looks) {
        SCOPED_TRACE(look.scene);
        shown->customizeHud(look.scene);
        // The conversion to std::string makes this compare characters; two const char pointers
        // would compare addresses.
        const bool map = std::string(look.scene) == "mapScene";
        EXPECT_EQ(shown->layout(), look.scene);
        EXPECT_EQ(shown->mapElements()->visible(), map);
        EXPECT_EQ(shown->levelElements()->visible(), !map);
        EXPECT_DOUBLE_EQ(shown->rootPart("soundsContainer")->x(), look.soundHolder);
        EXPECT_DOUBLE_EQ(shown->soundButton()->x(), look.soundX);
        // Height and scale are not in the table because they must be the same in both looks.
        EXPECT_DOUBLE_EQ(shown->soundButton()->y(), -2);
        EXPECT_DOUBLE_EQ(shown->soundButton()->scaleX(), 0.8);
        EXPECT_DOUBLE_EQ(shown->rootPart("musicContainer")->x(), look.musicHolder);
        EXPECT_DOUBLE_EQ(shown->musicButton()->x(), look.musicX);
        EXPECT_DOUBLE_EQ(shown->rootPart("hardCurrencyContainer")->x(), look.goldX);
        EXPECT_DOUBLE_EQ(shown->rootPart("hardCurrencyButton")->x(), look.goldPlusX);
        // The language and pause buttons take turns: exactly one of them is visible in each look.
        EXPECT_EQ(shown->languageSwitch()->button()->visible(), map);
        EXPECT_EQ(shown->pauseButton()->visible(), !map);
    }
    // The loop ended on minigameScene, so the pause button is measured in the look that shows it.
    // The language button needs the switch back to the map below.
    EXPECT_DOUBLE_EQ(shown->pauseButton()->x(), 0);
    EXPECT_DOUBLE_EQ(shown->pauseButton()->y(), -6);
    shown->customizeHud("mapScene");
    EXPECT_DOUBLE_EQ(shown->languageSwitch()->button()->x(), -60);
    EXPECT_DOUBLE_EQ(shown->languageSwitch()->button()->y(), -2);

    // A look it does not know changes nothing.
    shown->customizeHud("shopScene");
    // The name stays at the last look that was accepted, which is the mapScene set just above.
    EXPECT_EQ(shown->layout(), "mapScene");
}

TEST_F(TopHud, EnteringALevelSetsTheLevelsCoinsToZeroAtOnce) {
    auto shown = bar("minigameScene");
    bus().dispatchEventWith(TopHudView::UPDATE_TIP, false, Value(35));
    // Time must pass for the counter to roll up to its new figure before it is read.
    advance(0.4);
    // If the counter had not reached 35, the later zero would prove nothing about resetting, so
    // the test stops here.
    ASSERT_EQ(shown->tipCounter()->field()->text(), "35");
    shown->customizeHud("mapScene");
    shown->customizeHud("minigameScene");
    // Read without advancing the clock: the reset on entering the level has to be immediate, not
    // the start of a roll.
    EXPECT_EQ(shown->tipCounter()->field()->text(), "0");
    bus().dispatchEventWith(TopHudView::UPDATE_TIP, false, Value(0));
    // Deliberately short. A counter that merely displayed 0 but still rolled from 35 would show
    // some figure in between at this moment.
    advance(0.1);
    EXPECT_EQ(shown->tipCounter()->field()->text(), "0") << "no roll down from the last level's coins";
    // The coin figures roll to what the bus tells them.
    bus().dispatchEventWith(TopHudView::UPDATE_SOFT_CURRENCY, false, Value(900));
    advance(0.4);
    EXPECT_EQ(shown->softCounter()->field()->text(), "900");
}

TEST_F(TopHud, SoundAndMusicTogglesMuteTheirGroupsAndAreSavedAtOnce) {
    auto& sounds = platform::sound::SoundManager::instance();
    auto shown = bar();
    // The taps below toggle, so their expected results hold only from an unselected start.
    // Selected means muted.
    ASSERT_FALSE(shown->soundButton()->isSelected());
    tap(*shown->soundButton());
    EXPECT_TRUE(shown->soundButton()->isSelected());
    // Each subgroup is asked by itself, so muting the parent "sounds" group must reach all three.
    for (const char* sub : {"common", "Map", "Minigame"}) EXPECT_TRUE(sounds.group("sounds").group(sub).isMuted()) << sub;
    EXPECT_FALSE(sounds.group("music").isMuted()) << "the music plays on";

    tap(*shown->musicButton());
    EXPECT_TRUE(sounds.group("music").isMuted());
    // This second tap leaves sounds on and music muted. The two differing states let the checks
    // below notice if one toggle were saved or restored as the other.
    tap(*shown->soundButton());
    EXPECT_FALSE(sounds.group("sounds").group("common").isMuted());

    // Saved at once: what a restart restores, and the next bar starts from.
    auto store = platform::store::Stores::instance().open(platform::sound::SoundManager::DEFAULT_MUTE_STORE);
    // Fatal because the store pointer is dereferenced next. The saved "muted" entry holds one flag
    // per group name.
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get("muted").get("music"), Value(true));
    EXPECT_EQ(store->get("muted").get("sounds"), Value(false));
    auto next = std::make_shared<TopHudView>();
    next->createView();
    EXPECT_TRUE(next->musicButton()->isSelected());
    EXPECT_FALSE(next->soundButton()->isSelected());
}

TEST_F(TopHud, ButtonsRaiseTheirEventsAndThePlusAtTheLivesOpensTheLivesShop) {
    std::vector<std::string> raised, opened;
    // Declared after the two vectors and therefore destroyed before them, so the listeners' owner
    // is gone before the lists they write to.
    platform::Lifetime listening;
    auto shown = bar();
    // The listener captures the name by value because the loop variable changes with each round,
    // while the list is captured by reference.
    for (const char* name : {TopHudView::PAUSE_GAME, TopHudView::BUY_SOFT_CURRENCY, TopHudView::BUY_HARD_CURRENCY,
                             TopHudView::SHOW_GIFTS})
        shown->addEventListener(name, [&raised, name](platform::Event&) { raised.emplace_back(name); }, listening);
    // The replacement opener records the popup name with the currency from its data and returns
    // null, so the test sees the request without a real popup.
    quarryDeal::view::PopupFactory::instance().setOpener(
        [&opened](const std::string& name, const Value& data, const std::string&) {
            opened.push_back(name + " " + data.get("currency").asString());
            return nullptr;
        });
    // With lives missing the plus button is visible; with full lives it would be hidden and could
    // not be tapped.
    shown->updateLives(2, false, 0);
    tap(*shown->giftButton());
    tap(*shown->softPlusButton());
    tap(*shown->hardPlusButton());
    tap(*shown->addLifeButton());
    // The pause button is shown in the level look only, so its tap comes after the other four,
    // which use the map look.
    shown->customizeHud("minigameScene");
    tap(*shown->pauseButton());
    // The list follows the order of the taps. The plus at the lives adds nothing to it, as that
    // tap goes to the opener instead.
    EXPECT_EQ(raised, (std::vector<std::string>{"showGifts", "buySoftCurrency", "buyHardCurrency", "pauseGame"}));
    EXPECT_EQ(opened, std::vector<std::string>{"shopPopup heart_currency"});
}

TEST_F(TopHud, HoveringAButtonOpensItsTooltip) {
    struct Case {
        // A plain function pointer, which a lambda without captures converts to only if its return
        // type is exactly this one. The sound and music rows therefore cast their buttons to the
        // base type.
        std::shared_ptr<platform::ui::Button> (*button)(const TopHudView&);
        const char* text;
    };
    const Case cases[] = {
        {[](const TopHudView& v) { return v.softPlusButton(); }, "Add Silver Coins"},
        {[](const TopHudView& v) { return v.hardPlusButton(); }, "Add Gold Coins"},
        {[](const TopHudView& v) { return v.addLifeButton(); }, "Add Lives"},
        {[](const TopHudView& v) { return std::static_pointer_cast<platform::ui::Button>(v.soundButton()); },
         "Toggle Sounds"},
        {[](const TopHudView& v) { return std::static_pointer_cast<platform::ui::Button>(v.musicButton()); },
         "Toggle Music"},
        {[](const TopHudView& v) { return v.languageSwitch()->button(); }, "Language"},
    };
    auto shown = bar();
    shown->updateLives(2, false, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A hover elsewhere comes before each button, so every row begins with the pointer off the
        // button it is about to enter.
        touch(platform::display::TouchPhase::Hover, 1, 700);
        hover(*c.button(*shown));
        // The callout is asked of the class, not of the button, so comparing its text is what ties
        // it to the hovered button and rules out one left from the previous row.
        auto callout = quarryDeal::view::ButtonCallout::openCallout();
        ASSERT_NE(callout, nullptr);
        auto text = std::dynamic_pointer_cast<platform::display::TextField>(callout->content());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
    }
}

TEST_F(TopHud, PicturesOfBothLooks) {
    auto shown = bar();
    shown->updateLives(3, false, 0);
    // From 0 to 42,000 milliseconds shows as 00:42. The earlier updateLives call says lives are
    // missing, a state in which the countdown is in use.
    shown->updateLivesProgress(0, 42'000);
    shown->updateGiftsNotification(2);
    bus().dispatchEventWith(TopHudView::UPDATE_STARS_AMOUNT, false,
                            Value::object({{"currentAmount", 27}, {"totalAmount", 540}}));
    advance(0.5);
    keepPicture("map");
    shown->languageSwitch()->openPanel();
    advance(0.3);
    keepPicture("map_languages");
    shown->customizeHud("minigameScene");
    // Sent after the look changes, because entering the level sets the coins to zero and would
    // wipe a figure sent earlier.
    bus().dispatchEventWith(TopHudView::UPDATE_TIP, false, Value(120));
    advance(0.5);
    keepPicture("level");
    EXPECT_EQ(shown->tipCounter()->field()->text(), "120");
}

}  // namespace
}  // namespace hud_test
