// A scene controller: made by name through the ControllerFactory, started
// with its scene data, and cleaned when its scene goes.
#pragma once

#include <memory>

#include "platform/core/Value.h"

namespace platform::display {
class DisplayObject;
}

namespace quarryDeal::interfaces {

class IController {
public:
    virtual ~IController() = default;
    // Starts the controller with its scene data (an object, or null).
    virtual void init(const platform::Value& data) = 0;
    // The controller's view, put into the scene's layer after init.
    virtual std::shared_ptr<platform::display::DisplayObject> currentView() = 0;
    // Removes the controller's listeners and views.
    virtual void clean() = 0;
};

}  // namespace quarryDeal::interfaces
