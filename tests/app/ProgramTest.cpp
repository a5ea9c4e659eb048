// The real program, run as a player would: headless with a script, and in a
// window under a virtual X server.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Host.h"
#include "platform/app/InputScript.h"
#include "platform/app/DemoScenes.h"
#include "platform/core/Time.h"
#include "platform/display/RenderTestScene.h"

namespace fs = std::filesystem;
using namespace platform::app;

namespace {

const fs::path ARTIFACTS = QD_TEST_ARTIFACTS_DIR;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs `argv` with `unsetVars` removed from its environment.
RunResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& unsetVars = {}) {
    // The name uses the parent's process id, taken before the fork, so parent and child agree on
    // one path and two test programs running at once do not overwrite each other's log. Runs
    // inside one process follow one another, since each waits for its child and removes the log at
    // the end.
    const fs::path log = ARTIFACTS / ("run-" + std::to_string(::getpid()) + ".log");
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Sending both streams into the one file keeps messages and errors in the order they were
        // written, and lets a test quote the output when it fails.
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        for (const auto& v : unsetVars) ::unsetenv(v.c_str());
        // execvp wants a null-terminated array of plain char pointers. These borrow the strings in
        // argv, which stay alive until the new program replaces this process image. If the exec
        // fails, the child leaves with 127, as a shell does for a command it cannot find.
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    RunResult r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program killed by a signal has no exit status of its own, so it is given 128 plus the
    // signal number: a crash with signal 11 reads as 139 and cannot pass for 0 or 2.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    fs::remove(log);
    return r;
}

std::vector<std::string> programArgs(std::initializer_list<std::string> extra) {
    // The program path has to come first because runCommand executes element 0. The data directory
    // lies in the artifacts folder, so these runs do not use the default one.
    std::vector<std::string> args = {QD_PROGRAM_PATH, "--data-dir", (ARTIFACTS / "program-data").string()};
    args.insert(args.end(), extra);
    return args;
}

// Owns the decoded picture. A file that is missing or unreadable leaves the surface null and both
// sizes 0, so a size check fails cleanly instead of crashing.
struct Png {
    SDL_Surface* surface = nullptr;
    explicit Png(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded) {
            // Conversion makes a new surface with 32 bits per pixel, whatever layout the PNG had,
            // so the loaded one is freed separately.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Png() {
        if (surface) SDL_FreeSurface(surface);
    }
    // A copy would hold the same pointer and free the surface twice.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
};

TEST(Program, HeadlessRunWritesAScreenshotOfTheCanvasSize) {
    const std::pair<int, int> sizes[] = {{320, 200}, {1024, 768}};
    for (auto [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const fs::path shot = ARTIFACTS / ("headless-" + size + ".png");
        // Without this, a picture left by an earlier run would let the test pass although the
        // program wrote nothing.
        fs::remove(shot);
        RunResult r = runCommand(programArgs({"--headless", "--size", size, "--run-seconds", "0.5", "--screenshot",
                                              shot.string(), "--seed", "7"}));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        Png png(shot);
        ASSERT_TRUE(png.surface) << "no PNG at " << shot << "\n" << r.output;
        EXPECT_EQ(png.width(), w);
        EXPECT_EQ(png.height(), h);
    }
}

TEST(Program, ScriptScreenshotsAndBadScripts) {
    const fs::path script = ARTIFACTS / "program-script.txt";
    const fs::path midShot = ARTIFACTS / "script-mid.png";
    fs::remove(midShot);
    {
        // The enclosing block closes the stream, which flushes the script to disk before the
        // program opens it.
        std::ofstream out(script);
        out << "# taps and a screenshot half-way\nwait 0.1\ntap 100 100\nkey back\ndeactivate\nwait 1\nactivate\n"
            << "screenshot " << midShot.string() << "\nwait 0.1\n";
    }
    // No run time is given, so it is the end of the script, after its 0.1 + 1 + 0.1 s of waits,
    // that ends the run.
    RunResult r = runCommand(programArgs({"--headless", "--size", "200x100", "--script", script.string()}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Png(midShot).width(), 200);

    {
        std::ofstream out(script);
        out << "wait 1\ntap 1\n";
    }
    r = runCommand(programArgs({"--headless", "--script", script.string()}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 2: tap needs X and Y"), std::string::npos) << r.output;

    r = runCommand(programArgs({"--headless", "--size", "huge"}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--size"), std::string::npos) << r.output;
}

// The loop in this process, driven by a script as the program would be.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Application and Time are shared by the whole process. Starting the clock again at zero
        // is what lets the tests compare event times with plain figures such as 500 ms.
        Application::resetForTests();
        platform::Time::reset();
    }
    void TearDown() override { Application::resetForTests(); }
};

TEST_F(HostTest, ScriptedBackgroundReachesTheApplicationAndItsClocksStandStill) {
    Options o;
    o.headless = true;
    o.width = 160;
    o.height = 120;
    Host host(o);
    std::string error;
    ASSERT_TRUE(host.init(error)) << error;
    host.setScript(parseInputScript("wait 0.5\ndeactivate\nwait 20\nactivate\nwait 0.5\n"));

    Application& app = Application::instance();
    EXPECT_EQ(app.stageSize().width, 1024);  // 768 * 160 / 120
    std::vector<std::pair<std::string, double>> seen;
    long long framesInBackground = 0;
    // Declared after the locals that the callbacks capture by reference, so it is destroyed before
    // them.
    platform::Lifetime owner;
    app.addEventListener(
        Application::DEACTIVATE,
        [&](platform::Event& e) {
            seen.emplace_back(e.type(), platform::Time::monotonicMs());
            // At 0.1 frames per second a frame comes every 10 s, so the 20 s wait gives two.
            // Stopping with true halts both the clocks and the drawing.
            app.setFrameRate(0.1);
            app.stop(true);
        },
        owner);
    app.addEventListener(
        Application::ACTIVATE,
        [&](platform::Event& e) {
            seen.emplace_back(e.type(), platform::Time::monotonicMs());
            app.start();
            app.setFrameRate(60);
        },
        owner);
    // Hooks run even while the application is stopped, which is why this one can count the
    // background frames.
    app.addFrameHook([&](double) {
        if (!app.isActive()) ++framesInBackground;
    }, owner);
    // A child of the root juggler receives just the time the root passes on, so its elapsed time
    // shows how long the clocks really ran.
    auto ui = std::make_shared<platform::anim::Juggler>("ui");
    app.juggler()->add(ui);

    EXPECT_EQ(host.run(), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "deactivate");
    // A frame at 60 per second lasts 16.7 ms, so the tolerance allows the event to come about one
    // frame late.
    EXPECT_NEAR(seen[0].second, 500, 20);
    EXPECT_EQ(seen[1].first, "activate");
    EXPECT_NEAR(seen[1].second, 20500, 40);
    EXPECT_EQ(framesInBackground, 2);  // 0.1 frames per second for 20 s
    // The root clock ran only while active: about 0.5 s before and 0.5 s after.
    EXPECT_NEAR(ui->elapsedTime(), 1.0, 0.05);
    // The host counts the background too: 0.5 + 20 + 0.5 s.
    EXPECT_NEAR(host.elapsedSeconds(), 21.0, 0.05);
}

TEST_F(HostTest, ExitEndsTheLoopAfterItsTurnAsClosingTheWindowDoes) {
    Options o;
    o.headless = true;
    o.width = 160;
    o.height = 120;
    // Three things could end this run: the back key at 1 s, the script at 6 s and this limit at 30
    // s. They lie far enough apart for the elapsed time to tell which one did.
    o.runSeconds = 30;
    Host host(o);
    std::string error;
    ASSERT_TRUE(host.init(error)) << error;
    host.setScript(parseInputScript("wait 1\nkey back\nwait 5\n"));
    Application& app = Application::instance();
    platform::Lifetime owner;
    app.addEventListener(Application::BACK_KEY, [&](platform::Event&) { app.exit(); }, owner);
    EXPECT_EQ(host.run(), 0);
    EXPECT_TRUE(app.exitRequested());
    EXPECT_NEAR(host.elapsedSeconds(), 1.0, 0.05) << "not the script's end nor the run time";
}

TEST(ProgramWindow, RenderTestSceneUnderAVirtualXServer) {
    // The shell's own lookup returns non-zero when the tool is missing, and the test is then
    // skipped rather than failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the window test is skipped";
    const fs::path shot = ARTIFACTS / "window-render-test.png";
    fs::remove(shot);
    // The test environment forces SDL's dummy video driver; the window needs X.
    RunResult r = runCommand({"xvfb-run", "-a", "-s", "-screen 0 1280x800x24", QD_PROGRAM_PATH, "--data-dir",
                              (ARTIFACTS / "program-data").string(), "--demo-scene", "render-test", "--size",
                              "1024x768", "--run-seconds", "1", "--screenshot", shot.string()},
                             {"SDL_VIDEODRIVER"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Shows that the program took its window path and did not run headless.
    EXPECT_NE(r.output.find("window run"), std::string::npos) << r.output;
    Png png(shot);
    ASSERT_TRUE(png.surface) << r.output;
    // The size is settled first, since the picture check assumes the scale that belongs to it.
    ASSERT_EQ(png.width(), 1024);
    ASSERT_EQ(png.height(), 768);
    // A 1024 x 768 window has a 1024 x 768 stage: one pixel per stage unit.
    for (const auto& failure : platform::display::rendertest::checkRenderTestPicture(png.surface, RENDER_TEST_SCALE))
        ADD_FAILURE() << failure;
}

}  // namespace
