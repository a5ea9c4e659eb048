// The store front: the store link chosen by the device maker, the status
// popup of a purchase and its messages, and the credit of a bought pack by
// its product id.
#include "PaymentsFixture.h"

#include "quarryDeal/config/PaymentsConst.h"
#include "quarryDeal/manager/PurchaseCredit.h"

namespace shop_test {
namespace {

using quarryDeal::config::PaymentsConst;
using quarryDeal::manager::TimingEventsManager;

// The cases go through storeFront, which sets the device before it asks for the instance, so the
// maker string is what decides. "Apple iOS 17" stands beside "iOS" to show that the name need not
// match as a whole, and the empty maker falls to OTHER_PLATFORM like "Linux".
TEST_F(PaymentsTest, TheStoreLinkFollowsTheDeviceMaker) {
    struct Case {
        const char* maker;
        int platform;
    } cases[] = {{"iOS", MobilePaymentsManager::IOS_PLATFORM},
                 {"Apple iOS 17", MobilePaymentsManager::IOS_PLATFORM},
                 {"Android", MobilePaymentsManager::ANDROID_PLATFORM},
                 {"Linux", MobilePaymentsManager::OTHER_PLATFORM},
                 {"", MobilePaymentsManager::OTHER_PLATFORM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maker);
        // The manager is a single instance that outlives a case. Without the reset the second case
        // would still see the choice made for the first maker.
        MobilePaymentsManager::resetForTests();
        askedPlatforms.clear();
        auto& front = storeFront(c.maker);
        EXPECT_EQ(front.platform(), c.platform);
        if (c.platform == MobilePaymentsManager::OTHER_PLATFORM) {
            // The link maker must not even be called here: the null controller below then comes
            // from the platform choice and not from a maker that returned nothing.
            EXPECT_TRUE(askedPlatforms.empty());
            EXPECT_EQ(front.paymentsController(), nullptr);
        } else {
            EXPECT_EQ(askedPlatforms, std::vector<int>{c.platform});
            EXPECT_NE(front.paymentsController(), nullptr);
        }
    }
}

TEST_F(PaymentsTest, WithoutAStoreLinkARealMoneyTapShowsShopErrorWithItsButtons) {
    storeFront("Linux").buyProduct("hard_currency_pack_1");
    ASSERT_EQ(popups.size(), 1u);
    // The whole data object is compared, so the absence of hideCloseButton and hideOkButton is
    // part of the check. That is how the test sees that the popup keeps its buttons.
    EXPECT_EQ(lastStatus(), Value::object({{"message", text("shop_error")}}));
    EXPECT_EQ(player().hardCurrency(), 0);
}

TEST_F(PaymentsTest, ThePurchaseStartsOnceTheButtonlessStatusPopupHasShown) {
    auto& front = storeFront("Android");
    front.buyProduct("hard_currency_pack_2");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(lastStatus(), Value::object({{"message", text("shop_connection")},
                                           {"hideCloseButton", true},
                                           {"hideOkButton", true}}));
    EXPECT_TRUE(link->bought.empty()) << "not before the popup has shown";
    popups[0].popup->dispatchEventWith("popupShown");
    // The second event is deliberate: bought must still hold one id, so a popup that reports
    // itself shown twice does not start a second purchase.
    popups[0].popup->dispatchEventWith("popupShown");
    EXPECT_EQ(link->bought, std::vector<std::string>{"hard_currency_pack_2"});

    // A failure replaces the message; a second failure replaces that one.
    front.transactionFail("first");
    // Hiding may still be running or already be finished at this point, and either state means
    // that the popup was told to go.
    EXPECT_TRUE(popups[0].popup->isHiding() || popups[0].popup->isCleaned());
    EXPECT_EQ(lastStatus(), Value::object({{"message", "first"}}));
    front.transactionFail("second");
    // Three in all: the connection popup and one for each failure. A failure opens a new popup and
    // does not rewrite the text of the old one.
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_TRUE(popups[1].popup->isHiding() || popups[1].popup->isCleaned());
    EXPECT_EQ(lastStatus(), Value::object({{"message", "second"}}));
}

TEST_F(PaymentsTest, ASuccessHidesTheStatusAndShowsItsMessageOnlyOnAnIphone) {
    struct Case {
        const char* maker;
        const char* os;
        bool message;
    } cases[] = {{"Android", "Android 14", false}, {"iOS", "iPhone OS", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maker);
        MobilePaymentsManager::resetForTests();
        popups.clear();
        // Cleared together with popups, because lastStatus pairs the two lists by index. Clearing
        // only one would check a popup against the layer of another.
        layers.clear();
        player().setHardCurrency(0);
        auto& front = storeFront(c.maker, c.os);
        front.buyProduct("hard_currency_pack_2");
        popups[0].popup->dispatchEventWith("popupShown");
        // The Apple id carries the "meridian_" prefix and the Android id does not. Both must lead
        // to the same pack, so the success path has to strip the prefix before it looks up the
        // amount.
        front.transactionSuccess("thanks", std::string(c.maker) == "iOS" ? "meridian_hard_currency_pack_2" : "hard_currency_pack_2");
        EXPECT_TRUE(popups[0].popup->isHiding() || popups[0].popup->isCleaned());
        EXPECT_EQ(popups.size(), c.message ? 2u : 1u);
        if (c.message) {
            EXPECT_EQ(lastStatus(), Value::object({{"message", "thanks"}}));
        }
        EXPECT_EQ(player().hardCurrency(), 250) << "the same gold from either store";
    }
}

TEST_F(PaymentsTest, PacksAreCreditedByProductId) {
    // Read once and compared exactly below, which works because the test never advances the clock
    // between here and the last credit.
    const double now = quarryDeal::manager::purchase_credit::serverNowMs();
    struct Case {
        const char* id;
        bool credited;
        // Balances after the credit, not amounts. Each row starts from 10 gold and 100 silver, so
        // 260 means 250 gold added and 1100 means 1000 silver added.
        std::int64_t gold, silver;
        int lives;
        // The end of unlimited lives in milliseconds, with two special values: 0 for none and -1
        // for lives without an end.
        double unlimited;
        const char* command;  // the lives command run last, "" for none
    } cases[] = {
        {"hard_currency_pack_2", true, 260, 100, 3, 0, ""},
        {"meridian_hard_currency_pack_5", true, 3010, 100, 3, 0, ""},
        {"soft_currency_pack_1", true, 10, 1100, 3, 0, ""},
        {"energy_pack_0", true, 10, 100, 4, 0, "updateLivesCommand"},
        {"energy_pack_2", true, 10, 100, 5, 0, "updateLivesCommand"},  // capped, not 8
        {"energy_pack_3", true, 10, 100, 5, now + 86'400'000, "updateUnlimitedLivesCommand"},
        {"energy_pack_4", true, 10, 100, 5, now + 604'800'000, "updateUnlimitedLivesCommand"},
        {"energy_pack_5", true, 10, 100, 5, -1, "updateUnlimitedLivesCommand"},
        {"hard_currency_pack_9", false, 10, 100, 3, 0, ""},
        {"meridian_", false, 10, 100, 3, 0, ""},
        {"jocker_pack_0", false, 10, 100, 3, 0, ""},
    };
    auto& front = storeFront("Android");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The starting balances are not zero, so a credit that overwrote the balance instead of
        // adding to it would fail.
        player().setHardCurrency(10);
        player().setSoftCurrency(100);
        GlobalConfig::timeUnlimitedEnergy = 0;
        player().setLives(3);
        // A countdown registered by an earlier unlimited row would otherwise still be there when
        // the next row starts.
        TimingEventsManager::instance().unregisterEvent(TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED);
        localStore->calls.clear();
        // Comes after the setters above, so that whatever they put on the bus is not counted as a
        // command of the credit.
        forgetHeard();

        EXPECT_EQ(front.creditProduct(c.id), c.credited);
        EXPECT_EQ(player().hardCurrency(), c.gold);
        EXPECT_EQ(player().softCurrency(), c.silver);
        EXPECT_EQ(player().lives(), c.lives);
        EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, c.unlimited);
        const auto commands = heardNames("cmd ");
        if (*c.command) {
            ASSERT_FALSE(commands.empty());
            // Just the last command is compared, so a pack may run others before it. Packs without
            // a lives command must run none at all.
            EXPECT_EQ(commands.back(), std::string("cmd ") + c.command);
        } else {
            EXPECT_TRUE(commands.empty());
        }
        // Only credited gold packs are saved to the local store. The search finds "hard_" behind
        // the store prefix too, while hard_currency_pack_9 is ruled out by its credited flag.
        const bool gold = c.credited && std::string(c.id).find("hard_") != std::string::npos;
        EXPECT_EQ(localStore->calls, gold ? std::vector<std::string>{"getData SaveOrder"} : std::vector<std::string>{});
        if (gold) {
            // The store is given the gold added and not the new balance: for a balance of 260 the
            // parameter is 250.
            EXPECT_EQ(localStore->lastParams, Value::object({{"hc", c.gold - 10}}));
        }
    }
}

TEST_F(PaymentsTest, UnlimitedLivesRunOnFromTheRunningEndAndTheCountdownFollows) {
    const double now = quarryDeal::manager::purchase_credit::serverNowMs();
    auto& timing = TimingEventsManager::instance();
    const std::string countdown = TimingEventsManager::TIMING_EVENT_ENERGY_UNLIMITED;
    auto& front = storeFront("Android");

    // A period running for another hour: a day more ends a day after that hour.
    GlobalConfig::timeUnlimitedEnergy = now + 3'600'000;
    // Registered at the old end first, so the check below can tell a countdown that was moved from
    // one that was left alone.
    timing.registerEvent(countdown, GlobalConfig::timeUnlimitedEnergy, 0, false);
    front.creditProduct("energy_pack_3");
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, now + 3'600'000 + 86'400'000);
    ASSERT_TRUE(timing.item(countdown));
    EXPECT_EQ(timing.item(countdown)->finishAt, GlobalConfig::timeUnlimitedEnergy) << "registered again at the new end";

    // A period that ended long ago: the day runs from now.
    GlobalConfig::timeUnlimitedEnergy = now - 5'000'000;
    // Counting on from the old end would give now + 81'400'000, so the exact comparison shows that
    // a past end is dropped.
    front.creditProduct("energy_pack_3");
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, now + 86'400'000);

    // For ever wins, both ways.
    front.creditProduct("energy_pack_5");
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, -1);
    front.creditProduct("energy_pack_4");
    // The -1 is a marker and not a time. Treated as a time it would count as long past, and this
    // pack would shorten endless lives to one week.
    EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, -1);
    EXPECT_FALSE(timing.item(countdown)) << "no countdown for ever";
}

TEST_F(PaymentsTest, TheProductTablesAgree) {
    // The two lists are parallel: entry i of the iOS list must be entry i of the plain list with
    // the store prefix. Adding a product to one list alone, or in another position, breaks this.
    for (std::size_t i = 0; i < PaymentsConst::PAYMENTS_LIST.size(); ++i) {
        const std::string id = PaymentsConst::PAYMENTS_LIST[i];
        SCOPED_TRACE(id);
        EXPECT_TRUE(PaymentsConst::amountOf(id).has_value());
        EXPECT_EQ(PaymentsConst::withoutStorePrefix(PaymentsConst::PAYMENTS_LIST_IOS[i]), id);
    }
    EXPECT_EQ(PaymentsConst::amountOf("energy_pack_5"), -1);
    EXPECT_EQ(PaymentsConst::amountOf("hard_currency_pack_4"), 1250);
}

}  // namespace
}  // namespace shop_test
