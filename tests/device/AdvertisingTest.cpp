/*
 * Checks when the advertising service agrees to start and show interstitials, and that the
 * signature stays out of the log. Cases use either the default service, which follows the device
 * maker set on the Application, or a RecordingAdvertising double with a chosen platform flag.
 * Starting comes first: showing an interstitial succeeds only after start has been accepted.
 */
#include "DeviceTestSupport.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/core/Log.h"

using platform::LogCapture;
using platform::Value;
using namespace platform::ads;

namespace {

const std::string APP_ID = "0123456789abcdef01234567";
const std::string SIGNATURE = "0123456789abcdef0123456789abcdef01234567";

class AdvertisingTest : public DeviceTest {
protected:
    // The service is shared by the whole process, so an installed double would otherwise carry
    // over into the next case. The base TearDown must still be called, as it resets the device
    // state and removes the folder.
    void TearDown() override {
        AdvertisingService::resetForTests();
        DeviceTest::TearDown();
    }
};

TEST_F(AdvertisingTest, TheDesktopServiceNeverStartsAndShowsNothing) {
    LogCapture log;
    auto& ads = AdvertisingService::instance();
    EXPECT_FALSE(ads.isAndroid());
    EXPECT_FALSE(ads.start(APP_ID, SIGNATURE));
    EXPECT_FALSE(ads.isStarted());
    EXPECT_FALSE(ads.cacheInterstitial());
    EXPECT_FALSE(ads.showInterstitial());
    EXPECT_TRUE(log.contains("not started"));
}

TEST_F(AdvertisingTest, StartsOnlyOnAndroidWithBothSettings) {
    struct Case {
        const char* appId;
        const char* signature;
        bool starts;
    };
    for (const Case& c : {Case{"", "", false}, Case{APP_ID.c_str(), "", false}, Case{"", SIGNATURE.c_str(), false},
                          Case{APP_ID.c_str(), SIGNATURE.c_str(), true}}) {
        // A new double for each row, so that a start accepted in one row cannot make a later row
        // look started.
        auto ads = std::make_shared<RecordingAdvertising>(true);
        AdvertisingService::setInstance(ads);
        LogCapture log;
        EXPECT_EQ(AdvertisingService::instance().start(c.appId, c.signature), c.starts);
        EXPECT_EQ(ads->showInterstitial(AdvertisingService::LEVEL_COMPLETE), c.starts);
        EXPECT_FALSE(log.contains(SIGNATURE));
    }
}

TEST_F(AdvertisingTest, DesktopServiceFollowsTheDeviceMaker) {
    // Must come before start, which decides by the maker's text whether this counts as an Android
    // device.
    setMaker("Pixel Android");
    LogCapture log;
    auto& ads = AdvertisingService::instance();
    EXPECT_TRUE(ads.start(APP_ID, SIGNATURE));
    EXPECT_TRUE(ads.showInterstitial());
    EXPECT_FALSE(log.contains(SIGNATURE));
}

TEST_F(AdvertisingTest, TheRecordingDoubleRecordsEveryCall) {
    RecordingAdvertising ads(false);
    ads.start(APP_ID, SIGNATURE);
    ads.showInterstitial();
    ads.setAndroid(true);
    ads.start(APP_ID, SIGNATURE);
    ads.cacheInterstitial("Level Complete");
    ads.showInterstitial("Level Complete");

    // Refused calls are recorded too: start and showInterstitial before setAndroid(true), then
    // three more, make five. Index 4 is therefore the last showInterstitial.
    ASSERT_EQ(ads.calls().size(), 5u);
    EXPECT_EQ(ads.calls()[0].method, "start");
    EXPECT_EQ(ads.calls()[0].args, Value::object({{"appId", APP_ID}, {"signature", SIGNATURE}}));
    EXPECT_EQ(ads.callCount("showInterstitial"), 2u);
    EXPECT_EQ(ads.calls()[4].args.get("location").asString(), "Level Complete");
    EXPECT_TRUE(ads.isStarted());
}

}  // namespace
