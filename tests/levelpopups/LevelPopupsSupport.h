// Fixture of the level popups' tests: the screens fixture, popups opened on
// the default layer and run until shown, their ends recorded, button taps,
// and headless pictures kept among the test artefacts.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "screens/ScreensTestSupport.h"

namespace levelpopups_test {

class LevelPopupsTest : public screens_test::ScreensTest {
protected:
    void TearDown() override;

    // Made by the factory, added to the default layer and shown (drop-in done).
    std::shared_ptr<quarryDeal::view::BasePopup> open(const std::string& name, const platform::Value& data = {});
    // Taps the object and runs the popup's way out to its end.
    void tapAndSettle(const platform::display::DisplayObject& object);
    // The popup's end, checked to have come exactly once.
    const screens_test::HiddenLog::Entry& endOf() const;
    // Draws the stage into levelpopups_<name>.png among the test artefacts.
    void shoot(const std::string& name);

    screens_test::HiddenLog ends;
};

}  // namespace levelpopups_test
