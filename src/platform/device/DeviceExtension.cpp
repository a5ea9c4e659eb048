/*
 * Keeps one process-wide object that holds the network type, two Android display flags and the
 * local notifications. Reachability is derived from the network type, not stored on its own, so
 * console commands and setReachable() both end in setNetworkType(), which checks the type, stores
 * it and raises the event. setStartReachable() bypasses that path and only stores and logs.
 */
#include "platform/device/DeviceExtension.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace platform::device {

namespace {
const char* CHANNEL = "device";

// instance() and resetForTests() share this one pointer. Resetting it destroys the object, so a
// reference obtained earlier must not be used afterwards.
std::unique_ptr<DeviceExtension>& slot() {
    static std::unique_ptr<DeviceExtension> d;
    return d;
}

bool isKnownType(const std::string& t) {
    return t == DeviceExtension::NETWORK_NONE || t == DeviceExtension::NETWORK_WIFI ||
           t == DeviceExtension::NETWORK_MOBILE || t == DeviceExtension::NETWORK_ETHERNET;
}
}  // namespace

DeviceExtension& DeviceExtension::instance() {
    if (!slot()) slot() = std::make_unique<DeviceExtension>();
    return *slot();
}

void DeviceExtension::resetForTests() { slot().reset(); }

DeviceExtension::DeviceExtension() : _networkType(NETWORK_ETHERNET) {}

void DeviceExtension::setStartReachable(bool reachable) {
    _networkType = reachable ? NETWORK_ETHERNET : NETWORK_NONE;
    Log::info(CHANNEL, std::string("network at start: ") + (reachable ? "reachable" : "offline"));
}

void DeviceExtension::setReachable(bool reachable) {
    // Asking for online while on "wifi" keeps "wifi"; "ethernet" is chosen only when coming from
    // "none".
    if (reachable == isReachable()) return;
    setNetworkType(reachable ? NETWORK_ETHERNET : NETWORK_NONE);
}

bool DeviceExtension::setNetworkType(const std::string& type) {
    if (!isKnownType(type)) {
        Log::warn(CHANNEL, "unknown network type '" + type + "'");
        return false;
    }
    if (type == _networkType) return true;
    // Stored before the event goes out, so listeners that ask networkType() or isReachable()
    // already see the new state.
    _networkType = type;
    Log::info(CHANNEL, "network changed to " + type);
    dispatchEventWith(NETWORK_CHANGE, false, Value::object({{"type", type}, {"reachable", isReachable()}}));
    return true;
}

bool DeviceExtension::runNetworkCommand(const std::string& argument) {
    if (argument.empty()) {
        Log::info(CHANNEL, "network: " + _networkType);
        return true;
    }
    if (argument == "on" || argument == "online") {
        setReachable(true);
        return true;
    }
    if (argument == "off" || argument == "offline") {
        setReachable(false);
        return true;
    }
    return setNetworkType(argument);
}

bool DeviceExtension::isAndroid() const {
    return app::Application::instance().device().maker.find("Android") != std::string::npos;
}

bool DeviceExtension::hideSystemBars() {
    if (!isAndroid()) return false;
    _systemBarsHidden = true;
    Log::info(CHANNEL, "system bars hidden");
    return true;
}

bool DeviceExtension::enterImmersiveMode() {
    if (!isAndroid()) return false;
    _immersive = true;
    Log::info(CHANNEL, "immersive full-screen mode entered");
    return true;
}

LocalNotifications& DeviceExtension::notifications() {
    if (!_notifications) {
        // The hook captures a raw pointer, so it must not run once the notifications are
        // destroyed. _lifetime is declared after _notifications and is therefore destroyed first;
        // keep that order.
        _notifications = std::make_unique<LocalNotifications>();
        // Due notifications arrive while the main loop runs.
        app::Application::instance().addFrameHook([n = _notifications.get()](double) { n->update(); }, _lifetime);
    }
    return *_notifications;
}

}  // namespace platform::device
