// What the player record and the start-up readers need of the local progress
// store. The store registers its operations here when it is made; until then
// the calls only write a log line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::model {

class LocalStoreLink {
public:
    struct Operations {
        // Answers a request on the device, as a facade bound to the store does.
        std::function<void(const std::string& requestName, const platform::Value& parameters)> getData;
        // Records a silver or gold change for the next merge with the server.
        std::function<void(std::int64_t delta)> saveOfflineSCDiff;
        std::function<void(std::int64_t delta)> saveOfflineHCDiff;
    };

    static void setOperations(Operations operations);
    static void resetForTests();

    static void getData(const std::string& requestName, const platform::Value& parameters = platform::Value::object());
    static void saveOfflineSCDiff(std::int64_t delta);
    static void saveOfflineHCDiff(std::int64_t delta);

    // A request facade made now would be bound to the server: the player's
    // progress lives there and the network is up.
    static bool isOnline();

private:
    static Operations& operations();
};

}  // namespace quarryDeal::model
