/*
 * Shows the popups of one layer one at a time and keeps the others waiting in the order they were
 * added. addPopUp() either shows a popup or queues it, depending on _isPopupShowing; when the
 * shown one leaves the stage, popUpRemovedFromStage() frees the place and showNext() feeds the
 * next one back through addPopUp(). Tooltips bypass the queue and neither take nor free the place.
 */
#include "quarryDeal/view/popups/QueuePopupManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/Callout.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/GameView.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

using platform::display::DisplayObject;
using platform::display::DisplayObjectPtr;

namespace {

const char* LOG_CHANNEL = "popups";

bool isTooltip(const DisplayObject* object) { return dynamic_cast<const platform::ui::Callout*>(object) != nullptr; }

// Null for objects that are not a BasePopup; these may be queued too, so callers test the result.
view::BasePopup* asPopup(const DisplayObjectPtr& object) { return dynamic_cast<view::BasePopup*>(object.get()); }

}  // namespace

QueuePopupManager::QueuePopupManager(std::string layerName,
                                     std::shared_ptr<platform::display::DisplayObjectContainer> container)
    : LayerPopUpManager(std::move(layerName), std::move(container)) {}

void QueuePopupManager::createLayerManagers(const view::GameView& gameView) {
    for (const char* name : config::LayerNames::POPUP_LAYERS) {
        auto layer = gameView.getLayerByName(name);
        if (!layer) {
            platform::Log::error(LOG_CHANNEL, std::string("no popup layer \"") + name + "\" to queue popups on");
            continue;
        }
        platform::ui::PopUpManager::createLayerPopupManager(std::make_shared<QueuePopupManager>(name, layer));
    }
}

// Sound is optional: without the group the popup still comes and goes silently.
void QueuePopupManager::playSound(const char* name) {
    if (auto* group = platform::sound::SoundManager::instance().findGroup(SOUND_GROUP)) group->play(name);
    else platform::Log::debug(LOG_CHANNEL, std::string("no sound group ") + SOUND_GROUP + " for " + name);
}

bool QueuePopupManager::isWaiting(const DisplayObject* popup) const {
    return std::any_of(_queue.begin(), _queue.end(), [popup](const DisplayObjectPtr& p) { return p.get() == popup; });
}

// Gives back the popup it was passed whether it was shown, queued or refused, so the result does
// not tell which.
DisplayObjectPtr QueuePopupManager::addPopUp(DisplayObjectPtr popup, bool isModal, bool isCentered,
                                             OverlayFactory overlayFactory) {
    if (!popup) return popup;
    if (isTooltip(popup.get()))
        return LayerPopUpManager::addPopUp(std::move(popup), isModal, isCentered, std::move(overlayFactory));
    // A popup already shown or waiting is not added twice.
    if (LayerPopUpManager::isPopUp(popup.get()) || isWaiting(popup.get())) return popup;
    if (auto* base = asPopup(popup)) {
        if (base->isCleaned()) {
            platform::Log::warn(LOG_CHANNEL, "a popup that has ended cannot be shown again on " + layerName());
            return popup;
        }
        // Popups place themselves (their content drops in from above): the
        // layer never centres them, whatever the caller asked.
        isCentered = false;
    }
    if (_isPopupShowing) {
        _queue.push_back(popup);
        return popup;
    }
    // Set before the base class adds the popup, so that another popup requested during that call
    // is queued instead of shown beside it.
    _isPopupShowing = true;
    view::ButtonCallout::hideCallout();
    playSound(SHOW_SOUND);
    return LayerPopUpManager::addPopUp(std::move(popup), isModal, isCentered, std::move(overlayFactory));
}

DisplayObjectPtr QueuePopupManager::removePopUp(const DisplayObjectPtr& popup, bool dispose) {
    if (!popup) return nullptr;
    if (isTooltip(popup.get())) return LayerPopUpManager::removePopUp(popup, dispose);
    auto waiting = std::find(_queue.begin(), _queue.end(), popup);
    if (waiting != _queue.end()) {
        // Holds the popup while it is disposed, as erasing drops the queue's reference and
        // invalidates the iterator. It was never on screen, so there is no sound and the place
        // stays as it was.
        DisplayObjectPtr keep = *waiting;
        _queue.erase(waiting);
        keep->dispose();
        return keep;
    }
    if (!LayerPopUpManager::isPopUp(popup.get())) return nullptr;
    // Sliding out already: asking again must not cut its way out short.
    if (auto* base = asPopup(popup); base && (base->isHiding() || base->isCleaned())) return popup;
    playSound(HIDE_SOUND);
    // The next popup is not started here. The place stays taken until this one has left the stage,
    // so popups added while it slides out wait.
    return LayerPopUpManager::removePopUp(popup, dispose);
}

// Waiting popups count as well, which is why the code above asks the base class when it means
// shown ones only.
bool QueuePopupManager::isPopUp(const DisplayObject* popup) const {
    return isWaiting(popup) || LayerPopUpManager::isPopUp(popup);
}

void QueuePopupManager::clearPopups() {
    // Keeps popUpRemovedFromStage() from bringing up a waiting popup while the shown ones are
    // being ended.
    _clearing = true;
    // The shown popups end at once and report it; the layer forgets them as
    // they leave.
    for (const auto& shown : popUps())
        if (auto* base = asPopup(shown); base && !base->isCleaned()) base->clean();
    LayerPopUpManager::clearPopups();
    // Waiting popups (also those added while the shown ones ended) go without a word.
    auto waiting = std::move(_queue);
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    _queue.clear();
    for (const auto& popup : waiting) {
        // Listeners go first, so that disposing cannot report an end to them.
        popup->removeEventListeners();
        popup->dispose();
    }
    _isPopupShowing = false;
    _clearing = false;
}

// The base class forgets the popup first; the place must be free before showNext(), whose loop
// would otherwise not run.
void QueuePopupManager::popUpRemovedFromStage(const DisplayObjectPtr& popup) {
    LayerPopUpManager::popUpRemovedFromStage(popup);
    if (isTooltip(popup.get()) || _clearing) return;
    _isPopupShowing = false;
    view::ButtonCallout::hideCallout();
    showNext();
}

void QueuePopupManager::showNext() {
    while (!_queue.empty() && !_isPopupShowing) {
        DisplayObjectPtr next = _queue.front();
        // Taken out before addPopUp(), which would otherwise find it waiting and return without
        // showing it, and the loop would never end.
        _queue.pop_front();
        // One that ended while it waited (hidden by its owner) is skipped.
        if (auto* base = asPopup(next); base && base->isCleaned()) continue;
        // Showing a popup sets _isPopupShowing and ends the loop. With A ended, B and C in the
        // queue, A is skipped, B is shown and C goes on waiting.
        addPopUp(next);
    }
}

}  // namespace quarryDeal::view
