/*
 * Adds the level scene's layout to the headless board view, guarded by a flag so that repeated
 * createView calls add it once.
 */
#include "quarryDeal/controller/stand_in/StandInMinigameView.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/utils/LayoutTool.h"

namespace quarryDeal::controller::stand_in {

void StandInMinigameView::createView() {
    testing::HeadlessMinigameView::createView();
    if (_built) return;
    _built = true;
    if (auto scene = utils::LayoutTool::prepareLayoutByName(config::SceneNames::MINIGAME_SCENE)) addChild(scene);
    platform::Log::info("scenes", "MinigameView (stand-in) shows the layout of the level scene; cards are not drawn");
}

void StandInMinigameView::clean() {
    testing::HeadlessMinigameView::clean();
    view::BaseView::clean();
    // Both bases are cleaned by now; clearing the flag lets a later createView add the layout
    // again.
    _built = false;
}

}  // namespace quarryDeal::controller::stand_in
