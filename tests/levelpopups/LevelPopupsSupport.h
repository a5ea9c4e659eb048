// Fixture of the level popups' tests: the screens fixture, popups opened on
// the default layer and run until shown, their ends recorded, button taps,
// and headless pictures kept among the test artefacts.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "quarryDeal/interfaces/IProgressManager.h"
#include "screens/ScreensTestSupport.h"

namespace levelpopups_test {

using platform::Value;

// The local progress store, recording requests; replies are sent by the test.
class ScriptedStore : public quarryDeal::interfaces::IProgressManager {
public:
    void setHandleSyncData(bool) override {}
    bool handleSyncData() const override { return false; }
    void setHandleErrors(bool v) override { handleErrorsSet = v; }
    bool handleErrors() const override { return handleErrorsSet; }
    void getData(const std::string& name, const std::string& method, const Value& params, bool) override {
        requests.push_back({name, method, params.clone(), _eventName});
    }
    void setRequestResponseEventName(const std::string& n) override { _eventName = n; }
    std::string requestResponseEventName() const override { return _eventName; }
    void clean() override {}

    struct Sent {
        std::string name, method;
        Value params;
        std::string replyEvent;
    };
    std::vector<Sent> requests;
    bool handleErrorsSet = true;

private:
    std::string _eventName;
};


class LevelPopupsTest : public screens_test::ScreensTest {
protected:
    void TearDown() override;

    // Made by the factory, added to the default layer and run for `seconds`
    // (by default past the drop-in).
    std::shared_ptr<quarryDeal::view::BasePopup> open(const std::string& name, const platform::Value& data = {},
                                                      double seconds = 1.5);
    // Taps the object and runs the popup's way out to its end.
    void tapAndSettle(const platform::display::DisplayObject& object);
    // The popup's end, checked to have come exactly once.
    const screens_test::HiddenLog::Entry& endOf() const;
    // Draws the stage (`width` units wide) into levelpopups_<name>.png among
    // the test artefacts.
    void shoot(const std::string& name, int width = 1365);

    screens_test::HiddenLog ends;
};

}  // namespace levelpopups_test
