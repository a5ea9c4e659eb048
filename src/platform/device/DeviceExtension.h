// The device extension: network reachability, local notifications, and the
// Android-only system bars and immersive full-screen calls, which go by the
// device maker's text that the application runtime reports (keep-awake is
// the runtime's own: platform::app::Application::keepAwake).
//
// On the desktop the network state is driven by hand: the start state comes
// from the settings and the command line (setStartReachable), and later
// changes from the debug console (runNetworkCommand) or the test harness
// (setReachable, setNetworkType). Each change raises "networkChange".
#pragma once

#include <memory>
#include <string>

#include "platform/device/LocalNotifications.h"
#include "platform/events/EventDispatcher.h"

namespace platform::device {

class DeviceExtension : public EventDispatcher {
public:
    // Raised on every change of the network state; data {type, reachable}.
    static constexpr const char* NETWORK_CHANGE = "networkChange";
    // Network types: none, or a connected type.
    static constexpr const char* NETWORK_NONE = "none";
    static constexpr const char* NETWORK_WIFI = "wifi";
    static constexpr const char* NETWORK_MOBILE = "mobile";
    static constexpr const char* NETWORK_ETHERNET = "ethernet";

    static DeviceExtension& instance();
    // Forgets every state (network reachable, no notifications loaded); the
    // next instance() starts afresh.
    static void resetForTests();

    DeviceExtension();

    // The extension exists on this platform.
    bool isSupported() const { return true; }

    // ---- network
    bool isReachable() const { return _networkType != NETWORK_NONE; }
    const std::string& networkType() const { return _networkType; }
    // The state at start-up (setting and the "--offline" option), before
    // anyone listens: no event.
    void setStartReachable(bool reachable);
    // Goes on- or offline; raises "networkChange" when the state changes.
    void setReachable(bool reachable);
    // Changes to a network type ("none" or a connected one); raises
    // "networkChange" when it differs. An unknown type is refused (logged).
    bool setNetworkType(const std::string& type);
    // The console command's argument: "on"/"online", "off"/"offline", or a
    // network type; empty logs the state. False for anything else.
    bool runNetworkCommand(const std::string& argument);

    // ---- the device
    // Whether the device maker's text (the application's device facts)
    // contains "Android"; it never does on the desktop unless the command
    // line says so.
    bool isAndroid() const;

    // Each acts only on Android and returns whether the call is supported
    // here (and took effect).
    bool hideSystemBars();
    bool enterImmersiveMode();
    bool systemBarsHidden() const { return _systemBarsHidden; }
    bool isImmersive() const { return _immersive; }

    // ---- local notifications: read from their store on first use, and
    // from then on checked every frame for those that are due.
    LocalNotifications& notifications();

private:
    std::string _networkType;
    bool _systemBarsHidden = false;
    bool _immersive = false;
    std::unique_ptr<LocalNotifications> _notifications;
    Lifetime _lifetime;
};

}  // namespace platform::device
