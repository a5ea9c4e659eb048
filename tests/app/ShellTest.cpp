// The application object, its main-loop pieces and the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FrameClock.h"
#include "platform/app/Host.h"
#include "platform/app/InputScript.h"
#include "platform/app/Options.h"
#include "platform/app/StageSize.h"
#include "platform/app/TaskQueue.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/Store.h"

using namespace platform::app;
using platform::Event;
using platform::Lifetime;
using platform::Value;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::resetForTests(); }
    void TearDown() override { Application::resetForTests(); }
    // Bound when the fixture is constructed, before SetUp runs, so the tests rely on resetForTests
    // clearing the same object and not putting another in its place.
    Application& app = Application::instance();
};

struct StageCase {
    int pixelWidth, pixelHeight, stageWidth;
};

TEST(StageSize, IsSevenSixtyEightHighAndFollowsTheAspectRatio) {
    // The width is 768 times the pixel width over the pixel height: 1920x1080 gives 1365.33 and so
    // 1365, and the portrait 768x1024 gives 576. The last case keeps the stage at least one unit
    // wide.
    const StageCase cases[] = {
        {1024, 768, 1024}, {1920, 1080, 1365}, {2160, 1080, 1536}, {2048, 1536, 1024},
        {768, 1024, 576},  {1365, 768, 1365},  {1, 768, 1},
    };
    for (const auto& c : cases) {
        StageSize s = stageSizeFor(c.pixelWidth, c.pixelHeight);
        EXPECT_EQ(s.width, c.stageWidth) << c.pixelWidth << "x" << c.pixelHeight;
        EXPECT_EQ(s.height, 768);
    }
    // A viewport of no height would divide by zero if the ratio were taken blindly. The stage must
    // still come out 768 high.
    EXPECT_EQ(stageSizeFor(0, 0).height, 768);
}

TEST_F(ApplicationTest, ViewportChangeResizesTheStageAndRaisesResize) {
    std::vector<Value> resizes;
    Lifetime owner;
    // The event's data is copied out, because the event is handed to the listener for the call
    // alone.
    app.addEventListener(Application::RESIZE, [&](Event& e) { resizes.push_back(e.data()); }, owner);

    app.setViewportSize(1920, 1080);
    app.setViewportSize(1920, 1080);  // unchanged: no event
    app.setViewportSize(2160, 1080);
    ASSERT_EQ(resizes.size(), 2u);
    EXPECT_EQ(resizes[0].toJsonText(), R"({"width":1365,"height":768,"viewportWidth":1920,"viewportHeight":1080})");
    EXPECT_EQ(resizes[1].get("width").asInt(), 1536);
    EXPECT_EQ(app.stageSize().width, 1536);
    // The two scales are kept apart because the stage width is a whole number. Here both are
    // 1.40625, but 1920 pixels over 1365 units gives about 1.4066 across against 1.40625 down.
    EXPECT_DOUBLE_EQ(app.renderScaleX(), 2160.0 / 1536);
    EXPECT_DOUBLE_EQ(app.renderScaleY(), 1080.0 / 768);
}

TEST_F(ApplicationTest, TasksRunInOrderInALaterTurnAndOwnerResetDropsThem) {
    std::vector<std::string> ran;
    // Three owners for three cases: one that outlives the test's tasks, one reset by a task during
    // the run, and one reset before the run starts.
    Lifetime test, owner, dropped;
    app.callLater([&] {
        ran.push_back("first");
        // Queued while the tasks are running, so it waits for the next runTasks call. If it ran at
        // once, a task that queues itself again could keep a turn from ending.
        app.callLater([&] { ran.push_back("next turn"); }, test);
    }, test);
    app.callLater([&] { ran.push_back("owned"); }, owner);
    app.callLater([&] { ran.push_back("dropped"); }, dropped);
    app.callLater([&] {
        ran.push_back("resets");
        owner.reset();  // too late for "owned", which already ran
    }, test);
    app.callLater([&] { ran.push_back("after reset"); }, owner);
    // Resetting an owner before the turn removes its queued task without disturbing the order of
    // the others.
    dropped.reset();
    EXPECT_TRUE(ran.empty());

    // The count covers tasks that really ran: "first", "owned" and "resets". Dropped tasks are not
    // counted.
    EXPECT_EQ(app.runTasks(), 3u);  // "after reset" was dropped by the reset before it
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "owned", "resets"}));
    EXPECT_TRUE(app.hasPendingTasks());
    app.runTasks();
    EXPECT_EQ(ran.back(), "next turn");
    EXPECT_FALSE(app.hasPendingTasks());

    {
        // Destroying the owner drops its tasks just as reset does, so a callback cannot run after
        // the object that owned it is gone.
        Lifetime shortLived;
        app.callLater([&] { ran.push_back("gone"); }, shortLived);
    }
    EXPECT_EQ(app.runTasks(), 0u);
}

TEST(FrameHooks, CalledEachFrameUntilRemovedOrTheirOwnerGoes) {
    FrameHooks hooks;
    std::vector<std::string> calls;
    Lifetime test, owner;
    // Declared ahead of the first hook because that hook captures it by reference. The real id is
    // stored below, before run is called, so the hook sees it and not 0.
    int second = 0;
    int first = hooks.add([&](double) {
        calls.push_back("first");
        hooks.remove(second);                                         // a later one, removed mid-frame
        hooks.add([&](double) { calls.push_back("added"); }, test);  // starts with the next frame
    }, test);
    second = hooks.add([&](double) { calls.push_back("second"); }, test);
    hooks.add([&](double dt) { calls.push_back("owned " + std::to_string(dt)); }, owner);
    hooks.run(0.5);
    // In the first frame "second" is removed before its turn and "added" has to wait, which leaves
    // two calls. std::to_string prints six decimals, hence 0.500000.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "owned 0.500000"}));
    hooks.remove(first);
    owner.reset();
    calls.clear();
    hooks.run(0.5);
    EXPECT_EQ(calls, std::vector<std::string>{"added"});
    // Of the four hooks, two were removed by id and one went with its owner. "first" ran just
    // once, so a single "added" is left.
    EXPECT_EQ(hooks.size(), 1u);
}

TEST_F(ApplicationTest, FramesAdvanceTheRootClockOnlyWhileStarted) {
    double hookTime = 0;
    Lifetime test;
    app.addFrameHook([&](double dt) { hookTime += dt; }, test);
    auto ui = std::make_shared<platform::anim::Juggler>("ui");
    app.juggler()->add(ui);
    int fired = 0;
    // Due at 0.05 s of running time. The first frame gives 1/60 s, the two stopped seconds give
    // nothing, and the later 2/60 s brings the sum to 3/60 = 0.05 s, when it fires.
    ui->delayedCall([&] { ++fired; }, 0.05, test);

    EXPECT_TRUE(app.runFrame(1.0 / 60));
    app.stop(true);
    EXPECT_FALSE(app.isStarted());
    EXPECT_FALSE(app.runFrame(1.0));  // not drawn
    EXPECT_FALSE(app.runFrame(1.0));
    EXPECT_EQ(fired, 0);
    EXPECT_DOUBLE_EQ(ui->elapsedTime(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(hookTime, 2.0 + 1.0 / 60);  // hooks run stopped or not

    // The number goes up once per real restart, so code that compares it with an earlier value
    // notices a stop and start that happened in between, which isStarted alone would not show.
    int generation = app.startGeneration();
    app.start();
    EXPECT_EQ(app.startGeneration(), generation + 1);
    app.start();  // already started: nothing to restart
    EXPECT_EQ(app.startGeneration(), generation + 1);
    EXPECT_TRUE(app.runFrame(2.0 / 60));
    EXPECT_EQ(fired, 1);

    // With false, runFrame still returns true, so the caller goes on drawing while the root clock
    // is halted.
    app.stop(false);  // clocks stand still, drawing goes on
    EXPECT_TRUE(app.runFrame(1.0));
    // Counts the runFrame calls made so far, including the two that were not drawn.
    EXPECT_EQ(app.frameCount(), 5);

    app.setFrameRate(0.1);
    EXPECT_DOUBLE_EQ(app.frameRate(), 0.1);
    // The rate has a floor of 0.01, so the time between frames stays finite, at 100 s or less.
    app.setFrameRate(0);
    EXPECT_DOUBLE_EQ(app.frameRate(), 0.01);
}

TEST_F(ApplicationTest, ActivationEventsAndBackKey) {
    std::vector<std::string> seen;
    Lifetime owner;
    for (const char* type : {Application::ACTIVATE, Application::DEACTIVATE, Application::BACK_KEY})
        app.addEventListener(type, [&seen](Event& e) { seen.push_back(e.type()); }, owner);
    // A freshly reset application is already active, so this raises no event. Events mark a change
    // of state, not a call, which is also why the second deactivate below is silent.
    app.activate();  // already active
    app.deactivate();
    app.deactivate();
    EXPECT_FALSE(app.isActive());
    // The back key is delivered even while the application is inactive.
    app.pressBackKey();
    app.activate();
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "backKey", "activate"}));
}

TEST_F(ApplicationTest, OpenUrlOnlyLogsTheAddressWithoutItsQuery) {
    // Must exist before openUrl is called, or the line it is to catch would be missed.
    platform::LogCapture log;
    app.openUrl("https://example.invalid/page?access_token=secret#x");
    EXPECT_EQ(app.openedUrls().size(), 1u);
    EXPECT_TRUE(log.contains("https://example.invalid/page"));
    // The token sits in the query, so the logged address has to stop before the question mark.
    EXPECT_FALSE(log.contains("secret"));
}

TEST_F(ApplicationTest, AppPathResolvesInTheApplicationFolder) {
    app.setAppDirectory("/games/qd/app");
    // A leading "./" is dropped before joining, a bare name is joined as it is, and an absolute
    // path comes back unchanged.
    EXPECT_EQ(app.appPath("./assets/layouts/map.json"), "/games/qd/app/assets/layouts/map.json");
    EXPECT_EQ(app.appPath("localConfig.json"), "/games/qd/app/localConfig.json");
    EXPECT_EQ(app.appPath("/abs/file"), "/abs/file");
}

TEST(FrameClock, FramesFollowTheFrameRate) {
    FrameClock clock;
    int frames = 0;
    double total = 0;
    // 20 s of 1/60 s steps at 0.1 frames per second: a frame every 10 s.
    for (int step = 1; step <= 1200; ++step) {
        double now = step / 60.0;
        // due asks whether a frame should happen at this time, and take then consumes it and
        // returns the time since the previous one. Steps where due says no lose nothing: their
        // time is part of the next take.
        if (clock.due(now, 0.1)) {
            ++frames;
            total += clock.take(now, 0.1);
        }
    }
    // The frames fall at 10 s and 20 s, so reaching the interval exactly is enough to be due.
    EXPECT_EQ(frames, 2);
    // Both frames pass on their full 10 s. The limit on long gaps therefore depends on the rate,
    // and a slow background rate is not cut down to 1 s.
    EXPECT_NEAR(total, 20.0, 1e-9);

    // At 60 frames per second every step is a frame; a stall counts as at most 1 s.
    FrameClock fast;
    for (int step = 1; step <= 60; ++step) {
        ASSERT_TRUE(fast.due(step / 60.0, 60)) << step;
        EXPECT_NEAR(fast.take(step / 60.0, 60), 1.0 / 60, 1e-12);
    }
    // The previous frame was at 1 s, so 9 s have passed, but 1 s is handed on. This keeps a long
    // stall from throwing the clocks far ahead.
    EXPECT_DOUBLE_EQ(fast.take(10.0, 60), 1.0);
    // Makes 20 s the new starting point, so no time has passed yet and the time before it is
    // forgotten.
    fast.restart(20.0);
    EXPECT_FALSE(fast.due(20.0, 60));
}

// One input line and the command it should give. Fields that a command does not use are expected
// as 0 or empty, so a value written into the wrong field shows up.
struct ScriptLine {
    const char* text;
    ScriptCommand::Kind kind;
    double x, y, seconds;
    const char* file;
};

TEST(InputScript, ParsesEachKindOfLine) {
    using K = ScriptCommand::Kind;
    const ScriptLine lines[] = {
        {"tap 100 200", K::Tap, 100, 200, 0, ""},
        {"  down 1.5 -2  ", K::Down, 1.5, -2, 0, ""},
        {"move 3 4 # dragging", K::Move, 3, 4, 0, ""},
        {"up 5 6\r", K::Up, 5, 6, 0, ""},
        {"wait 0.25", K::Wait, 0, 0, 0.25, ""},
        {"wait 0", K::Wait, 0, 0, 0, ""},
        {"key back", K::BackKey, 0, 0, 0, ""},
        {"deactivate", K::Deactivate, 0, 0, 0, ""},
        {"activate", K::Activate, 0, 0, 0, ""},
        {"screenshot shots/after-tap.png", K::Screenshot, 0, 0, 0, "shots/after-tap.png"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text);
        InputScript s = parseInputScript(l.text);
        // The message is evaluated just when the check fails, and there is an error to read then.
        // Calling front on the empty list of a good script would be undefined.
        ASSERT_TRUE(s.ok()) << s.errors.front();
        ASSERT_EQ(s.commands.size(), 1u);
        const auto& c = s.commands[0];
        EXPECT_EQ(c.kind, l.kind);
        EXPECT_DOUBLE_EQ(c.x, l.x);
        EXPECT_DOUBLE_EQ(c.y, l.y);
        EXPECT_DOUBLE_EQ(c.seconds, l.seconds);
        EXPECT_EQ(c.file, l.file);
        EXPECT_EQ(c.line, 1);
    }
}

TEST(InputScript, ReportsBadLinesWithTheirNumbers) {
    const std::string text =
        "# a comment\n"
        "\n"
        "tap 10 20\n"
        "tap 10\n"
        "wait -1\n"
        "jump 3 4\n"
        "key home\n"
        "move x 4\n"
        "activate now\n"
        "screenshot\n"
        "wait 1e400\n"
        "wait 2\n";
    InputScript s = parseInputScript(text);
    EXPECT_EQ(s.errors, (std::vector<std::string>{
                            "line 4: tap needs X and Y",
                            "line 5: wait: SECONDS must be a number of 0 or more",
                            "line 6: unknown command \"jump\"",
                            "line 7: key: unknown key \"home\"",
                            "line 8: move: X and Y must be numbers",
                            "line 9: activate takes nothing more",
                            "line 10: screenshot needs one FILE",
                            "line 11: wait: SECONDS must be a number of 0 or more",
                        }));
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].line, 12);
}

TEST(Options, ParsesTheCommandLine) {
    Options o;
    std::string error;
    // A value may follow its option as the next argument or after an equals sign. The last value,
    // -300, starts with a dash and must still be read as a number and not as an option.
    ASSERT_TRUE(parseOptions({"--headless", "--size", "1920x1080", "--run-seconds=2.5", "--screenshot", "out.png",
                              "--data-dir", "d", "--app-dir", "a", "--seed", "42", "--script", "s.txt",
                              "--demo-scene", "render-test", "--device-maker", "Android Maker", "--os-name", "AOS",
                              "--language", "de", "--device-time-ms", "1700000000000", "--tz-offset-minutes", "-300"},
                             o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_DOUBLE_EQ(o.runSeconds, 2.5);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.appDir, "a");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.demoScene, "render-test");
    EXPECT_EQ(o.deviceMaker, "Android Maker");
    EXPECT_EQ(o.osName, "AOS");
    EXPECT_EQ(o.language, "de");
    // This number does not fit in 32 bits, so it also checks the width of the field.
    EXPECT_EQ(o.deviceTimeMs, 1700000000000LL);
    EXPECT_EQ(o.timezoneOffsetMinutes, -300);

    Options defaults;
    ASSERT_TRUE(parseOptions(std::vector<std::string>{}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    // At 1365x768 the stage is 1365 units wide as well, so the default size draws one pixel per
    // stage unit.
    EXPECT_EQ(defaults.width, 1365);
    EXPECT_EQ(defaults.height, 768);
    // An absent seed stays distinct from a seed of 0, which applyOptions needs in order to leave
    // the generator alone.
    EXPECT_FALSE(defaults.seed.has_value());
}

TEST(Options, RefusesBadCommandLines) {
    // Covers different ways to fail: a wrong shape, a zero width (0x10), text or a fraction where
    // a whole number belongs, a missing or empty value, a value given to a plain flag, an unknown
    // name and an offset out of range.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "1920"},       {"--size", "0x10"},         {"--size", "axb"},      {"--run-seconds", "-1"},
        {"--run-seconds", "soon"}, {"--seed", "-3"},          {"--seed"},             {"--demo-scene", "other"},
        {"--bogus"},              {"--headless=yes"},         {"--screenshot="},      {"--tz-offset-minutes", "5000"},
        {"--device-time-ms", "1.5"},
    };
    for (const auto& args : bad) {
        Options o;
        // Made anew for each case, so a message left by the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(parseOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned. A null value means the variable is to be unset.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object, as a string literal
    // does.
    const char* _name;
    // Empty means that the variable was not set at all, which the destructor restores differently
    // from a variable set to an empty text.
    std::optional<std::string> _old;
};

TEST_F(ApplicationTest, CommandLineSetsDeviceFactsClockSeedAndFolders) {
    platform::Time::reset();
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--headless", "--device-maker", "Android Maker", "--os-name", "AOS", "--language",
                              "pl_PL", "--device-time-ms", "1700000000000", "--tz-offset-minutes", "-300", "--seed",
                              "42", "--data-dir", "/data/qd", "--app-dir", "/games/app"},
                             o, error));
    // Spreads the parsed values over several process-wide objects: the application, the clock, the
    // random generator and the stores. Hence the checks on each of them below.
    applyOptions(o, "quarry-deal");
    EXPECT_EQ(app.device().maker, "Android Maker");
    EXPECT_EQ(app.device().osName, "AOS");
    EXPECT_EQ(app.device().language, "pl");
    EXPECT_EQ(platform::Time::deviceNowMs(), 1700000000000LL);
    platform::Time::advance(1500);  // the device clock moves with the loop's time
    EXPECT_EQ(platform::Time::deviceNowMs(), 1700000001500LL);
    EXPECT_EQ(platform::Time::timezoneOffsetMinutes(), -300);
    EXPECT_EQ(platform::Random::instance().seedValue(), 42u);
    EXPECT_EQ(platform::store::Stores::instance().dataDirectory(), "/data/qd");
    EXPECT_EQ(app.appDirectory(), "/games/app");

    // Defaults: the maker is "Linux", the language comes from LANG, the app
    // folder from QD_APP_DIR; a headless run keeps the fixed default seed.
    ScopedEnv lang("LANG", "de_DE.UTF-8"), appDir("QD_APP_DIR", "/from/env");
    // A marker unlike the 42 set above: if it is still there after applyOptions, a headless run
    // without a seed option left the generator untouched.
    platform::Random::instance().seed(5);
    Options defaults;
    defaults.headless = true;
    applyOptions(defaults, "quarry-deal");
    EXPECT_EQ(app.device().maker, "Linux");
    EXPECT_EQ(app.device().language, "de");
    EXPECT_EQ(app.appDirectory(), "/from/env");
    EXPECT_EQ(platform::Random::instance().seedValue(), 5u);
    EXPECT_EQ(platform::store::Stores::instance().dataDirectory(), platform::store::Stores::defaultDataDirectory());

    // The fixture resets the application, so the clock and the stores changed here are put back by
    // hand before other tests use them.
    platform::Time::reset();
    platform::store::Stores::resetForTests();
}

TEST(DeviceInfo, LanguageFromLocale) {
    // The language is the leading pair of letters in lower case, ended by "_", "." or "@" or by
    // the end of the text. Names that do not start that way, such as "C", "x" and "1234", and a
    // null pointer all give "en".
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"pl_PL", "pl"}, {"EN_us", "en"}, {"fr", "fr"}, {"C", "en"},      {"C.UTF-8", "en"},
        {"POSIX", "en"},       {"", "en"},      {nullptr, "en"}, {"x", "en"},  {"es@euro", "es"}, {"1234", "en"},
    };
    // Streaming a null character pointer is undefined, so the message puts a word in its place.
    for (const auto& [locale, code] : cases) EXPECT_EQ(languageFromLocale(locale), code) << (locale ? locale : "null");
}

}  // namespace
