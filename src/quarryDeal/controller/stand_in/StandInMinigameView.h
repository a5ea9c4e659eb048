// The least board view of a level: the headless board view (the rules' whole
// counterpart: cover queries, motions on the "minigame" clock, completion
// events) that also shows the level scene's layout "minigameScene" on the
// stage, until the real board view with its cards takes its place.
#pragma once

#include "quarryDeal/testing/HeadlessMinigameView.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::controller::stand_in {

class StandInMinigameView : public view::BaseView, public testing::HeadlessMinigameView {
public:
    StandInMinigameView() = default;

    // Builds the layout as well (once).
    void createView() override;
    // Empties the display as well.
    void clean() override;

private:
    bool _built = false;
};

}  // namespace quarryDeal::controller::stand_in
