/*
 * Changes scenes in two halves joined by the asset facade. changeScene clears the old scene and
 * asks for the new group; the facade's completion event then leads to onPreloadComplete, which
 * starts the controller over the bus. init must come before the first change, since it attaches
 * the listener for that event.
 */
#include "quarryDeal/controller/SceneController.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/MainAssetManager.h"

namespace quarryDeal::controller {

using config::ControllerNames;
using config::LayerNames;
using config::SceneNames;
using manager::MainAssetManager;
using platform::Value;

namespace {

constexpr SceneController::Scene SCENES[] = {
    {SceneNames::MAP_SCENE, ControllerNames::MAP_CONTROLLER, LayerNames::MAP_LAYER, false},
    {SceneNames::MINIGAME_SCENE, ControllerNames::MINIGAME_CONTROLLER, LayerNames::MINI_GAME_LAYER, false},
    {SceneNames::TOP_HUD, ControllerNames::TOP_HUD_CONTROLLER, LayerNames::HUD_LAYER, true},
};

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

}  // namespace

// Compares the text of the names; the returned pointer refers to a constant table and stays valid
// for the whole run.
const SceneController::Scene* SceneController::sceneByName(const std::string& sceneName) {
    for (const auto& scene : SCENES)
        if (sceneName == scene.sceneName) return &scene;
    return nullptr;
}

SceneController::SceneController() {
    _preloadListener.set([this](platform::Event& e) { onPreloadComplete(e.data()); });
}

void SceneController::init(const Value& data) {
    // Without a root view the listener is still attached, but addViewToLayer then refuses each
    // view.
    if (auto view = data.get("gameView").as<view::GameView>()) _currentView = view;
    else platform::Log::error("scenes", "the scene controller was started without a root view");
    MainAssetManager::instance().addEventListener(MainAssetManager::PRELOAD_COMPLETE, _preloadListener);
}

std::shared_ptr<platform::display::DisplayObject> SceneController::currentView() {
    return _currentView ? _currentView->gameLayer() : nullptr;
}

bool SceneController::addViewToLayer(const std::string& layerName, const platform::display::DisplayObjectPtr& view) {
    if (!_currentView) {
        platform::Log::error("scenes", "no root view to put a view into \"" + layerName + "\"");
        return false;
    }
    return _currentView->addViewToLayer(layerName, view);
}

void SceneController::changeScene(const std::string& sceneName, bool overlayScene, const Value& additionalScenes,
                                  const Value& sceneData) {
    // The HUD neither sets nor clears this flag, so its load cannot end a scene change that is
    // still running.
    if (sceneName != SceneNames::TOP_HUD) _changingInProgress = true;
    _additionalScenesToPreload = additionalScenes;
    if (!overlayScene) {
        // The name is empty before the first scene. An overlay skips this block, so the scene
        // beneath it stays and remains the current one.
        if (!_currentSceneName.empty()) removeScene(_currentSceneName);
        _currentSceneName = sceneName;
    }
    MainAssetManager::instance().preloadAssetsBySceneName(sceneName, sceneData);
}

void SceneController::removeScene(const std::string& sceneName) {
    // The controller is told to clean up before its assets are disposed of. An unknown name sends
    // no command, but its group is still released.
    if (const Scene* scene = sceneByName(sceneName)) bus().executeCleanControllerCommand(scene->controllerName);
    MainAssetManager::instance().disposeAssetManagerBySceneName(sceneName);
}

void SceneController::onPreloadComplete(const Value& loaded) {
    // Anything but an object becomes an empty one, whose scene name matches no table entry, so no
    // controller starts.
    Value data = loaded.isObject() ? loaded : Value::object();
    const std::string sceneName = data.get("sceneName").asString();
    if (const Scene* scene = sceneByName(sceneName)) {
        data.set("layerName", scene->layerName);
        bus().executeInitSceneCommand(scene->controllerName, data);
    }
    // Cleared after the init command has been issued, and also when the name is not in the table.
    if (sceneName != SceneNames::TOP_HUD) _changingInProgress = false;
}

}  // namespace quarryDeal::controller
