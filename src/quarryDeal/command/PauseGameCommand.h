// "pauseGameCommand": opens the pause popup in a running level, or the quit
// question outside a level when asked by the back key ({exit: true}), or
// nothing:
//  - nothing while the scene controller changes scenes, while its own popup
//    is open, or while the loading screen is visible;
//  - no level controller and exit set: the quit question "GAME_EXIT_POPUP"
//    on the default popup layer; the "ui" clock is detached once the
//    question is shown (it may first wait behind another popup of the layer);
//  - no level controller, or a level no longer in progress: nothing;
//  - otherwise the pause popup "pausePopup", "gamePaused" and the
//    "minigame" clock detached.
// The lookups never make a controller. When the pause popup ends with "ok"
// (Quit) "exitGame" is raised and the "minigame" clock stays detached;
// otherwise it is attached again and "gameResumed" raised. When the quit
// question ends the "ui" clock is attached again, and with "ok" "EXIT" is
// raised.
#pragma once

#include <memory>

#include "platform/core/Lifetime.h"
#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::view {
class BasePopup;
}

namespace quarryDeal::command {

class PauseGameCommand : public interfaces::ICommand {
public:
    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    void clean() override;

    // The pause popup or quit question it opened and that is still open.
    const std::shared_ptr<view::BasePopup>& pausePopup() const { return _pausePopup; }
    bool quitQuestionOpen() const { return _pausePopup && _quitQuestion; }

private:
    // Opens the popup on the default layer and listens to its end.
    bool openOwnPopup(const char* name, bool quitQuestion);
    void openQuitQuestion();
    void openPausePopup();
    void onPausePopupHidden(const platform::Value& data);
    void onQuitQuestionHidden(const platform::Value& data);
    void forgetPopup();

    controller::ControllerFactory* _controllerFactory = nullptr;
    std::shared_ptr<view::BasePopup> _pausePopup;
    bool _quitQuestion = false;
    bool _uiDetached = false;
    platform::Lifetime _popupLifetime;
};

}  // namespace quarryDeal::command
