/*
 * Follows a command from the event bus to the command object and back. The bus wraps the name and
 * data in a message, the runner picks that message up, looks the name up in the table, gives the
 * command the controller factory and then executes it. Recording commands write each step into one
 * shared log, so most checks on order compare that log as a whole. The last test looks at the
 * table alone, without bus or runner.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "platform/core/Log.h"
#include "quarryDeal/command/CommandFactory.h"
#include "quarryDeal/command/CommandRunner.h"
#include "quarryDeal/config/CommandNames.h"

using platform::Value;
using quarryDeal::command::CommandFactory;
using quarryDeal::command::CommandRunner;
using quarryDeal::config::CommandNames;
using quarryDeal::controller::ControllerFactory;

namespace {

// Records every call into a shared log and optionally does more in execute.
class RecordingCommand : public quarryDeal::interfaces::ICommand {
public:
    // The log is held by reference, so several commands write into one sequence and their relative
    // order stays visible; it has to outlive each use of the command.
    RecordingCommand(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    void initControllerFactory(ControllerFactory& f) override {
        factory = &f;
        _log.push_back(_name + ".init");
    }
    void execute(const Value& message) override {
        ++executions;
        // Kept after the call so that tests can inspect the message once execute has returned.
        last = message;
        _log.push_back(_name + ".execute");
        // The body runs between the ".execute" and ".done" entries, so whatever it triggers
        // synchronously shows up between them.
        if (body) body(message);
        _log.push_back(_name + ".done");
    }
    void clean() override { _log.push_back(_name + ".clean"); }

    std::function<void(const Value&)> body;
    ControllerFactory* factory = nullptr;
    int executions = 0;
    Value last;

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// Puts two recorders into an otherwise normal command table and starts a runner on it. The
// recorders take over the names of the pause and the lives command, and tests reach them through
// the bus as game code would.
class Commands : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The full table is filled first, so that the recorders registered below end up as the
        // entries for their two names.
        table.registerCommands();
        outer = std::make_shared<RecordingCommand>("outer", log);
        inner = std::make_shared<RecordingCommand>("inner", log);
        table.registerCommand(CommandNames::PAUSE_GAME_COMMAND, outer);
        table.registerCommand(CommandNames::UPDATE_LIVES_COMMAND, inner);
        runner.listen();
    }

    CommandFactory table;
    ControllerFactory controllers;
    // Built from the two members above, so it has to be declared after them: members are
    // initialised in order of declaration.
    CommandRunner runner{table, controllers};
    std::vector<std::string> log;
    std::shared_ptr<RecordingCommand> outer, inner;
};

}  // namespace

TEST_F(Commands, InitControllerFactoryRunsBeforeEveryExecuteOnTheSameObject) {
    runner.listen();  // a second listen adds no second listener
    // Were the runner listening twice, each command would appear twice in the log; the comparison
    // below would then find four runs instead of two.
    bus().execute(CommandNames::PAUSE_GAME_COMMAND, Value::object({{"n", 1}}));
    bus().execute(CommandNames::PAUSE_GAME_COMMAND);
    EXPECT_EQ(log, (std::vector<std::string>{"outer.init", "outer.execute", "outer.done", "outer.init",
                                             "outer.execute", "outer.done"}));
    // The command receives the very factory the runner was built with, not a copy.
    EXPECT_EQ(outer->factory, &controllers);
    EXPECT_EQ(outer->executions, 2);
    EXPECT_EQ(table.getCommandByName(CommandNames::PAUSE_GAME_COMMAND), outer);
}

// Execution is synchronous: the inner command has logged its ".done" before the outer body goes
// on, and the outer one has finished before the call on the bus returns.
TEST_F(Commands, NestedCommandsFinishBeforeTheOuterGoesOn) {
    outer->body = [this](const Value&) {
        bus().execute(CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", 3}}));
        log.push_back("outer.after-inner");
    };
    bus().execute(CommandNames::PAUSE_GAME_COMMAND);
    log.push_back("returned");
    EXPECT_EQ(log, (std::vector<std::string>{"outer.init", "outer.execute", "inner.init", "inner.execute",
                                             "inner.done", "outer.after-inner", "outer.done", "returned"}));
    EXPECT_EQ(inner->last.get("lives").asInt(), 3);
}

// The message always starts with action and command, followed by the fields of the data in their
// own order. Fields of the data with those two names are dropped, so {"command", "action", "k"}
// adds only k.
TEST_F(Commands, MessageFields) {
    int called = 0;
    auto shared = Value::object({{"deep", 1}});
    Value callback = Value::function([&](const platform::ValueList&) {
        ++called;
        return Value();
    });
    struct Case {
        const char* name;
        Value data;
        const char* json;
    };
    const std::vector<Case> cases = {
        {"no data", Value(), R"({"action":"executeCommand","command":"pauseGameCommand"})"},
        {"fields copied in order", Value::object({{"b", 2}, {"a", "x"}, {"exit", true}}),
         R"({"action":"executeCommand","command":"pauseGameCommand","b":2,"a":"x","exit":true})"},
        {"action and command of the data cannot redirect the command",
         Value::object({{"command", "updateLivesCommand"}, {"action", "other"}, {"k", 1}}),
         R"({"action":"executeCommand","command":"pauseGameCommand","k":1})"},
        {"a bare value carries no fields", Value(5), R"({"action":"executeCommand","command":"pauseGameCommand"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus().execute(CommandNames::PAUSE_GAME_COMMAND, c.data);
        // Comparing the JSON text checks the order of the fields as well as their values.
        EXPECT_EQ(outer->last.toJsonText(), c.json);
    }
    // One case named updateLivesCommand inside its data, which is the name inner is registered
    // under; it must still not have run.
    EXPECT_EQ(inner->executions, 0);

    // Objects and callables inside the data are the sender's own.
    bus().execute(CommandNames::PAUSE_GAME_COMMAND, Value::object({{"obj", shared}, {"fn", callback}}));
    // Checks identity rather than equal content: a command that changes obj changes the sender's
    // object.
    EXPECT_TRUE(outer->last.get("obj").sameAs(shared));
    outer->last.get("fn").call();
    EXPECT_EQ(called, 1);
}

TEST_F(Commands, SceneHelpersWriteIntoTheCallersData) {
    auto change = std::make_shared<RecordingCommand>("change", log);
    auto init = std::make_shared<RecordingCommand>("initScene", log);
    auto clean = std::make_shared<RecordingCommand>("cleanController", log);
    table.registerCommand(CommandNames::CHANGE_SCENE_COMMAND, change);
    table.registerCommand(CommandNames::INIT_SCENE_COMMAND, init);
    table.registerCommand(CommandNames::CLEAN_CONTROLLER_COMMAND, clean);

    // Kept in a variable because the helper adds its own fields to this object, which is checked
    // after the call.
    Value data = Value::object({{"currentCountry", "area3"}});
    bus().executeChangeSceneCommand("mapScene", Value(), data);
    // The message lists the caller's existing field before the two added by the helper, since
    // currentCountry was in the data first.
    EXPECT_EQ(change->last.keys(), (std::vector<std::string>{"action", "command", "currentCountry", "sceneName",
                                                             "additionalScenesToPreload"}));
    EXPECT_EQ(change->last.get("command").asString(), "changeSceneCommand");
    // A null preload list still arrives as a field, as the key list above and the has check below
    // show; a command has to test the value, not the presence of the key.
    EXPECT_TRUE(change->last.get("additionalScenesToPreload").isNull());
    EXPECT_EQ(data.get("sceneName").asString(), "mapScene");
    EXPECT_TRUE(data.has("additionalScenesToPreload"));

    // Without a data argument the helper works on an object of its own, and the preload list is
    // passed on as an array.
    bus().executeChangeSceneCommand("minigameScene", Value::array({"area1Minigame"}));
    EXPECT_EQ(change->last.get("additionalScenesToPreload").at(0).asString(), "area1Minigame");

    bus().executeInitSceneCommand("mapController");
    EXPECT_EQ(init->last.toJsonText(),
              R"({"action":"executeCommand","command":"initSceneCommand","controllerName":"mapController"})");
    bus().executeCleanControllerCommand("mapController");
    EXPECT_EQ(clean->last.toJsonText(),
              R"({"action":"executeCommand","command":"cleanControllerCommand","controllerName":"mapController"})");
}

// While the bus is paused, commands and ordinary events wait in one common queue. Resume replays
// them in the order they were sent, so the event stays between the two commands.
TEST_F(Commands, HeldCommandsRunAtTheReplayInOrderWithEvents) {
    platform::Lifetime owner;
    bus().addEventListener("evt", [&](platform::Event&) { log.push_back("evt"); }, owner);
    bus().pause();
    bus().execute(CommandNames::PAUSE_GAME_COMMAND);
    bus().dispatchEventWith("evt");
    bus().execute(CommandNames::UPDATE_LIVES_COMMAND);
    // Nothing may have run yet, not even initControllerFactory, which logs as well.
    EXPECT_TRUE(log.empty());
    // The replay happens inside resume, so the log is complete as soon as it returns.
    bus().resume();
    EXPECT_EQ(log, (std::vector<std::string>{"outer.init", "outer.execute", "outer.done", "evt", "inner.init",
                                             "inner.execute", "inner.done"}));
}

TEST_F(Commands, MessagesThatAreNotCommandsOrNameNothingAreIgnored) {
    platform::LogCapture capture;
    // The command named here is registered, so only the action, which is not executeCommand, keeps
    // it from running.
    bus().dispatchEventWith(quarryDeal::event::GameEventDispatcher::UPDATE_GAME_MANAGER, false,
                            Value::object({{"action", "other"}, {"command", "pauseGameCommand"}}));
    bus().execute("noSuchCommand");
    EXPECT_TRUE(log.empty());
    // An unknown name runs nothing but is logged, which makes a misspelt command traceable.
    EXPECT_TRUE(capture.contains("noSuchCommand"));

    // With the listener gone even a registered command on a running bus has no effect.
    runner.stopListening();
    bus().execute(CommandNames::PAUSE_GAME_COMMAND);
    EXPECT_TRUE(log.empty());
}

TEST(CommandTable, RegistersTheFourteenCommandsInOrderAsLongLivedStandIns) {
    CommandFactory table;
    table.registerCommands();
    const std::vector<std::string> expected = {
        "changeSceneCommand",  "initSceneCommand",          "cleanControllerCommand",      "customizeHudCommand",
        "zoomMapCommand",      "managePreloaderCommand",    "refreshMapProgressa",         "startMinigameCommand",
        "updateLivesCommand",  "notEnoughCoinsCommand",     "notEnoughLivesCommand",       "updateUnlimitedLivesCommand",
        "updateNotificationsCommand", "pauseGameCommand"};
    EXPECT_EQ(table.commandNames(), expected);

    // Collects addresses to show that no two names share one command object.
    std::set<const void*> objects;
    for (const auto& name : expected) {
        auto command = table.getCommandByName(name);
        ASSERT_NE(command, nullptr) << name;
        // The first result is still held here, so a newly made object could not have the same
        // address; equality means the table keeps one object per name.
        EXPECT_EQ(command, table.getCommandByName(name));
        objects.insert(command.get());
    }
    EXPECT_EQ(objects.size(), expected.size());
    EXPECT_EQ(table.getCommandByName("nothing"), nullptr);
}
