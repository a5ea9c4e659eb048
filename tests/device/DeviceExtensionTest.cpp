/*
 * Exercises the simulated device: network state, system bars and local notifications. The fixture
 * supplies a fixed clock and a private store folder, and restart() stands for a new run of the
 * program on the same folder. Events are gathered into lists by listen(), so a case registers
 * first, acts, and then compares what arrived. Notification cases check both the list in memory
 * and the one on disk.
 */
#include "DeviceTestSupport.h"
#include "platform/core/Log.h"

using platform::Value;
using platform::device::DeviceExtension;
using platform::device::LocalNotifications;

namespace {

TEST_F(DeviceTest, NetworkChangesRaiseOneEventEach) {
    auto& dev = DeviceExtension::instance();
    EXPECT_TRUE(dev.isSupported());
    EXPECT_TRUE(dev.isReachable());
    auto& changes = listen(dev, DeviceExtension::NETWORK_CHANGE);

    dev.setStartReachable(false);  // the start state ("--offline"): nobody is told
    EXPECT_FALSE(dev.isReachable());
    EXPECT_TRUE(changes.empty());

    // Four calls give three events: repeating setReachable(true) changes nothing and stays silent,
    // while going from ethernet to wifi is reported although reachability stays true.
    dev.setReachable(true);
    dev.setReachable(true);
    dev.setNetworkType(DeviceExtension::NETWORK_WIFI);  // one connected type to another
    dev.setReachable(false);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], Value::object({{"type", "ethernet"}, {"reachable", true}}));
    EXPECT_EQ(changes[1], Value::object({{"type", "wifi"}, {"reachable", true}}));
    EXPECT_EQ(changes[2], Value::object({{"type", "none"}, {"reachable", false}}));
}

TEST_F(DeviceTest, NetworkConsoleCommand) {
    struct Case {
        const char* argument;
        bool accepted;
        const char* type;
    };
    // The rows run in order on one device, so each depends on the state left before it. The
    // refused "satellite" must leave the type at mobile, as set by an earlier row.
    const Case cases[] = {
        {"off", true, "none"},    {"online", true, "ethernet"}, {"offline", true, "none"},
        {"mobile", true, "mobile"}, {"", true, "mobile"},       {"satellite", false, "mobile"},
    };
    auto& dev = DeviceExtension::instance();
    for (const auto& c : cases) {
        EXPECT_EQ(dev.runNetworkCommand(c.argument), c.accepted) << c.argument;
        EXPECT_EQ(dev.networkType(), c.type) << c.argument;
    }
}

TEST_F(DeviceTest, SystemBarsAndImmersiveModeActOnlyOnAndroid) {
    for (const char* maker : {"Linux", "Samsung Android 13", "android"}) {
        setMaker(maker);
        // Creates the device anew once the maker is set. The Application is not reset by
        // restart(), so the maker's text survives it.
        auto& dev = restart();
        // The search is case-sensitive, so the lower-case "android" counts as not Android.
        bool android = std::string(maker).find("Android") != std::string::npos;
        EXPECT_EQ(dev.isAndroid(), android) << maker;
        EXPECT_EQ(dev.hideSystemBars(), android) << maker;
        EXPECT_EQ(dev.enterImmersiveMode(), android) << maker;
        EXPECT_EQ(dev.systemBarsHidden(), android) << maker;
        EXPECT_EQ(dev.isImmersive(), android) << maker;
    }
}

class NotificationTest : public DeviceTest {
protected:
    LocalNotifications& notes() { return DeviceExtension::instance().notifications(); }
    // What the store on disk holds, as a test or a later run reads it.
    Value stored() {
        // Drops the open stores and reads the folder again, so the result shows what was really
        // written. The DeviceExtension is left alone and keeps its list in memory.
        platform::store::Stores::resetForTests();
        platform::store::Stores::instance().setDataDirectory(dir.string());
        return platform::store::Stores::instance().open(LocalNotifications::STORE_NAME)->get("scheduled");
    }
};

// Id 1000 is scheduled twice but listed once, with the later time. It comes after id 7 although it
// was scheduled first, so the list does not simply follow the order of the calls.
TEST_F(NotificationTest, SchedulingAnIdAgainReplacesItAndTheStoreListsThePending) {
    platform::LogCapture log;
    notes().schedule(1000, NOW + 60'000, "FullLives", "You have full lives");
    notes().scheduleAfter(7, 5'000, "Other", "text");
    notes().schedule(1000, NOW + 120'000, "FullLives", "You have full lives");

    auto pending = notes().scheduled();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 7);
    EXPECT_EQ(pending[0].fireAtMs, NOW + 5'000);
    EXPECT_EQ(pending[1].id, 1000);
    EXPECT_EQ(pending[1].fireAtMs, NOW + 120'000);
    EXPECT_TRUE(log.contains("#1000"));

    Value list = stored();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(1), Value::object({{"id", 1000},
                                         {"fireAt", NOW + 120'000},
                                         {"title", "FullLives"},
                                         {"message", "You have full lives"}}));
}

TEST_F(NotificationTest, CancelByIdAndCancelAll) {
    notes().schedule(1000, NOW + 60'000, "a", "b");
    notes().schedule(2, NOW + 60'000, "c", "d");
    EXPECT_TRUE(notes().cancel(1000));
    // The second cancel finds nothing left under that id and reports it by returning false.
    EXPECT_FALSE(notes().cancel(1000));
    EXPECT_FALSE(notes().find(1000).has_value());
    EXPECT_TRUE(notes().find(2).has_value());
    EXPECT_EQ(stored().size(), 1u);
    notes().cancelAll();
    EXPECT_TRUE(notes().scheduled().empty());
    EXPECT_EQ(stored().size(), 0u);
}

// Registration and pending entries are read back from the store. At NOW + 20 s the entry due at 10
// s is past and gets dropped, also on disk, while the one due at 99 s remains.
TEST_F(NotificationTest, PendingNotificationsOutliveTheRunAndPastOnesAreDropped) {
    notes().registerForNotifications();
    notes().schedule(1, NOW + 10'000, "soon", "");
    notes().schedule(2, NOW + 99'000, "later", "");

    // The clock has to move before restart(), because at NOW neither entry would be past when the
    // new run loads them.
    platform::Time::setDeviceNowMs(NOW + 20'000);  // the game was closed meanwhile
    auto& dev = restart();
    EXPECT_TRUE(dev.notifications().isRegistered());
    auto pending = dev.notifications().scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 2);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(NotificationTest, DueNotificationsArriveWhileTheGameRuns) {
    // Both references stay valid because listen() appends to a deque, which does not move its
    // existing elements; a vector could.
    auto& received = listen(notes(), LocalNotifications::NOTIFICATION_RECEIVED);
    auto& selected = listen(notes(), LocalNotifications::NOTIFICATION_SELECTED);
    notes().schedule(1000, NOW + 60'000, "FullLives", "You have full lives");
    notes().schedule(5, NOW + 90'000, "x", "y");

    // The main loop's frames check for due ones.
    auto& app = platform::app::Application::instance();
    // One millisecond short of the due time nothing arrives; at exactly 60,000 ms it does, so the
    // limit is inclusive. Delivery happens in runFrame, after the clock has moved.
    platform::Time::advance(59'999);
    app.runFrame(1.0 / 60);
    EXPECT_TRUE(received.empty());
    platform::Time::advance(1);
    app.runFrame(1.0 / 60);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].get("id").asInt(), 1000);
    EXPECT_EQ(received[0].get("message").asString(), "You have full lives");
    EXPECT_FALSE(notes().find(1000).has_value());

    // Selecting works before the due time: id 5 is due at 90 s and the clock stands at 60 s. It
    // also removes the entry, so a second select returns false and raises no event.
    EXPECT_TRUE(notes().select(5));
    EXPECT_FALSE(notes().select(5));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].get("id").asInt(), 5);
    EXPECT_EQ(stored().size(), 0u);
}

TEST_F(NotificationTest, UnreadableStoredEntriesAreSkipped) {
    auto store = platform::store::Stores::instance().open(LocalNotifications::STORE_NAME);
    // The first entry has text where the id number belongs and the second is not an object, so
    // both are skipped. The third lacks a message but is still accepted, so that field is optional
    // when loading.
    store->set("scheduled", Value::array({Value::object({{"id", "x"}}), 17,
                                          Value::object({{"id", 3}, {"fireAt", NOW + 1'000}, {"title", "t"}})}));
    // The entries must be on disk before restart() drops the open stores, since the new run reads
    // them from the folder.
    ASSERT_TRUE(store->flush());
    auto& dev = restart();
    auto pending = dev.notifications().scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 3);
    EXPECT_EQ(pending[0].title, "t");
}

}  // namespace
