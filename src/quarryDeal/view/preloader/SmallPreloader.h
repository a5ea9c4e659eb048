// A small turning circle for lists that wait for their data: one loading
// circle scaled by the factor it is made with (0.5 unless given), centred on
// the container's origin.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "quarryDeal/view/preloader/LoadingCircle.h"

namespace quarryDeal::view {

class SmallPreloader : public platform::display::Sprite {
public:
    static constexpr double DEFAULT_SCALE = 0.5;

    explicit SmallPreloader(double scale = DEFAULT_SCALE);

    // Stops any turn, shows the circle and turns it.
    void startCircleAnim();
    // Stops the turn, hides the circle and sets it back to 0 degrees.
    void stopCircleAnim();
    // Stops, then removes and disposes the circle.
    void clean();

    // Null after clean.
    const std::shared_ptr<LoadingCircle>& circle() const { return _circle; }

private:
    std::shared_ptr<LoadingCircle> _circle;
};

}  // namespace quarryDeal::view
