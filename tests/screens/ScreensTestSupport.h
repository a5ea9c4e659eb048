// Shared fixture of the screens tests: a fresh application on a 16:9 stage
// (1365 x 768) with the root view's layers and the three popup queues, the
// "common" group of the built application folder (loaded once per program:
// nothing here changes it), the English texts, the theme, a sound mixer that
// records what is played, and a virtual clock advanced in fixed steps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Theme.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/GameView.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/QueuePopupManager.h"
#include "quarryDeal/view/preloader/PreloaderView.h"
#include "support/RecordingMixer.h"

namespace screens_test {

using qdtest::RecordingMixer;

// Records "popupHidden" of popups: {exit, resultData} and when it came.
struct HiddenLog {
    struct Entry {
        platform::Value exit;
        platform::Value resultData;
        double at;
    };
    std::vector<Entry> entries;
    platform::Lifetime owner;
    void watch(quarryDeal::view::BasePopup& popup, const double& clock) {
        popup.addEventListener(
            quarryDeal::view::BasePopup::POPUP_HIDDEN,
            [this, &clock](platform::Event& e) {
                entries.push_back({e.data().get("exit"), e.data().get("resultData"), clock});
            },
            owner);
    }
};

class ScreensTest : public ::testing::Test {
protected:
    static constexpr double STEP = 1.0 / 60.0;

    static void SetUpTestSuite();

    void SetUp() override;
    void TearDown() override;

    static platform::app::Application& app() { return platform::app::Application::instance(); }
    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }
    static const std::shared_ptr<platform::display::Stage>& stage() { return app().stage(); }

    // Lets `seconds` of virtual time pass in frames of 1/60 s, running the
    // main loop's tasks before every frame.
    void advance(double seconds);
    // Runs the tasks posted so far (one main-loop turn's worth, repeated).
    void runTasks();

    // A popup of the factory, checked to exist.
    std::shared_ptr<quarryDeal::view::BasePopup> make(const std::string& name, const platform::Value& data = {});
    // Adds to a popup layer ("" the default).
    void add(const std::shared_ptr<quarryDeal::view::BasePopup>& popup, const std::string& layer = "");
    bool onStage(const platform::display::DisplayObject& object) const { return object.stage() != nullptr; }
    std::shared_ptr<quarryDeal::view::QueuePopupManager> queue(const std::string& layer = "") const;

    // A tap in the middle of the object, as a finger gives it.
    void tap(const platform::display::DisplayObject& object);
    void touch(platform::display::TouchPhase phase, double x, double y, int id = 0) {
        stage()->processTouch(id, phase, x, y);
    }

    std::shared_ptr<quarryDeal::view::GameView> gameView;
    std::shared_ptr<RecordingMixer> mixer;
    double clock = 0;  // seconds of virtual time since SetUp
};

}  // namespace screens_test
