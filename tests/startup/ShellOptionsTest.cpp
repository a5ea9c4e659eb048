// What the start-up adds to the shell: the network's start state and the
// scripted Facebook on the command line, typed text and named keys in input
// scripts (the debug console's commands in headless runs).
#include <gtest/gtest.h>

#include "platform/app/InputScript.h"
#include "platform/app/Options.h"

namespace {

using namespace platform::app;

TEST(StartupShell, TheCommandLineTakesTheNetworksStartStateAndAScriptedFacebook) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--headless", "--offline", "--facebook", "fake:fb.json"}, o, error)) << error;
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.facebook, "fake:fb.json");
    Options plain;
    ASSERT_TRUE(parseOptions({"--headless"}, plain, error));
    EXPECT_FALSE(plain.offline);
    EXPECT_FALSE(parseOptions({"--offline=yes"}, o, error));
    EXPECT_NE(usageText("qd").find("--offline"), std::string::npos);
}

TEST(StartupShell, InputScriptsTypeTextAndPressNamedKeys) {
    InputScript s = parseInputScript("type `\ntype   /network   off\nkey enter\nkey pageUp\nkey back\ntype\nkey\nkey f1\n");
    EXPECT_EQ(s.errors, (std::vector<std::string>{"line 6: type needs TEXT", "line 7: key needs one NAME",
                                                  "line 8: key: unknown key \"f1\""}));
    ASSERT_EQ(s.commands.size(), 5u);
    using Kind = ScriptCommand::Kind;
    EXPECT_EQ(s.commands[0].kind, Kind::Type);
    EXPECT_EQ(s.commands[0].text, "`");
    EXPECT_EQ(s.commands[1].text, "/network off");
    EXPECT_EQ(s.commands[2].kind, Kind::Key);
    EXPECT_EQ(s.commands[2].text, "enter");
    EXPECT_EQ(s.commands[3].text, "pageUp");
    EXPECT_EQ(s.commands[4].kind, Kind::BackKey);
}

}  // namespace
