// Start-up over broken storage and a broken application folder: a data
// folder that cannot be written is told to the player once and the game goes
// on; a progress store of the wrong shape gives way to its last good copy; a
// seed that cannot be read ends the run as a failure instead of refreshing
// for ever.
#include "StartupFixture.h"

#include <algorithm>

#include "quarryDeal/view/popups/ErrorPopup.h"

namespace startup_test {
namespace {

using quarryDeal::view::ErrorPopup;

struct Opened {
    std::string name;
    Value data;
};

class StorageFaults : public StartupTest {
protected:
    // Records the popups opened; none is built.
    void recordPopups() {
        quarryDeal::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const Value& data, const std::string&) {
                opened.push_back({name, data});
                return nullptr;
            });
    }
    std::size_t openedWithLabel(const std::string& label) const {
        return static_cast<std::size_t>(std::count_if(opened.begin(), opened.end(), [&](const Opened& o) {
            return o.name == "errorPopup" && o.data.get("label").asString() == label;
        }));
    }
    std::vector<Opened> opened;
};

TEST_F(StorageFaults, AFolderThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    // A regular file where the data folder should be: no write succeeds, not even as root.
    std::ofstream(dataDir().parent_path() / "blocked") << "";
    platform::store::Stores::instance().setDataDirectory((dataDir().parent_path() / "blocked" / "data").string());
    recordPopups();
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    turn(5);
    ASSERT_EQ(openedWithLabel(GameManager::PROGRESS_NOT_SAVED_LABEL), 1u);
    const Opened& notice = *std::find_if(opened.begin(), opened.end(), [](const Opened& o) {
        return o.data.get("label").asString() == GameManager::PROGRESS_NOT_SAVED_LABEL;
    });
    EXPECT_TRUE(notice.data.get("unlocked").asBool()) << "its OK only closes it";
    EXPECT_EQ(notice.data.get(ErrorPopup::BUTTON_LABEL).asString(), "button_ok");

    // Later writes fail as well; the player is not told again.
    store().saveSc(77);
    store().saveE();
    turn(5);
    EXPECT_EQ(openedWithLabel(GameManager::PROGRESS_NOT_SAVED_LABEL), 1u);
    EXPECT_EQ(store().gameProgress().get("sC").asInt(), 77) << "the session keeps its progress in memory";
    EXPECT_EQ(platform::app::Application::instance().exitCode(), 0) << "the game can run";
}

TEST_F(StorageFaults, ProgressOfTheWrongShapeGivesWayToItsLastGoodCopy) {
    Value good = smallSeed();
    good.set("x_is_new", false);
    good.set("e", 3);
    good.set("sC", 345);
    std::ofstream(dataDir() / "gameProgress.json.last-good") << good.toJsonText();
    Value wrong = good.clone();
    wrong.set("x_countries", Value::array());
    wrong.set("sC", 1);
    writeStore(OfflineProgressManager::GAME_PROGRESS, wrong);
    platform::LogCapture log;
    startGame();
    ASSERT_TRUE(runUntil([&] { return firstSceneOpened(); }));
    EXPECT_EQ(player().lives(), 3);
    EXPECT_EQ(player().softCurrency(), 345);
    EXPECT_TRUE(log.contains("\"x_countries\" is not an object")) << log.joined();
    EXPECT_TRUE(fs::exists(dataDir() / "gameProgress.json.corrupt-1")) << "the unusable file is kept aside";
    EXPECT_TRUE(fs::exists(dataDir() / "gameProgress.json")) << "the restored progress is written back";
}

TEST_F(StorageFaults, ASeedThatCannotBeReadEndsTheRunAsAFailure) {
    std::ofstream(platform::app::Application::instance().appPath("./localConfig.json"), std::ios::trunc)
        << "{\"sC\": 1, broken";
    recordPopups();
    startGame();
    ASSERT_TRUE(runUntil([&] { return !opened.empty(); }));
    auto& app = platform::app::Application::instance();
    EXPECT_EQ(app.exitCode(), platform::app::Application::EXIT_CANNOT_RUN) << "however the run ends";
    EXPECT_FALSE(app.quitRequested()) << "the player reads the notice first";
    ASSERT_EQ(openedWithLabel(GameManager::GAME_FILES_BROKEN_LABEL), 1u);
    const Value& data = opened.back().data;
    EXPECT_EQ(data.get(ErrorPopup::BUTTON_LABEL).asString(), "button_quit");

    // Its button ends the program; nothing starts the session again.
    ASSERT_TRUE(data.get(ErrorPopup::ON_REFRESH).isFunction());
    data.get(ErrorPopup::ON_REFRESH).call();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), platform::app::Application::EXIT_CANNOT_RUN);
    turn(30);
    EXPECT_EQ(opened.size(), 1u) << "no second Init, no second popup";
}

}  // namespace
}  // namespace startup_test
