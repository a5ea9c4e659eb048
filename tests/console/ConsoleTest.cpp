// The platform console: log lines and their channels, filter and scroll,
// the command line fed by the application's text and key events, the copy
// of the log, and the overlay that stays on top and takes touches only on
// the open window.
//
// The release build has no console: nothing here is built there.
#ifndef QD_RELEASE_BUILD

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "console/ConsoleFont.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace {

using platform::Log;
using platform::LogCapture;
using platform::app::Application;
using platform::app::KeyNames;
using platform::console::Console;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Console::resetForTests();
        Application::resetForTests();
        platform::display::FontRegistry::resetForTests();
        console_test::registerConsoleFont();
        app().setViewportSize(1365, 768);
        console().setFontName(console_test::FONT);
        console().start(app().stage());
    }
    void TearDown() override {
        Console::resetForTests();
        Application::resetForTests();
        platform::display::FontRegistry::resetForTests();
    }

    static Application& app() { return Application::instance(); }
    static Console& console() { return Console::instance(); }
    static void type(const std::string& text) { app().inputText(text); }
    static void press(const char* key) { app().pressKey(key); }
    static void frame() { app().runFrame(1.0 / 60); }

    // The texts of the visible lines, oldest first.
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const auto* line : console().visibleLines()) out.push_back(line->text);
        return out;
    }
};

TEST_F(ConsoleTest, KeepsLinesWithTheirChannelsAndFiltersByChannel) {
    console().addChannel("REMOTE_CHANNEL");
    Log::info("APP", "a1");
    Log::warn("REFILL", "r1");
    Log::info("APP", "a2");
    Log::error("REFILL", "r2");

    EXPECT_EQ(console().channels(), (std::vector<std::string>{"REMOTE_CHANNEL", "APP", "REFILL"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"a1", "r1", "a2", "r2"}));

    // Tab and a tap on the channel name move the filter on: every channel in
    // turn, then all lines again.
    console().show();
    press(KeyNames::TAB);
    EXPECT_EQ(console().channelFilter(), "REMOTE_CHANNEL");
    EXPECT_TRUE(shown().empty());
    press(KeyNames::TAB);
    EXPECT_EQ(shown(), (std::vector<std::string>{"a1", "a2"}));
    frame();
    auto label = console().window()->getChildByName("channel");
    ASSERT_TRUE(label);
    const auto at = label->localToGlobal({1, 1});
    app().stage()->processTouch(0, platform::display::TouchPhase::Began, at.x, at.y);
    app().stage()->processTouch(0, platform::display::TouchPhase::Ended, at.x, at.y);
    EXPECT_EQ(shown(), (std::vector<std::string>{"r1", "r2"}));
    press(KeyNames::TAB);
    EXPECT_EQ(console().channelFilter(), "");
    EXPECT_EQ(shown().size(), 4u);

    // The oldest lines go first once the limit is reached.
    console().setMaxLines(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"a2", "r2"}));
}

TEST_F(ConsoleTest, ScrollsBackWithinTheLinesAndHoldsItsPlace) {
    const int rows = console().rowCount();
    ASSERT_GT(rows, 2);
    for (int i = 0; i < rows + 5; ++i) Log::info("APP", "line " + std::to_string(i));
    EXPECT_EQ(shown().back(), "line " + std::to_string(rows + 4));

    console().show();
    press(KeyNames::PAGE_UP);  // a page back, but no further than the oldest line
    EXPECT_EQ(console().scrollOffset(), 5);
    EXPECT_EQ(shown().front(), "line 0");
    EXPECT_EQ(static_cast<int>(shown().size()), rows);

    // New lines do not move a window that was scrolled back...
    Log::info("APP", "newest");
    EXPECT_EQ(shown().front(), "line 0");
    // ...until it follows the log again.
    press(KeyNames::PAGE_DOWN);
    EXPECT_EQ(console().scrollOffset(), 0);
    EXPECT_EQ(shown().back(), "newest");

    // Dragging down over the window brings older lines back.
    frame();
    auto& stage = *app().stage();
    stage.processTouch(0, platform::display::TouchPhase::Began, 300, 60);
    stage.processTouch(0, platform::display::TouchPhase::Moved, 300, 60 + 2.5 * Console::DEFAULT_FONT_SIZE * 1.3);
    stage.processTouch(0, platform::display::TouchPhase::Ended, 300, 60 + 2.5 * Console::DEFAULT_FONT_SIZE * 1.3);
    EXPECT_EQ(console().scrollOffset(), 2);
}

TEST_F(ConsoleTest, TypedTextAndKeysReachTheCommandLineOnlyWhileOpen) {
    std::vector<std::string> calls;
    console().registerCommand("say", [&](const std::string& rest) { calls.push_back("say[" + rest + "]"); });
    console().registerCommand("ping", [&](const std::string& rest) { calls.push_back("ping[" + rest + "]"); });

    type("x");
    press(KeyNames::ENTER);
    EXPECT_EQ(console().commandLine(), "");
    EXPECT_FALSE(console().isVisible());

    type(Console::defaultAccessSequence());
    ASSERT_TRUE(console().isVisible());
    EXPECT_EQ(Console::defaultAccessSequence(), "`");
    for (const char* piece : {"/say", " ", "h", "\xC3\xA9", "llo"}) type(piece);
    press(KeyNames::BACKSPACE);
    press(KeyNames::BACKSPACE);
    press(KeyNames::BACKSPACE);  // the two bytes of the accented letter are one character
    EXPECT_EQ(console().commandLine(), "/say h\xC3\xA9");
    press(KeyNames::BACKSPACE);
    EXPECT_EQ(console().commandLine(), "/say h");
    type("i there");
    LogCapture log;
    press(KeyNames::ENTER);
    EXPECT_EQ(console().commandLine(), "");
    type("ping");
    press(KeyNames::ENTER);
    type("  /nothing 1");
    press(KeyNames::ENTER);
    // The command gets the rest of the line as one text; the slash is optional.
    EXPECT_EQ(calls, (std::vector<std::string>{"say[ hi there]", "ping[]"}));
    EXPECT_TRUE(log.contains("> /say hi there"));
    EXPECT_TRUE(log.contains("unknown command \"nothing\""));

    // Up recalls earlier lines, newest first; down goes forward to an empty line.
    press(KeyNames::UP);
    EXPECT_EQ(console().commandLine(), "  /nothing 1");
    press(KeyNames::UP);
    press(KeyNames::UP);
    press(KeyNames::UP);
    EXPECT_EQ(console().commandLine(), "/say hi there");
    press(KeyNames::DOWN);
    EXPECT_EQ(console().commandLine(), "ping");
    press(KeyNames::DOWN);
    press(KeyNames::DOWN);
    EXPECT_EQ(console().commandLine(), "");

    // Without the command line typing is ignored; the access sequence still closes.
    console().setCommandLineEnabled(false);
    type("abc");
    EXPECT_EQ(console().commandLine(), "");
    type("`");
    EXPECT_FALSE(console().isVisible());
}

TEST_F(ConsoleTest, CopiesTheWholeLogUnfiltered) {
    Log::info("APP", "first");
    Log::warn("REMOTE_CHANNEL", "second\nwith a break");
    console().setChannelFilter("APP");
    console().copyToClipboard();
    EXPECT_EQ(console().clipboardText(), "[APP] first\n[REMOTE_CHANNEL] second\nwith a break\n");
}

TEST_F(ConsoleTest, StaysOnTopAndTakesTouchesOnlyOnTheOpenWindow) {
    auto& stage = *app().stage();
    auto game = std::make_shared<platform::display::Quad>(1365, 768);
    stage.addChild(game);  // a layer added after the console
    frame();
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1), console().overlay());

    console().setHeight(200);
    EXPECT_EQ(stage.hitTest({100, 100}), game.get()) << "a hidden console takes no touches";
    console().show();
    auto* hit = stage.hitTest({100, 100});
    EXPECT_TRUE(hit && console().window()->contains(hit));
    EXPECT_EQ(stage.hitTest({100, 300}), game.get()) << "nor below its window";
    EXPECT_DOUBLE_EQ(console().window()->width(), 1365);
}

TEST_F(ConsoleTest, WindowShowsTheNewestLinesAndTheCommandLine) {
    console().setHeight(100);
    for (int i = 0; i < 10; ++i) Log::info("APP", "line " + std::to_string(i));
    Log::error("APP", "two\nrows");
    console().show();
    type("abc");
    frame();

    std::vector<std::string> texts;
    for (const auto& child : console().window()->children())
        if (auto field = std::dynamic_pointer_cast<platform::display::TextField>(child)) texts.push_back(field->text());
    const int rows = console().rowCount();
    ASSERT_EQ(static_cast<int>(texts.size()), rows + 2);  // the channel, the rows, the command line
    EXPECT_EQ(texts.front(), "channel: ALL [tab]");
    EXPECT_EQ(texts[rows], "[APP] two rows");
    EXPECT_EQ(texts[rows - 1], "[APP] line 9");
    EXPECT_EQ(texts.back(), "> abc_");
}

TEST_F(ConsoleTest, DrawsItsBackdropOverTheGame) {
    auto& stage = *app().stage();
    stage.addChild(std::make_shared<platform::display::Quad>(1365, 768, 0xFFFFFF));
    console().setHeight(200);
    console().setBackgroundAlpha(0.7);
    console().show();
    frame();
    auto picture = platform::display::RenderTexture::create(1365, 768);
    ASSERT_TRUE(picture);
    picture->draw(stage);
    const std::uint32_t under = picture->pixelAt(700, 150) & 0xFF;
    EXPECT_NEAR(under, 255 * 0.3, 3) << "white under a black backdrop of 0.7";
    EXPECT_EQ(picture->pixelAt(700, 300) & 0xFFFFFF, 0xFFFFFFu) << "below the window";
}

TEST_F(ConsoleTest, TracesTheLinesTheLogDoesNotPrint) {
    const auto before = Log::stderrLevel();
    Log::setStderrLevel(platform::LogLevel::Info);
    ::testing::internal::CaptureStderr();
    Log::debug("APP", "quiet line");
    console().setTraceOutput(false);
    Log::debug("APP", "untraced line");
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::setStderrLevel(before);
    EXPECT_NE(err.find("[APP] debug: quiet line"), std::string::npos);
    EXPECT_EQ(err.find("untraced"), std::string::npos);
}

}  // namespace

#endif  // QD_RELEASE_BUILD
