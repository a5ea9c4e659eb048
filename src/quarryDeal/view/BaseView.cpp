/*
 * Sets a view's x from the stage width, at construction and again on reorganizeAssets.
 */
#include "quarryDeal/view/BaseView.h"

#include "platform/app/Application.h"
#include "platform/display/Stage.h"

namespace quarryDeal::view {

BaseView::BaseView() { centre(); }

// A stage 1424 wide gives 100; a nested view ends up at 200, half the extra 400.
double BaseView::shiftFor(double width) { return (width - DESIGN_WIDTH) / 4.0; }

double BaseView::stageWidth() {
    const auto& stage = platform::app::Application::instance().stage();
    return stage ? stage->stageWidth() : DESIGN_WIDTH;
}

void BaseView::centre() { setX(shiftFor(stageWidth())); }

void BaseView::reorganizeAssets() { centre(); }

void BaseView::clean() { removeChildren(); }

}  // namespace quarryDeal::view
