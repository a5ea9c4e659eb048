// A fresh device for each test: stores in a folder of their own, the device
// clock at a fixed time, and every device singleton reset.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceExtension.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/Store.h"

class DeviceTest : public ::testing::Test {
protected:
    static constexpr std::int64_t NOW = 1'700'000'000'000;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qd-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        platform::Time::reset();
        platform::Time::setDeviceNowMs(NOW);
        platform::app::Application::resetForTests();
        restart();
    }
    void TearDown() override {
        platform::device::DeviceExtension::resetForTests();
        platform::app::Application::resetForTests();
        platform::store::Stores::resetForTests();
        platform::Time::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A new start of the program on the same stores.
    platform::device::DeviceExtension& restart() {
        platform::device::DeviceExtension::resetForTests();
        platform::store::Stores::resetForTests();
        platform::store::Stores::instance().setDataDirectory(dir.string());
        return platform::device::DeviceExtension::instance();
    }
    // The device maker's text, as the command line gives it.
    void setMaker(const std::string& maker) {
        auto device = platform::app::Application::instance().device();
        device.maker = maker;
        platform::app::Application::instance().setDevice(device);
    }
    // Collects the data of every `type` event of `source`.
    std::vector<platform::Value>& listen(platform::EventDispatcher& source, const std::string& type) {
        auto& seen = heard.emplace_back();
        source.addEventListener(type, [&seen](platform::Event& e) { seen.push_back(e.data()); }, lifetime);
        return seen;
    }

    std::filesystem::path dir;
    std::deque<std::vector<platform::Value>> heard;
    platform::Lifetime lifetime;
};
