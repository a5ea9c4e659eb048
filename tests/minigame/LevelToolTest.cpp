// qd-level on a fixture application folder: the deal it prints, moves
// played through the controller, repeatable seeds and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "minigame/LevelToolRun.h"

namespace {

using level_tool_test::ToolRun;
using level_tool_test::tool;

// Binds each run to the one fixture folder, so the expected counts below all rest on its level
// data. The arguments reach a shell as written, so a value with spaces has to bring its own
// quotes.
ToolRun runTool(const std::string& arguments) {
    return level_tool_test::runTool("tests/minigame/fixtures/app", arguments);
}

class LevelTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so a build without the
        // tool reports skipped tests instead of failed ones.
        if (!std::filesystem::exists(tool())) GTEST_SKIP() << "qd-level is not built beside the game program";
    }
};

TEST_F(LevelTool, PrintsTheDealAndPlaysTheTaps) {
    // The quotes keep the tap list one shell argument, and the uneven space after the first comma
    // checks that the list may be written loosely.
    const ToolRun run = runTool("--area area1 --level 1 --seed 7 --taps \"d, j,b2\"");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // rfind with start position 0 can match nowhere but at the very front, so this pins the header
    // as the first output.
    EXPECT_EQ(run.out.rfind("level area1/level_1 (global 1), seed 7: board 6, deck 45, jokers 1, reserve 0\n", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("  b0   "), std::string::npos);
    EXPECT_NE(run.out.find("face down covered, goal\n"), std::string::npos) << "slot 0 lies under slot 2";
    EXPECT_NE(run.out.find("\nhand: "), std::string::npos);
    EXPECT_NE(run.out.find("\n1. d: drew "), std::string::npos);
    EXPECT_NE(run.out.find("deck 44, jokers 1"), std::string::npos);
    EXPECT_NE(run.out.find("\n2. j: joker onto "), std::string::npos);
    // Any card goes onto the joker; taking the top card turns up what it covered.
    EXPECT_NE(run.out.find("\n3. b2: matched "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("turned up b0 "), std::string::npos);
    EXPECT_NE(run.out.find("combo 1, points 1,"), std::string::npos);
    // Of the 6 dealt cards b2 alone was taken: the draw and the joker change the hand and leave
    // the board at 6.
    EXPECT_NE(run.out.find("\nend: 5 cards left on the board, points 1, level still running\n"), std::string::npos);
}

TEST_F(LevelTool, SeedRepeatsTheDeal) {
    const ToolRun a = runTool("--level 2 --seed 11 --taps b6,b7,d");
    const ToolRun b = runTool("--level 2 --seed 11 --taps b6,b7,d");
    const ToolRun c = runTool("--level 2 --seed 12 --taps b6,b7,d");
    // Two failed runs could print the same error text and pass the equality below, so success is
    // checked first.
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    EXPECT_NE(a.out.find("jokers 2, reserve 0"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(", DIRTY\n"), std::string::npos);
}

TEST_F(LevelTool, BadInputIsRefusedBeforeAnyMove) {
    ToolRun run = runTool("--level 1 --taps b2,b9");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("no board card b9 (the deal has b0 to b5)"), std::string::npos) << run.out;
    // b2 is a real card and stands first in the list, so its absence from the output shows that
    // the list is checked as a whole before the first move.
    EXPECT_EQ(run.out.find("1. b2"), std::string::npos) << "nothing is played";

    run = runTool("--level 1 --taps x");
    EXPECT_EQ(run.exitCode, 2);
    run = runTool("--area area7 --level 1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("has no area area7 (it has: area1)"), std::string::npos) << run.out;
    run = runTool("--level 3");
    EXPECT_EQ(run.exitCode, 2);
    run = runTool("--level zero");
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
