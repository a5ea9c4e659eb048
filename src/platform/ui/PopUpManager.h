// The popup facade: one popup manager per named layer.
//
// A LayerPopUpManager shows popups on one layer container: it puts a modal
// overlay (a darkening quad over the whole stage, following its resizes)
// under each modal popup, centres popups on the stage when asked (again
// after every resize), and notices when a popup it shows leaves the layer.
// A popup that implements IPopupContent is told show() once it is on the
// layer; asked to remove such a popup, the manager calls its hide() instead
// and the popup leaves by itself when its way out ends (removeFromParent, or
// removePopUp once more). The manager's add, remove and "left the layer"
// points are virtual, so that a queueing manager can be built on it.
//
// PopUpManager is the process-wide facade over the managers of the named
// layers; popups added without a layer name go to the default layer
// ("defaultPopupLayer"). With no manager for the layer, the popup goes to a
// manager over the application's stage.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace platform::ui {

// What a popup does when a popup manager shows or removes it.
class IPopupContent {
public:
    virtual ~IPopupContent() = default;
    // The popup is on its layer now.
    virtual void show() = 0;
    // The popup is asked to go: it plays its way out and then leaves its layer.
    virtual void hide() = 0;
};

class LayerPopUpManager {
public:
    using OverlayFactory = std::function<display::DisplayObjectPtr()>;
    static constexpr std::uint32_t OVERLAY_COLOR = 0x000000;
    static constexpr double OVERLAY_ALPHA = 0.55;

    LayerPopUpManager(std::string layerName, std::shared_ptr<display::DisplayObjectContainer> container);
    virtual ~LayerPopUpManager();
    LayerPopUpManager(const LayerPopUpManager&) = delete;
    LayerPopUpManager& operator=(const LayerPopUpManager&) = delete;

    const std::string& layerName() const { return _layerName; }
    std::shared_ptr<display::DisplayObjectContainer> container() const { return _container.lock(); }

    // Puts the popup on the layer (on top), with an overlay under it when
    // modal, centred on the stage when asked; then calls its show(). A popup
    // already here is left as it is. Returns the popup.
    virtual display::DisplayObjectPtr addPopUp(display::DisplayObjectPtr popup, bool isModal = true,
                                               bool isCentered = true, OverlayFactory overlayFactory = nullptr);
    // A popup that can hide itself is asked to (and returned); any other is
    // taken off the layer at once, and disposed when asked. A popup that is
    // hiding already is taken off at once. nullptr when it is not here.
    virtual display::DisplayObjectPtr removePopUp(const display::DisplayObjectPtr& popup, bool dispose = false);
    virtual bool isPopUp(const display::DisplayObject* popup) const;
    // No modal popup of this layer stands above it.
    bool isTopLevelPopUp(const display::DisplayObject* popup) const;
    // Asked to hide and not gone yet.
    bool isHiding(const display::DisplayObject* popup) const;
    void centerPopUp(const display::DisplayObjectPtr& popup);
    // Takes every popup off the layer at once (without their way out) and
    // disposes them; popUpRemovedFromStage is not called for them.
    virtual void clearPopups();
    std::vector<display::DisplayObjectPtr> popUps() const;

protected:
    // A popup this manager showed has left the layer (it is already
    // forgotten here, its overlay gone).
    virtual void popUpRemovedFromStage(const display::DisplayObjectPtr& popup);

private:
    struct Entry {
        display::DisplayObjectPtr popup;
        display::DisplayObjectPtr overlay;
        bool centered = false;
        bool hiding = false;
        ListenerHandle removed;
    };
    Entry* find(const display::DisplayObject* popup);
    const Entry* find(const display::DisplayObject* popup) const;
    void left(const display::DisplayObject* popup);
    void watchStage(display::DisplayObject* stage);
    void fitOverlay(display::DisplayObject& overlay) const;
    void stageResized();

    std::string _layerName;
    std::weak_ptr<display::DisplayObjectContainer> _container;
    std::vector<Entry> _entries;
    std::weak_ptr<display::DisplayObject> _watchedStage;
    Lifetime _lifetime;
};

class PopUpManager {
public:
    static constexpr const char* DEFAULT_LAYER = "defaultPopupLayer";

    // Makes and registers the standard manager of a layer.
    static std::shared_ptr<LayerPopUpManager> createLayerPopupManager(
        const std::string& layerName, std::shared_ptr<display::DisplayObjectContainer> container);
    // Registers a manager made elsewhere (a subclass) under its layer name,
    // replacing any manager of that layer.
    static void createLayerPopupManager(std::shared_ptr<LayerPopUpManager> manager);
    static std::shared_ptr<LayerPopUpManager> getLayerPopupManager(const std::string& layerName);

    // "" is the default layer.
    static display::DisplayObjectPtr addPopUp(display::DisplayObjectPtr popup, bool isModal = true,
                                              bool isCentered = true, const std::string& layerName = "");
    // Handed to the manager that holds the popup; nullptr when none does.
    static display::DisplayObjectPtr removePopUp(const display::DisplayObjectPtr& popup, bool dispose = false);
    static void clearPopups();
    static bool isPopUp(const display::DisplayObject* popup);
    static bool isTopLevelPopUp(const display::DisplayObject* popup);

    static void resetForTests();

private:
    static LayerPopUpManager& fallback();
};

}  // namespace platform::ui
