// End to end: the real program, headless, on a fresh data folder. Without a
// server the local store answers the session and the first scene is
// requested; against the loopback test server with the scripted Facebook
// logged in, the session's requests reach the server, and a network drop and
// return (typed into the debug console) rebind the game and merge.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MapPlates.h"
#include "platform/core/Value.h"
#include "platform/pictures/PictureLoader.h"
#include "support/TestServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::Value;

const fs::path ARTIFACTS = fs::path(QD_TEST_ARTIFACTS_DIR) / "e2e";

struct GameOutcome {
    int exitCode = -1;
    std::string output;
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

struct Spawned {
    pid_t pid = -1;
    std::string log;
};

// Starts the program with `args`, its output (both streams) into a file, with
// `extraEnv` ("NAME=value") added to the environment.
Spawned spawnGame(const std::string& name, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv = {}) {
    fs::create_directories(ARTIFACTS);
    Spawned spawned;
    spawned.log = (ARTIFACTS / (name + ".log")).string();
    std::vector<std::string> words = {QD_PROGRAM_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, spawned.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&spawned.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) spawned.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

// Waits for a spawned program to end.
GameOutcome finishGame(const Spawned& spawned) {
    GameOutcome run;
    if (spawned.pid > 0) {
        int status = 0;
        ::waitpid(spawned.pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::ifstream in(spawned.log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

GameOutcome runGame(const std::string& name, const std::vector<std::string>& args,
                    const std::vector<std::string>& extraEnv = {}) {
    return finishGame(spawnGame(name, args, extraEnv));
}

Value readJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str());
}

fs::path freshFolder(const std::string& name) {
    const fs::path dir = ARTIFACTS / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

fs::path writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}

// The share of the loading bar's row that shows its green fill.
double barFill(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    // 1365 x 768 pixels: the bar is 400 units wide, centred, 10 units right,
    // near the bottom; a row just above its text.
    const int y = 682, left = 494, right = 890;
    int green = 0;
    for (int x = left; x < right; ++x) {
        const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        green += g > 120 && g > r + 40 && g > b + 60;
    }
    SDL_FreeSurface(s);
    return double(green) / (right - left);
}

TEST(GameRun, AFreshStartIsAnsweredLocallyAndPlaysLevelOneAndTheNextStartOpensTheMap) {
    const fs::path data = freshFolder("fresh-data");
    const fs::path startShot = ARTIFACTS / "loading-start.png";
    const fs::path endShot = ARTIFACTS / "loading-end.png";
    fs::remove(startShot);
    fs::remove(endShot);
    const fs::path script = writeFile(ARTIFACTS / "fresh-start.txt", "wait 0.02\nscreenshot " + startShot.string() +
                                                                           "\nwait 0.55\nscreenshot " + endShot.string() +
                                                                           "\n");
    const std::vector<std::string> common = {"--headless", "--size", "1365x768", "--data-dir", data.string(),
                                             "--language", "en", "--seed", "5", "--device-time-ms", "1700000000000"};
    auto args = common;
    args.insert(args.end(), {"--script", script.string(), "--run-seconds", "2"});
    GameOutcome first = runGame("fresh-start", args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.has("Init sent to the local store")) << first.output;
    EXPECT_TRUE(first.has("Init applied (answered locally, new player)"));
    EXPECT_TRUE(first.has("scene: minigameScene area1 level_1"));
    EXPECT_FALSE(first.has("incorrect init data"));

    // The start screen fills from nothing towards the end of its run.
    const double start = barFill(startShot), end = barFill(endShot);
    EXPECT_GE(start, 0) << "no screenshot " << startShot;
    EXPECT_LT(start, 0.1);
    EXPECT_GT(end, 0.6) << "past the common group, into the language file and the first scene";

    // The device now keeps the seeded state, no longer new.
    const Value progress = readJson(data / "gameProgress.json");
    ASSERT_TRUE(progress.isObject());
    EXPECT_EQ(progress.get("x_countries").size(), 9u);
    EXPECT_TRUE(progress.get("x_countries").get("area1").has("level_1"));
    EXPECT_EQ(progress.get("x_is_new"), Value(false));
    EXPECT_TRUE(progress.get("x_settings").isArray());
    EXPECT_EQ(progress.get("x_time").asInt(), 1700000000);

    auto again = common;
    again.insert(again.end(), {"--run-seconds", "1"});
    GameOutcome second = runGame("second-start", again);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.has("scene: mapScene area1")) << second.output;
    EXPECT_FALSE(second.has("scene: minigameScene"));
}

// The pixels of a PNG, row by row (empty when it cannot be read).
std::vector<Uint32> pixelsOf(const fs::path& png, int& w, int& h) {
    std::vector<Uint32> out;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    w = s->w;
    h = s->h;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + w);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(GameRun, DrawingOnlyTheCapturedFramesGivesTheScreenshotsOfDrawingEveryFrameWhole) {
    // The level's deal, its idle effects, a hover, a tap on the deck and the
    // card flying to the hand, captured along the way; once with every frame
    // drawn whole (as a window did), once drawing only what is captured and
    // only where it changed, and drawing every frame only where it changed.
    const std::vector<std::string> moments = {"dealing", "dealt", "hover", "drawn", "last"};
    auto run = [&](const std::string& mode, const std::vector<std::string>& drawing) {
        const fs::path dir = freshFolder("frames-" + mode);
        std::string script;
        const char* steps[] = {"wait 1.2\n", "wait 2.5\n", "move 640 320\nwait 0.7\n",
                               "tap 613 700\nwait 0.25\n"};
        for (int i = 0; i < 4; ++i) script += steps[i] + std::string("screenshot ") + (dir / (moments[i] + ".png")).string() + "\n";
        std::vector<std::string> args = {"--headless", "--size", "1365x768", "--data-dir", (dir / "data").string(),
                                         "--language", "en", "--seed", "5", "--device-time-ms", "1700000000000",
                                         "--script", writeFile(dir / "script.txt", script).string(),
                                         "--run-seconds", "6", "--screenshot", (dir / "last.png").string()};
        args.insert(args.end(), drawing.begin(), drawing.end());
        GameOutcome outcome = runGame("frames-" + mode, args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        return dir;
    };
    const fs::path every = run("every", {"--draw-every-frame", "--whole-frames"});
    const fs::path captured = run("captured", {});
    const fs::path changes = run("changes", {"--draw-every-frame"});
    for (const fs::path& dir : {captured, changes}) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(dir.filename().string() + " " + moment);
            int w = 0, h = 0, w2 = 0, h2 = 0;
            const auto expected = pixelsOf(every / (moment + ".png"), w, h);
            const auto got = pixelsOf(dir / (moment + ".png"), w2, h2);
            ASSERT_EQ(w, 1365);
            ASSERT_EQ(h, 768);
            ASSERT_EQ(w2, w);
            ASSERT_EQ(h2, h);
            std::size_t differing = 0, first = 0;
            for (std::size_t i = 0; i < expected.size(); ++i)
                if (expected[i] != got[i] && differing++ == 0) first = i;
            EXPECT_EQ(differing, 0u) << "first at (" << first % w << ", " << first / w << ")";
        }
    }
}

// The entries of the server's log of that request name.
std::vector<Value> logged(const Value& log, const std::string& name) {
    std::vector<Value> out;
    if (auto list = log.arrayPtr())
        for (const auto& entry : *list)
            if (entry.get("name").asString() == name) out.push_back(entry);
    return out;
}

int firstSeq(const Value& log, const std::string& name) {
    const auto entries = logged(log, name);
    return entries.empty() ? -1 : static_cast<int>(entries.front().get("seq").asInt());
}

bool startServer(qdtest::TestServer& server, std::string& error) {
    qdtest::TestServer::Options options;
    options.script = qdtest::TestServer::defaultScript();
    return server.start(options, error);
}

// The scripted Facebook of a logged-in player, written to `file`.
fs::path loggedInFacebook(const std::string& file) {
    return writeFile(ARTIFACTS / file,
                     R"({"supported": true, "loggedIn": true, "user": {"id": "100001", "accessToken": "fb-token-e2e"},
            "profile": {"id": "100001", "name": "Eve Tester", "gender": "female", "locale": "en_US"},
            "grantedPermissions": ["public_profile", "user_friends", "publish_actions"]})");
}

TEST(GameRun, ALoggedInPlayerPlaysAgainstTheServerAndFallsBackToTheDeviceWhileTheNetworkIsGone) {
    if (auto missing = qdtest::TestServer::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    qdtest::TestServer server;
    std::string error;
    ASSERT_TRUE(startServer(server, error)) << error;

    const fs::path data = freshFolder("server-data");
    const fs::path facebook = loggedInFacebook("facebook.json");
    // The console opens with its access character; its commands are typed.
    const fs::path script = writeFile(ARTIFACTS / "network-drop.txt",
                                      "wait 3\ntype `\ntype network off\nkey enter\nwait 1\n"
                                      "type addHardCurrency 5\nkey enter\nwait 1\n"
                                      "type network on\nkey enter\nwait 3\n");
    GameOutcome run = runGame("server-run",
                      {"--headless", "--data-dir", data.string(), "--language", "en", "--seed", "5", "--facebook",
                       "fake:" + facebook.string(), "--script", script.string(), "--run-seconds", "8"},
                      {"QD_API_URL=" + server.apiUrl(), "QD_CA_FILE=" + server.caFile()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.has("fb-token-e2e")) << "the access token is never logged";

    const Value log = server.requestLog();
    ASSERT_TRUE(log.isArray()) << run.output;
    // The session's Init: the player fields and the device's snapshot.
    const auto inits = logged(log, "Init");
    ASSERT_EQ(inits.size(), 1u) << log.toJsonText();
    const Value& form = inits[0].get("form");
    EXPECT_EQ(form.get("fb_id").asString(), "100001");
    EXPECT_EQ(form.get("fb_name").asString(), "Eve Tester");
    EXPECT_EQ(form.get("fb_gender").asString(), "female");
    EXPECT_EQ(form.get("fb_locale").asString(), "en_US");
    EXPECT_EQ(form.get("fb_at").asString(), "fb-token-e2e");
    EXPECT_TRUE(form.has("fb_request_ids"));
    EXPECT_EQ(form.get("fb_user_currency").asString(), "USD");
    for (const char* key : {"lpm", "scm", "hcm", "ohcd", "oscd", "llm"}) EXPECT_TRUE(form.has(key)) << key;
    EXPECT_EQ(form.get("mobile").asString(), "true");

    // Later requests carry the session the Init opened.
    const auto friends = logged(log, "GetFBGiftFriends");
    ASSERT_EQ(friends.size(), 1u) << log.toJsonText();
    EXPECT_TRUE(friends[0].get("session_ok").asBool());
    EXPECT_FALSE(friends[0].get("form").get("session_id").asString().empty());
    EXPECT_TRUE(run.has("scene: minigameScene area1 level_1")) << run.output;
    const auto start = logged(log, "StartLevel");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0].get("session_ok").asBool());

    // Offline: every facade bound anew to the device, which answers the
    // console's request; back online: a new session id and the merge.
    EXPECT_TRUE(run.has("network gone"));
    EXPECT_TRUE(run.has("request facade bound to the local store (REMOTE true, TEMPORAY_OFFLINE true)"));
    EXPECT_TRUE(logged(log, "SavePlayer").empty()) << "answered on the device";
    EXPECT_TRUE(run.has("network back"));
    const int ping = firstSeq(log, "Ping"), merge = firstSeq(log, "Merge");
    ASSERT_GE(ping, 0) << log.toJsonText();
    ASSERT_GT(merge, ping);
    const Value mergeEntry = log.at(static_cast<std::size_t>(merge));
    EXPECT_TRUE(mergeEntry.get("session_ok").asBool());
    // The Ping's new session id is the one the Merge carries.
    const std::string sidBefore = friends[0].get("form").get("session_id").asString();
    const std::string sidAfter = mergeEntry.get("form").get("session_id").asString();
    EXPECT_FALSE(sidAfter.empty());
    EXPECT_NE(sidAfter, sidBefore);
    EXPECT_EQ(server.state().get("sessions").asInt(), 1) << "one session, refreshed, not opened again";
    EXPECT_TRUE(mergeEntry.get("payload").get("llm").has("tZo")) << mergeEntry.toJsonText();
    EXPECT_EQ(mergeEntry.get("payload").get("hcm").asInt(), 105) << "the gold added offline is the device's";
}

TEST(GameRun, ALevelWonWhileTheServerDropsEveryReplyIsOnTheMapAtOnceSurvivesARestartAndReachesTheServerOnce) {
    if (auto missing = qdtest::TestServer::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    qdtest::TestServer server;
    std::string error;
    ASSERT_TRUE(startServer(server, error)) << error;

    const fs::path data = freshFolder("drop-data");
    const fs::path facebook = loggedInFacebook("facebook-drop.json");
    const fs::path mapShot = ARTIFACTS / "drop-map.png";
    const fs::path restartShot = ARTIFACTS / "drop-map-after-restart.png";
    fs::remove(mapShot);
    fs::remove(restartShot);
    const std::vector<std::string> common = {"--headless", "--size", "1365x768", "--data-dir", data.string(),
                                             "--language", "en", "--seed", "5", "--device-time-ms",
                                             "1700000000000", "--facebook", "fake:" + facebook.string(),
                                             "--run-seconds", "1"};
    const std::vector<std::string> env = {"QD_API_URL=" + server.apiUrl(), "QD_CA_FILE=" + server.caFile()};

    // The first level is won through the console and its outro closed, while
    // the server drops every reply for a minute from the level's start on.
    const fs::path script = writeFile(ARTIFACTS / "drop-win.txt",
                                      "wait 8\ntype `\ntype endGameWithStars win 3\nkey enter\nwait 6\n"
                                      "tap 1097 41\nwait 16\ntype `\nwait 1\nscreenshot " + mapShot.string() + "\n");
    auto args = common;
    args.insert(args.end(), {"--script", script.string()});
    const Spawned spawned = spawnGame("drop-win", args, env);
    ASSERT_GT(spawned.pid, 0);
    auto started = [&] { return !logged(server.requestLog(), "StartLevel").empty(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!started() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto windowEnd = std::chrono::steady_clock::now() + std::chrono::seconds(61);
    const bool windowOpened = started() &&
                              server.control(Value::object({{"cmd", "fault"}, {"drop", true}, {"seconds", 60}}));
    GameOutcome won = finishGame(spawned);
    ASSERT_TRUE(windowOpened) << won.output;
    ASSERT_EQ(won.exitCode, 0) << won.output;
    const auto level = won.output.find("scene: minigameScene area1 level_1");
    ASSERT_NE(level, std::string::npos) << won.output;
    EXPECT_NE(won.output.find("map: 3 of", level), std::string::npos)
        << "the map shows the won level's stars at once\n" << won.output;
    const auto finishes = logged(server.requestLog(), "LevelFinished");
    ASSERT_FALSE(finishes.empty());
    EXPECT_FALSE(finishes.front().get("fault").isNull()) << "won while the server dropped its replies";
    const Value kept = readJson(data / "gameProgress.json");
    EXPECT_EQ(kept.get("x_countries").get("area1").get("level_1").get("x_progress").get("sT"),
              Value::array({1, 1, 1}));

    // Started again once the server answers: the won level is still there,
    // and the server has it once.
    std::this_thread::sleep_until(windowEnd);
    const fs::path again = writeFile(ARTIFACTS / "drop-restart.txt", "wait 6\nscreenshot " + restartShot.string() + "\n");
    args = common;
    args.insert(args.end(), {"--script", again.string()});
    GameOutcome restarted = runGame("drop-restart", args, env);
    ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
    EXPECT_TRUE(restarted.has("map: 3 of")) << restarted.output;
    EXPECT_FALSE(restarted.has("scene: minigameScene")) << "no longer a new player: the map opens";
    const Value progress = readJson(data / "gameProgress.json");
    EXPECT_EQ(progress.get("x_countries").get("area1").get("level_1").get("x_progress").get("sT"),
              Value::array({1, 1, 1}));
    EXPECT_EQ(readJson(data / "purchasedItems.json").get("results"), Value::array()) << "delivered";

    const Value onServer = server.state().get("player").get("x_countries").get("area1").get("level_1");
    EXPECT_EQ(onServer.get("x_progress").get("sT"), Value::array({1, 1, 1})) << onServer.toJsonText();
    EXPECT_EQ(onServer.get("x_progress").get("ctr").asInt(), 1) << "counted once";
    const Value log = server.requestLog();
    std::map<std::string, int> applied;
    for (const auto& entry : *log.arrayPtr())
        if (entry.get("applied").asBool()) ++applied[entry.get("request_id").asString()];
    for (const auto& [id, times] : applied) EXPECT_EQ(times, 1) << "request " << id << " applied twice";
}

// A friend's face for the scripted pictures: a coloured square with two eyes.
void writeFace(const fs::path& file, std::uint32_t colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, colour | 0xFF000000u);
    for (int x : {18, 38}) {
        SDL_Rect eye{x, 22, 8, 8};
        SDL_FillRect(s, &eye, 0xFF202020u);
    }
    SDL_Rect mouth{20, 44, 24, 5};
    SDL_FillRect(s, &mouth, 0xFF802020u);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

// The social side against the loopback server with the scripted Facebook
// logged in and friends' pictures from files: the send-lives popup of the
// first map visit with the friends' pictures, the gift badge once a gift
// waits on the server (the count is polled every 30 s), the inbox whose
// accept raises the lives, kept over a restart, and a level's leaderboard
// with pictures; then the inbox of a player who is not logged in.
TEST(SocialRun, AGiftOnTheServerReachesTheBadgeAndItsAcceptedLifeIsKept) {
    if (auto missing = qdtest::TestServer::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    qdtest::TestServer server;
    std::string error;
    ASSERT_TRUE(startServer(server, error)) << error;
    ASSERT_TRUE(server.control(Value::object(
        {{"cmd", "patch"}, {"player", Value::object({{"e", 3}, {"x_notifications", Value::array()}})}})));
    const Value waitingGift = server.state().get("player").get("x_notifications");
    ASSERT_TRUE(waitingGift.isArray());

    const fs::path dir = freshFolder("social");
    const fs::path data = dir / "data", faces = dir / "faces";
    fs::create_directories(data);
    fs::create_directories(faces);
    // A returning player of the device with three lives, seen a minute ago
    // (no daily reward).
    {
        Value store = readJson(fs::path(QD_TEST_APP_DIR) / "localConfig.json");
        store.set("x_is_new", false);
        store.set("e", 3);
        store.set("lL", 1699999940);
        store.set("x_time", 1699999940);
        store.set("tTNR", 1700003000);  // the next life long after these runs
        writeFile(data / "gameProgress.json", store.toJsonText());
    }
    // The leaderboard rows' and the inbox's pictures by id, the send-lives
    // rows' by the address the server gives.
    const std::pair<const char*, std::uint32_t> friends[] = {{"100002", 0xE8A040}, {"100003", 0x60A0E0}};
    for (const auto& [id, colour] : friends) {
        for (int side : {45, 55})
            writeFace(faces / platform::pictures::FilePictureSource::fileNameOf(
                                  std::string("https://pictures.invalid/") + id + "/picture?type=square&height=" +
                                  std::to_string(side) + "&width=" + std::to_string(side)),
                      colour);
        writeFace(faces / platform::pictures::FilePictureSource::fileNameOf(std::string("https://pictures.invalid/") +
                                                                             id + ".png"),
                  colour);
    }
    const fs::path facebook = writeFile(
        dir / "facebook.json",
        R"({"supported": true, "loggedIn": true, "user": {"id": "100001", "accessToken": "fb-token-social"},
            "profile": {"id": "100001", "name": "Eve Tester", "gender": "female", "locale": "en_US"},
            "grantedPermissions": ["public_profile", "user_friends", "publish_actions"],
            "pictureHost": "https://pictures.invalid", "pictureFolder": ")" +
            faces.string() + "\"}");

    const std::string plateAt = e2e::plateCentre("area1", "level_1");
    ASSERT_FALSE(plateAt.empty());

    auto shot = [&](const char* name) { return "screenshot " + (ARTIFACTS / (std::string("social_") + name + ".png")).string() + "\n"; };
    // The send-lives popup's close button, the inbox's first accept button
    // and its close button, on the 1365-unit stage.
    const std::string script = "wait 12\n" + shot("send_lives") + "tap 1043 84\nwait 3\n" + shot("before_poll") +
                               "wait 75\n" + shot("badge") + "type `\ntype showPopup giftsPopup\nkey enter\ntype `\n" +
                               "wait 3\n" + shot("inbox") + "tap 852 219\nwait 4\n" + shot("accepted") +
                               "tap 1043 125\nwait 3\ntap " + plateAt + "\nwait 5\n" + shot("leaderboard");
    std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--language", "en", "--seed", "5",
                                     "--device-time-ms", "1700000000000", "--facebook", "fake:" + facebook.string(),
                                     "--script", writeFile(dir / "script.txt", script).string(), "--run-seconds", "1"};
    const std::vector<std::string> env = {"QD_API_URL=" + server.apiUrl(), "QD_CA_FILE=" + server.caFile()};
    const Spawned game = spawnGame("social", args, env);
    // A gift from Alice reaches the server once the session has started.
    bool started = false;
    for (int i = 0; i < 2000 && !started; ++i) {
        started = firstSeq(server.requestLog(), "Init") >= 0;
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(started);
    const Value gift = Value::object({{"_id", Value::object({{"$id", "notification-7"}})}, {"fbid", "100002"},
                                      {"sU", "user-2"}, {"dU", "user-1"}, {"ty", 4}, {"it", "shop-db-energy_pack_1"},
                                      {"itTy", 3}, {"na", "Alice Tester"}, {"x_action", 1}});
    ASSERT_TRUE(server.control(Value::object(
        {{"cmd", "patch"}, {"player", Value::object({{"x_notifications", Value::array({gift})}})}})));
    const GameOutcome run = finishGame(game);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Value log = server.requestLog();
    ASSERT_GE(firstSeq(log, "GetNotificationsCount"), 0);
    EXPECT_GT(firstSeq(log, "GetNotifications"), firstSeq(log, "GetNotificationsCount"));
    EXPECT_GE(firstSeq(log, "GetGiftFriends"), 0) << "the send-lives popup asked for the friends";
    const auto affect = logged(log, "AffectNotifications");
    ASSERT_EQ(affect.size(), 1u) << log.toJsonText();
    EXPECT_NE(affect[0].get("fields").toJsonText().find("notification-7"), std::string::npos);
    EXPECT_TRUE(server.state().get("player").get("x_notifications").size() == 0) << "accepted on the server";
    EXPECT_GE(firstSeq(log, "Leaderboards"), 0);
    EXPECT_EQ(readJson(data / "gameProgress.json").get("e").asInt(), 4) << "the accepted life is kept";
    for (const char* name : {"send_lives", "before_poll", "badge", "inbox", "accepted", "leaderboard"})
        EXPECT_TRUE(fs::exists(ARTIFACTS / (std::string("social_") + name + ".png"))) << name;

    // Again, not logged in (the local store answers): the life is still
    // there, and the inbox offers the Facebook login.
    const fs::path loggedOut = writeFile(dir / "facebook-out.json", R"({"supported": true, "loggedIn": false})");
    // The Facebook connect offer of the run's first map visit comes first;
    // its close button stands at its top right corner.
    const std::string again = "wait 10\n" + shot("connect_offer") + "tap 928 141\nwait 2\n" +
                              "type `\ntype showPopup giftsPopup\nkey enter\ntype `\nwait 3\n" + shot("inbox_logged_out");
    args = {"--headless", "--data-dir", data.string(), "--language", "en", "--seed", "5",
            "--device-time-ms", "1700000100000", "--facebook", "fake:" + loggedOut.string(),
            "--script", writeFile(dir / "again.txt", again).string(), "--run-seconds", "1"};
    const GameOutcome restarted = runGame("social-again", args, env);
    ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
    EXPECT_EQ(readJson(data / "gameProgress.json").get("e").asInt(), 4);
    EXPECT_TRUE(fs::exists(ARTIFACTS / "social_inbox_logged_out.png"));
}

}  // namespace
