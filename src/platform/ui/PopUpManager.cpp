/*
 * Shows popups on layer containers and keeps one entry per shown popup, holding its overlay, its
 * flags and its removal listener. addPopUp() creates the entry; left() drops it, whether the popup
 * went through removePopUp() or was taken off its parent by other code. A popup with its own way
 * out is removed in two steps: the first request calls hide(), and the entry stays until the popup
 * really leaves. The static facade finds the manager by layer name when adding, and by searching
 * for the holder when removing or asking.
 */
#include "platform/ui/PopUpManager.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/ui/Control.h"

namespace platform::ui {

using display::DisplayObject;
using display::DisplayObjectPtr;
using display::Point;

namespace {
const char* LOG_CHANNEL = "ui";

// Uses the object's own stage when it has one. A null object, or a layer not yet on a stage, falls
// back to the application's stage, which may itself be null, so callers check.
display::Stage* stageFor(const DisplayObject* object) {
    if (object)
        if (display::Stage* s = object->stage()) return s;
    return app::Application::instance().stage().get();
}
}  // namespace

LayerPopUpManager::LayerPopUpManager(std::string layerName, std::shared_ptr<display::DisplayObjectContainer> container)
    : _layerName(std::move(layerName)), _container(container) {}

LayerPopUpManager::~LayerPopUpManager() {
    // The listeners capture this, so they must end before the members do. The popups themselves
    // are not taken off the layer here; clearPopups() does that.
    _lifetime.reset();
    for (auto& e : _entries)
        if (e.popup) e.popup->removeEventListener(display::DisplayEvents::REMOVED, e.removed);
}

// Compares by identity. The pointer reaches into _entries, so it must not be used after anything
// that may add or erase an entry.
LayerPopUpManager::Entry* LayerPopUpManager::find(const DisplayObject* popup) {
    for (auto& e : _entries)
        if (e.popup.get() == popup) return &e;
    return nullptr;
}

const LayerPopUpManager::Entry* LayerPopUpManager::find(const DisplayObject* popup) const {
    // The cast is harmless because the other overload changes nothing.
    return const_cast<LayerPopUpManager*>(this)->find(popup);
}

DisplayObjectPtr LayerPopUpManager::addPopUp(DisplayObjectPtr popup, bool isModal, bool isCentered,
                                             OverlayFactory overlayFactory) {
    // Adding twice would give one popup two entries and two overlays, so a repeated call ignores
    // its new flags too.
    if (!popup || find(popup.get())) return popup;
    auto layer = container();
    if (!layer) {
        Log::error(LOG_CHANNEL, "popup layer \"" + _layerName + "\" is gone; popup not shown");
        return popup;
    }
    Entry entry;
    entry.popup = popup;
    entry.centered = isCentered;
    if (isModal) {
        // A factory that returns nullptr is treated like no factory, so a modal popup always has
        // an overlay. isTopLevelPopUp() relies on that to recognise modal entries.
        entry.overlay = overlayFactory ? overlayFactory() : nullptr;
        if (!entry.overlay) {
            // The 1 by 1 size is only a start; fitOverlay() below gives the real one.
            auto quad = std::make_shared<display::Quad>(1, 1, OVERLAY_COLOR);
            quad->setAlpha(OVERLAY_ALPHA);
            entry.overlay = quad;
        }
        fitOverlay(*entry.overlay);
        // Added before the popup, so that it lies beneath it and above the popups already shown.
        layer->addChild(entry.overlay);
    }
    layer->addChild(popup);
    // The listener keeps a raw pointer: a shared one would make the popup own itself through its
    // own listener.
    DisplayObject* raw = popup.get();
    entry.removed = popup->addEventListener(
        display::DisplayEvents::REMOVED,
        [this, raw](Event& e) {
            // Removal events of the popup's children can arrive here too, and those must not close
            // the popup.
            if (e.target() == raw) left(raw);
        },
        _lifetime);
    // The entry has to be stored before show() runs, so that a popup which closes itself from
    // show() is found by removePopUp().
    _entries.push_back(std::move(entry));
    watchStage(stageFor(layer.get()));
    if (isCentered) centerPopUp(popup);
    if (auto* content = dynamic_cast<IPopupContent*>(popup.get())) content->show();
    return popup;
}

DisplayObjectPtr LayerPopUpManager::removePopUp(const DisplayObjectPtr& popup, bool dispose) {
    Entry* entry = find(popup.get());
    if (!entry) return nullptr;
    // A separate reference, since the caller's may refer to a pointer that is reset while the
    // popup is being removed.
    DisplayObjectPtr keep = popup;
    auto* content = dynamic_cast<IPopupContent*>(popup.get());
    if (content && !entry->hiding) {
        // Set before hide(), because a popup without an animation may call removePopUp() from
        // inside hide(). That nested call must take the branch below instead of calling hide()
        // again. The entry pointer may be stale once hide() returns.
        entry->hiding = true;
        content->hide();
        return keep;
    }
    // Normally this raises REMOVED, whose listener runs left(), so the entry is usually gone by
    // the next line.
    keep->removeFromParent(dispose);
    if (find(keep.get())) left(keep.get());  // it had no parent any more
    return keep;
}

bool LayerPopUpManager::isPopUp(const DisplayObject* popup) const { return find(popup) != nullptr; }

bool LayerPopUpManager::isHiding(const DisplayObject* popup) const {
    const Entry* e = find(popup);
    return e && e->hiding;
}

// Entries are in the order of adding, so later ones stand higher. With A and then a modal B, A is
// not top level; with A and then a non-modal B, both are. A popup that is not here gives false.
bool LayerPopUpManager::isTopLevelPopUp(const DisplayObject* popup) const {
    bool seen = false;
    for (const auto& e : _entries) {
        if (e.popup.get() == popup) seen = true;
        else if (seen && e.overlay) return false;
    }
    return seen;
}

std::vector<DisplayObjectPtr> LayerPopUpManager::popUps() const {
    std::vector<DisplayObjectPtr> out;
    for (const auto& e : _entries) out.push_back(e.popup);
    return out;
}

void LayerPopUpManager::centerPopUp(const DisplayObjectPtr& popup) {
    auto layer = container();
    display::Stage* s = stageFor(layer.get());
    // A popup that has been moved to another parent is left alone, as the coordinates below belong
    // to this layer.
    if (!popup || !layer || !s || popup->parent() != layer.get()) return;
    Point a = layer->globalToLocal({0, 0}), b = layer->globalToLocal({s->stageWidth(), s->stageHeight()});
    display::Rectangle r = layoutRect(*popup);
    // Shifts the popup by the distance between the two midpoints, so its origin need not be its
    // top left corner. On a stage 800 wide with an unscaled layer, a popup at x 0 whose rectangle
    // runs from 0 to 200 moves to 0 + 400 - 100 = 300.
    popup->setPosition(popup->x() + (a.x + b.x) / 2 - (r.x + r.width / 2),
                       popup->y() + (a.y + b.y) / 2 - (r.y + r.height / 2));
}

void LayerPopUpManager::clearPopups() {
    // The list is emptied first, so code that runs during the removals already sees no popups here
    // and cannot disturb this loop.
    std::vector<Entry> entries = std::move(_entries);
    _entries.clear();
    for (auto& e : entries) {
        // Without this the removal below would run left() and with it popUpRemovedFromStage().
        e.popup->removeEventListener(display::DisplayEvents::REMOVED, e.removed);
        if (e.overlay) e.overlay->removeFromParent(true);
        e.popup->removeFromParent(true);
    }
}

void LayerPopUpManager::popUpRemovedFromStage(const DisplayObjectPtr&) {}

void LayerPopUpManager::left(const DisplayObject* popup) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.popup.get() == popup; });
    if (it == _entries.end()) return;
    // Taken out of the list before anything else happens, so a nested call finds no entry, and the
    // virtual hook at the end may add the next popup. The local entry keeps the popup alive until
    // then.
    Entry entry = std::move(*it);
    _entries.erase(it);
    entry.popup->removeEventListener(display::DisplayEvents::REMOVED, entry.removed);
    if (entry.overlay) entry.overlay->removeFromParent(true);
    popUpRemovedFromStage(entry.popup);
}

void LayerPopUpManager::watchStage(DisplayObject* stage) {
    // Called on every add, so this check keeps a stage from getting one more resize listener per
    // popup.
    if (!stage || _watchedStage.lock().get() == stage) return;
    _watchedStage = stage->weak_from_this();
    stage->addEventListener(display::DisplayEvents::RESIZE, [this](Event&) { stageResized(); }, _lifetime);
}

void LayerPopUpManager::fitOverlay(DisplayObject& overlay) const {
    auto layer = container();
    display::Stage* s = stageFor(layer.get());
    if (!layer || !s) return;
    // The stage corners are converted to layer coordinates, so a moved or scaled layer is still
    // covered. With a layer at scale 2 on an 800 by 600 stage, the overlay becomes 400 by 300 in
    // the layer's own units.
    Point a = layer->globalToLocal({0, 0}), b = layer->globalToLocal({s->stageWidth(), s->stageHeight()});
    overlay.setPosition(a.x, a.y);
    if (auto* quad = dynamic_cast<display::Quad*>(&overlay)) {
        quad->setSize(b.x - a.x, b.y - a.y);
    } else {
        overlay.setWidth(b.x - a.x);
        overlay.setHeight(b.y - a.y);
    }
}

void LayerPopUpManager::stageResized() {
    // Popups are collected first and moved afterwards, so _entries is not being walked while they
    // change position.
    std::vector<DisplayObjectPtr> centered;
    for (auto& e : _entries) {
        if (e.overlay) fitOverlay(*e.overlay);
        if (e.centered) centered.push_back(e.popup);
    }
    for (auto& p : centered) centerPopUp(p);
}

// ------------------------------------------------------------------ facade

namespace {
struct FacadeState {
    std::map<std::string, std::shared_ptr<LayerPopUpManager>> layers;
    std::shared_ptr<LayerPopUpManager> fallback;
};
// Created on first use, so registration does not depend on the order in which static objects are
// initialised. The state holds strong references and keeps registered managers alive.
FacadeState& facade() {
    static FacadeState s;
    return s;
}
}  // namespace

std::shared_ptr<LayerPopUpManager> PopUpManager::createLayerPopupManager(
    const std::string& layerName, std::shared_ptr<display::DisplayObjectContainer> container) {
    auto manager = std::make_shared<LayerPopUpManager>(layerName, std::move(container));
    createLayerPopupManager(manager);
    return manager;
}

void PopUpManager::createLayerPopupManager(std::shared_ptr<LayerPopUpManager> manager) {
    if (!manager) return;
    facade().layers[manager->layerName()] = std::move(manager);
}

std::shared_ptr<LayerPopUpManager> PopUpManager::getLayerPopupManager(const std::string& layerName) {
    auto& layers = facade().layers;
    auto it = layers.find(layerName.empty() ? DEFAULT_LAYER : layerName);
    return it == layers.end() ? nullptr : it->second;
}

LayerPopUpManager& PopUpManager::fallback() {
    auto& s = facade();
    auto stage = app::Application::instance().stage();
    // Made on first need, and made anew when the application's stage is no longer the one it was
    // built for.
    if (!s.fallback || s.fallback->container() != stage) s.fallback = std::make_shared<LayerPopUpManager>("", stage);
    return *s.fallback;
}

DisplayObjectPtr PopUpManager::addPopUp(DisplayObjectPtr popup, bool isModal, bool isCentered,
                                        const std::string& layerName) {
    if (auto manager = getLayerPopupManager(layerName)) return manager->addPopUp(std::move(popup), isModal, isCentered);
    // An empty name reaches the fallback silently; only a layer asked for by name is worth a
    // warning.
    if (!layerName.empty()) Log::warn(LOG_CHANNEL, "no popup manager for layer \"" + layerName + "\"; using the stage");
    return fallback().addPopUp(std::move(popup), isModal, isCentered);
}

DisplayObjectPtr PopUpManager::removePopUp(const DisplayObjectPtr& popup, bool dispose) {
    for (auto& [name, manager] : facade().layers)
        if (manager->isPopUp(popup.get())) return manager->removePopUp(popup, dispose);
    if (facade().fallback && facade().fallback->isPopUp(popup.get()))
        return facade().fallback->removePopUp(popup, dispose);
    return nullptr;
}

void PopUpManager::clearPopups() {
    for (auto& [name, manager] : facade().layers) manager->clearPopups();
    if (facade().fallback) facade().fallback->clearPopups();
}

bool PopUpManager::isPopUp(const DisplayObject* popup) {
    for (auto& [name, manager] : facade().layers)
        if (manager->isPopUp(popup)) return true;
    return facade().fallback && facade().fallback->isPopUp(popup);
}

bool PopUpManager::isTopLevelPopUp(const DisplayObject* popup) {
    // Only the manager holding the popup is asked, so a modal popup on another layer does not
    // count.
    for (auto& [name, manager] : facade().layers)
        if (manager->isPopUp(popup)) return manager->isTopLevelPopUp(popup);
    return facade().fallback && facade().fallback->isTopLevelPopUp(popup);
}

void PopUpManager::resetForTests() {
    auto& s = facade();
    // Drops only the facade's references; a manager that is also held elsewhere lives on.
    s.layers.clear();
    s.fallback.reset();
}

}  // namespace platform::ui
