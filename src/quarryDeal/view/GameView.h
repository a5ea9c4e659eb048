// The root view: a plain container whose only child is the game layer, a
// BaseView holding the five scene layers (map, card game, HUD, tutorial,
// loading screen, bottom to top). The three popup layers (default, middle,
// top) are children of the stage itself, above the root view, so popups
// draw over the loading screen and do not take the game layer's shift.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::view {

class GameView : public platform::display::Sprite {
public:
    GameView();

    // Makes the eight layers, once; a second call changes nothing. The popup
    // layers go onto `popupParent`, or else onto the stage this view is on,
    // or else next to this view in its parent; with none of them they are
    // made but not shown (logged).
    void initLayers(platform::display::DisplayObjectContainer* popupParent = nullptr);
    // The layer of that name; nullptr for a name that is not one of the eight.
    std::shared_ptr<platform::display::Sprite> getLayerByName(const std::string& name) const;
    // Adds the view on top of the layer's children. False (and a log line)
    // for an unknown layer or no view.
    bool addViewToLayer(const std::string& layerName, const platform::display::DisplayObjectPtr& view);
    const std::shared_ptr<BaseView>& gameLayer() const { return _gameLayer; }

private:
    std::shared_ptr<BaseView> _gameLayer;
    std::map<std::string, std::shared_ptr<platform::display::Sprite>> _layersDictionary;
};

using GameViewPtr = std::shared_ptr<GameView>;

}  // namespace quarryDeal::view
