// The intro popup of a level: the objectives it lists, the boosters paid on
// switching and given back on every way out but PLAY, its result, and the
// level's leaderboard it asks for.
#include "LevelPopupsSupport.h"
#include "platform/display/TextField.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/popups/LeaderboardItemView.h"
#include "quarryDeal/view/popups/MinigameIntroPopup.h"
#include "quarryDeal/view/popups/PopupBoosterView.h"

using namespace levelpopups_test;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::LeaderboardManager;
using quarryDeal::model::Price;
using quarryDeal::view::MinigameIntroPopup;

namespace {

// Each test opens the real popup with a level and a number of lives, works its controls by
// simulated taps, then reads the player's coins, the recorded end of the popup and the requests
// made along the way. The global player and the global booster definitions are the shared state:
// 250 coins at PRICE each pay for two boosters and leave 50, so a third cannot be bought. Set-up
// puts the scripted store, the player and the definitions in place before a popup opens. A test
// that needs other coins or definitions changes them between set-up and opening.
constexpr int PRICE = 100;

class Intro : public LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        GlobalConfig::REMOTE = false;
        LeaderboardManager::resetForTests();
        quarryDeal::manager::PurchaseManager::resetForTests();
        store = std::make_shared<ScriptedStore>();
        quarryDeal::manager::SaveProgressManager::LocalStore hooks;
        // The hook keeps its own shared pointer to the store, so requests sent through the manager
        // land in the same object whose requests list the tests read.
        hooks.instance = [s = store] { return s; };
        quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>("fb-me", "Me");
        setCoins(250);
        GlobalConfig::softBoostersDefinition.clear();
        // One definition for each of the popup's four slots, by index: entry 1 here prices the
        // slot at boosterViews()[1].
        for (int i = 0; i < 4; ++i)
            GlobalConfig::softBoostersDefinition.push_back(
                std::make_shared<quarryDeal::model::Booster>("soft_" + std::to_string(i), Price(PRICE, Price::SOFT_CURRENCY)));
        quarryDeal::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const Value& data, const std::string&) {
                // Another popup asked for is only written down, and null is returned, so nothing
                // is built on top of the intro. The intro itself does not pass through here: the
                // shop test expects exactly one entry.
                opened.push_back({name, data});
                return nullptr;
            });
        bus().addEventListener(
            quarryDeal::event::GameEventDispatcher::UPDATE_GAME_MANAGER,
            [this](platform::Event& e) { commands.push_back(e.data().get("command").asString()); }, owner);
    }
    void TearDown() override {
        // The command listener captures this fixture and writes to its list, so its lifetime ends
        // first, before the globals and managers are reset.
        owner.reset();
        GlobalConfig::softBoostersDefinition.clear();
        LeaderboardManager::resetForTests();
        quarryDeal::manager::PurchaseManager::resetForTests();
        quarryDeal::manager::SaveProgressManager::resetForTests();
        LevelPopupsTest::TearDown();
    }
    static void setCoins(int coins) { GlobalConfig::player->setSoftCurrency(coins); }
    static int coins() { return static_cast<int>(GlobalConfig::player->softCurrency()); }
    // level_3 of area2: goal cards, points 800 and, when timed, 150 s.
    static std::shared_ptr<quarryDeal::model::LevelDefinition> level(bool timed) {
        // A timed level has objectives 1, 0, 800, 1 and an untimed one 1, 1, 800, 0, so either way
        // three entries are not zero. The 150 s of the timed level is what the popup shows as
        // 02:30.
        auto l = std::make_shared<quarryDeal::model::LevelDefinition>(
            Value::array(), Value::object({{"levelTime", timed ? 150 : 0},
                                           {"objectives", Value::array({1, timed ? 0 : 1, 800, timed ? 1 : 0})}}));
        l->setLevelName("level_3");
        l->setCountryName("area2");
        l->setGlobalLevelNumber(13);
        return l;
    }
    std::shared_ptr<MinigameIntroPopup> openIntro(int lives, bool timed = true) {
        // The cast gives null when no intro popup came up, hence the ASSERT_TRUE after each call.
        // Lives travel in the popup's data, so a test sets them here and not on the player.
        return std::dynamic_pointer_cast<MinigameIntroPopup>(open(
            quarryDeal::config::PopupNames::MINIGAME_INTRO_POPUP,
            Value::object({{"levelDefinition", Value::ref(level(timed))}, {"lives", lives}})));
    }
    // The tap is sent whether or not the slot is enabled, which lets tests show that a disabled
    // slot ignores it.
    void tapBooster(MinigameIntroPopup& p, int i) { tap(*p.boosterViews()[static_cast<std::size_t>(i)]->toggle()); }
    static std::string starText(const MinigameIntroPopup& p, int k, const char* child) {
        auto group = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
            p.contentChild("star_" + std::to_string(k)));
        auto f = group ? std::dynamic_pointer_cast<platform::display::TextField>(group->getChildByName(child)) : nullptr;
        // A missing star group or text field reads as "?", so the comparison fails with a readable
        // text instead of a null pointer stopping the run.
        return f ? f->text() : "?";
    }

    struct Opened {
        std::string name;
        Value data;
    };
    std::shared_ptr<ScriptedStore> store;
    std::vector<Opened> opened;
    std::vector<std::string> commands;
    platform::Lifetime owner;
};

TEST_F(Intro, ListsTheObjectivesWithTheirTargetsAndStarButtons) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    EXPECT_EQ(starText(*popup, 0, "objective"), "0") << "goal cards on the board";
    EXPECT_EQ(starText(*popup, 1, "objective"), "800");
    EXPECT_EQ(starText(*popup, 2, "objective"), "02:30");
    ASSERT_EQ(popup->starButtons().size(), 3u);
    EXPECT_EQ(popup->starButtons()[2]->name(), "OBJECTIVE_FINISH_IN_TIME_description");
    EXPECT_TRUE(popup->boosterViews()[3]->enabled());
    shoot("minigameIntroPopup");
}

TEST_F(Intro, LongPressesOnStarsAndBoostersOpenTimedTooltips) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    // One star and one booster toggle stand for the two kinds of origin. The second press starts
    // only after the first tooltip has closed.
    for (const auto& origin : std::vector<platform::display::DisplayObjectPtr>{popup->starButtons()[0],
                                                                               popup->boosterViews()[0]->toggle()}) {
        const auto r = origin->getBounds(nullptr);
        touch(platform::display::TouchPhase::Began, r.x + r.width / 2, r.y + r.height / 2);
        // The finger stays down for 0.6 s, long enough to count as a long press. It is lifted
        // before the check, so the tooltip must outlive the touch.
        advance(0.6);
        touch(platform::display::TouchPhase::Ended, r.x + r.width / 2, r.y + r.height / 2);
        ASSERT_TRUE(quarryDeal::view::ButtonCallout::openCallout());
        advance(3.1);
        EXPECT_FALSE(quarryDeal::view::ButtonCallout::openCallout()) << "closes by itself after 3 s";
    }
    EXPECT_TRUE(ends.entries.empty());
    EXPECT_EQ(coins(), 250) << "a long press is no tap";
}

TEST_F(Intro, ABoosterIsPaidWhenSwitchedOnAndGivenBackWhenSwitchedOff) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    auto& slot = *popup->boosterViews()[1];
    // This child is shown while the slot is off. Its visibility must follow the slot in both
    // directions, as the checks after each tap show.
    auto tag = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
                   popup->contentChild("booster_1"))->getChildByName("inactive");
    tapBooster(*popup, 1);
    EXPECT_TRUE(slot.active());
    EXPECT_EQ(coins(), 250 - PRICE);
    EXPECT_FALSE(tag->visible());
    tapBooster(*popup, 1);
    EXPECT_FALSE(slot.active());
    EXPECT_EQ(coins(), 250);
    EXPECT_TRUE(tag->visible());
}

TEST_F(Intro, PlayWithLivesEndsOkWithTheChosenBoostersStillPaid) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    tapBooster(*popup, 0);
    tapBooster(*popup, 3);
    tapAndSettle(*popup->okButton());
    EXPECT_EQ(endOf().exit.asString(), "ok");
    // The result holds one flag per slot in slot order: taps on 0 and 3 give true, false, false,
    // true. The 200 coins stay spent, leaving 50.
    EXPECT_EQ(endOf().resultData.get("boosters"), Value::array({true, false, false, true}));
    EXPECT_EQ(coins(), 250 - 2 * PRICE);
}

TEST_F(Intro, EveryOtherWayOutGivesThePaidBoostersBack) {
    struct Way {
        const char* what;
        int lives;
        bool viaClose;
        Value exit;
        std::vector<std::string> commands;
    };
    // Only the close button yields the code "close". PLAY with 0 lives ends with a null exit and
    // sends one command instead, yet it must refund just the same.
    const std::vector<Way> ways = {
        {"close", 3, true, Value("close"), {}},
        {"play without lives", 0, false, Value(), {"notEnoughLivesCommand"}},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        // Both ways run in one fixture, so the ends, commands and coins of the first round are put
        // back before the second. Otherwise leftover entries would mix into its checks.
        ends.entries.clear();
        commands.clear();
        setCoins(250);
        auto popup = openIntro(w.lives);
        ASSERT_TRUE(popup);
        tapBooster(*popup, 0);
        tapBooster(*popup, 2);
        EXPECT_EQ(coins(), 50);
        tapAndSettle(w.viaClose ? *popup->closeButton() : *popup->okButton());
        EXPECT_EQ(endOf().exit, w.exit);
        // Neither way carries result data; a list of chosen boosters beside refunded coins would
        // hand them out for nothing.
        EXPECT_TRUE(endOf().resultData.isNull());
        EXPECT_EQ(coins(), 250);
        EXPECT_EQ(commands, w.commands);
    }
}

// Taken away by its layer (a scene change, a cleared queue) the popup ends
// with no exit code and still gives every paid booster back.
TEST_F(Intro, RemovedByItsLayerItGivesThePaidBoostersBack) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    tapBooster(*popup, 0);
    tapBooster(*popup, 1);
    ASSERT_EQ(coins(), 250 - 2 * PRICE);
    // The removal goes past the popup's own buttons, so the refund has to hang on the popup's
    // ending and not on a button handler. The second that follows gives that ending time to
    // arrive.
    platform::ui::PopUpManager::removePopUp(popup);
    advance(1.0);
    EXPECT_TRUE(endOf().exit.isNull());
    EXPECT_EQ(coins(), 250);
}

// A slot whose definition or price is missing has nothing to charge: it is
// disabled, never free.
TEST_F(Intro, ABoosterWithoutADefinitionIsDisabledNotFree) {
    // Three ways to lack a price: slot 1 has a null definition, slot 2 a booster built without a
    // price, and slot 3 lies past the end once the list is cut to three entries.
    GlobalConfig::softBoostersDefinition[1] = nullptr;
    GlobalConfig::softBoostersDefinition[2] = std::make_shared<quarryDeal::model::Booster>("soft_2");
    GlobalConfig::softBoostersDefinition.pop_back();
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tapBooster(*popup, i);
        EXPECT_EQ(popup->boosterViews()[static_cast<std::size_t>(i)]->enabled(), i == 0);
        EXPECT_EQ(popup->boosterViews()[static_cast<std::size_t>(i)]->active(), i == 0);
    }
    // All four slots were tapped, but just slot 0 was charged: 250 - 100 = 150.
    EXPECT_EQ(coins(), 250 - PRICE);
    tapAndSettle(*popup->okButton());
    EXPECT_EQ(endOf().resultData.get("boosters"), Value::array({true, false, false, false}));
}

TEST_F(Intro, ABoosterThatCannotBePaidOpensTheSilverShopAndClosesWithRefunds) {
    setCoins(150);
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    tapBooster(*popup, 0);
    EXPECT_EQ(coins(), 50);
    // With 150 coins the first booster leaves 50, less than the 100 the second costs. That tap
    // opens the shop and closes the intro, and the first booster's 100 comes back, so the player
    // ends at 150 again.
    tapBooster(*popup, 1);
    advance(0.6);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "shopPopup");
    EXPECT_EQ(opened[0].data.get("currency").asString(), "soft_currency");
    EXPECT_EQ(endOf().exit.asString(), "close");
    EXPECT_EQ(coins(), 150);
}

TEST_F(Intro, ALevelWithoutTimeDisablesTheExtraTimeBooster) {
    // Passing false gives the level a time of 0, and slot 3 must then refuse the tap although its
    // definition and the coins for it are there.
    auto popup = openIntro(3, false);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->boosterViews()[3]->enabled());
    tapBooster(*popup, 3);
    EXPECT_FALSE(popup->boosterViews()[3]->active());
    EXPECT_EQ(coins(), 250);
    tapAndSettle(*popup->okButton());
    EXPECT_FALSE(endOf().resultData.get("boosters").at(3).asBool());
}

TEST_F(Intro, InviteWithoutFacebookKeepsThePopupAndTheBoostersPaid) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup && popup->inviteButton());
    tapBooster(*popup, 0);
    // No login is set up in this fixture. The popup must stay on the stage with no end recorded,
    // so the booster remains paid: a refund belongs to the ending alone.
    tapAndSettle(*popup->inviteButton());
    EXPECT_TRUE(ends.entries.empty());
    EXPECT_TRUE(onStage(*popup));
    EXPECT_EQ(coins(), 250 - PRICE);
}

TEST_F(Intro, AsksForTheLevelsBoardAndFillsARowPerEntry) {
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    // Opening the popup is enough to send this request; the test makes no call of its own before
    // it.
    ASSERT_EQ(store->requests.size(), 1u);
    EXPECT_EQ(store->requests[0].name, "Leaderboards");
    auto rowsShown = [&] {
        int n = 0;
        // A row counts only when its group exists and is visible, so rows that are there but still
        // hidden before the reply give 0.
        for (const auto& row : popup->rows()) n += row->group() && row->group()->visible();
        return n;
    };
    EXPECT_EQ(rowsShown(), 0);
    auto rows = [](int n) {
        Value list = Value::array();
        // Points rise with the index (F0 0, F1 10, F2 20), the reverse of the order wanted, so F2
        // in the first row proves the sorting.
        for (int i = 0; i < n; ++i) list.push(Value::object({{"x_na", "F" + std::to_string(i)}, {"pT", 10 * i}}));
        return Value::object({{"ex", 0}, {"res", list}});
    };
    // Another level's board changes nothing.
    LeaderboardManager::instance().getLeaderboards("level_4", "area2");
    // The request made just before gives the manager a reason to accept this reply. Without it the
    // reply would go unheard and the popup's own filter by level would not be tested.
    store->dispatchEventWith("level_4:area2", false, rows(5));
    EXPECT_EQ(rowsShown(), 0);
    store->dispatchEventWith("level_3:area2", false, rows(3));
    EXPECT_EQ(rowsShown(), 3);
    // Highest first, ranks from 1.
    auto name = std::dynamic_pointer_cast<platform::display::TextField>(
        popup->rows()[0]->group()->getChildByName("nameTextField"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "F2");
}

TEST_F(Intro, AFriendsHeartSendsOneLifeAndThePlayersRowHasNone) {
    auto shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
    auto life = std::make_shared<quarryDeal::model::ShopItemDescription>(
        Price(5), 1, quarryDeal::model::ShopItemDescription::TYPE_ENERGY_SHOP_ITEM);
    // This id must come back as "item" in the request sent by the heart.
    life->setDbId("heart-1");
    shop->addItem(life);
    GlobalConfig::shop = shop;
    auto popup = openIntro(3);
    ASSERT_TRUE(popup);
    Value friendRow = Value::object({{"x_na", "Ann"}, {"pT", 50}, {"x_can_send", Value::array({1, 3})}, {"x_fid", "u7"}});
    // The player's row also lists 3 in x_can_send, so its hidden heart is due to the player flag
    // and not to a missing permission.
    Value playerRow = Value::object({{"pT", 40}, {"player", true}, {"x_can_send", Value::array({3})}});
    store->dispatchEventWith("level_3:area2", false,
                             Value::object({{"ex", 0}, {"res", Value::array({friendRow, playerRow})}}));
    const auto& heart = popup->rows()[0]->heartButton();
    ASSERT_TRUE(heart && popup->rows()[1]->heartButton());
    EXPECT_FALSE(popup->rows()[1]->heartButton()->visible());
    ASSERT_TRUE(heart->visible());
    // Drops the leaderboard request sent on opening, so that the count below covers the hearts
    // alone.
    store->requests.clear();
    tap(*heart);
    // The second tap must send nothing: the first one already hid the heart, and a friend gets one
    // life, not two.
    tap(*heart);
    ASSERT_EQ(store->requests.size(), 1u);
    EXPECT_EQ(store->requests[0].name, "SendNotification");
    EXPECT_EQ(store->requests[0].params.get("dst_user").asString(), "u7");
    EXPECT_EQ(store->requests[0].params.get("item_type").asInt(), 3);
    EXPECT_EQ(store->requests[0].params.get("item").asString(), "heart-1");
    EXPECT_FALSE(heart->visible());
}

}  // namespace
