/*
 * Keeps three clocks alive for the whole run and moves them on and off one root clock. Attaching,
 * detaching and asking all go through the current root, so they act on nothing while it is null.
 * The clocks outlast a change of root, and work placed on them stays.
 */
#include "quarryDeal/manager/JugglerManager.h"

#include "platform/core/Log.h"

namespace quarryDeal::manager {

using platform::anim::Juggler;

JugglerManager& JugglerManager::instance() {
    static JugglerManager manager;
    return manager;
}

JugglerManager::JugglerManager() { makeClocks(); }

void JugglerManager::makeClocks() {
    _minigame = std::make_shared<Juggler>(MINIGAME);
    _ui = std::make_shared<Juggler>(UI);
    _tutorial = std::make_shared<Juggler>(TUTORIAL);
}

void JugglerManager::resetForTests() {
    JugglerManager& m = instance();
    for (const auto* clock : {&m._minigame, &m._ui, &m._tutorial}) m.detach(*clock);
    m._root.reset();
    m.makeClocks();
}

void JugglerManager::init(std::shared_ptr<Juggler> root) {
    // Read while the old root is still in place: isAttached and detach look only at _root, so
    // after the swap the clocks could no longer be found on the old root or removed from it.
    bool attached[3] = {isAttached(_minigame), isAttached(_ui), isAttached(_tutorial)};
    for (const auto* clock : {&_minigame, &_ui, &_tutorial}) detach(*clock);
    _root = std::move(root);
    if (attached[0]) attach(_minigame);
    if (attached[2]) attach(_tutorial);
    // `ui` is attached whatever its earlier state was.
    attach(_ui);
}

std::shared_ptr<Juggler> JugglerManager::clockByName(const std::string& name) const {
    if (name == MINIGAME) return _minigame;
    if (name == UI) return _ui;
    if (name == TUTORIAL) return _tutorial;
    return nullptr;
}

void JugglerManager::attach(const std::shared_ptr<Juggler>& clock) {
    if (!clock) return;
    if (!_root) {
        platform::Log::warn("anim", "clock \"" + clock->name() + "\" attached before the root clock exists");
        return;
    }
    _root->add(clock);
}

void JugglerManager::detach(const std::shared_ptr<Juggler>& clock) {
    if (_root && clock) _root->remove(clock.get());
}

bool JugglerManager::isAttached(const std::shared_ptr<Juggler>& clock) const {
    return _root && clock && _root->contains(clock.get());
}

}  // namespace quarryDeal::manager
