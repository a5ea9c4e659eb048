// A stage and touch helpers for the controls' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Theme.h"

namespace uitest {

using platform::display::TouchPhase;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::app::Application::resetForTests();
        platform::ui::PopUpManager::resetForTests();
        platform::ui::Theme::resetForTests();
        stage = std::make_shared<platform::display::Stage>(1365, 768);
    }
    void TearDown() override {
        // A pointer left hovering over the bare stage holds the stage itself;
        // moving the pointers off the stage lets it go.
        for (int pointer = 0; pointer < 3; ++pointer) stage->processTouch(pointer, TouchPhase::Hover, -1, -1);
        platform::ui::PopUpManager::resetForTests();
        platform::ui::Theme::resetForTests();
    }

    void down(double x, double y) { stage->processTouch(0, TouchPhase::Began, x, y); }
    void move(double x, double y) { stage->processTouch(0, TouchPhase::Moved, x, y); }
    void up(double x, double y) { stage->processTouch(0, TouchPhase::Ended, x, y); }
    void hover(double x, double y) { stage->processTouch(0, TouchPhase::Hover, x, y); }
    void tap(double x, double y) {
        down(x, y);
        up(x, y);
    }

    std::shared_ptr<platform::display::Stage> stage;
};

// Records the events of one type raised on a dispatcher.
struct EventLog {
    std::vector<std::string> entries;
    platform::Lifetime owner;
    void listen(platform::EventDispatcher& d, const std::string& type) {
        d.addEventListener(
            type, [this, type](platform::Event& e) { entries.push_back(type + (e.data().isString() ? ":" + e.data().asString() : "")); },
            owner);
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry;
        return n;
    }
};

}  // namespace uitest
