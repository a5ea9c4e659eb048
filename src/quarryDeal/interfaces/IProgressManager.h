// The request interface shared by the server client and the local progress
// store: both answer the same request names with the same reply envelope
// {ex, res, ad}, raised as events on the manager itself.
#pragma once

#include <string>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"

namespace quarryDeal::interfaces {

class IProgressManager : public platform::EventDispatcher {
public:
    ~IProgressManager() override = default;

    // A flag that nothing consults; kept for callers that set it.
    virtual void setHandleSyncData(bool value) = 0;
    virtual bool handleSyncData() const = 0;

    // True: the manager deals with failed transfers and reply codes itself
    // (retries, popups). False: every reply and failure goes to the caller.
    virtual void setHandleErrors(bool value) = 0;
    virtual bool handleErrors() const = 0;

    // Sends (or answers) one named request. `parameters` is the caller's
    // object; managers copy what they keep.
    virtual void getData(const std::string& requestName, const std::string& method, const platform::Value& parameters,
                         bool resend = false) = 0;

    virtual void setRequestResponseEventName(const std::string& name) = 0;
    // Empty when none was set.
    virtual std::string requestResponseEventName() const = 0;

    virtual void clean() = 0;
};

}  // namespace quarryDeal::interfaces
