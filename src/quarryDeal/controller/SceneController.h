// Changes scenes. One scene shows at a time, the map or the card game, with
// the top HUD laid over both as an overlay that stays once it is up. Each
// scene has a controller (made by name), an asset group of the same name and
// a display layer of the root view:
//
//   scene            controller            layer            overlay
//   "mapScene"       "mapController"       "mapLayer"       no
//   "minigameScene"  "minigameController"  "miniGameLayer"  no
//   "topHud"         "topHudController"    "hudLayer"       yes
//
// changeScene cleans the old scene's controller and frees its group at once,
// then loads the new scene's group; when the asset facade reports the group
// loaded ("preloadComplete"), the scene's controller is started through
// "initSceneCommand" and its view put into the scene's layer. A group whose
// scene data has notify false reports nothing and so starts nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/view/GameView.h"

namespace quarryDeal::controller {

class SceneController : public interfaces::IController {
public:
    struct Scene {
        const char* sceneName;
        const char* controllerName;
        const char* layerName;
        bool overlay;
    };
    // The scene table entry of the name, or nullptr.
    static const Scene* sceneByName(const std::string& sceneName);

    SceneController();

    // Keeps data.gameView (a Value::ref of the root view) and starts
    // listening to the asset facade's group loads.
    void init(const platform::Value& data) override;
    // The root view's game layer.
    std::shared_ptr<platform::display::DisplayObject> currentView() override;
    // The scene controller lives for the whole run: nothing to clean.
    void clean() override {}

    void changeScene(const std::string& sceneName, bool overlayScene = false,
                     const platform::Value& additionalScenesToPreload = {}, const platform::Value& sceneData = {});
    // Passes on to the root view.
    bool addViewToLayer(const std::string& layerName, const platform::display::DisplayObjectPtr& view);

    // True while a change to the map or the card game is under way.
    bool changingInProgress() const { return _changingInProgress; }
    const std::string& currentSceneName() const { return _currentSceneName; }
    const view::GameViewPtr& gameView() const { return _currentView; }
    // The list of further scenes last given; kept, not acted on.
    const platform::Value& additionalScenesToPreload() const { return _additionalScenesToPreload; }

private:
    void removeScene(const std::string& sceneName);
    void onPreloadComplete(const platform::Value& data);

    view::GameViewPtr _currentView;
    std::string _currentSceneName;
    bool _changingInProgress = false;
    platform::Value _additionalScenesToPreload;
    platform::Listener _preloadListener;
};

}  // namespace quarryDeal::controller
