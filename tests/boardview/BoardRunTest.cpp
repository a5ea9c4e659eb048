// End to end: the program, headless and offline on a fresh data folder,
// starts a new player in level 1 of area 1, where a scripted tap on a
// playable board card plays it to the hand; the screenshot of the board is
// kept with the test artefacts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The level is dealt from the tutorial's fixed deal: the hand card is a 2
// and the front row runs 3 to 8 from the left. The 3's slot lies at
// (212, 250) in design units, times 1.28 on the board, shifted right by
// twice (1365 - 1024) / 4 on the 1365-unit stage, so its centre is at about
// (442, 320). Its suit is the shuffle's.
constexpr const char* TAP = "tap 442 330";
constexpr const char* PLAYED = "board card 3 of ";

TEST(BoardRun, ATapOnAPlayableCardOfTheFirstLevelPlaysItToTheHand) {
    const fs::path dir = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e" / "board-tap";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path shot = dir / "board.png";
    std::ofstream(dir / "script.txt") << "wait 3\n" << TAP << "\nwait 1\nscreenshot " << shot.string() << "\n";

    const std::string command = std::string("'") + QD_PROGRAM_PATH + "' --headless --offline --size 1365x768" +
                                " --data-dir '" + (dir / "data").string() + "' --language en --seed 1" +
                                " --device-time-ms 1700000000000 --script '" + (dir / "script.txt").string() +
                                "' --run-seconds 1 2>&1";
    std::string log;
    int status = -1;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) log.append(buffer, n);
        status = ::pclose(pipe);
    }
    std::ofstream(dir / "run.log") << log;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    const auto level = log.find("scene: minigameScene area1 level_1");
    ASSERT_NE(level, std::string::npos) << log;
    EXPECT_NE(log.find(PLAYED, level), std::string::npos) << log;
    std::size_t played = 0;
    for (auto at = log.find("goes to the hand"); at != std::string::npos; at = log.find("goes to the hand", at + 1))
        ++played;
    EXPECT_EQ(played, 1u) << "one card, the tapped one";
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 20000u) << "a board, not an empty screen";
}

}  // namespace
