// The popup queue of one popup layer: at most one popup of the layer is on
// the stage at a time; popups added meanwhile wait, built but not shown, and
// are shown strictly in the order they came, each as soon as the one before
// it has left the stage. The layers do not wait for one another. Tooltips
// pass straight through.
//
// Showing a popup on an idle layer closes any open tooltip and plays
// "popupWhoosh_01" (sound group "sounds", subgroup "common"); removing the
// shown popup plays "popupWhoosh_02" and lets it slide out. Because a popup
// reports "popupHidden" before it leaves the stage, a popup added by a
// listener of "popupHidden" waits behind those already waiting.
//
// A popup removed while it waits leaves the queue and is disposed without a
// "popupHidden". clearPopups ends the shown popup at once (its owner hears
// "popupHidden" with no exit code) and drops every waiting one without a
// word.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/ui/PopUpManager.h"

namespace quarryDeal::view {

class GameView;

class QueuePopupManager : public platform::ui::LayerPopUpManager {
public:
    static constexpr const char* SOUND_GROUP = "sounds/common";
    static constexpr const char* SHOW_SOUND = "popupWhoosh_01";
    static constexpr const char* HIDE_SOUND = "popupWhoosh_02";

    QueuePopupManager(std::string layerName, std::shared_ptr<platform::display::DisplayObjectContainer> container);

    // Registers one queue for each of the three popup layers of the root
    // view with the popup facade, in the order default, middle, top.
    static void createLayerManagers(const view::GameView& gameView);

    // The game's popups are never centred by the layer: they place themselves.
    platform::display::DisplayObjectPtr addPopUp(platform::display::DisplayObjectPtr popup, bool isModal = true,
                                                 bool isCentered = false,
                                                 OverlayFactory overlayFactory = nullptr) override;
    // The shown popup slides out; a waiting one leaves the queue and is
    // disposed; anything else: nullptr.
    platform::display::DisplayObjectPtr removePopUp(const platform::display::DisplayObjectPtr& popup,
                                                    bool dispose = false) override;
    // Waiting popups count as well.
    bool isPopUp(const platform::display::DisplayObject* popup) const override;
    void clearPopups() override;

    // A popup (not a tooltip) of this layer is on the stage.
    bool isPopupShowing() const { return _isPopupShowing; }
    std::size_t queueLength() const { return _queue.size(); }
    bool isWaiting(const platform::display::DisplayObject* popup) const;

protected:
    void popUpRemovedFromStage(const platform::display::DisplayObjectPtr& popup) override;

private:
    static void playSound(const char* name);
    void showNext();

    bool _isPopupShowing = false;
    bool _clearing = false;
    std::deque<platform::display::DisplayObjectPtr> _queue;
};

}  // namespace quarryDeal::view
