// Makes scene controllers by name on first lookup and cleans them by name.
// One per application, handed to every command before it runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quarryDeal/interfaces/IController.h"

namespace quarryDeal::controller {

class ControllerFactory {
public:
    using Maker = std::function<std::shared_ptr<interfaces::IController>()>;

    // Enters the maker under the name and forgets any live instance of that
    // name, without cleaning it.
    void registerController(const std::string& name, Maker maker);
    template <class T>
    void registerController(const std::string& name) {
        registerController(name, [] { return std::make_shared<T>(); });
    }

    // The live instance of the name. When there is none: nothing when
    // `onlyExisting` is set, otherwise a new instance of the registered
    // class, kept as the live one. A name never registered gives nothing.
    std::shared_ptr<interfaces::IController> getControllerByID(const std::string& name, bool onlyExisting = false);
    template <class T>
    std::shared_ptr<T> getController(const std::string& name, bool onlyExisting = false) {
        return std::dynamic_pointer_cast<T>(getControllerByID(name, onlyExisting));
    }

    // Calls clean on the live instance of the name, if any, and forgets it;
    // the next lookup makes a new one.
    void cleanControllerByName(const std::string& name);

    // The live instances, in no fixed order.
    std::vector<std::shared_ptr<interfaces::IController>> getCurrentControllers() const;

private:
    std::map<std::string, Maker> _allControllers;
    std::map<std::string, std::shared_ptr<interfaces::IController>> _initializedControllers;
};

}  // namespace quarryDeal::controller
