/*
 * Decides whether a pause request opens the pause popup, the quit question or nothing, and stops
 * the matching clock while that popup is open. execute runs the checks, openOwnPopup records the
 * popup in _pausePopup and listens for its end, and the two hidden handlers restart clocks and
 * raise the follow-up events. _pausePopup doubles as the guard against a second popup, so both
 * handlers clear it through forgetPopup first. initControllerFactory has to run before execute.
 */
#include "quarryDeal/command/PauseGameCommand.h"

#include "platform/core/Log.h"
#include "platform/display/DisplayObject.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::command {

using config::ControllerNames;
using event::EventNames;
using manager::JugglerManager;
using platform::Value;

namespace {

const char* const LOG = "commands";

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

}  // namespace

void PauseGameCommand::execute(const Value& message) {
    if (!_controllerFactory) {
        platform::Log::error(LOG, "pauseGameCommand: no controller factory was handed over");
        return;
    }
    auto& controllers = *_controllerFactory;
    auto level = controllers.getControllerByID(ControllerNames::MINIGAME_CONTROLLER, true);
    auto scenes = controllers.getController<controller::SceneController>(ControllerNames::SCENE_CONTROLLER, true);
    if (scenes && scenes->changingInProgress()) return;
    if (_pausePopup) return;
    // The loading screen's controller may exist while its screen is hidden, so it is the view's
    // visibility that blocks the pause, not the controller's presence.
    if (auto preloader = controllers.getControllerByID(ControllerNames::PRELOADER_CONTROLLER, true)) {
        auto view = preloader->currentView();
        if (view && view->visible()) return;
    }
    // With {exit: true} and no level the quit question opens; with a level present the same
    // message goes on to the pause popup.
    if (!level && message.get("exit").truthy()) {
        openQuitQuestion();
        return;
    }
    // The cast gives null both for a missing level and for a controller of another type, so one
    // test covers the two.
    auto running = std::dynamic_pointer_cast<controller::MinigameController>(level);
    if (!running || !running->gameInprogress()) return;
    openPausePopup();
}

bool PauseGameCommand::openOwnPopup(const char* name, bool quitQuestion) {
    auto popup =
        view::PopupFactory::instance().openPopup(name, Value::object(), config::LayerNames::DEFAULT_POPUP_LAYER);
    if (!popup) return false;
    _pausePopup = popup;
    _quitQuestion = quitQuestion;
    popup->addEventListener(
        view::BasePopup::POPUP_HIDDEN,
        [this, quitQuestion](platform::Event& e) {
            // quitQuestion is captured by value: forgetPopup resets the member _quitQuestion,
            // while the listener must still know which popup it was made for.
            if (quitQuestion) onQuitQuestionHidden(e.data());
            else onPausePopupHidden(e.data());
        },
        _popupLifetime);
    return true;
}

void PauseGameCommand::openQuitQuestion() {
    if (!openOwnPopup(config::PopupNames::GAME_EXIT_POPUP, true)) return;
    // The server client's spacing and retries run on the "ui" clock: it
    // stops only once the question is on the screen, not while it waits
    // behind another popup of its layer.
    auto detachUi = [this] {
        // The flag keeps the clock from being detached twice if the popup is added to the stage
        // again, and tells onQuitQuestionHidden that there is a clock to attach.
        if (_uiDetached) return;
        _uiDetached = true;
        JugglerManager::instance().detach(JugglerManager::instance().ui());
    };
    if (_pausePopup->stage()) {
        detachUi();
        return;
    }
    _pausePopup->addEventListener(
        platform::display::DisplayEvents::ADDED_TO_STAGE,
        [this, detachUi](platform::Event& e) {
            // An event whose target is another object, such as something inside the popup, does
            // not stop the clock.
            if (e.target() == _pausePopup.get()) detachUi();
        },
        _popupLifetime);
}

void PauseGameCommand::openPausePopup() {
    if (!openOwnPopup(config::PopupNames::MINIGAME_PAUSE_POPUP, false)) return;
    // "gamePaused" goes out while the minigame clock is still attached. Resuming mirrors this: the
    // clock is attached first, then "gameResumed" is raised.
    bus().dispatchEventWith(EventNames::GAME_PAUSED);
    JugglerManager::instance().detach(JugglerManager::instance().minigame());
}

void PauseGameCommand::forgetPopup() {
    _popupLifetime.reset();
    _pausePopup.reset();
    _quitQuestion = false;
}

void PauseGameCommand::onPausePopupHidden(const Value& data) {
    // Forgetting comes before the events, so a listener that asks for a pause again does not find
    // the finished popup in its way. The quit question's handler keeps the same order.
    forgetPopup();
    if (data.get("exit").asString() == view::BasePopup::OK) {
        bus().dispatchEventWith(EventNames::EXIT_GAME);
        return;
    }
    JugglerManager::instance().attach(JugglerManager::instance().minigame());
    bus().dispatchEventWith(EventNames::GAME_RESUMED);
}

void PauseGameCommand::onQuitQuestionHidden(const Value& data) {
    forgetPopup();
    // A question that ended before it reached the stage never detached the clock, so there is
    // nothing to attach.
    if (_uiDetached) {
        _uiDetached = false;
        JugglerManager::instance().attach(JugglerManager::instance().ui());
    }
    if (data.get("exit").asString() == view::BasePopup::OK) bus().dispatchEventWith(EventNames::EXIT);
}

void PauseGameCommand::clean() {
    forgetPopup();
    // After this, execute logs an error and does nothing until initControllerFactory hands over a
    // factory again.
    _controllerFactory = nullptr;
}

}  // namespace quarryDeal::command
