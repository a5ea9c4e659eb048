// The game's debug console: its set-up, the fourteen commands against the
// real local progress store (file stores in a folder of their own, the
// compact seed), the request facade and the bus, with a stand-in for the
// session logic of start-up; the hidden button's long press on the
// monotonic clock.
//
// The release build has no console: nothing here is built there.
#ifndef QD_RELEASE_BUILD

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/ConsoleFont.h"
#include "local_store/LocalStoreFixture.h"
#include "platform/console/Console.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "quarryDeal/manager/DebugConsoleCommands.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace {

using local_store_test::BusRecorderLite;
using local_store_test::ReplyRecorder;
using platform::Value;
using platform::console::Console;
using platform::display::TouchPhase;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::DebugConsoleCommands;
using quarryDeal::manager::OfflineProgressManager;
using quarryDeal::manager::SaveProgressManager;

// What the console asks of start-up, in order, together with the bus
// events it raises meanwhile (shared list, so the order shows).
class FakeSession : public quarryDeal::manager::IConsoleSession {
public:
    // Hands out a bare pointer that stays owned by `facade`. It is null once a test resets the
    // facade, and one kept from before goOnline() would dangle, because that call replaces the
    // object.
    SaveProgressManager* sessionFacade() override { return facade.get(); }
    void mergeAccounts() override { calls.push_back("mergeAccounts"); }
    void refreshSession() override { calls.push_back("refreshSession"); }

    // Owned here so that a test can swap it for one bound to other flags, or take it away to stand
    // for the time before there is a session.
    std::unique_ptr<SaveProgressManager> facade;
    std::vector<std::string> calls;
};

// The server's transport: records the names of the requests sent.
class RecordingSender : public quarryDeal::manager::RequestSender {
public:
    // Only records: neither callback is ever called, so a request stays unanswered and the tests
    // see just what a command does before any reply. The handle is the count after the push, so
    // the first request gets 1 and none gets 0.
    Handle send(const quarryDeal::manager::OutgoingRequest& request, const platform::Lifetime&, Completion,
                Failure) override {
        sent.push_back(request);
        return sent.size();
    }
    void cancel(Handle) override {}
    // Gives the first field of that name in request i. A missing field and an empty one both read
    // as "", and at() throws when there are fewer requests, which is why the tests assert the size
    // of `sent` first.
    std::string field(std::size_t i, const std::string& name) const {
        for (const auto& f : sent.at(i).fields)
            if (f.name == name) return f.value;
        return {};
    }
    std::vector<quarryDeal::manager::OutgoingRequest> sent;
};

// Gives each test a freshly started local store, a console with the commands set up, and a session
// whose facade is bound by the current flags. Commands run through run(), and their effects are
// read from the player, the files on disk, the bus and the requests in `sender`.
class DebugConsoleTest : public local_store_test::LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        // These singletons outlive a test, so what an earlier one left in them is dropped before
        // anything is built on them. The font is registered and the sender set after the resets,
        // so that the resets cannot undo them.
        Console::resetForTests();
        SaveProgressManager::resetForTests();
        quarryDeal::manager::RemoteManager::resetForTests();
        platform::display::FontRegistry::resetForTests();
        console_test::registerConsoleFont();
        sender = std::make_shared<RecordingSender>();
        quarryDeal::manager::RemoteManager::setSender(sender);
        quarryDeal::manager::JugglerManager::instance().init(platform::app::Application::instance().juggler());
        platform::app::Application::instance().setViewportSize(1365, 768);

        // The start data comes first, then the facade, then the commands, which are given
        // `session` by reference and may be run as soon as setUp() returns.
        applyInit(init());
        bindSession();
        commands = std::make_unique<DebugConsoleCommands>(session, Console::instance());
        commands->setUp(platform::app::Application::instance().stage());
    }
    void TearDown() override {
        // Taken down in reverse: the commands go while the session and the console they were given
        // still exist, and the facade goes before the managers are reset.
        commands.reset();
        session.facade.reset();
        Console::resetForTests();
        // The popup test installs an opener that refers to a local list. Left in place, it would
        // point to a list that is gone when the next test opens a popup.
        quarryDeal::view::PopupFactory::instance().setOpener(nullptr);
        SaveProgressManager::resetForTests();
        quarryDeal::manager::RemoteManager::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        platform::display::FontRegistry::resetForTests();
        LocalStoreTest::TearDown();
    }

    // A session facade bound by the flags as they are now.
    void bindSession() { session.facade = std::make_unique<SaveProgressManager>(); }
    void goOnline() {
        GlobalConfig::REMOTE = true;
        GlobalConfig::TEMPORAY_OFFLINE = false;
        bindSession();
        ASSERT_TRUE(session.facade->isOnline());
    }

    // Hands the line straight to the console, without text or key events, so it also works while
    // the console is hidden.
    static void run(const std::string& line) { Console::instance().runCommandLine(line); }
    static platform::display::Stage& stage() { return *platform::app::Application::instance().stage(); }
    static Console& console() { return Console::instance(); }

    // Declared before `commands`, so that it is destroyed after them if TearDown() has not already
    // dropped them.
    FakeSession session;
    std::shared_ptr<RecordingSender> sender;
    std::unique_ptr<DebugConsoleCommands> commands;
};

TEST_F(DebugConsoleTest, SetUpStartsTheConsoleHiddenWithTheCommandsAndInformation) {
    // Set up again, to see its log lines.
    platform::LogCapture log;
    // SetUp() did this once already. A second run must not pile up: the checks below still find
    // fourteen commands, and seven log lines from this run alone.
    commands->setUp(platform::app::Application::instance().stage());

    EXPECT_TRUE(console().isStarted());
    EXPECT_FALSE(console().isVisible());
    EXPECT_TRUE(console().commandLineEnabled());
    EXPECT_TRUE(console().traceOutput());
    EXPECT_DOUBLE_EQ(console().backgroundAlpha(), 0.7);
    EXPECT_DOUBLE_EQ(console().height(), 220 * 1.28);
    EXPECT_DOUBLE_EQ(console().width(), 1365);
    EXPECT_EQ(console().commandNames().size(), 14u);
    for (const char* name : {"endGame", "endGameWithStars", "addSoftCurrency", "addHardCurrency", "addPoints",
                             "unlockAllLevels", "deleteAccount", "addLives", "updateCurrentDay", "mergeAccounts",
                             "offline", "online", "showPopup", "offlinePurchase"})
        EXPECT_TRUE(console().hasCommand(name)) << name;

    std::vector<std::string> texts;
    for (const auto& line : log.lines()) texts.push_back(line.text);
    // Fatal on a mismatch, because texts[0] and begin() + 1 below need the lines to exist; the
    // joined log is printed to show what came instead.
    ASSERT_EQ(texts.size(), 7u) << log.joined();
    EXPECT_EQ(texts[0], "2026-01-01 12:00:00");  // the device clock, UTC offset 0
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()),
              (std::vector<std::string>{"Build: remote", "Version dev 15_09_02", "CONFIG::WEB false",
                                        "CONFIG::MOBILE true", "CONFIG::ENV dev",
                                        "Asset path " + GlobalConfig::ASSETS_URL}));

    // The hidden button sits at the top-left, above whatever comes later.
    stage().addChild(std::make_shared<platform::display::Quad>(1365, 768));
    // The quad was added last and covers the whole stage. The frame lets the console bring its
    // button back above it before the hit tests.
    platform::app::Application::instance().runFrame(1.0 / 60);
    // Two points on either side of the button's right edge, which lies between x 49 and x 51.
    EXPECT_EQ(stage().hitTest({49, 24}), commands->hiddenButton().get());
    EXPECT_NE(stage().hitTest({51, 24}), commands->hiddenButton().get());

    // The access sequence opens it; what is typed then runs as a command.
    BusRecorderLite bus({"CHEAT_ADD_POINTS"});
    auto& app = platform::app::Application::instance();
    app.inputText("`");
    ASSERT_TRUE(console().isVisible());
    // The pieces join up to "/addPoints -50". The sign arrives apart from the digits, and the
    // argument must still be read as one negative number.
    for (const char* piece : {"/addPoints", " ", "-", "5", "0"}) app.inputText(piece);
    app.pressKey(platform::app::KeyNames::ENTER);
    EXPECT_EQ(bus.values(), (std::vector<std::string>{"CHEAT_ADD_POINTS -50"}));
}

TEST_F(DebugConsoleTest, StartUpCallSetsTheConsoleUpOverTheApplicationStage) {
    // The commands refer to the console, so they go before it is reset.
    commands.reset();
    Console::resetForTests();
    // Gets only the session, so it has to find the stage through the application. What it creates
    // must also outlive the call, since /mergeAccounts below still reaches the session.
    quarryDeal::manager::startDebugConsole(session);
    EXPECT_TRUE(console().isStarted());
    EXPECT_EQ(console().overlay()->parent(), &stage());
    EXPECT_EQ(console().commandNames().size(), 14u);
    run("/mergeAccounts");
    EXPECT_EQ(session.calls, std::vector<std::string>{"mergeAccounts"});
}

TEST_F(DebugConsoleTest, EndGameCommandsSendTheResultAndStars) {
    struct Case {
        std::string line;
        std::string sent;  // "" when the command is refused
    };
    // Words are split at any run of spaces and tabs. The first is the result, "" when missing, and
    // the second the stars, 1 when missing; /endGame ignores what follows its result, such as
    // "now". Stars that are not entirely a whole number, "three" or "2x", refuse the whole command
    // instead of falling back to 1.
    const Case cases[] = {
        {"/endGame", R"(CHEAT_END_GAME {"result":""})"},
        {"/endGame   lose  now", R"(CHEAT_END_GAME {"result":"lose"})"},
        {"/endGameWithStars win", R"(CHEAT_END_GAME {"result":"win","stars":1})"},
        {"/endGameWithStars win 3", R"(CHEAT_END_GAME {"result":"win","stars":3})"},
        {"/endGameWithStars \t  won   0", R"(CHEAT_END_GAME {"result":"won","stars":0})"},
        {"/endGameWithStars", R"(CHEAT_END_GAME {"result":"","stars":1})"},
        {"/endGameWithStars win three", ""},
        {"/endGameWithStars win 2x", ""},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that values() holds this case's events alone. The
        // console is shown again because an accepted command of the case before has hidden it.
        BusRecorderLite bus({"CHEAT_END_GAME"});
        console().show();
        run(c.line);
        if (c.sent.empty()) {
            EXPECT_TRUE(bus.values().empty()) << c.line;
            EXPECT_TRUE(console().isVisible()) << c.line;
        } else {
            EXPECT_EQ(bus.values(), std::vector<std::string>{c.sent}) << c.line;
            EXPECT_FALSE(console().isVisible()) << c.line << " hides the console";
        }
    }
}

TEST_F(DebugConsoleTest, CurrencyCommandsChangeThePlayerTheBarAndTheStore) {
    BusRecorderLite bus({"UPDATE_SOFT_CURRENCY", "UPDATE_HARD_CURRENCY", "CHEAT_ADD_POINTS"});
    // Fatal, since the sums below start from these amounts: 500 + 25 = 525 and 20 - 5 = 15.
    ASSERT_EQ(player().softCurrency(), 500);
    ASSERT_EQ(player().hardCurrency(), 20);

    run("/addSoftCurrency 25");
    run("/addHardCurrency   -5");
    run("/addPoints 40");
    // Not whole numbers: nothing changes.
    for (const char* bad : {"/addSoftCurrency", "/addSoftCurrency ten", "/addHardCurrency 1.5",
                            "/addSoftCurrency 99999999999", "/addPoints x"})
        run(bad);

    // The refused lines left no trace in the player, on the bus or on disk. That includes
    // 99999999999, which is a whole number but does not fit in 32 bits.
    EXPECT_EQ(player().softCurrency(), 525);
    EXPECT_EQ(player().hardCurrency(), 15);
    EXPECT_EQ(bus.values(),
              (std::vector<std::string>{"UPDATE_SOFT_CURRENCY 525", "UPDATE_HARD_CURRENCY 15", "CHEAT_ADD_POINTS 40"}));
    EXPECT_EQ(onDisk("gameProgress").get("sC").asInt(), 525);
    EXPECT_EQ(onDisk("gameProgress").get("hC").asInt(), 15);

    // Online the gold goes to the server through the session facade; the
    // silver stays with the local store.
    goOnline();
    run("/addHardCurrency 100");
    run("/addSoftCurrency 1");
    // One request for two commands, so the silver sent nothing. The request carries the new total,
    // 15 + 100 = 115, not the change of 100, and the disk keeps the old 15; the silver is written
    // there as 525 + 1 = 526.
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sent[0].name, "SavePlayer");
    EXPECT_EQ(sender->field(0, "hC"), "115");
    EXPECT_EQ(onDisk("gameProgress").get("hC").asInt(), 15);
    EXPECT_EQ(onDisk("gameProgress").get("sC").asInt(), 526);
}

TEST_F(DebugConsoleTest, AddLivesFillsUpToTheMostAndTellsTheHud) {
    GameSettings::ENERGY_MAX = 5;
    player().setLives(2);
    BusRecorderLite bus({quarryDeal::event::GameEventDispatcher::UPDATE_GAME_MANAGER});
    // Takes no amount: the lives go from 2 straight to the 5 set above. The event carries the new
    // total, not the 3 that were added.
    run("/addLives");
    EXPECT_EQ(player().lives(), 5);
    EXPECT_EQ(onDisk("gameProgress").get("e").asInt(), 5);
    EXPECT_EQ(bus.values(), (std::vector<std::string>{
                                R"(updateGameManager {"action":"executeCommand","command":"updateLivesCommand","lives":5})"}));
}

TEST_F(DebugConsoleTest, UpdateCurrentDayMakesTheNextLocalStartANewDay) {
    // The same day as the last start gives no daily reward...
    platform::Time::setDeviceNowMs(local_store_test::START_MS + 60000);
    // One minute after the fixture's start time, so the next start falls on the same day.
    Value res = init().get("res");
    ASSERT_FALSE(res.has("x_daily_raffle"));
    applyInit(res);

    run("/updateCurrentDay");
    // The game time is in milliseconds and the stored value in seconds, hence the division. 86401
    // is a full day of 86400 seconds and one more.
    const std::int64_t expected = static_cast<std::int64_t>(GlobalConfig::time / 1000) + 86401;
    EXPECT_EQ(onDisk("gameProgress").get("lL").asInt(), expected);

    // ...after the command the next one counts a new day.
    res = init().get("res");
    // This test does not move the clock between the two starts, so the same call that gave no
    // raffle above gives one now because of the command.
    EXPECT_EQ(res.get("dRDC").asInt(), 1);
    EXPECT_TRUE(res.get("x_daily_raffle").isObject());
}

TEST_F(DebugConsoleTest, UnlockAllLevelsFinishesOnlyTheLevelsNotPlayed) {
    // Level 1 of area1 played with one star before this start.
    store().getData("LevelFinished", "POST",
                    Value::object({{"country_id", "area1"}, {"level_id", "level_1"}, {"points", 900},
                                   {"stars", Value::array({1, 0, 0})}, {"tip", 0}}));
    // Starts again, so that progress() holds the level just written to the store; the command
    // decides from there which levels count as played.
    applyInit(init());
    // A clone, so that a change the command might make in the progress tree cannot reach the
    // expected value as well.
    const Value played = progress().get("x_countries").get("area1").get("level_1").get("x_progress").clone();

    // Created after the level above was finished by hand, so that reply is not counted: 9 * 2 - 1
    // = 17, not 18.
    ReplyRecorder replies(store(), {"LevelFinished"});
    run("/unlockAllLevels");

    EXPECT_EQ(replies.entries.size(), 17u);  // nine areas of two levels, one played
    const Value& areas = progress().get("x_countries");
    // The played level keeps its one star and 900 points. The unplayed ones checked below, one in
    // the last area and one right beside the played level, get 10 and three stars.
    EXPECT_EQ(areas.get("area1").get("level_1").get("x_progress"), played);
    EXPECT_EQ(areas.get("area9").get("level_2").get("x_progress"),
              Value::object({{"pT", 10}, {"sT", Value::array({1, 1, 1})}, {"ctr", 1}}));
    EXPECT_EQ(areas.get("area1").get("level_2").get("x_progress").get("pT").asInt(), 10);
}

TEST_F(DebugConsoleTest, DeleteAccountUnregistersAndEmptiesTheStores) {
    player().setFbId("10001");
    // Something has to be in the purchase store beforehand, or finding it empty at the end would
    // prove nothing.
    store().savePurchasedItem(Value::object({{"id", "b1"}, {"type", "booster"}}));
    goOnline();
    run("/deleteAccount");
    // The sender never answers, so the stores checked below are emptied without waiting for the
    // server's reply.
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sent[0].name, "Unregister");
    EXPECT_EQ(sender->field(0, "fb_id"), "10001");
    EXPECT_EQ(onDisk("gameProgress"), Value::object());
    EXPECT_EQ(onDisk("purchasedItems"), Value::object());
    // The emptied file holds an object, but the list of purchases read from the store is an array,
    // so the two checks expect different empty values.
    EXPECT_EQ(store().getPurchasedItems(), Value::array());
}

TEST_F(DebugConsoleTest, OfflineAndOnlineSetTheFlagsAndRebindTheFacades) {
    auto& bus = quarryDeal::event::GameEventDispatcher::instance();
    // Ends with the test and takes the listener off the process-wide bus; the listener uses `this`
    // and must not outlive the fixture.
    platform::Lifetime listening;
    bus.addEventListener(
        "RESET_REMOTING", [this](platform::Event&) { session.calls.push_back("RESET_REMOTING"); }, listening);
    // Starts from false, so that /offline has to leave the flag alone and /online has to set it
    // itself.
    GlobalConfig::REMOTE = false;

    run("/offline");
    EXPECT_TRUE(GlobalConfig::TEMPORAY_OFFLINE);
    EXPECT_FALSE(GlobalConfig::REMOTE);
    // No bindSession() in this test: the same facade object has to change its answer when the
    // flags change.
    EXPECT_FALSE(session.facade->isOnline());

    run("/online");
    EXPECT_TRUE(GlobalConfig::REMOTE);
    EXPECT_FALSE(GlobalConfig::TEMPORAY_OFFLINE);
    EXPECT_TRUE(session.facade->isOnline()) << "the facade rebinds on RESET_REMOTING";

    // Run last, to close the list: /offline raises RESET_REMOTING with no refresh after it, while
    // /online raises it and then refreshes.
    run("/mergeAccounts");
    // The refresh follows the rebinding, so that its listener sits on the new binding.
    EXPECT_EQ(session.calls,
              (std::vector<std::string>{"RESET_REMOTING", "RESET_REMOTING", "refreshSession", "mergeAccounts"}));
}

TEST_F(DebugConsoleTest, ShowPopupOpensNamedPopupsOnTheDefaultLayer) {
    std::vector<std::string> opened;
    quarryDeal::view::PopupFactory::instance().setOpener(
        [&](const std::string& name, const Value& data, const std::string& layer) {
            opened.push_back(name + " " + data.toJsonText() + " " + layer);
            return nullptr;
        });
    run("/showPopup shopPopup");
    run("/showPopup");
    // One entry for two commands: without a name the opener is not even asked. The popup's data is
    // an empty object, not null.
    EXPECT_EQ(opened, std::vector<std::string>{"shopPopup {} defaultPopupLayer"});

    // The factory itself opens nothing for a name it does not know.
    quarryDeal::view::PopupFactory::instance().setOpener(nullptr);
    platform::LogCapture log;
    run("/showPopup noSuchPopup");
    EXPECT_TRUE(log.contains("no popup \"noSuchPopup\" opened"));
}

TEST_F(DebugConsoleTest, OfflinePurchaseIsKeptOnlyByTheLocalStore) {
    player().setHardCurrency(30);
    run("/offlinePurchase 12");
    // The 12 bought do not go into the player's total, which would make it 42. They are kept apart
    // in the purchase store, while the total on disk is the 30 set above.
    EXPECT_EQ(onDisk("gameProgress").get("hC").asInt(), 30);
    EXPECT_EQ(onDisk("purchasedItems").get("hc").asInt(), 12);

    // Online the server client drops it: nothing is sent, nothing stored.
    goOnline();
    // Differs from the 30 on disk, so that an unwanted write of the player's total would show in
    // the checks below.
    player().setHardCurrency(45);
    run("/offlinePurchase 7");
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_EQ(onDisk("gameProgress").get("hC").asInt(), 30);
    EXPECT_EQ(onDisk("purchasedItems").get("hc").asInt(), 12);
}

TEST_F(DebugConsoleTest, CommandsThatNeedTheSessionWaitForIt) {
    // Stands for the time before start-up has made a session: sessionFacade() now returns null,
    // and the commands have to check for that.
    session.facade.reset();
    platform::LogCapture log;
    for (const char* line : {"/addHardCurrency 5", "/unlockAllLevels", "/deleteAccount", "/offlinePurchase 3"})
        run(line);
    EXPECT_EQ(player().hardCurrency(), 20);
    // Still null, so /unlockAllLevels finished nothing. The number found under sC in the next
    // check shows that /deleteAccount did not empty the store.
    EXPECT_EQ(onDisk("gameProgress").get("x_countries").get("area1").get("level_1").get("x_progress"), Value());
    EXPECT_TRUE(onDisk("gameProgress").get("sC").isNumber());
    EXPECT_TRUE(log.contains("there is no session yet"));
}

TEST_F(DebugConsoleTest, HiddenButtonNeedsAPressOfMoreThanASecond) {
    // Holds the button by moving the test clock between the two touches, so no real time passes.
    // The point (10, 10) lies on the button.
    auto press = [](double heldMs) {
        stage().processTouch(0, TouchPhase::Began, 10, 10);
        platform::Time::advance(heldMs);
        stage().processTouch(0, TouchPhase::Ended, 10, 10);
    };
    press(999);
    // Exactly a second is still too short, and 1001 below is the first value that counts, so the
    // comparison has to be a strict one.
    press(1000);
    EXPECT_FALSE(console().isVisible());
    // A mouse that hovers after a short press and leaves later is no press.
    press(10);
    stage().processTouch(0, TouchPhase::Hover, 10, 10);
    // Had the 10 ms press left its start time behind, the end of the hover would now look like a
    // press of over five seconds.
    platform::Time::advance(5000);
    stage().processTouch(0, TouchPhase::Hover, 300, 300);
    EXPECT_FALSE(console().isVisible());

    press(1001);
    ASSERT_TRUE(console().isVisible());
    // The press that opens the console does not copy as well; copying takes a second press while
    // it is open.
    EXPECT_TRUE(console().clipboardText().empty());

    // Open, a long press copies the whole log.
    platform::Log::info("REMOTE_CHANNEL", "Calling Init");
    platform::LogCapture log;
    press(1500);
    EXPECT_TRUE(console().isVisible());
    EXPECT_NE(console().clipboardText().find("[REMOTE_CHANNEL] Calling Init\n"), std::string::npos);
    // This line was logged by SetUp(), before the test body began, so the copy reaches back over
    // everything the console has kept.
    EXPECT_NE(console().clipboardText().find("[CONSOLE] Version dev 15_09_02\n"), std::string::npos);
    EXPECT_TRUE(log.contains("Copied to clipboard"));
}

}  // namespace

#endif  // QD_RELEASE_BUILD
