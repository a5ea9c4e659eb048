// End to end, headless and offline on a fresh data folder: a new player's
// first level is ended through the debug console, the won level's popup is
// closed with a tap and the game goes back to the map; the life spent on
// that first level comes back after the refill period; a new player who
// plays the first level by its tutorial's hints wins it, with a screenshot
// of each of its steps; the second level teaches the joker; the three
// obstacle levels open with their explanations, closed by their OK buttons;
// a run of four fills the top bar's combo bar and pays its reward; and a
// booster is armed from its slot and used.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MapPlates.h"
#include "ProgramRun.h"
#include "platform/core/Value.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

const fs::path OUT = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e" / "round-trip";

using Played = e2e::Played;

// The program on a fresh data folder named `name`, headless, offline and
// seeded, with the input script `script`; its output is kept beside it.
// `prepare` may put stores into the data folder first.
Played play(const std::string& name, const std::string& script, double seconds,
            const std::function<void(const fs::path& data)>& prepare = {}) {
    const fs::path dir = OUT / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (prepare) prepare(dir / "data");
    std::ofstream(dir / "script.txt") << script;
    const std::vector<std::string> args = {
        QD_PROGRAM_PATH, "--headless",       "--offline",          "--size",  "1365x768",
        "--data-dir",    (dir / "data").string(), "--language",    "en",      "--seed",
        "5",             "--device-time-ms", "1700000000000",      "--script", (dir / "script.txt").string(),
        "--run-seconds", std::to_string(seconds)};
    Played run = e2e::runProgram(args);
    std::ofstream(dir / "run.log") << run.log;
    return run;
}

Value storedProgress(const std::string& name) {
    std::ifstream in(OUT / name / "data" / "gameProgress.json");
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

TEST(LevelRoundTrip, AWonFirstLevelLeadsBackToTheMap) {
    // The console opens with its access character; the level is won with
    // three stars; the outro popup is left by its close button, at its top
    // right corner on the 1365-unit stage.
    const Played run = play("won-level",
                         "wait 5\ntype `\ntype endGameWithStars win 3\nkey enter\nwait 3\n"
                         "tap 1097 41\nwait 4\n",
                         1);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto level = run.at("scene: minigameScene area1 level_1");
    ASSERT_NE(level, std::string::npos) << run.log;
    EXPECT_FALSE(run.has("\"minigameOutroPopup\" is shown by a stand-in popup"));
    const auto map = run.at("scene: mapScene area1");
    ASSERT_NE(map, std::string::npos) << "back to the map after the popup";
    EXPECT_GT(map, level);
    EXPECT_NE(run.log.find("MapController init {\"currentCountry\":\"area1\"}", map), std::string::npos);

    const Value progress = storedProgress("won-level");
    const Value& won = progress.get("x_countries").get("area1").get("level_1").get("x_progress");
    EXPECT_EQ(won.get("sT"), Value::array({1, 1, 1})) << progress.get("x_countries").get("area1").get("level_1").toJsonText();
    EXPECT_EQ(progress.get("e").asInt(), 5) << "the won level gave its life back";
}

TEST(LevelRoundTrip, TheLifeSpentOnTheFirstLevelComesBackAfterTheRefillPeriod) {
    // The seed refills one life a minute.
    const Played run = play("refill", "wait 65\n", 1);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto spent = run.at("lives 4 of 5; next life at");
    ASSERT_NE(spent, std::string::npos) << run.log;
    const auto refilled = run.log.find("lives 5 of 5: full", spent);
    EXPECT_NE(refilled, std::string::npos);
    const Value progress = storedProgress("refill");
    EXPECT_EQ(progress.get("e").asInt(), 5);
    EXPECT_GE(progress.get("tTNR").asInt(), 1700000060) << "the next refill moved on by a period";
}

// A player who has won every level before level `level` of area `area` (two
// stars a level), on the seed's progress store.
void wonEveryLevelBefore(const fs::path& data, int area, int level) {
    std::ifstream in(fs::path(QD_TEST_APP_DIR) / "localConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    Value store = Value::parse(text.str());
    store.set("x_is_new", false);
    store.set("x_time", 1700000000);
    for (int a = 1; a <= area; ++a) {
        Value areaProgress = store.get("x_countries").get("area" + std::to_string(a));
        for (int k = 1; k < (a < area ? 21 : level); ++k) {
            Value won = areaProgress.get("level_" + std::to_string(k));
            won.set("x_progress", Value::object({{"pT", 100 * k}, {"sT", Value::array({1, 1, 0})}, {"ctr", 1}}));
        }
    }
    std::ofstream(data / "gameProgress.json") << store.toJsonText();
}

// A returning player: the first eight areas won and five levels of the ninth.
void returningPlayer(const fs::path& data) { wonEveryLevelBefore(data, 9, 6); }

// "X Y" of the centre of a level's plate on its area's page.
std::string plateAt(int area, int level) {
    const std::string at = e2e::plateCentre("area" + std::to_string(area), "level_" + std::to_string(level));
    if (at.empty()) {
        ADD_FAILURE() << "no plate for area" << area << " level " << level;
        return "0 0";
    }
    return at;
}

// The script that opens level `level` of area `area` from its map page and
// plays it (the intro popup's PLAY button at the bottom right).
std::string startLevel(int area, int level) { return "wait 3\ntap " + plateAt(area, level) + "\nwait 2\ntap 886 658\n"; }

TEST(MapRun, AReturningPlayerTurnsThePagesAndLeavesALevelIntroWithoutSpendingALife) {
    // On the 1365-unit stage the book stands from x 282.5 to 1082.5, its
    // arrows at x 236 and 1128, y 384; the intro's close button at its top
    // right corner.
    const std::string shots = (OUT / "map").string();
    fs::create_directories(shots);
    const std::string script =
        "wait 3\nscreenshot " + shots + "/area9.png\n" +
        "tap 236 384\nwait 1\ntap 236 384\nwait 1\ntap 236 384\nwait 1\ntap 236 384\nwait 1\n" +
        "screenshot " + shots + "/area5.png\n" +
        "tap 236 384\nwait 1\ntap 236 384\nwait 1\ntap 236 384\nwait 1\ntap 236 384\nwait 1\n" +
        "screenshot " + shots + "/area1.png\n" +
        "tap 1128 384\nwait 0.4\nscreenshot " + shots + "/turn.png\nwait 1\n" +
        "screenshot " + shots + "/area2.png\n" +
        "tap " + plateAt(2, 1) + "\nwait 2\nscreenshot " + shots + "/intro.png\n" +
        "tap 1097 41\nwait 2\nscreenshot " + shots + "/closed.png\n";
    const Played run = play("map", script, 1, returningPlayer);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.has("map: area9 shown")) << "the furthest area reached\n" << run.log;
    const auto turnedBack = run.at("map: area1 shown");
    ASSERT_NE(turnedBack, std::string::npos) << "eight turns back";
    EXPECT_NE(run.log.find("map: area2 shown", turnedBack), std::string::npos) << "and one forward";
    EXPECT_NE(run.log.find("map: area2 level_1 chosen; its intro queued", turnedBack), std::string::npos);
    EXPECT_FALSE(run.has("scene: minigameScene")) << "closing the intro starts nothing";
    EXPECT_EQ(storedProgress("map").get("e").asInt(), 5) << "the lives as they were";
    for (const char* shot : {"area9", "area5", "area1", "turn", "area2", "intro", "closed"})
        EXPECT_TRUE(fs::exists(fs::path(shots) / (std::string(shot) + ".png"))) << shot;
}

// The colour of one pixel of a screenshot as 0xRRGGBB, or -1.
long pixelAt(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
    return static_cast<long>(p & 0xFFFFFF);
}

// Counts the pixels of a screenshot's rectangle, every `step`-th one both
// ways, whose colour (0xRRGGBB) passes `test`; -1 without the picture.
template <class Test>
int countPixels(const fs::path& png, int x0, int y0, int x1, int y1, int step, Test test) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    int n = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step)
            n += test(static_cast<long>(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF)) ? 1 : 0;
    SDL_FreeSurface(s);
    return n;
}

bool near(long colour, long expected, int tolerance = 24) {
    if (colour < 0) return false;
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

TEST(LevelRoundTrip, ANewPlayerWinsTheFirstLevelByFollowingItsTutorial) {
    // The first level's fixed deal: a back row A K A 2 J Q 10 face down under
    // a front row 3 to 8, the hand card 2, then a 9 on the deck. Card centres
    // on the 1365-unit stage are 170.5 + 1.28 x and 1.28 y of their design
    // places: the front row at x 212 + 75 i, y 250; the back row at
    // x 175 + 75 i, y 200; the deck at
    // (618, 702). Each tap waits for the card's flight.
    const fs::path shots = OUT / "tutorial";
    fs::create_directories(shots);
    auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
    std::string script = "wait 6\n" + shot("level1_intro.png");
    for (int i = 0; i < 6; ++i) script += "tap " + std::to_string(442 + 96 * i) + " 320\nwait 0.8\n";
    script += "wait 0.3\n" + shot("level1_deck.png") + "tap 618 702\nwait 4\n" + shot("level1_end.png");
    // 10, J, Q, K, A, 2, A: each the card the hint points at.
    for (int slot : {6, 4, 5, 1, 0, 3, 2}) script += "tap " + std::to_string(395 + 96 * slot) + " 305\nwait 0.8\n";
    script += "wait 1\n" + shot("level1_won.png");
    const Played run = play("tutorial", script, 1);
    ASSERT_EQ(run.exitCode, 0) << run.log;

    const auto intro = run.at("step FirstLevelIntroStep of area1_level_1");
    const auto deck = run.at("step FirstLevelDeckStep of area1_level_1");
    const auto end = run.at("step FirstLevelEndStep of area1_level_1");
    ASSERT_NE(intro, std::string::npos) << run.log;
    ASSERT_NE(deck, std::string::npos) << "a run of six ends the intro";
    ASSERT_NE(end, std::string::npos) << "the draw ends the deck step";
    EXPECT_LT(intro, deck);
    EXPECT_LT(deck, end);
    const Value progress = storedProgress("tutorial");
    EXPECT_EQ(progress.get("x_countries").get("area1").get("level_1").get("x_progress").get("sT").at(0).asInt(), 1)
        << "the level is won";

    // As the player sees it: the guide's cloud a strip above the board,
    // leaving the back row in sight (the first card's back shows where a
    // taller cloud would have covered it); the cat's face below left of the
    // 3 (its place: 1.28 times the 3's place less the figure's 140-unit
    // width / 1.2 and plus its 172-unit height with the arrow), then over
    // the deck pointing down.
    const long CLOUD = 0xFFFDF4, CAT = 0xF0A050;
    EXPECT_TRUE(near(pixelAt(shots / "level1_intro.png", 700, 172), CLOUD));
    EXPECT_FALSE(near(pixelAt(shots / "level1_intro.png", 400, 230), CLOUD)) << "the back row is in sight";
    EXPECT_TRUE(near(pixelAt(shots / "level1_intro.png", 293, 540), CAT));
    EXPECT_TRUE(near(pixelAt(shots / "level1_deck.png", 618, 512), CAT));
    EXPECT_FALSE(near(pixelAt(shots / "level1_deck.png", 293, 540), CAT)) << "the hint moved";
    EXPECT_TRUE(near(pixelAt(shots / "level1_end.png", 700, 172), CLOUD));
}

TEST(LevelRoundTrip, TheSecondLevelTeachesTheJoker) {
    // Level 2's fixed deal leaves the hand card a 7 with a joker in its
    // slot (at 835, 700); the 5 at the far left of the front row (345, 420)
    // is taken onto the joker; the booster step's OK button stands on its
    // cloud's lower edge at (567, 357).
    const fs::path shots = OUT / "second-level";
    fs::create_directories(shots);
    auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
    const std::string script = startLevel(1, 2) + "wait 6\n" + shot("intro.png") + "tap 835 700\nwait 1.5\n" +
                               shot("joker.png") + "tap 345 420\nwait 1.5\n" + shot("booster.png") +
                               "tap 567 357\nwait 1\n" + shot("played_on.png");
    const Played run = play("second-level", script, 1, [](const fs::path& data) { wonEveryLevelBefore(data, 1, 2); });
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto intro = run.at("step SecondLevelIntroStep of area1_level_2");
    const auto joker = run.at("step SecondLevelJockerStep of area1_level_2");
    const auto booster = run.at("step SecondLevelBoosterStep of area1_level_2");
    ASSERT_NE(intro, std::string::npos) << run.log;
    ASSERT_NE(joker, std::string::npos) << "using the joker ends the intro";
    ASSERT_NE(booster, std::string::npos) << "the card taken onto the joker ends the joker step";
    EXPECT_LT(intro, joker);
    EXPECT_LT(joker, booster);

    // The cat over the joker pointing down, 2 s after the start, and gone
    // with the intro; the booster cloud over the board, gone after OK.
    const long CLOUD = 0xFFFDF4, CAT = 0xF0A050;
    EXPECT_TRUE(near(pixelAt(shots / "intro.png", 860, 515), CAT));
    EXPECT_FALSE(near(pixelAt(shots / "joker.png", 860, 515), CAT));
    EXPECT_TRUE(near(pixelAt(shots / "booster.png", 700, 300), CLOUD));
    EXPECT_FALSE(near(pixelAt(shots / "played_on.png", 700, 300), CLOUD)) << "the level goes on without tutorial";
}

TEST(LevelRoundTrip, TheObstacleLevelsOpenWithTheirExplanations) {
    // Each explanation veils the level with its cloud to the right of the
    // guide; its OK button, centred under the example, closes it.
    struct Case {
        int area, level;
        const char* step;
        int okY;
    };
    const Case cases[] = {{1, 6, "FireCardLevelStep", 511}, {1, 18, "SpongeLevelStep", 447}, {2, 10, "RibbonLevelStep", 575}};
    const long CLOUD = 0xFFFDF4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string name = std::string("obstacle-") + c.step;
        const fs::path shots = OUT / name;
        fs::create_directories(shots);
        const std::string script = startLevel(c.area, c.level) + "wait 3\nscreenshot " + (shots / "explained.png").string() +
                                   "\ntap 817 " + std::to_string(c.okY) + "\nwait 3\nscreenshot " +
                                   (shots / "closed.png").string() + "\n";
        const Played run =
            play(name, script, 1, [&](const fs::path& data) { wonEveryLevelBefore(data, c.area, c.level); });
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const std::string key = "area" + std::to_string(c.area) + "_level_" + std::to_string(c.level);
        EXPECT_TRUE(run.has("step " + std::string(c.step) + " of " + key)) << run.log;
        EXPECT_TRUE(near(pixelAt(shots / "explained.png", 1140, 150), CLOUD));
        EXPECT_FALSE(near(pixelAt(shots / "closed.png", 1140, 150), CLOUD)) << "OK closes it";
    }
}

// The top bar over the first level: a run of four fills the combo bar and
// flies the reward at 4 (10 points) from the bar toward the points; two
// seconds later it has landed and the points star reads the points.
TEST(LevelRoundTrip, ARunOfFourFillsTheComboBarAndFliesItsReward) {
    const fs::path shots = OUT / "combo";
    fs::create_directories(shots);
    auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
    std::string script = "wait 6\n" + shot("before.png");
    for (int i = 0; i < 4; ++i) script += "tap " + std::to_string(442 + 96 * i) + " 320\nwait 0.8\n";
    script += "wait 0.2\n" + shot("mid_combo.png") + "wait 2.5\n" + shot("landed.png");
    const Played run = play("combo", script, 0.5);
    ASSERT_EQ(run.exitCode, 0) << run.log;

    // The bar's fill (the stage's x 170.5 + 1.28 × 272 on, y 1.28 × 58 on)
    // shows a quarter of its length: yellow where it was empty.
    auto yellow = [](long c) { return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 120 && (c & 0xFF) < 140; };
    const int barY = int(1.28 * 58 - 5 + 6);
    EXPECT_EQ(countPixels(shots / "before.png", 522, barY, 560, barY + 1, 2, yellow), 0);
    EXPECT_GT(countPixels(shots / "mid_combo.png", 522, barY, 560, barY + 1, 2, yellow), 10)
        << "a run of four fills a quarter of the bar";
    // The pink points icon is on its way over the board, below the bar (above
    // the tutorial's hint figure, whose nose is pink too, and right of the
    // ace of hearts, whose edges are).
    auto pink = [](long c) {
        const long r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > 220 && r - g > 35 && b > 150 && b > g;
    };
    EXPECT_GT(countPixels(shots / "mid_combo.png", 640, 120, 900, 460, 2, pink), 5) << "the reward's icon in flight";
    EXPECT_EQ(countPixels(shots / "landed.png", 640, 120, 900, 460, 2, pink), 0) << "gone once landed";
    // The points star (star 1, stage x 170.5 + 1.28 × 546 on) reads the
    // reward's points once it has landed: "14" over the "4" of the run.
    auto white = [](long c) { return ((c >> 16) & 0xFF) > 220 && ((c >> 8) & 0xFF) > 220 && (c & 0xFF) > 220; };
    EXPECT_GT(countPixels(shots / "landed.png", 870, 2, 908, 20, 1, white),
              countPixels(shots / "mid_combo.png", 870, 2, 908, 20, 1, white));
}

// A returning player starts area9's sixth level from the map (PLAY at the
// intro's lower right), arms the hammer from its slot on the top bar (slot 1,
// 170.5 + 1.28 × 319 on the stage) and takes the 6 of hearts of the deal of
// seed 5 off the board with it.
TEST(LevelRoundTrip, ABoosterIsArmedFromItsSlotAndUsedOnABoardCard) {
    const fs::path shots = OUT / "booster";
    fs::create_directories(shots);
    auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
    const std::string plate = e2e::plateCentre("area9", "level_6");
    ASSERT_FALSE(plate.empty());
    const int slotX = int(170.5 + 1.28 * (319 + 22)), slotY = 30;
    const std::string script = "wait 3\ntap " + plate + "\nwait 2.5\ntap 886 658\nwait 6\n" + shot("ready.png") +
                               "tap " + std::to_string(slotX) + " " + std::to_string(slotY) + "\nwait 0.3\n" +
                               shot("armed.png") + "tap 632 470\nwait 2\n" + shot("used.png");
    const Played run = play("booster", script, 0.5, returningPlayer);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.has("scene: minigameScene area9 level_6")) << run.log;

    // The hammer's count in the stored inventory: 2 before, 1 after.
    const Value progress = storedProgress("booster");
    std::string hammer;
    for (std::size_t i = 0; i < progress.get("x_boosters").size(); ++i)
        if (progress.get("x_boosters").at(i).get("oId").asString() == "booster_1")
            hammer = progress.get("x_boosters").at(i).get("_id").get("$id").asString();
    int count = -1;
    for (std::size_t i = 0; i < progress.get("x_inventory").size(); ++i)
        if (progress.get("x_inventory").at(i).get("id").asString() == hammer)
            count = static_cast<int>(progress.get("x_inventory").at(i).get("c").asInt());
    EXPECT_EQ(count, 1) << "one hammer used";

    // As the player sees it: the slot lit while armed and plain again after
    // use; the heart of the 6 on the board, then gone.
    auto lit = [](long c) { return c >= 0 && ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 140 && (c & 0xFF) < 170; };
    auto heart = [](long c) { return c >= 0 && ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80; };
    EXPECT_FALSE(lit(pixelAt(shots / "ready.png", slotX - 15, 14)));
    EXPECT_TRUE(lit(pixelAt(shots / "armed.png", slotX - 15, 14))) << "the armed slot's background";
    EXPECT_FALSE(lit(pixelAt(shots / "used.png", slotX - 15, 14)));
    EXPECT_TRUE(heart(pixelAt(shots / "armed.png", 632, 470)));
    EXPECT_FALSE(heart(pixelAt(shots / "used.png", 632, 470))) << "the card left the board";
}

}  // namespace
