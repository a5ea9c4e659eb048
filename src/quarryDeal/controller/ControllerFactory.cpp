/*
 * Keeps two maps under the same names: makers, which stay once registered, and live controllers,
 * which come and go. A lookup fills the live map from the maker map, and cleaning empties the live
 * entry but leaves the maker, so a name can be used again. Makers and clean may call back into the
 * factory, so neither runs while an iterator is still relied on.
 */
#include "quarryDeal/controller/ControllerFactory.h"

#include "platform/core/Log.h"

namespace quarryDeal::controller {

using interfaces::IController;

void ControllerFactory::registerController(const std::string& name, Maker maker) {
    _allControllers[name] = std::move(maker);
    _initializedControllers.erase(name);
}

std::shared_ptr<IController> ControllerFactory::getControllerByID(const std::string& name, bool onlyExisting) {
    if (auto live = _initializedControllers.find(name); live != _initializedControllers.end() && live->second)
        return live->second;
    if (onlyExisting) return nullptr;
    auto maker = _allControllers.find(name);
    if (maker == _allControllers.end() || !maker->second) {
        platform::Log::warn("controllers", "no controller registered under \"" + name + "\"");
        return nullptr;
    }
    // The maker may look up other controllers; no iterator is held across it.
    Maker make = maker->second;
    std::shared_ptr<IController> made = make();
    // A maker that returns null leaves no entry, so the next lookup calls it again.
    if (made) _initializedControllers[name] = made;
    return made;
}

void ControllerFactory::cleanControllerByName(const std::string& name) {
    auto live = _initializedControllers.find(name);
    if (live == _initializedControllers.end() || !live->second) return;
    std::shared_ptr<IController> controller = live->second;
    controller->clean();
    // clean may have looked up or cleaned controllers; forget only this instance.
    auto after = _initializedControllers.find(name);
    if (after != _initializedControllers.end() && after->second == controller) _initializedControllers.erase(after);
}

std::vector<std::shared_ptr<IController>> ControllerFactory::getCurrentControllers() const {
    std::vector<std::shared_ptr<IController>> out;
    // Copies the pointers, so a caller can clean controllers while walking the result.
    for (const auto& [name, controller] : _initializedControllers)
        if (controller) out.push_back(controller);
    return out;
}

}  // namespace quarryDeal::controller
