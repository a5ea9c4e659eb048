// A first start on a fresh device: the store answers Init from the seed the
// game ships (the compact fixture of these tests while there is none), and
// the start-up readers make a playable game of it.
#include "LocalStoreFixture.h"

#include "quarryDeal/model/BoosterNames.h"

namespace local_store_test {
namespace {

// Runs against the shipped seed when there is one and the compact fixture otherwise. Expectations
// must therefore hold for both: fixed counts and names for the shape of the game, and values read
// from the seed itself for the rest.
class SeedIntegration : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        if (std::filesystem::exists(std::string(QD_TEST_APP_DIR) + "/localConfig.json")) {
            // _appDir and the application's directory must change together. seedOnDisk reads from
            // the first and the store seeds from the second, so a mismatch would compare two
            // different seeds.
            _appDir = QD_TEST_APP_DIR;
            platform::app::Application::instance().setAppDirectory(_appDir);
        }
    }

    // Reads the file directly and not through the store, so the expected values do not depend on
    // the code under test. A missing file yields empty text, so the caller checks that a record
    // came back.
    Value seedOnDisk() const {
        std::ifstream in(_appDir + "/localConfig.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Value::parse(text);
    }
    // Gives a null value for a key that is absent, which callers test with isNull. If a key
    // appears twice, the later pair wins.
    static Value setting(const Value& seed, const std::string& key) {
        Value v;
        for (const auto& pair : *seed.get("x_settings").arrayPtr())
            if (pair.get("k").asString() == key) v = pair.get("v");
        return v;
    }
};

TEST_F(SeedIntegration, FreshDeviceStartsAPlayableGame) {
    const Value seed = seedOnDisk();
    ASSERT_TRUE(seed.isObject()) << "the seed in " << _appDir << " is a record";

    const Value reply = init();
    ASSERT_EQ(reply.get("ex").asInt(), 0);
    const Value res = reply.get("res");
    ASSERT_TRUE(res.get("x_countries").isObject());
    EXPECT_TRUE(res.get("x_is_new").asBool());
    applyInit(res);

    const auto& map = *GlobalConfig::mapData;
    ASSERT_EQ(map.countries().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        // Ids count from 0 and names from 1: id 0 is area1, id 8 is area9.
        EXPECT_EQ(map.getCountryName(static_cast<std::int64_t>(i)), "area" + std::to_string(i + 1));
        EXPECT_FALSE(map.countries()[i]->levels().empty()) << "area" << i + 1;
    }
    EXPECT_EQ(map.currentCountryId(), 0);
    EXPECT_EQ(map.maxPlayerGlobalLevel(), 1);
    const auto first = map.getCountry(0)->getLevel(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->levelName(), "level_1");
    EXPECT_TRUE(first->unlocked());
    // Levels are numbered from 1 within an area. A missing second level passes as well as a locked
    // one.
    EXPECT_FALSE(map.getCountry(0)->getLevel(2) && map.getCountry(0)->getLevel(2)->unlocked());

    ASSERT_EQ(player().boosters().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(player().boosters()[i]->boosterIngameType(), "booster_" + std::to_string(i));
        EXPECT_FALSE(player().boosters()[i]->dbID().empty());
        EXPECT_TRUE(player().boosters()[i]->price().has_value());
    }
    EXPECT_EQ(GlobalConfig::softBoostersDefinition.size(), 4u);

    const auto& shop = *GlobalConfig::shop;
    EXPECT_FALSE(shop.softCurrencyDefinitions().empty());
    EXPECT_FALSE(shop.hardCurrencyDefinitions().empty());
    EXPECT_FALSE(shop.heartShopItemsDefinitions().empty());
    EXPECT_FALSE(shop.jockerShopItemsDefinitions().empty());
    EXPECT_FALSE(shop.cardsShopItemsDefinitions().empty());

    ASSERT_FALSE(setting(seed, "energy.max").isNull()) << "the seed carries the game settings";
    EXPECT_EQ(GameSettings::ENERGY_MAX, setting(seed, "energy.max").asInt());
    EXPECT_EQ(GameSettings::COINS_PER_STAR, setting(seed, "COINS_PER_STAR").asInt());
    // Compared only if the seed names it. The cast drops any fraction before the comparison.
    if (!setting(seed, "energy.refill.mins").isNull()) {
        EXPECT_EQ(static_cast<std::int64_t>(GameSettings::ENERGY_REFILL_DELAY), setting(seed, "energy.refill.mins").asInt());
    }
    EXPECT_EQ(player().softCurrency(), seed.get("sC").asInt());
    // Lives are capped when the seed is applied: an e of 7 with a maximum of 5 would start the
    // player with 5.
    EXPECT_EQ(player().lives(), std::min<std::int64_t>(seed.get("e").asInt(), GameSettings::ENERGY_MAX));
    EXPECT_EQ(player().getLastUnblockedCountry(), "area1");

    // The new player is kept new until the first accepted Init; then not.
    EXPECT_FALSE(onDisk("gameProgress").get("x_is_new").asBool());
}

}  // namespace
}  // namespace local_store_test
