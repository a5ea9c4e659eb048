// The pre-level boosters and a killed program: a child process opens a
// level's intro on the real local progress store, switches two boosters on
// (one off and on again) and leaves by the close button or by PLAY and the
// level start; it is killed (SIGKILL) at a seeded moment: a frame or any
// stage of a store write. After each restart the stored coins, the
// booster counts and the silver difference for the merge agree: either
// nothing was paid, or (only after PLAY) both boosters were, in the coins and
// in the difference record alike. Logged in to Facebook the coins alone.
//
// QD_INTRO_KILL_RUNS sets the number of seeded moments (36 by default).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "LevelPopupsSupport.h"
#include "platform/core/Random.h"
#include "platform/store/Store.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/popups/MinigameIntroPopup.h"
#include "quarryDeal/view/popups/PopupBoosterView.h"

using namespace levelpopups_test;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::OfflineProgressManager;
using quarryDeal::model::Price;
using quarryDeal::view::MinigameIntroPopup;
using platform::store::Store;
using platform::store::Stores;

namespace {

constexpr int COINS = 500, DIFF = -30, PRICE = 100, BOOSTER_COUNT = 2;
const char* const INVENTORY = R"([{"ty": 1, "id": "b0", "c": 2}])";

class IntroKill : public LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        _dir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "intro-kill";
    }
    void TearDown() override {
        Store::setFlushHookForTests(nullptr);
        quarryDeal::manager::LeaderboardManager::resetForTests();
        quarryDeal::manager::SaveProgressManager::resetForTests();
        OfflineProgressManager::resetForTests();
        OfflineProgressManager::setFacebookLoginCheck(nullptr);
        Stores::resetForTests();
        GlobalConfig::softBoostersDefinition.clear();
        LevelPopupsTest::TearDown();
    }

    // The device's stores as the program left them; `loggedIn` for the next start.
    void openDevice(bool loggedIn) {
        quarryDeal::manager::LeaderboardManager::resetForTests();
        OfflineProgressManager::resetForTests();
        Stores::resetForTests();
        Stores::instance().setDataDirectory(_dir.string());
        OfflineProgressManager::setFacebookLoginCheck([loggedIn] { return loggedIn; });
        quarryDeal::manager::SaveProgressManager::resetForTests();
        GlobalConfig::REMOTE = false;
    }
    void freshDevice() {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        openDevice(false);
        auto& stores = Stores::instance();
        auto progress = stores.open("gameProgress");
        progress->set("sC", COINS);
        progress->set("hC", 20);
        progress->set("e", 5);
        progress->set("x_inventory", platform::Value::parse(INVENTORY));
        ASSERT_TRUE(progress->flush());
        auto purchases = stores.open("purchasedItems");
        purchases->set("sc", DIFF);
        ASSERT_TRUE(purchases->flush());
    }

    // The child's whole run; `killAt` counts frames and store-write stages.
    [[noreturn]] void child(bool loggedIn, bool play, long killAt) {
        long ticks = 0;
        std::vector<long> writes;
        auto tick = [&] {
            if (++ticks == killAt) ::raise(SIGKILL);
        };
        openDevice(loggedIn);
        Store::setFlushHookForTests([&](Store::FlushStage) {
            tick();
            writes.push_back(ticks);
            return true;
        });
        auto& store = OfflineProgressManager::getInstance();
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>("fb-me", "Me");
        GlobalConfig::player->setSoftCurrency(store.gameProgress().get("sC").asInt());
        GlobalConfig::player->setLives(5);
        GlobalConfig::softBoostersDefinition.clear();
        for (int i = 0; i < 4; ++i)
            GlobalConfig::softBoostersDefinition.push_back(std::make_shared<quarryDeal::model::Booster>(
                "soft_" + std::to_string(i), Price(PRICE, Price::SOFT_CURRENCY)));
        auto level = std::make_shared<quarryDeal::model::LevelDefinition>(
            platform::Value::array(), platform::Value::object({{"objectives", platform::Value::array({1, 0, 800, 0})}}));
        level->setLevelName("level_3");
        level->setCountryName("area1");
        level->setGlobalLevelNumber(3);
        auto run = [&](double seconds) {
            for (double t = 0; t < seconds - 1e-9; t += STEP) {
                tick();
                advance(STEP);
            }
        };

        auto popup = std::dynamic_pointer_cast<MinigameIntroPopup>(
            open(quarryDeal::config::PopupNames::MINIGAME_INTRO_POPUP,
                 platform::Value::object({{"levelDefinition", platform::Value::ref(level)}, {"lives", 5}}), 0));
        if (!popup) ::_exit(3);
        // The way the map starts a level on "ok".
        std::unique_ptr<quarryDeal::manager::SaveProgressManager> start;
        popup->addEventListener(
            quarryDeal::view::BasePopup::POPUP_HIDDEN,
            [&](platform::Event& e) {
                if (e.data().get("exit").asString() != "ok") return;
                GlobalConfig::player->setLives(4);
                start = std::make_unique<quarryDeal::manager::SaveProgressManager>();
                quarryDeal::command::support::sendStartLevel(*start, *level, platform::Value::array({"s0", "s1"}));
                store.saveSc(GlobalConfig::player->softCurrency());
            },
            ends.owner);
        run(1.5);
        const auto toggle = [&](int i) { tap(*popup->boosterViews()[static_cast<std::size_t>(i)]->toggle()); };
        toggle(0);
        run(0.4);
        toggle(1);
        run(0.4);
        toggle(1);
        run(0.3);
        toggle(1);
        run(0.4);
        tap(play ? *popup->okButton() : *popup->closeButton());
        run(1.0);
        std::ofstream out(_dir / "ticks");
        out << ticks;
        for (long w : writes) out << ' ' << w;
        out.close();
        ::_exit(0);
    }

    // The stores after a restart, checked against the two states allowed.
    void expectAgreement(bool loggedIn, bool play, bool finished) {
        openDevice(loggedIn);
        auto& store = OfflineProgressManager::getInstance();
        const platform::Value snapshot = store.getCurrentProgress();
        const long coins = snapshot.get("scm").asInt(), diff = snapshot.get("oscd").asInt();
        const bool paid = coins == COINS - 2 * PRICE;
        EXPECT_TRUE(paid || coins == COINS) << coins;
        EXPECT_EQ(diff, loggedIn || !paid ? DIFF : DIFF - 2 * PRICE) << "the difference record goes with the coins";
        if (paid) EXPECT_TRUE(play) << "paid without PLAY";
        if (finished) EXPECT_EQ(paid, play);
        EXPECT_EQ(store.gameProgress().get("x_inventory"), platform::Value::parse(INVENTORY));
        EXPECT_EQ(store.gameProgress().get("x_inventory").at(0).get("c").asInt(), BOOSTER_COUNT);
        EXPECT_FALSE(Stores::instance().open("purchasedItems")->has("x_sc_held")) << "the note is settled";
    }

    // Runs a child to its end: the number of moments it has and those that
    // are stages of its store writes.
    struct Moments {
        long count = 0;
        std::vector<long> writes;
    };
    Moments countMoments(bool loggedIn, bool play) {
        freshDevice();
        const pid_t pid = ::fork();
        if (pid == 0) child(loggedIn, play, -1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        expectAgreement(loggedIn, play, true);
        Moments m;
        std::ifstream in(_dir / "ticks");
        in >> m.count;
        for (long w; in >> w;) m.writes.push_back(w);
        return m;
    }

    // Kills a child at the moment and checks the stores after the restart.
    void killAndCheck(bool loggedIn, bool play, long killAt, long of) {
        SCOPED_TRACE("killed at moment " + std::to_string(killAt) + " of " + std::to_string(of) +
                     (play ? ", PLAY" : ", close") + (loggedIn ? ", logged in" : ""));
        freshDevice();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) child(loggedIn, play, killAt);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed";
        expectAgreement(loggedIn, play, false);
    }

    std::filesystem::path _dir;
};

TEST_F(IntroKill, AKillAtAnyMomentLeavesCoinsBoostersAndDifferenceRecordInAgreement) {
    const char* env = std::getenv("QD_INTRO_KILL_RUNS");
    const int runs = env ? std::max(1, std::atoi(env)) : 36;
    Moments moments[2][2];
    for (int loggedIn = 0; loggedIn < 2; ++loggedIn)
        for (int play = 0; play < 2; ++play) moments[loggedIn][play] = countMoments(loggedIn, play);
    ASSERT_GT(moments[0][1].count, 200) << "frames and writes of one run";
    ASSERT_FALSE(moments[0][1].writes.empty()) << "the level start writes the stores";

    // Every stage of every store write once, where a stop is most harmful.
    for (int loggedIn = 0; loggedIn < 2; ++loggedIn)
        for (int play = 0; play < 2; ++play)
            for (long at : moments[loggedIn][play].writes) {
                killAndCheck(loggedIn, play, at, moments[loggedIn][play].count);
                if (HasFailure()) return;
            }
    // And seeded moments anywhere in the run.
    auto& random = platform::Random::instance();
    random.seed(17);
    for (int n = 0; n < runs; ++n) {
        const bool loggedIn = n % 4 == 3, play = n % 2 == 1;
        const Moments& m = moments[loggedIn][play];
        killAndCheck(loggedIn, play, 1 + random.nextInt(m.count), m.count);
        if (HasFailure()) return;
    }
}

}  // namespace
