// The turning circle of the loading screens: the picture "loading_circle" of
// the "common" group, turning about its centre one full turn anticlockwise
// every 0.8 s, without end, on the "ui" clock while it turns.
#pragma once

#include <memory>

#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

namespace quarryDeal::view {

class LoadingCircle : public platform::display::Image {
public:
    static constexpr const char* TEXTURE = "loading_circle";
    static constexpr double TURN_DURATION = 0.8;  // seconds per turn

    // Without the picture (the group not loaded) it shows nothing.
    LoadingCircle();

    // Stops any turn, sets the circle back to 0 degrees and starts turning.
    void startTurn();
    // Takes the turn off the clock and sets the circle back to 0 degrees.
    void stopTurn();
    bool isTurning() const;

    void dispose() override;

private:
    std::shared_ptr<platform::anim::Tween> _turn;
};

}  // namespace quarryDeal::view
