// The shop's offers: the lives shop of "notEnoughLivesCommand", the
// not-enough-coins offer and its exits, and the HUD's purchase of a booster
// from an empty slot's buy ribbon.
#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"

namespace neighbours_test {
namespace {

using quarryDeal::model::Price;
using quarryDeal::model::ShopItemDescription;

// Gives the tests a shop with one energy item and one hard currency item, and a fake local store
// that answers a purchase only when the test dispatches the reply.
class ShopOffers : public NeighboursTest {
protected:
    void SetUp() override {
        NeighboursTest::SetUp();
        auto shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
        shop->addItem(std::make_shared<ShopItemDescription>(Price(10, Price::HARD_CURRENCY), 1,
                                                            ShopItemDescription::TYPE_ENERGY_SHOP_ITEM));
        shop->addItem(std::make_shared<ShopItemDescription>(Price(2, Price::REAL_CURRENCY), 100,
                                                            ShopItemDescription::TYPE_HARD_CURRENCY_SHOP_ITEM));
        GlobalConfig::shop = shop;
        store = std::make_shared<server_link_test::FakeLocalStore>();
        quarryDeal::manager::SaveProgressManager::LocalStore hooks;
        // The base fixture leaves the game offline, so purchases reach this hook. It captures its
        // own shared pointer to the same fake, which lets the tests read the calls through the
        // store field.
        hooks.instance = [s = store] { return s; };
        hooks.savePurchasedItem = [](const Value&) {};
        quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
    }
    // The shop popups asked for: currency and the items offered.
    void expectShop(const OpenedPopup& popup, const char* currency,
                    const std::vector<std::shared_ptr<ShopItemDescription>>& items) {
        EXPECT_EQ(popup.name, "shopPopup");
        EXPECT_EQ(popup.data.get("currency").asString(), currency);
        // ASSERT leaves only this helper, not the calling test, but it keeps the loop below from
        // indexing past a shorter list.
        ASSERT_EQ(popup.data.get("descriptions").size(), items.size());
        // Shared pointers are compared, so the popup must carry the shop's own item objects, not
        // equal copies.
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(popup.data.get("descriptions").at(i).as<ShopItemDescription>(), items[i]);
    }
    std::shared_ptr<server_link_test::FakeLocalStore> store;
};

TEST_F(ShopOffers, EachOutOfLivesOpensOneLivesShop) {
    execute("notEnoughLivesCommand");
    // The first popup has not ended yet, and the second command must still open its own.
    execute("notEnoughLivesCommand");
    ASSERT_EQ(popups.size(), 2u);
    for (const auto& p : popups) expectShop(p, "heart_currency", GlobalConfig::shop->heartShopItemsDefinitions());
}

TEST_F(ShopOffers, TheOutOfCoinsOfferLeadsToTheGoldShopOnlyWithBuy) {
    for (const char* exit : {"ASK", "close", "BUY"}) {
        SCOPED_TRACE(exit);
        // Starting empty makes the offer index 0 for each exit, so the final size is 1 for "ASK"
        // and "close" and 2 for "BUY".
        popups.clear();
        execute("notEnoughCoinsCommand");
        ASSERT_EQ(popupNames(), std::vector<std::string>{"notEnoughCoins"});
        // The gold shop is opened inside this call and appended to popups, which may move the
        // elements, so hold no reference to an element across it.
        popups[0].popup->end(exit);
        if (std::string(exit) == "BUY") {
            ASSERT_EQ(popups.size(), 2u);
            expectShop(popups[1], "hard_currency", GlobalConfig::shop->hardCurrencyDefinitions());
        } else {
            EXPECT_EQ(popups.size(), 1u);
        }
    }
}

TEST_F(ShopOffers, TheHudBuysABoosterOnceAtATimeOrOpensTheGoldShop) {
    auto booster = std::make_shared<quarryDeal::model::Booster>("booster_1", Price(30, Price::HARD_CURRENCY));
    booster->setDbID("b1");
    booster->setAmountToBuy(3);
    std::vector<quarryDeal::model::BoosterPtr> slots;
    // Only slot 1 gets the booster with a database id and an amount to buy; the other four just
    // fill the row.
    for (int i = 0; i < 5; ++i)
        slots.push_back(i == 1 ? booster : std::make_shared<quarryDeal::model::Booster>("booster_" + std::to_string(i)));
    player().setBoosters(slots);
    player().setHardCurrency(40);
    auto bar = barOf(shownHud());

    bus().dispatchEventWith("PURCHASE_BOOSTER", false, Value("booster_1"));
    // Sent before the store has replied, so this repeat must add no second call.
    bus().dispatchEventWith("PURCHASE_BOOSTER", false, Value("booster_1"));
    EXPECT_EQ(store->calls, std::vector<std::string>{"getData Buy"}) << "the ribbon stays locked until the reply";
    EXPECT_EQ(store->lastParams, Value::object({{"id", "b1"}, {"type", "booster"}}));
    EXPECT_FALSE(bar->boosterEnabled("booster_1"));
    // The reply carries no amounts: the count of 3 comes from the booster's amount to buy, and the
    // balance from its price, 40 - 30 = 10.
    store->dispatchEventWith("saveProgressDone", false, Value::object({{"ex", 0}, {"res", Value::object()}}));
    EXPECT_EQ(booster->value(), 3u);
    EXPECT_EQ(bar->text("boostAmount_1"), "3") << "the slot hears its new count";
    EXPECT_EQ(player().hardCurrency(), 10);
    EXPECT_TRUE(bar->boosterEnabled("booster_1"));

    // Ten gold coins do not reach: the gold shop, and the ribbon stays usable.
    bus().dispatchEventWith("PURCHASE_BOOSTER", false, Value("booster_1"));
    // Still the one call from the first purchase: with 10 coins against a price of 30 the store is
    // not asked.
    EXPECT_EQ(store->calls.size(), 1u);
    ASSERT_EQ(popups.size(), 1u);
    expectShop(popups[0], "hard_currency", GlobalConfig::shop->hardCurrencyDefinitions());
    EXPECT_TRUE(bar->boosterEnabled("booster_1"));
}

}  // namespace
}  // namespace neighbours_test
