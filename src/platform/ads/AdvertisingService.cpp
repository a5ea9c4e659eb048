/*
 * Keeps one shared advertising service and lets interstitial calls succeed only after a successful
 * start. Callers reach the service through instance(), and caching and showing take the same path
 * through interstitial(). Each request goes to the noteCall() hook before any check, so a
 * recording service also sees the refused ones.
 */
#include "platform/ads/AdvertisingService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/device/DeviceExtension.h"

namespace platform::ads {

namespace {
const char* CHANNEL = "ads";

// A function-local static is built at its first use, so no other static initialiser can reach it
// too early.
std::shared_ptr<AdvertisingService>& slot() {
    static std::shared_ptr<AdvertisingService> s;
    return s;
}
}  // namespace

AdvertisingService& AdvertisingService::instance() {
    // An empty slot, at first use or after resetForTests(), is filled with a new, unstarted
    // desktop service. Replacing the slot drops its share of the old service, so references should
    // not be kept across that.
    if (!slot()) slot() = std::make_shared<DesktopAdvertising>();
    return *slot();
}

void AdvertisingService::setInstance(std::shared_ptr<AdvertisingService> service) { slot() = std::move(service); }

void AdvertisingService::resetForTests() { slot().reset(); }

bool AdvertisingService::start(const std::string& appId, const std::string& signature) {
    noteCall("start", Value::object({{"appId", appId}, {"signature", signature}}));
    // A repeated start returns before the device and the settings are looked at again.
    if (_started) return true;
    if (!isAndroid()) {
        Log::info(CHANNEL, "advertising not started: not an Android device");
        return false;
    }
    if (appId.empty() || signature.empty()) {
        Log::warn(CHANNEL, "advertising not started: no app id or signature set");
        return false;
    }
    _started = true;
    Log::info(CHANNEL, "advertising started");
    return true;
}

bool AdvertisingService::interstitial(const std::string& method, const std::string& done,
                                      const std::string& location) {
    noteCall(method, Value::object({{"location", location}}));
    if (!_started) {
        Log::info(CHANNEL, "no interstitial " + done + " at '" + location + "': advertising not started");
        return false;
    }
    Log::info(CHANNEL, "interstitial " + done + " at '" + location + "'");
    return true;
}

bool AdvertisingService::cacheInterstitial(const std::string& location) {
    return interstitial("cacheInterstitial", "cached", location);
}

bool AdvertisingService::showInterstitial(const std::string& location) {
    return interstitial("showInterstitial", "shown", location);
}

bool DesktopAdvertising::isAndroid() const { return device::DeviceExtension::instance().isAndroid(); }

std::size_t RecordingAdvertising::callCount(const std::string& method) const {
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace platform::ads
