/*
 * Shows and turns one loading circle on start, hides it on stop, and does nothing for either once
 * clean has released it.
 */
#include "quarryDeal/view/preloader/SmallPreloader.h"

namespace quarryDeal::view {

SmallPreloader::SmallPreloader(double scale) : _circle(std::make_shared<LoadingCircle>()) {
    _circle->setScale(scale);
    addChild(_circle);
}

void SmallPreloader::startCircleAnim() {
    if (!_circle) return;
    _circle->setVisible(true);
    _circle->startTurn();
}

void SmallPreloader::stopCircleAnim() {
    if (!_circle) return;
    _circle->stopTurn();
    _circle->setVisible(false);
}

void SmallPreloader::clean() {
    // Has to come first, while _circle still points to the circle.
    stopCircleAnim();
    removeChildren(0, -1, true);
    _circle.reset();
}

}  // namespace quarryDeal::view
