/*
 * Tests the on-disk life of the key-value stores against a real temporary folder: round trips,
 * names, damaged files, interrupted writes and the choice of data folder. A typical test opens a
 * store through the Stores singleton, changes and flushes it, then calls reopenAll to act out a
 * new program start and checks what was read back from disk. The flush hook and the Stores
 * registry are process-wide, so the fixture clears both after each test. Damage is made by writing
 * raw bytes over the store file, and crashes by a forked child that kills itself at a chosen flush
 * stage.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::Value;
using platform::store::Store;
using platform::store::Stores;

namespace {

// Binary mode returns the exact bytes, so damaged content can be compared unchanged. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content. The stream closes when the function returns, so the bytes are in the
// file before a test opens the store.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // path may be copied to dir only after the call.
        std::string tmpl = (fs::temp_directory_path() / "qd-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        reopenAll();
    }
    void TearDown() override {
        // The hook is static and would otherwise fire in the flushes of the next test.
        Store::setFlushHookForTests(nullptr);
        Stores::resetForTests();
        // With an error code, a failed clean-up is ignored rather than thrown out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A fresh start of the program: nothing open, same data folder.
    void reopenAll() {
        // Changes that were not flushed do not reach the reopened store. Store pointers a test
        // still holds stay valid but are no longer what open returns.
        Stores::resetForTests();
        Stores::instance().setDataDirectory(dir.string());
    }
    std::shared_ptr<Store> open(const std::string& name) { return Stores::instance().open(name); }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting lets tests compare the full list,
        // which also reveals leftover files.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// The content is picked for the round trip: "area2" stands before "area1", so sorted keys would
// show, and there are a fraction, a null, an empty object and an empty list.
Value sampleProgress() {
    return Value::parse(R"({"x_countries":{"area2":{"level_1":{"x_no":1}},"area1":{}},"sC":120,"uEU":1700000000.5,)"
                        R"("x_is_new":true,"lBlocking":[{"areaID":"area1","userID":null,"invitesAcceptedUIDs":[]}]})");
}

TEST_F(StoreTest, SameNameGivesSameStoreAndReopenAfterFlushGivesSameValue) {
    auto a = open("gameProgress");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, open("gameProgress"));
    EXPECT_TRUE(a->data().isObject());
    EXPECT_EQ(a->data().size(), 0u);

    Value progress = sampleProgress();
    for (const auto& key : progress.keys()) a->set(key, progress.get(key));
    a->data()["sC"] = 130;  // changed in place through the shared object
    ASSERT_TRUE(a->flush());
    a->set("e", 5);  // not flushed: lost at the next start

    reopenAll();
    auto b = open("gameProgress");
    ASSERT_TRUE(b);
    // Holding the old pointer keeps its address in use, so a differing pointer proves that a new
    // store was made.
    EXPECT_NE(a, b);
    // The local value still holds 120, while the store was changed to 130 before its flush.
    progress.set("sC", 130);
    EXPECT_EQ(b->data(), progress);
    EXPECT_EQ(b->data().toJsonText(), progress.toJsonText());  // key order and number forms kept
    EXPECT_FALSE(b->has("e"));
    // A first flush replaces nothing, so there is no last good copy, and no temporary file
    // remains.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"gameProgress.json"});
}

TEST_F(StoreTest, ClearEmptiesTheStoreOnFlush) {
    auto s = open("purchasedItems");
    s->set("hc", 3);
    ASSERT_TRUE(s->flush());
    s->clear();
    ASSERT_TRUE(s->flush());
    reopenAll();
    EXPECT_EQ(open("purchasedItems")->data().size(), 0u);
}

TEST_F(StoreTest, BadNamesAreRefused) {
    for (const char* good : {"gameProgress", "purchasedItems", "PLAYER", "myPurchases", "a_b-9"})
        EXPECT_TRUE(Stores::isValidName(good)) << good;
    // The explicit length of 5 keeps the null byte inside the name; without it the string would
    // end at "nul" and be a valid name.
    const std::string bad[] = {"", ".", "..", "../escape", "a/b", "/etc/passwd", "a.json", "name with space",
                               std::string("nul\0x", 5), std::string(65, 'a'), "\xc3\xa4"};
    for (const auto& name : bad) {
        LogCapture log;
        EXPECT_EQ(open(name), nullptr) << name;
        EXPECT_TRUE(log.contains("bad name")) << name;
    }
    EXPECT_TRUE(filesInDir().empty());
}

// The content is a std::string because one case holds a null byte, at which a C string would end.
struct CorruptCase {
    const char* label;
    std::string content;
};

TEST_F(StoreTest, CorruptFileIsKeptAsideAndTheStoreOpensEmpty) {
    const CorruptCase cases[] = {
        {"truncated", R"({"sC": 12, "x_countr)"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"binary", std::string("\0\xff\xfe", 3)},
    };
    // The folder is not emptied between cases, so the aside copies add up: the first case expects
    // corrupt-1, the fourth corrupt-4.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ++n;
        const fs::path file = dir / "PLAYER.json";
        writeFile(file, c.content);
        reopenAll();
        LogCapture log;
        auto s = open("PLAYER");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->data().size(), 0u);
        EXPECT_TRUE(s->openedFromCorruptFile());
        // Every earlier copy stays: a new one never overwrites an old one.
        const fs::path kept = dir / ("PLAYER.json.corrupt-" + std::to_string(n));
        EXPECT_EQ(s->corruptCopyPath(), kept.string());
        EXPECT_EQ(readFile(kept), c.content);
        EXPECT_TRUE(log.contains("PLAYER")) << log.joined();
        EXPECT_TRUE(log.contains(kept.string())) << log.joined();
        // The damaged file is moved, not copied, which leaves its name free for the next flush.
        EXPECT_FALSE(fs::exists(file));

        s->set("sL", "de_DE");
        // Nothing stands at the file's name during this flush, so no last good copy arises. That
        // is why the next case opens empty instead of being restored.
        ASSERT_TRUE(s->flush());
        reopenAll();
        EXPECT_EQ(open("PLAYER")->get("sL").asString(), "de_DE");
    }
}

TEST_F(StoreTest, UnreadableFileIsKeptAside) {
    fs::create_directory(dir / "gameProgress.json");  // opens, but cannot be read
    LogCapture log;
    auto s = open("gameProgress");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->openedFromCorruptFile());
    EXPECT_TRUE(fs::is_directory(dir / "gameProgress.json.corrupt-1"));
    EXPECT_TRUE(log.contains("cannot be used")) << log.joined();
    EXPECT_TRUE(s->flush());
}

// A child process changes the store and is killed by SIGKILL at `stage` of
// its flush.
void killedFlush(Store::FlushStage stage, const std::shared_ptr<Store>& s) {
    // The child works on its own copy of the memory: neither the value 999 nor the hook reaches
    // the parent, whose store stays as it was.
    pid_t pid = ::fork();
    if (pid == 0) {
        s->set("sC", 999);
        s->set("added", Value::array({1, 2}));
        Store::setFlushHookForTests([stage](Store::FlushStage at) {
            // SIGKILL cannot be caught, so no destructor or clean-up code runs and the disk stays
            // exactly as it was at this stage.
            if (at == stage) ::raise(SIGKILL);
            return true;
        });
        s->flush();
        ::_exit(0);  // not reached
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Also proves that the stage was reached: a flush that never got there would let the child
    // exit normally with 0.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(StoreTest, FlushKilledBeforeTheRenameLeavesTheOldContentWhole) {
    auto s = open("gameProgress");
    Value old = sampleProgress();
    for (const auto& key : old.keys()) s->set(key, old.get(key));
    ASSERT_TRUE(s->flush());
    const std::string oldText = readFile(dir / "gameProgress.json");

    // The new content is complete in the temporary file, but the store's own name still refers to
    // the old file.
    killedFlush(Store::FlushStage::TempWritten, s);
    EXPECT_EQ(readFile(dir / "gameProgress.json"), oldText);

    reopenAll();
    auto again = open("gameProgress");
    EXPECT_EQ(again->data(), old);
    EXPECT_FALSE(again->openedFromCorruptFile());
    // The killed flush's temporary file is cleared away on open.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"gameProgress.json"});

    // Killed right after the rename: the new content is there, whole.
    killedFlush(Store::FlushStage::Renamed, again);
    reopenAll();
    EXPECT_EQ(open("gameProgress")->get("sC").asInt(), 999);
    EXPECT_EQ(open("gameProgress")->get("added").size(), 2u);
}

TEST_F(StoreTest, FailedFlushReportsFailureAndKeepsBothCopies) {
    auto s = open("purchasedItems");
    s->set("sc", 10);
    ASSERT_TRUE(s->flush());
    s->set("sc", 20);
    // Returning false from the hook makes the flush fail at that stage, with the process alive to
    // clean up after itself.
    Store::setFlushHookForTests([](Store::FlushStage at) { return at != Store::FlushStage::TempWritten; });
    LogCapture log;
    EXPECT_FALSE(s->flush());
    EXPECT_TRUE(log.contains("is unchanged")) << log.joined();
    EXPECT_EQ(s->get("sc").asInt(), 20);  // memory keeps the change for the next flush
    // The temporary file is gone, and no last good copy was made although an earlier file existed:
    // the failure came before that step.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"purchasedItems.json"});
    Store::setFlushHookForTests(nullptr);

    reopenAll();
    auto reopened = open("purchasedItems");
    EXPECT_EQ(reopened->get("sc").asInt(), 10);
}

TEST_F(StoreTest, FlushCreatesTheDataFolder) {
    Stores::resetForTests();
    Stores::instance().setDataDirectory((dir / "nested" / "deeper").string());
    auto s = open("myPurchases");
    s->set("k", "v");
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(fs::exists(dir / "nested" / "deeper" / "myPurchases.json"));
}

// ------------------------------------------------------------ the last good copy

// The shape a progress store needs here: "x_countries" an object of objects, "sC" a number.
const auto progressShape = platform::store::fieldKinds(
    {{"x_countries", platform::store::FieldKind::Record, true}, {"sC", platform::store::FieldKind::Number}});

TEST_F(StoreTest, UnusableFileGivesWayToTheLastGoodCopy) {
    struct Case {
        const char* label;
        std::string content;
    };
    // The three middle cases from the list to the text are valid JSON objects, which only the
    // shape check turns down; the others fail without it.
    const Case cases[] = {
        {"truncated", R"({"sC": 12, "x_countr)"},
        {"not an object", "[1, 2, 3]"},
        {"a list for an object", R"({"sC": 12, "x_countries": []})"},
        {"an area that is no object", R"({"sC": 12, "x_countries": {"area1": 3}})"},
        {"a text for a number", R"({"sC": "12"})"},
        {"binary", std::string("\0\xff\xfe", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Copies left by the previous case would break the check that the first flush keeps none.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        reopenAll();
        // The check has to be in place before open, which is where the file is read and judged.
        Stores::instance().setShapeCheck("gameProgress", progressShape);
        auto s = open("gameProgress");
        s->set("sC", 1);
        ASSERT_TRUE(s->flush());
        EXPECT_FALSE(fs::exists(s->lastGoodCopyPath())) << "nothing earlier to keep";
        s->set("sC", 2);
        ASSERT_TRUE(s->flush());
        EXPECT_EQ(Value::parse(readFile(s->lastGoodCopyPath())).get("sC").asInt(), 1) << "the replaced file";

        writeFile(dir / "gameProgress.json", c.content);
        reopenAll();
        Stores::instance().setShapeCheck("gameProgress", progressShape);
        LogCapture log;
        auto again = open("gameProgress");
        EXPECT_TRUE(again->restoredFromLastGoodCopy());
        // The first flush wrote 1, the second kept that 1 as the copy and wrote 2, then the damage
        // replaced the 2. Restoring therefore goes back one write.
        EXPECT_EQ(again->get("sC").asInt(), 1);
        EXPECT_EQ(readFile(again->corruptCopyPath()), c.content) << "the unusable file is kept aside";
        EXPECT_TRUE(log.contains("last good copy")) << log.joined();

        // The next write puts the restored content back in place; the copy stays.
        again->set("sC", 3);
        ASSERT_TRUE(again->flush());
        reopenAll();
        EXPECT_EQ(open("gameProgress")->get("sC").asInt(), 3);
        // The damaged file had been moved aside, so this flush replaced nothing and the copy still
        // holds 1.
        EXPECT_EQ(Value::parse(readFile(dir / "gameProgress.json.last-good")).get("sC").asInt(), 1);
    }
}

TEST_F(StoreTest, BrokenFileAndBrokenCopyStartEmptyAndKeepBoth) {
    writeFile(dir / "PLAYER.json", "{");
    // Valid JSON, but not an object, so the copy is refused even without a shape check. The main
    // file is set aside first and gets number 1, the copy number 2.
    writeFile(dir / "PLAYER.json.last-good", "[]");
    LogCapture log;
    auto s = open("PLAYER");
    EXPECT_FALSE(s->restoredFromLastGoodCopy());
    EXPECT_EQ(s->data().size(), 0u);
    EXPECT_EQ(readFile(dir / "PLAYER.json.corrupt-1"), "{");
    EXPECT_EQ(readFile(dir / "PLAYER.json.corrupt-2"), "[]");
    EXPECT_TRUE(log.contains("starts empty")) << log.joined();
}

TEST_F(StoreTest, FlushKilledBetweenTheCopyAndTheRenameLeavesTheOldContent) {
    auto s = open("gameProgress");
    s->set("sC", 1);
    ASSERT_TRUE(s->flush());
    s->set("sC", 2);
    ASSERT_TRUE(s->flush());
    // Killed once the temporary file is written: the copy is not touched yet.
    killedFlush(Store::FlushStage::TempWritten, s);
    reopenAll();
    auto again = open("gameProgress");
    EXPECT_EQ(again->get("sC").asInt(), 2);
    EXPECT_FALSE(again->restoredFromLastGoodCopy());
    // Had the copy been renewed before this stage, it would hold 2, the content of the file about
    // to be replaced.
    EXPECT_EQ(Value::parse(readFile(dir / "gameProgress.json.last-good")).get("sC").asInt(), 1);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"gameProgress.json", "gameProgress.json.last-good"}));
}

// ------------------------------------------------------------ a folder that cannot be written

TEST_F(StoreTest, FirstFailedWriteOfTheSessionIsToldOnce) {
    // A regular file where the folder should be: no write can succeed, not even as root.
    writeFile(dir / "blocked", "");
    Stores::resetForTests();
    // Opening still works here; the folder is needed only once a flush tries to write.
    Stores::instance().setDataDirectory((dir / "blocked" / "data").string());
    std::vector<std::string> told;
    auto progress = open("gameProgress");
    auto player = open("PLAYER");
    progress->set("sC", 5);
    // Failed before anyone listens: told to the first listener.
    EXPECT_FALSE(progress->flush());
    Stores::instance().setWriteFailureListener(
        [&](const std::string& store, const std::string& why) { told.push_back(store + ": " + why); });
    EXPECT_FALSE(progress->flush());
    EXPECT_FALSE(player->flush());
    // Three flushes failed across two stores, yet there is one message: the limit holds for the
    // whole session, not per store.
    ASSERT_EQ(told.size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the message stays free to vary.
    EXPECT_EQ(told[0].rfind("gameProgress: cannot create", 0), 0u) << told[0];
    EXPECT_TRUE(Stores::instance().hadWriteFailure());
    EXPECT_EQ(progress->get("sC").asInt(), 5) << "the session goes on from memory";
}

TEST(StoreDataDirectory, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve only to tell whether a variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Stores::defaultDataDirectory(), "/data/xdg/quarryDeal");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Stores::defaultDataDirectory(), "/home/player/.local/share/quarryDeal");
    // No else is needed: the test has already unset this variable, whereas HOME was set and must
    // be unset if it was absent before.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
