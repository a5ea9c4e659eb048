// The shop popup: what a slot shows, which slots the packs take, and what a
// tap on a pack does for real money, for coins the player has and for coins
// the player lacks.
#include "ShopViewFixture.h"

#include "platform/core/Log.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/manager/MainAssetManager.h"

namespace shop_test {
namespace {

using quarryDeal::view::ShopItem;
using quarryDeal::view::ShopPopup;

// The slot group of the shown currency.
std::shared_ptr<platform::display::DisplayObjectContainer> slotOf(ShopPopup& shop, int n) {
    // The container's name is built from the currency, for example "soft_currencyContainer". The
    // slot is looked up by name on each call, and a missing container or slot gives null.
    auto container = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        shop.contentChild(shop.currency() + ShopPopup::CONTAINER_SUFFIX));
    return container ? std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
                           container->getChildByName("slot_" + std::to_string(n)))
                     : nullptr;
}
// The button put into a slot's buy holder, or null while it keeps the layout's picture.
std::shared_ptr<platform::ui::Button> buyButtonOf(ShopPopup& shop, int n) {
    auto slot = slotOf(shop, n);
    auto holder = slot ? std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(slot->getChildByName("buyButton"))
                       : nullptr;
    // The cast does the telling apart: a holder whose first child is the layout's picture is not
    // empty, but that child is not a Button, so the result is null as it is for an empty or
    // missing holder.
    return holder && holder->numChildren() > 0 ? std::dynamic_pointer_cast<platform::ui::Button>(holder->getChildAt(0))
                                               : nullptr;
}
Value firstOf(const Value& list, std::size_t count) {
    Value out = Value::array();
    // A count beyond the end gives the whole list and no empty entries.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) out.push(list.at(i));
    return out;
}

TEST_F(ShopView, AmountsReadAsThePlayerSeesThem) {
    struct Case {
        std::uint32_t type;
        // Seconds for unlimited lives, with -1 for ever, and a plain count for the other types.
        // The 604800 is 7 days of 86400 and reads as one week, while 1209600 is twice that and
        // reads as 14 days.
        double value;
        const char* text;
    } cases[] = {
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, -1, "UNLIMITED\nLIVES\nFOREVER"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 604800, "UNLIMITED\nLIVES FOR\n1 WEEK"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 1209600, "UNLIMITED\nLIVES FOR\n14 DAYS"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 259200, "UNLIMITED\nLIVES FOR\n3 DAYS"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 172800, "UNLIMITED\nLIVES FOR\n48 HOURS"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 86400, "UNLIMITED\nLIVES FOR\n24 HOURS"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 3600, "UNLIMITED\nLIVES FOR\n01:00:00"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 1800, "UNLIMITED\nLIVES FOR\n30:00"},
        {ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 90061, "UNLIMITED\nLIVES FOR\n25:01:01"},
        {ShopItemDescription::TYPE_ENERGY_SHOP_ITEM, 1, "1 LIFE"},
        {ShopItemDescription::TYPE_ENERGY_SHOP_ITEM, 3, "3 LIVES"},
        {ShopItemDescription::TYPE_SOFT_CURRENCY_SHOP_ITEM, 2500, "2500\nCOINS"},
        {ShopItemDescription::TYPE_HARD_CURRENCY_SHOP_ITEM, 50, "50\nCOINS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One and two whole days read in hours, three days in days. A span that is not whole days
        // becomes a clock: 90061 is 25 hours, 1 minute and 1 second, so the hours run past 24, and
        // below an hour they are left out.
        EXPECT_EQ(ShopItem::amountText(ShopItemDescription(Price(1), c.value, c.type)), c.text);
    }
}

TEST_F(ShopView, PacksFillTheSlotsFromSlotFiveDownAndTheRestKeepTheLayout) {
    struct Case {
        // Four packs leave two slots untouched. Seven are one more than the six slots, and the
        // last pack must be dropped without disturbing the others.
        std::size_t packs;
        std::size_t shown;
    } cases[] = {{4, 4}, {7, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packs);
        Value list = firstOf(ShopPopup::descriptionsFor(Price::SOFT_CURRENCY), 6);
        // The catalogue gives six silver packs, so a seventh has to be made for the overflow case.
        if (c.packs == 7) list.push(Value::ref(pack("extra", ShopItemDescription::TYPE_SOFT_CURRENCY_SHOP_ITEM, 9, Price(1))));
        list = firstOf(list, c.packs);
        auto shop = openShop(Price::SOFT_CURRENCY, list);
        ASSERT_TRUE(shop);
        ASSERT_EQ(shop->items().size(), c.shown);
        for (std::size_t i = 0; i < c.shown; ++i) {
            // The first pack takes slot_5 and each further one the slot below: with four packs,
            // pack 3 ends in slot_2.
            EXPECT_EQ(shop->items()[i]->slot(), slotOf(*shop, 5 - static_cast<int>(i)));
            EXPECT_EQ(shop->items()[i]->description(), list.at(i).as<ShopItemDescription>());
            EXPECT_TRUE(buyButtonOf(*shop, 5 - static_cast<int>(i)));
        }
        // With four packs this visits slot_1 and slot_0. With six it starts at -1 and does
        // nothing.
        for (int n = 5 - static_cast<int>(c.shown); n >= 0; --n) {
            EXPECT_FALSE(buyButtonOf(*shop, n)) << "slot_" << n << " keeps its layout";
            EXPECT_FALSE(slotOf(*shop, n)->getChildByName("amountText"));
        }
        // Only the shop's own container is shown.
        EXPECT_TRUE(shop->contentChild("soft_currencyContainer")->visible());
        EXPECT_FALSE(shop->contentChild("hard_currencyContainer")->visible());
        EXPECT_FALSE(shop->contentChild("heart_currencyContainer")->visible());
        shop->autoCloseClick();
        // Gives the closing shop time to go before the next case opens its own.
        advance(0.6);
    }
}

TEST_F(ShopView, AMissingSlotIsSkippedAndItsPackTakesTheNextSlot) {
    // slot_4 of the silver container renamed in the loaded layout for this test.
    Value layout = quarryDeal::manager::MainAssetManager::instance().getJson("shopPopup");
    // Ends up sharing the attributes object inside the loaded layout, not holding a copy. That is
    // why setting a name on it changes what the shop is built from.
    Value renamed;
    for (std::size_t i = 0; i < layout.get("children").size(); ++i) {
        const Value& child = layout.get("children").at(i);
        if (child.get("attributes").get("name").asString() != "soft_currencyContainer") continue;
        for (std::size_t k = 0; k < child.get("children").size(); ++k)
            if (child.get("children").at(k).get("attributes").get("name").asString() == "slot_4")
                renamed = child.get("children").at(k).get("attributes");
    }
    // Stops here if the layout has no such slot, since the rename would then touch nothing and the
    // test would prove nothing.
    ASSERT_TRUE(renamed.isObject());
    renamed.set("name", "slot_gone");
    platform::LogCapture log;
    auto shop = openShop(Price::SOFT_CURRENCY);
    // The name is put back straight after the shop is built and before any ASSERT can leave the
    // test, because the layout belongs to the shared asset manager and other tests load it too.
    renamed.set("name", "slot_4");
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->items().size(), 5u) << "five slots for six packs";
    const auto list = ShopPopup::descriptionsFor(Price::SOFT_CURRENCY);
    // The gap falls at slot_4, so the second pack moves on to slot_3 and the others follow. The
    // sixth pack finds no slot left.
    const int slots[] = {5, 3, 2, 1, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shop->items()[i]->slot(), slotOf(*shop, slots[i]));
        EXPECT_EQ(shop->items()[i]->description(), list.at(i).as<ShopItemDescription>()) << "no pack is swallowed";
    }
    // A skipped slot must be reported by name, so that a broken layout can be noticed.
    EXPECT_TRUE(log.contains("slot_4"));
}

TEST_F(ShopView, AShopOpenedWithoutItsDataIsTheGoldShopOfTheCatalogue) {
    // An empty object stands for a popup opened with no currency and no list: both must then come
    // from the shop's own defaults.
    auto shop = std::dynamic_pointer_cast<ShopPopup>(open("shopPopup", Value::object()));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->currency(), Price::HARD_CURRENCY);
    EXPECT_TRUE(shop->contentChild("hard_currencyContainer")->visible());
    EXPECT_EQ(shop->items().size(), 6u);
}

TEST_F(ShopView, TheStampShowsTheLanguagesBonusAndHidesQuietlyWithoutOne) {
    auto shop = openShop(Price::HARD_CURRENCY);
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->items().size(), 6u);
    for (const auto& item : shop->items()) {
        auto stamp = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(item->slot()->getChildByName("stamp"));
        ASSERT_TRUE(stamp);
        // The lookup returns an optional, so a missing text can be told from a present one. The
        // stamp must be visible exactly when the text exists.
        const auto bonus = quarryDeal::manager::LanguageManager::lookup(item->description()->ingameType() + "_bonus");
        SCOPED_TRACE(item->description()->ingameType());
        EXPECT_EQ(stamp->visible(), bonus.has_value());
        auto discount = std::dynamic_pointer_cast<platform::display::TextField>(stamp->getChildByName("discount"));
        ASSERT_TRUE(discount);
        if (bonus) {
            EXPECT_EQ(discount->text(), *bonus);
        }
        // Checked for hidden stamps as well: the field must not be filled with a key marker even
        // where the player would not see it.
        EXPECT_EQ(discount->text().find("KEY:"), std::string::npos);
        EXPECT_EQ(item->slot()->getChildByName("bestValue")->visible(), item->description()->bestValue());
    }
    // The cheapest pack has no bonus text, the dearest has one.
    EXPECT_FALSE(shop->items().front()->slot()->getChildByName("stamp")->visible());
    EXPECT_TRUE(shop->items().back()->slot()->getChildByName("stamp")->visible());
    // Real money: the store's price on the line, BUY NOW on the button.
    auto price = std::dynamic_pointer_cast<platform::display::TextField>(shop->items().front()->slot()->getChildByName("amount"));
    EXPECT_EQ(price->text(), "$0.99");
    EXPECT_EQ(shop->items().front()->buyButton()->label(), "BUY NOW");
}

TEST_F(ShopView, ARealMoneyTapLeavesTheShopOpenAndUnlockedUnderTheStoresMessage) {
    auto shop = openShop(Price::HARD_CURRENCY);
    ASSERT_TRUE(shop);
    tap(*shop->items()[2]->buyButton());
    advance(1.5);
    // The pack stays noted as the one being bought although no store link exists, while the items
    // stay unlocked so that the player can tap again.
    EXPECT_EQ(shop->itemBeingBought(), shop->items()[2]->description());
    for (const auto& item : shop->items()) EXPECT_FALSE(item->isLocked());
    EXPECT_FALSE(shop->isEnding());
    // The desktop has no store link.
    auto status = shownOn(quarryDeal::config::LayerNames::MIDDLE_POPUP_LAYER);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->data().get("message").asString(), quarryDeal::manager::LanguageManager::byKey("shop_error"));
    // Both buttons matter here: no store will ever answer, so the player has to be able to dismiss
    // the message.
    EXPECT_TRUE(status->okButton());
    EXPECT_TRUE(status->closeButton());
}

TEST_F(ShopView, AnAffordableSilverPackIsBoughtWithBuyAndCreditedWhenAccepted) {
    // The pack costs 18 gold, so 50 is enough and 32 must remain. The 7 silver make the sum 1007,
    // which tells adding from overwriting.
    player().setHardCurrency(50);
    player().setSoftCurrency(7);
    auto shop = openShop(Price::SOFT_CURRENCY);
    ASSERT_TRUE(shop);
    tap(*shop->items()[1]->buyButton());  // 1000 silver for 18 gold
    ASSERT_EQ(store->requests.size(), 1u);
    EXPECT_EQ(store->requests[0].name, "Buy");
    // The request carries no price and no amount, just the pack's id with a "db_" prefix and the
    // type of the purchase.
    EXPECT_EQ(store->requests[0].params, Value::object({{"id", "db_soft_currency_pack_1"}, {"type", "shop_item"}}));
    for (const auto& item : shop->items()) EXPECT_TRUE(item->isLocked()) << "locked until the reply";
    // Taps a different pack on purpose: the lock covers the whole shop and not just the item that
    // was tapped, so no second request may go out.
    tap(*shop->items()[0]->buyButton());
    EXPECT_EQ(store->requests.size(), 1u);

    std::vector<std::string> heard;
    // Declared after heard and therefore destroyed before it, so the listener tied to this owner
    // does not outlast the list it writes to.
    platform::Lifetime owner;
    bus().addEventListener("UPDATE_SOFT_CURRENCY", [&](platform::Event& e) { heard.push_back(e.data().toJsonText()); }, owner);
    // Plays the server's acceptance. The balances are checked right after it, so the credit
    // happens within this event and not after a delay.
    store->dispatchEventWith("saveProgressDone", false, Value::object({{"ex", 0}, {"res", Value::object()}}));
    EXPECT_EQ(player().hardCurrency(), 32);
    EXPECT_EQ(player().softCurrency(), 1007);
    // The event carries the new total and not the 1000 that were added, and it is sent once.
    EXPECT_EQ(heard, std::vector<std::string>{"1007"});
    advance(0.6);
    EXPECT_TRUE(shop->isCleaned());
    EXPECT_TRUE(endOf().exit.isNull()) << "the shop closed itself";
}

TEST_F(ShopView, AnUnaffordableSilverPackClosesTheShopAndTheGoldShopFollows) {
    // Less than the pack costs, and the shop must find this out by itself: no request goes out, as
    // the check after the tap shows.
    player().setHardCurrency(5);
    auto shop = openShop(Price::SOFT_CURRENCY);
    ASSERT_TRUE(shop);
    tap(*shop->items()[0]->buyButton());
    EXPECT_TRUE(store->requests.empty());
    advance(0.6);
    EXPECT_TRUE(shop->isCleaned());
    EXPECT_TRUE(endOf().exit.isNull());
    // The gold shop comes only after the silver one has gone, so it needs a further wait beyond
    // the closing time.
    advance(1.5);
    auto next = std::dynamic_pointer_cast<ShopPopup>(shownOn());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->currency(), Price::HARD_CURRENCY);
    EXPECT_EQ(next->items().size(), 6u);
}

// Opens each of the three shops once and has it drawn. The only thing asserted is that the shop
// opens, so a change in looks does not fail the test.
TEST_F(ShopView, Pictures) {
    struct Shot {
        const char* currency;
        const char* name;
    } shots[] = {{Price::HARD_CURRENCY, "shop_gold"}, {Price::SOFT_CURRENCY, "shop_silver"}, {Price::HEART_CURRENCY, "shop_lives"}};
    for (const auto& s : shots) {
        auto shop = openShop(s.currency);
        ASSERT_TRUE(shop);
        shoot(s.name);
        shop->autoCloseClick();
        // Lets the closed shop leave the screen, so that it does not appear in the next picture.
        advance(0.6);
    }
}

}  // namespace
}  // namespace shop_test
