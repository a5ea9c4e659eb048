// qd-level on a fixture level with every special kind: booster taps, what
// they report, the end of the level with its result, report and popup, the
// quit, and booster taps it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "minigame/LevelToolRun.h"

namespace {

using level_tool_test::ToolRun;
using level_tool_test::tool;

ToolRun runTool(const std::string& arguments) {
    return level_tool_test::runTool("tests/minigame_end/fixtures/app", arguments);
}

class LevelToolBoosters : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(tool())) GTEST_SKIP() << "qd-level is not built beside the game program";
    }
    static void expectHas(const ToolRun& run, const std::string& text) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "missing: " << text << "\n" << run.out;
    }
};

// Slot 0 is a goal card, 1 a fly card, 2 a sponge, 3 dirty, 4 burning under
// the face-down slot 5; six single removals are in stock.
TEST_F(LevelToolBoosters, BoostersPlayTheLevelToItsResult) {
    const ToolRun run = runTool("--seed 2 --taps \"B1:b1,B1:b3,B1:b0,B1:b4,B1:b5,B1:b2,B1:b4,d\"");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const char* kind : {", goal\n", ", FLY\n", ", FLY_FLAP\n", ", DIRTY\n", "covered, ON_FIRE\n"})
        expectHas(run, kind);
    expectHas(run, "\nboosters: booster_0 1, booster_1 6, booster_2 1, booster_3 1, booster_4 1\n");
    // The fly card takes the sponge along; the free dirt is cleaned after the removal.
    expectHas(run, ": used, 5 left; turned up b5 ");
    expectHas(run, "; removed b1 ");
    expectHas(run, "(FLY_FLAP), b3 ");
    expectHas(run, "(DIRTY) | combo 0, points 151,");
    expectHas(run, "\n4. B1:b4: booster_1 on b4 ");
    expectHas(run, ": refused, 3 left |");
    expectHas(run, "points 1655, hand ");
    expectHas(run, "jokers 0, level ended\n8. d: ignored, the level has ended\n");
    expectHas(run, "\nresult: won, points 1655, stars [1 1 1], coins per star [20 20 20], tip 0, silver +60, "
                   "lives +1\n");
    expectHas(run, "\nreport LevelFinished: "
                   "{\"country_id\":\"area1\",\"level_id\":\"level_1\",\"stars\":[1,1,1],\"points\":1655,\"tip\":0}\n");
    expectHas(run, "\npopup: minigameOutroPopup\n");
}

TEST_F(LevelToolBoosters, UndoShuffleAndQuit) {
    // The goal card in slot 0 is removed, the undo finds no recorded move,
    // the shuffle fires at once, and the quit reports points 0.
    const ToolRun run = runTool("--seed 5 --taps \"B1:b0,B3,B4,q,b1\"");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    expectHas(run, "\n2. B3: booster_3: refused, 1 left |");
    expectHas(run, "\n3. B4: booster_4: used, 0 left");
    expectHas(run, "\n4. q: quit through the pause popup |");
    expectHas(run, "\n5. b1: ignored, the level has ended\n");
    expectHas(run, "level quit\nreport LevelFinished: {\"country_id\":\"area1\",\"level_id\":\"level_1\",\"points\":0,"
                   "\"tip\":0}\n");
    EXPECT_EQ(run.out.find("\nresult: "), std::string::npos) << "a quit shows no result";
}

TEST_F(LevelToolBoosters, BadBoosterTapsAreRefusedBeforeAnyMove) {
    for (const char* taps : {"B5", "B1:c2", "B1:", "B1:b9", "b", "B12"}) {
        SCOPED_TRACE(taps);
        const ToolRun run = runTool(std::string("--taps \"b0,") + taps + "\"");
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_EQ(run.out.find("1. b0"), std::string::npos) << "nothing is played";
    }
}

}  // namespace
