// The top bar's part in headless plays of a level: every combo reward the
// level announces ("update" + "combo" with a reward) has flown to the bar by
// the next land(), which reports "comboRewardAnimationComplete" for it, so
// the level hands the reward over as it would with the bar on screen.
#pragma once

#include <vector>

#include "platform/core/Lifetime.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace quarryDeal::testing {

class ComboRewardFlights {
public:
    // Listens on the game's bus from now until destroyed.
    ComboRewardFlights();

    // Reports the landing of every reward in flight, first announced first.
    void land();

private:
    std::vector<model::ComboThresholdPtr> _flying;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::testing
