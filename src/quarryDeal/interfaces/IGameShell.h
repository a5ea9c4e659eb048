// What the start-up object (GameManager, among the managers) needs of the
// game's upper folders: the scene controllers, the commands and their
// runner, the root view with its layers and popup queues, and the theme.
// makeGameShell() makes the game's own (command/GameShell.cpp, at the top
// of the game's folders).
#pragma once

#include <memory>
#include <string>

namespace platform::display {
class Sprite;
class Stage;
}  // namespace platform::display

namespace quarryDeal::command {
class CommandFactory;
}

namespace quarryDeal::controller {
class ControllerFactory;
}

namespace quarryDeal::event {
class GameEventDispatcher;
}

namespace quarryDeal::view {
class GameView;
}

namespace quarryDeal::interfaces {

class IGameShell {
public:
    virtual ~IGameShell() = default;

    // ---- controllers and commands
    // The factory, with the five scene controllers registered in their order.
    virtual controller::ControllerFactory& controllerFactory() = 0;
    virtual command::CommandFactory& commandFactory() = 0;
    // Makes the command objects and the runner of the bus's commands.
    virtual void registerCommands() = 0;
    // The runner starts (or stops) listening to the bus's commands.
    virtual void listenForCommands(event::GameEventDispatcher& bus) = 0;
    virtual void stopListeningForCommands() = 0;

    // ---- the root view
    // Makes the root view ("gameView") and adds it to the stage.
    virtual void makeRootView(platform::display::Stage& stage) = 0;
    // The root view, null before makeRootView.
    virtual const std::shared_ptr<view::GameView>& rootView() const = 0;
    // Builds the root view's layers (popup layers on the stage) and
    // registers the three popup queues.
    virtual void buildLayers(platform::display::Stage& stage) = 0;
    // A layer of the root view by name, or null.
    virtual std::shared_ptr<platform::display::Sprite> layerByName(const std::string& name) const = 0;
    // The scene controller takes the root view.
    virtual void initScenes() = 0;
    // After a resize: the game layer takes its place again, then the view
    // of every live controller but the scene controller.
    virtual void reorganizeViews() = 0;
    // The theme of the controls, when it is not installed yet.
    virtual void initTheme() = 0;
};

// The game's own shell.
std::unique_ptr<IGameShell> makeGameShell();

}  // namespace quarryDeal::interfaces
