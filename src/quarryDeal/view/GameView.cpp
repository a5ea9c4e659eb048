/*
 * Builds the layers under the root view and beside it, and keeps them in a dictionary by name.
 * initLayers() has to run before views can be added, because getLayerByName() finds nothing until
 * then and addViewToLayer() depends on it.
 */
#include "quarryDeal/view/GameView.h"

#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "quarryDeal/config/LayerNames.h"

namespace quarryDeal::view {

using config::LayerNames;
using platform::display::Sprite;

GameView::GameView() : _gameLayer(std::make_shared<BaseView>()) { addChild(_gameLayer); }

void GameView::initLayers(platform::display::DisplayObjectContainer* popupParent) {
    // A filled dictionary marks the layers as made; making them again would leave the old ones on
    // display but out of reach.
    if (!_layersDictionary.empty()) {
        platform::Log::warn("display", "the display layers exist already");
        return;
    }
    for (const char* name : LayerNames::GAME_LAYERS) {
        auto layer = std::make_shared<Sprite>();
        layer->setName(name);
        // Later children draw above earlier ones, so the order of the name list is the stacking
        // order.
        _gameLayer->addChild(layer);
        _layersDictionary[name] = layer;
    }
    if (!popupParent) popupParent = stage();
    if (!popupParent) popupParent = parent();
    if (!popupParent) platform::Log::warn("display", "the root view has no stage yet; the popup layers are not shown");
    for (const char* name : LayerNames::POPUP_LAYERS) {
        auto layer = std::make_shared<Sprite>();
        layer->setName(name);
        // Even without a parent the layer enters the dictionary, so views can still be added to
        // it.
        if (popupParent) popupParent->addChild(layer);
        _layersDictionary[name] = layer;
    }
}

std::shared_ptr<Sprite> GameView::getLayerByName(const std::string& name) const {
    auto it = _layersDictionary.find(name);
    return it == _layersDictionary.end() ? nullptr : it->second;
}

bool GameView::addViewToLayer(const std::string& layerName, const platform::display::DisplayObjectPtr& view) {
    auto layer = getLayerByName(layerName);
    if (!layer || !view) {
        platform::Log::error("display", "cannot add a view to the layer \"" + layerName + "\"" +
                                            (layer ? ": no view" : ": no such layer"));
        return false;
    }
    layer->addChild(view);
    return true;
}

}  // namespace quarryDeal::view
