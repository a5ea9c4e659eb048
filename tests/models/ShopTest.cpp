// The shop catalogue: price texts, ordering, store prices over the gold packs.
#include "ModelsFixture.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace models_test {
namespace {

using quarryDeal::model::Price;
using quarryDeal::model::ShopDataProvider;
using quarryDeal::model::ShopItemDescription;
using quarryDeal::utils::RemoteDataParser;

// Builds catalogue records shaped like the server's, passes them through
// RemoteDataParser::parseShopItem and checks the lists and price texts of the resulting
// ShopDataProvider. Prices that do not apply to an item are passed as 0, and the parser picks the
// currency from the one that is set. Store prices are laid over a parsed catalogue by product id
// in a second step, so that table starts from freshly parsed gold packs for each case.
Value shopItem(const std::string& id, int type, double rC, double hC, double sC, double amount) {
    return Value::object({{"_id", Value::object({{"$id", "db_" + id}})},
                          {"oId", id},
                          {"ty", type},
                          {"rC", rC},
                          {"hC", hC},
                          {"sC", sC},
                          {"c2b", amount},
                          {"beO", "0"}});
}

// Keeps the list's order, so one comparison with a literal vector checks both which items were
// filed and how they were sorted.
std::vector<std::string> ids(const std::vector<quarryDeal::model::ShopItemPtr>& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item->ingameType());
    return out;
}

class Shop : public ModelsTest {
protected:
    // The packs are given in reverse, pack 1 before pack 0, so reading them by index later also
    // relies on the parser's ordering. Before any store price their texts are "$4.50" and "$2.00".
    std::shared_ptr<ShopDataProvider> goldPacks() {
        return RemoteDataParser::parseShopItem(Value::array({shopItem("hard_currency_pack_1", 2, 4.5, 0, 0, 60),
                                                             shopItem("hard_currency_pack_0", 2, 2, 0, 0, 20)}));
    }
};

TEST_F(Shop, PriceTextsHaveTwoDecimals) {
    EXPECT_EQ(ShopItemDescription(Price(2), 10, 2).stringPrice(), "$2.00");
    EXPECT_EQ(ShopItemDescription(Price(4.5), 10, 2).stringPrice(), "$4.50");
    ShopItemDescription item(Price(1, Price::REAL_CURRENCY), 10, 2);
    // A store price replaces the number as well as the text, and the form changes: the currency
    // code follows the amount, with no dollar sign in front.
    item.applyStorePrice(0.99, "EUR");
    EXPECT_EQ(item.stringPrice(), "0.99 EUR");
    EXPECT_DOUBLE_EQ(item.price().value(), 0.99);
}

TEST_F(Shop, ItemsAreFiledByTypeAndOrderedByTheirNumber) {
    Value items = Value::array({
        shopItem("lives_pack_10", 3, 0, 5, 0, 5),
        shopItem("unlimited_pack_2", 4, 0, 9, 0, -1),
        shopItem("lives_pack_3", 3, 0, 2, 0, 1),
        shopItem("soft_pack_1", 1, 0, 3, 0, 500),
        shopItem("jocker_pack_0", 5, 0, 0, 40, 1),
        shopItem("cards_pack_0", 6, 0, 0, 30, 3),
        shopItem("mystery_pack_0", 9, 0, 1, 0, 1),
        shopItem("free_pack_0", 1, 0, 0, 0, 1),
    });
    auto shop = RemoteDataParser::parseShopItem(items);
    // Types 3 and 4 share this list and are ordered together by the number at the end of the id:
    // 2, 3, 10. Ordered as text, lives_pack_10 would come first.
    EXPECT_EQ(ids(shop->heartShopItemsDefinitions()),
              (std::vector<std::string>{"unlimited_pack_2", "lives_pack_3", "lives_pack_10"}));
    // free_pack_0 has type 1 as well, but no price above 0 in any currency, so it is left out.
    EXPECT_EQ(ids(shop->softCurrencyDefinitions()), std::vector<std::string>{"soft_pack_1"});
    EXPECT_EQ(shop->jockerShopItemsDefinitions().size(), 1u);
    EXPECT_EQ(shop->cardsShopItemsDefinitions().size(), 1u);
    // Unlimited lives for ever keep their -1.
    EXPECT_DOUBLE_EQ(shop->heartShopItemsDefinitions()[0]->value(), -1);

    // The non-zero price field decides the currency: sC 40 gives soft currency here, and hC 2
    // gives lives_pack_3 hard currency below.
    const auto& silverPriced = shop->jockerShopItemsDefinitions()[0];
    EXPECT_EQ(silverPriced->price(), Price(40, Price::SOFT_CURRENCY));
    EXPECT_EQ(silverPriced->dbId(), "db_jocker_pack_0");
    // beO arrives as the text "0", which has to read as false although it is not empty.
    EXPECT_FALSE(silverPriced->bestValue());
    EXPECT_EQ(shop->heartShopItemsDefinitions()[1]->price().currency(), Price::HARD_CURRENCY);

    // An empty value still gives a provider, with empty lists, so a caller gets an object to ask
    // in this case too.
    auto empty = RemoteDataParser::parseShopItem(Value());
    EXPECT_TRUE(empty->hardCurrencyDefinitions().empty());
}

TEST_F(Shop, StorePricesLieOverTheGoldPacksOnly) {
    struct Case {
        const char* what;
        const char* prices;
        const char* pack0;
        const char* pack1;
    } cases[] = {
        {"prefixed product ids", R"({"meridian_hard_currency_pack_0": {"priceValue": 0.99, "currencyCode": "EUR"},
                                     "meridian_hard_currency_pack_1": {"priceValue": "3.5", "currencyCode": "EUR"}})",
         "0.99 EUR", "3.50 EUR"},
        {"plain product ids", R"({"hard_currency_pack_1": {"priceValue": 7, "currencyCode": "PLN"}})", "$2.00",
         "7.00 PLN"},
        {"one prefixed id makes every look-up prefixed",
         R"({"meridian_other": {}, "hard_currency_pack_0": {"priceValue": 1, "currencyCode": "USD"}})", "$2.00",
         "$4.50"},
        {"a price that is no number is kept", R"({"hard_currency_pack_0": {"priceValue": "n/a"}})", "$2.00", "$4.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An applied price stays in the item, so packs shared between cases would carry "0.99 EUR"
        // into a case that expects "$2.00".
        auto shop = goldPacks();
        // The form of the keys is settled once for the whole table: in the third case
        // meridian_other matches no pack, yet it makes the plain key hard_currency_pack_0 go
        // unread. A priceValue given as the text "3.5" counts as a number, "n/a" does not.
        shop->applyProviderPrices(Value::parse(c.prices));
        EXPECT_EQ(shop->hardCurrencyDefinitions()[0]->stringPrice(), c.pack0);
        EXPECT_EQ(shop->hardCurrencyDefinitions()[1]->stringPrice(), c.pack1);
    }

    // Silver packs keep their texts even under a matching id.
    auto shop = RemoteDataParser::parseShopItem(Value::array({shopItem("soft_pack_0", 1, 1, 0, 0, 100)}));
    // The item has a real price of 1, so it is its place outside the gold list that keeps the
    // store price off it.
    shop->applyProviderPrices(Value::parse(R"({"soft_pack_0": {"priceValue": 9, "currencyCode": "EUR"}})"));
    EXPECT_EQ(shop->softCurrencyDefinitions()[0]->stringPrice(), "$1.00");
}

}  // namespace
}  // namespace models_test
