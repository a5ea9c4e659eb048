// End to end, headless and offline: the shops as a player reaches them in
// the running game. A lost first level brings its intro back on the map; an
// unaffordable pre-level booster there opens the silver shop, where a silver
// pack is bought with gold; the coins move on the top bar and in the local
// store and stay after a restart. On the desktop a real-money pack of the
// gold shop (reached through an unaffordable silver pack) shows "shop_error".
// Each step leaves its screenshot beside the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

const fs::path OUT = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e" / "shop";

struct Played {
    int exitCode = -1;
    std::string log;
    bool has(const std::string& text) const { return log.find(text) != std::string::npos; }
};

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The program on the data folder of `data` (kept between runs of the same
// name), with the input script `script`, whose "SHOT name" lines become
// screenshots beside the run.
Played play(const std::string& data, const std::string& run, std::string script,
            const std::vector<std::string>& extra = {}) {
    const fs::path dir = OUT / run;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_directories(OUT / data);
    for (std::size_t at; (at = script.find("SHOT ")) != std::string::npos;)
        script.replace(at, 5, "screenshot " + (dir / "").string());
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> args = {QD_PROGRAM_PATH,    "--headless", "--offline", "--size", "1365x768",
                                           "--data-dir",       (OUT / data).string(), "--language", "en",
                                           "--seed",           "5",          "--device-time-ms", "1700000000000",
                                           "--script",         (dir / "script.txt").string(), "--run-seconds", "0.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string line;
    for (const auto& a : args) line += quoted(a) + " ";
    Played played;
    if (FILE* pipe = ::popen((line + "2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) played.log.append(buffer, n);
        const int status = ::pclose(pipe);
        played.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ofstream(dir / "run.log") << played.log;
    return played;
}

Value storedProgress(const std::string& data) {
    std::ifstream in(OUT / data / "gameProgress.json");
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

// From a fresh start to the silver shop: the first level (begun by the
// start-up) is lost through the console with no silver left, TRY AGAIN leads
// to the map with the level's intro again, and its first booster (150
// silver) cannot be paid (the console closes itself on endGame). The shop's packs sit in slots from its top left;
// the first pack's buy button is at (405, 347) on the 1365-unit stage.
const char* const TO_SILVER_SHOP =
    "wait 4\ntype `\ntype addSoftCurrency -600\nkey enter\ntype endGame lose\nkey enter\nwait 2.5\n"
    "tap 684 521\nwait 4\ntap 344 470\nwait 2\n";

TEST(ShopRun, ASilverPackBoughtWithGoldMovesTheCoinsAndSurvivesARestart) {
    fs::remove_all(OUT / "buyer");
    const Played bought = play("buyer", "buy", std::string(TO_SILVER_SHOP) +
                                                   "SHOT silver-shop.png\ntap 405 347\nwait 1.5\nSHOT after-purchase.png\n");
    ASSERT_EQ(bought.exitCode, 0) << bought.log;
    ASSERT_TRUE(bought.has("screenshot written")) << bought.log;
    EXPECT_TRUE(bought.has("Purchase response")) << "the pack went through \"Buy\"";
    // 500 silver for 10 of the 20 gold coins.
    const Value progress = storedProgress("buyer");
    EXPECT_EQ(progress.get("sC").asInt(), 500) << progress.toJsonText();
    EXPECT_EQ(progress.get("hC").asInt(), 10);

    const Played again = play("buyer", "restart", "wait 3\nSHOT after-restart.png\n");
    ASSERT_EQ(again.exitCode, 0) << again.log;
    const Value kept = storedProgress("buyer");
    EXPECT_EQ(kept.get("sC").asInt(), 500);
    EXPECT_EQ(kept.get("hC").asInt(), 10);
}

TEST(ShopRun, ARealMoneyPackOnTheDesktopShowsTheShopError) {
    fs::remove_all(OUT / "window-shopper");
    // The third silver pack costs 40 gold: the silver shop closes and the
    // gold shop follows; its first pack is sold for real money.
    const Played run = play("window-shopper", "real-money",
                            std::string(TO_SILVER_SHOP) +
                                "tap 961 351\nwait 2.5\nSHOT gold-shop.png\ntap 405 347\nwait 2\nSHOT status.png\n"
                                "tap 685 502\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.has("no store on this device"));
    EXPECT_TRUE(run.has("no store link for hard_currency_pack_0")) << run.log;
    const Value progress = storedProgress("window-shopper");
    EXPECT_EQ(progress.get("hC").asInt(), 20) << "nothing bought";
}

// The counts of the level's booster slots, by booster id, as stored.
std::map<std::string, std::int64_t> slotCounts(const Value& progress) {
    std::map<std::string, std::int64_t> out;
    if (auto list = progress.get("x_inventory").arrayPtr())
        for (const auto& item : *list) out[item.get("id").asString()] = item.get("c").asInt();
    return out;
}

// The top bar over the map: the plus buttons of the silver, the gold and
// the lives; the first level's node; in its intro the first pre-level
// booster (150 silver) and PLAY.
const char* const SILVER_PLUS = "tap 316 24\n";
const char* const GOLD_PLUS = "tap 539 24\n";
const char* const LIVES_PLUS = "tap 720 24\n";
const char* const FIRST_PACK = "tap 405 347\n";

TEST(ShopRun, TheMapsPlusButtonsOpenTheThreeShopsAndPurchasesSurviveARestart) {
    fs::remove_all(OUT / "map-buyer");
    // A first run plays into the first level; the next ones open on the map.
    ASSERT_EQ(play("map-buyer", "map-first", "wait 4\n").exitCode, 0);
    const auto countsBefore = slotCounts(storedProgress("map-buyer"));
    ASSERT_FALSE(countsBefore.empty());

    // Silver shop from the silver plus; 500 silver for 10 gold; then the
    // first pre-level booster for 150 silver, and the level starts with it.
    const Played bought = play("map-buyer", "map-buy",
                               std::string("wait 4\n") + SILVER_PLUS + "wait 2\nSHOT silver-shop.png\n" + FIRST_PACK +
                                   "wait 2\nSHOT after-silver-pack.png\ntap 378 535\nwait 2\ntap 332 470\nwait 1\n"
                                   "SHOT booster-chosen.png\ntap 886 658\nwait 5\nSHOT level.png\n");
    ASSERT_EQ(bought.exitCode, 0) << bought.log;
    EXPECT_TRUE(bought.has("scene: minigameScene area1 level_1")) << bought.log;
    const Value progress = storedProgress("map-buyer");
    EXPECT_EQ(progress.get("hC").asInt(), 10) << "10 of the 20 gold coins paid the silver";
    EXPECT_EQ(progress.get("sC").asInt(), 600 + 500 - 150) << "the booster took its 150 silver";
    EXPECT_EQ(slotCounts(progress), countsBefore) << "a pre-level booster leaves the level's slots as they were";

    // After a restart the coins are kept; the gold shop's real-money pack
    // shows the desktop's shop error; the lives shop opens from the hearts.
    const Played again = play("map-buyer", "map-restart",
                              std::string("wait 4\nSHOT map.png\n") + GOLD_PLUS + "wait 2\nSHOT gold-shop.png\n" +
                                  FIRST_PACK + "wait 2\nSHOT status.png\ntap 685 502\nwait 1\ntap 1090 41\nwait 1.5\n" +
                                  LIVES_PLUS + "wait 2\nSHOT lives-shop.png\n");
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_TRUE(again.has("no store link for hard_currency_pack_0")) << again.log;
    const Value kept = storedProgress("map-buyer");
    EXPECT_EQ(kept.get("hC").asInt(), 10);
    EXPECT_EQ(kept.get("sC").asInt(), 950);
    EXPECT_EQ(slotCounts(kept), countsBefore);
}

// The Android store over its scripted stand-in: a gold pack bought in the
// shop goes through the store and its receipt; the gold moves and stays.
TEST(ShopRun, AGoldPackBoughtThroughTheAndroidStoreStaysAfterARestart) {
    fs::remove_all(OUT / "android-buyer");
    fs::create_directories(OUT / "android-buyer");
    const fs::path script = OUT / "android-store.json";
    std::ofstream(script) << R"({"items": [{"productId": "hard_currency_pack_0", "price": "0.99 USD",
                                            "priceMicros": 990000, "currencyCode": "USD", "title": "50 gold"}]})";
    const std::vector<std::string> android = {"--device-maker", "Android", "--store", "fake:" + script.string()};
    ASSERT_EQ(play("android-buyer", "android-first", "wait 4\n", android).exitCode, 0);

    const Played bought = play("android-buyer", "android-buy",
                               std::string("wait 4\n") + GOLD_PLUS + "wait 2\nSHOT android-gold-shop.png\n" +
                                   FIRST_PACK + "wait 0.3\nSHOT android-status.png\nwait 2\nSHOT android-bought.png\n",
                               android);
    ASSERT_EQ(bought.exitCode, 0) << bought.log;
    EXPECT_TRUE(bought.has("purchasing hard_currency_pack_0")) << bought.log;
    EXPECT_TRUE(bought.has("consumed hard_currency_pack_0")) << bought.log;
    EXPECT_EQ(storedProgress("android-buyer").get("hC").asInt(), 20 + 50);

    const Played again = play("android-buyer", "android-restart", "wait 4\nSHOT android-after-restart.png\n", android);
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_EQ(storedProgress("android-buyer").get("hC").asInt(), 70);
    EXPECT_FALSE(again.has("purchasing")) << "nothing left to settle";
}

}  // namespace
