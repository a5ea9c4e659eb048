/*
 * Opens popups by name, records how each one ends and draws the stage to PNG files, all on a clock
 * that moves only when the test advances it.
 */
#include <filesystem>

#include "LevelPopupsSupport.h"
#include "support/StageShot.h"

namespace levelpopups_test {

void LevelPopupsTest::TearDown() {
    ends.owner.reset();
    ScreensTest::TearDown();
}

std::shared_ptr<quarryDeal::view::BasePopup> LevelPopupsTest::open(const std::string& name, const platform::Value& data,
                                                                   double seconds) {
    auto popup = make(name, data);
    if (!popup) return nullptr;
    ends.watch(*popup, clock);
    add(popup);
    advance(seconds);
    return popup;
}

void LevelPopupsTest::tapAndSettle(const platform::display::DisplayObject& object) {
    tap(object);
    advance(0.6);
}

const screens_test::HiddenLog::Entry& LevelPopupsTest::endOf() const {
    // The empty entry keeps the returned reference valid when no popup has ended, so a failed
    // count is reported without reading the front of an empty list.
    static const screens_test::HiddenLog::Entry none{{}, {}, -1};
    EXPECT_EQ(ends.entries.size(), 1u);
    return ends.entries.empty() ? none : ends.entries.front();
}

void LevelPopupsTest::shoot(const std::string& name, int width) {
    support::writeStageShot(*stage(), std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / ("levelpopups_" + name + ".png"),
                            width);
}

}  // namespace levelpopups_test
