// The game's shell for the start-up object: the five scene controllers, the
// commands and their runner, the root view with its layers and popup queues.
#include "platform/core/Value.h"
#include "platform/display/Stage.h"
#include "quarryDeal/command/CommandFactory.h"
#include "quarryDeal/command/CommandRunner.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/controller/MapController.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/PreloaderController.h"
#include "quarryDeal/controller/SceneController.h"
#include "quarryDeal/controller/TopHudController.h"
#include "quarryDeal/interfaces/IGameShell.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/GameView.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/QueuePopupManager.h"

namespace quarryDeal::command {

namespace {

using config::ControllerNames;

// Owns the controller factory, the command table, the runner and the root view, and offers them to
// start-up as separate steps. The steps depend on each other: registerCommands makes the runner
// that listenForCommands needs, and makeRootView makes the view that buildLayers and initScenes
// use. Listening or building layers too early is silently skipped.
class GameShell final : public interfaces::IGameShell {
public:
    GameShell() {
        _controllers.registerController<controller::SceneController>(ControllerNames::SCENE_CONTROLLER);
        _controllers.registerController<controller::MapController>(ControllerNames::MAP_CONTROLLER);
        _controllers.registerController<controller::MinigameController>(ControllerNames::MINIGAME_CONTROLLER);
        _controllers.registerController<controller::TopHudController>(ControllerNames::TOP_HUD_CONTROLLER);
        _controllers.registerController<controller::PreloaderController>(ControllerNames::PRELOADER_CONTROLLER);
    }

    controller::ControllerFactory& controllerFactory() override { return _controllers; }
    CommandFactory& commandFactory() override { return _commands; }

    void registerCommands() override {
        _commands.registerCommands();
        // The runner keeps references to both members. A second call replaces the runner, whose
        // destructor stops listening, so listenForCommands must then be called again.
        _runner = std::make_unique<CommandRunner>(_commands, _controllers);
    }
    void listenForCommands(event::GameEventDispatcher& bus) override {
        if (_runner) _runner->listen(bus);
    }
    void stopListeningForCommands() override {
        if (_runner) _runner->stopListening();
    }

    void makeRootView(platform::display::Stage& stage) override {
        _rootView = std::make_shared<view::GameView>();
        _rootView->setName("gameView");
        stage.addChild(_rootView);
    }
    const std::shared_ptr<view::GameView>& rootView() const override { return _rootView; }
    void buildLayers(platform::display::Stage& stage) override {
        if (!_rootView) return;
        // The layers are set up first, so that the popup managers are created on a view that
        // already has them.
        _rootView->initLayers(&stage);
        view::QueuePopupManager::createLayerManagers(*_rootView);
    }
    std::shared_ptr<platform::display::Sprite> layerByName(const std::string& name) const override {
        return _rootView ? _rootView->getLayerByName(name) : nullptr;
    }
    void initScenes() override {
        // The root view is passed as it stands at this moment, so makeRootView has to come first
        // or the scenes receive a null view.
        if (auto scenes = _controllers.getController<controller::SceneController>(ControllerNames::SCENE_CONTROLLER))
            scenes->init(platform::Value::object({{"gameView", platform::Value::ref(_rootView)}}));
    }
    void reorganizeViews() override {
        // The game layer's shift first: the scene views inside it add their own.
        if (_rootView && _rootView->gameLayer()) _rootView->gameLayer()->reorganizeAssets();
        auto scenes = _controllers.getControllerByID(ControllerNames::SCENE_CONTROLLER, true);
        for (const auto& controller : _controllers.getCurrentControllers()) {
            // The scene controller is skipped along with empty entries; the others are adjusted
            // only if their current view is a BaseView.
            if (!controller || controller == scenes) continue;
            if (auto view = std::dynamic_pointer_cast<view::BaseView>(controller->currentView()))
                view->reorganizeAssets();
        }
    }
    void initTheme() override {
        // The check makes repeated calls harmless to a theme that is already set up.
        if (!view::Theme::isInitialized()) view::Theme::initialize();
    }

private:
    // Members are destroyed in reverse order, so the runner goes first, while the commands and
    // controllers it refers to still exist. Keep it declared after them.
    std::shared_ptr<view::GameView> _rootView;
    controller::ControllerFactory _controllers;
    CommandFactory _commands;
    std::unique_ptr<CommandRunner> _runner;
};

}  // namespace

}  // namespace quarryDeal::command

namespace quarryDeal::interfaces {

std::unique_ptr<IGameShell> makeGameShell() { return std::make_unique<command::GameShell>(); }

}  // namespace quarryDeal::interfaces
