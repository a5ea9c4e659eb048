// The end of unlimited lives after a purchase: for ever wins, timed periods
// run on from the later of now and the running end.
#include <gtest/gtest.h>

#include <cmath>

#include "quarryDeal/model/UnlimitedLivesPeriod.h"

namespace models_test {
namespace {

using quarryDeal::model::extendUnlimitedLives;
using quarryDeal::model::UNLIMITED_LIVES_FOREVER;

TEST(UnlimitedLivesPeriod, EndAfterAPurchase) {
    struct Case {
        double current, now, duration, expected;
    };
    const Case cases[] = {
        {0, 1000, 3600, 4600},                                  // none running: from now
        {500, 1000, 3600, 4600},                                // ended in the past: from now
        {9000, 1000, 3600, 12600},                              // running: extends the running end
        {UNLIMITED_LIVES_FOREVER, 1000, 3600, UNLIMITED_LIVES_FOREVER},  // for ever stays for ever
        {9000, 1000, UNLIMITED_LIVES_FOREVER, UNLIMITED_LIVES_FOREVER},  // for ever over timed
        {9000, 1000, 0, 9000},                                  // nothing bought
        {NAN, 1000, 3600, 4600},                                // a broken end reads as none
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(extendUnlimitedLives(c.current, c.now, c.duration), c.expected)
            << c.current << " " << c.now << " " << c.duration;
}

}  // namespace
}  // namespace models_test
