// The base of every view the game puts on the stage: the game layer, the
// scene views, the loading screen, the tutorial steps and the popups.
//
// The game is designed 1024 units wide on a stage 768 units high whose width
// follows the screen. A BaseView shifts itself right by a quarter of the
// stage width beyond 1024; a view inside another BaseView (a scene view in
// the game layer, a popup's content in the popup) is shifted twice, which
// centres the design. On a stage narrower than 1024 the shift is negative.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace quarryDeal::view {

class BaseView : public platform::display::Sprite {
public:
    static constexpr double DESIGN_WIDTH = 1024.0;

    BaseView();
    ~BaseView() override = default;

    // Takes the shift again for the current stage width (after a resize).
    virtual void reorganizeAssets();
    // Removes all children (without disposing them).
    virtual void clean();

    // The shift for a stage of that width: (width - 1024) / 4.
    static double shiftFor(double stageWidth);
    // The width of the application's stage.
    static double stageWidth();

private:
    void centre();
};

using BaseViewPtr = std::shared_ptr<BaseView>;

}  // namespace quarryDeal::view
