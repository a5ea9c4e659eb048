// The shop's popups on the real popup layers: the screens fixture with a
// catalogue of three full shops, a player, the local stores in a folder of
// the test's own and a scripted local progress store behind every request
// facade (replies are sent by the test).
#pragma once

#include <filesystem>

#include "levelpopups/LevelPopupsSupport.h"
#include "platform/store/Store.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/view/popups/ShopPopup.h"

namespace shop_test {

using platform::Value;
using quarryDeal::config::GlobalConfig;
using quarryDeal::model::Price;
using quarryDeal::model::ShopItemDescription;

// The value is read by type: for the two currency packs it is the amount credited. The constructor
// takes no ids, so both are set afterwards, and the database id differs from the in-game one:
// "energy_pack_0" also gets "db_energy_pack_0".
inline std::shared_ptr<ShopItemDescription> pack(const std::string& id, std::uint32_t type, double value, Price price,
                                                 bool best = false) {
    auto item = std::make_shared<ShopItemDescription>(price, value, type, best);
    item->setIngameType(id);
    item->setDbId("db_" + id);
    return item;
}

// The state under test sits in GlobalConfig and in the managers' single instances, which outlive a
// test object. Both SetUp and TearDown therefore reset the managers, and a derived fixture that
// overrides either must call this one's version.
class ShopView : public levelpopups_test::LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder for each suite and test name, so two tests never read each other's files.
        // TearDown leaves it on disk for inspection; what an earlier run left is deleted here,
        // before any store is opened.
        _dir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "shop" / info->test_suite_name() / info->name();
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        platform::store::Stores::instance().setDataDirectory(_dir.string());
        resetManagers();

        store = std::make_shared<levelpopups_test::ScriptedStore>();
        quarryDeal::manager::SaveProgressManager::LocalStore hooks;
        // The lambda keeps its own shared pointer, so each call hands out the same store that the
        // test reaches through the store member.
        hooks.instance = [s = store] { return s; };
        hooks.savePurchasedItem = [](const Value&) {};
        quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
        GlobalConfig::REMOTE = false;

        // A new player and catalogue replace the global ones, so neither a balance nor a price
        // changed in one test shows in the next.
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>();
        GlobalConfig::shop = catalogue();
    }
    // The base fixture is torn down last because it was set up first.
    void TearDown() override {
        resetManagers();
        quarryDeal::manager::SaveProgressManager::resetForTests();
        LevelPopupsTest::TearDown();
    }
    // Static and free of fixture state, so it can run at both ends of a test: a test neither
    // inherits manager state nor leaves its own behind.
    static void resetManagers() {
        quarryDeal::manager::MobilePaymentsManager::resetForTests();
        quarryDeal::manager::PurchaseManager::resetForTests();
        quarryDeal::manager::OfflineProgressManager::resetForTests();
        quarryDeal::manager::TimingEventsManager::resetForTests();
        platform::store::Stores::resetForTests();
    }

    // Six packs per shop, as the game's own catalogue has them.
    static std::shared_ptr<quarryDeal::model::ShopDataProvider> catalogue() {
        auto shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
        // The four arrays are read at the same index. Pack 3, for example, is 600 gold for 9.99 in
        // money, or 6000 silver for 90 gold; changing the order in one array alone would pair
        // amounts with the wrong prices. Other tests expect these amounts as literal numbers.
        const double money[] = {0.99, 1.99, 4.99, 9.99, 19.99, 39.99};
        const double gold[] = {50, 100, 250, 600, 1250, 3000};
        const double silver[] = {500, 1000, 2500, 6000, 15000, 30000};
        const double silverPrice[] = {10, 18, 40, 90, 200, 360};
        for (int i = 0; i < 6; ++i) {
            shop->addItem(pack("hard_currency_pack_" + std::to_string(i), ShopItemDescription::TYPE_HARD_CURRENCY_SHOP_ITEM,
                               gold[i], Price(money[i], Price::REAL_CURRENCY), i == 4));
            shop->addItem(pack("soft_currency_pack_" + std::to_string(i), ShopItemDescription::TYPE_SOFT_CURRENCY_SHOP_ITEM,
                               silver[i], Price(silverPrice[i], Price::HARD_CURRENCY), i == 4));
        }
        // Energy packs are added one by one because their type changes within the series: 0 to 2
        // are plain energy, 3 to 5 unlimited. Their Price takes the amount alone and leaves the
        // currency to its default.
        shop->addItem(pack("energy_pack_0", ShopItemDescription::TYPE_ENERGY_SHOP_ITEM, 1, Price(6)));
        shop->addItem(pack("energy_pack_1", ShopItemDescription::TYPE_ENERGY_SHOP_ITEM, 3, Price(15)));
        shop->addItem(pack("energy_pack_2", ShopItemDescription::TYPE_ENERGY_SHOP_ITEM, 5, Price(24)));
        shop->addItem(pack("energy_pack_3", ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 86400, Price(60)));
        shop->addItem(pack("energy_pack_4", ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, 604800, Price(250), true));
        shop->addItem(pack("energy_pack_5", ShopItemDescription::TYPE_UNLIMITED_ENERGY_SHOP_ITEM, -1, Price(900)));
        // Runs after the last addItem, since the loop above adds gold and silver packs in turn.
        shop->sortLists();
        return shop;
    }

    // The shop of a currency opened on the default layer and run until shown.
    std::shared_ptr<quarryDeal::view::ShopPopup> openShop(const std::string& currency, Value descriptions = {}) {
        // A null Value, the default, stands for the standard descriptions of the currency; a test
        // passes its own to replace them.
        if (descriptions.isNull()) descriptions = quarryDeal::view::ShopPopup::descriptionsFor(currency);
        auto popup = std::dynamic_pointer_cast<quarryDeal::view::ShopPopup>(
            open("shopPopup", Value::object({{"currency", currency}, {"descriptions", descriptions}})));
        // An ASSERT cannot be used in a function that returns a value, so a failed open marks the
        // test as failed but still returns null. Callers check the result before using it.
        EXPECT_TRUE(popup);
        return popup;
    }
    // The shown popup of a layer ("" the default), or null.
    std::shared_ptr<quarryDeal::view::BasePopup> shownOn(const std::string& layer = "") {
        auto q = queue(layer);
        if (!q) return nullptr;
        auto container = q->container();
        // Goes from the last child down, so of two stacked popups the upper one is returned.
        // Without a container the index starts at -1 and the loop is skipped; children that are
        // not popups fail the cast and are passed over.
        for (int i = container ? container->numChildren() - 1 : -1; i >= 0; --i)
            if (auto p = std::dynamic_pointer_cast<quarryDeal::view::BasePopup>(container->getChildAt(i))) return p;
        return nullptr;
    }
    // Looks the player up on each call, so it follows a replaced GlobalConfig::player; a reference
    // kept from an earlier call would not.
    quarryDeal::model::Player& player() { return *GlobalConfig::player; }

    std::shared_ptr<levelpopups_test::ScriptedStore> store;
    std::filesystem::path _dir;
};

}  // namespace shop_test
