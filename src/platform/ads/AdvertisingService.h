// The interstitial advertising service. It is started with an app id and an
// app signature, and only where the device reports Android: the desktop
// build never starts it. Caching and showing an interstitial before the
// service has started do nothing but write a log line. The app id and the
// signature are the game's settings; the signature is never logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform::ads {

class AdvertisingService {
public:
    // The service's place for an interstitial after a level.
    static constexpr const char* LEVEL_COMPLETE = "Level Complete";

    // The service in use; the desktop one unless another was set.
    static AdvertisingService& instance();
    static void setInstance(std::shared_ptr<AdvertisingService> service);
    static void resetForTests();

    virtual ~AdvertisingService() = default;

    // Whether the device reports Android.
    virtual bool isAndroid() const = 0;
    // Starts the service; refused (false, logged) off Android or without an
    // app id and signature. Starting twice changes nothing.
    bool start(const std::string& appId, const std::string& signature);
    bool isStarted() const { return _started; }
    // Prepares an interstitial for a place; false when not started.
    bool cacheInterstitial(const std::string& location = LEVEL_COMPLETE);
    // Shows an interstitial at a place; false when not started.
    bool showInterstitial(const std::string& location = LEVEL_COMPLETE);

protected:
    // Every call, before it is carried out (for recording services).
    virtual void noteCall(const std::string& method, const Value& args) { (void)method, (void)args; }

private:
    bool interstitial(const std::string& method, const std::string& done, const std::string& location);
    bool _started = false;
};

// The desktop service: reports Android only when the device extension's
// maker text says so (never on a real desktop), and has no advertising
// network behind it: once started it only logs what it would show.
class DesktopAdvertising : public AdvertisingService {
public:
    bool isAndroid() const override;
};

// A test double: reports the device the test sets and records every call.
class RecordingAdvertising : public AdvertisingService {
public:
    struct Call {
        std::string method;
        Value args;
    };

    explicit RecordingAdvertising(bool android = false) : _android(android) {}
    bool isAndroid() const override { return _android; }
    void setAndroid(bool android) { _android = android; }

    const std::vector<Call>& calls() const { return _calls; }
    std::size_t callCount(const std::string& method) const;

protected:
    void noteCall(const std::string& method, const Value& args) override { _calls.push_back({method, args}); }

private:
    bool _android;
    std::vector<Call> _calls;
};

}  // namespace platform::ads
