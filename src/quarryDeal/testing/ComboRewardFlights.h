// The top bar's part in headless plays of a level: every combo reward the
// level announces ("update" + "combo" with a reward) flies as the bar on
// screen flies it and lands FLIGHT_S later on the "minigame" clock (so it
// pauses with the level), when "comboRewardAnimationComplete" {reward} is
// sent with the very reward announced. A reward the bar shows no flight for
// (no picture, or a kind without a target) lands at once. The top bar's
// reset ("resetHud") drops every flight without a landing, as the bar does.
// land() lands everything still in flight at once, for tools that step
// move by move.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace quarryDeal::testing {

class ComboRewardFlights {
public:
    // The bar's pulses (3 × 0.25 s) and flight (1.5 s).
    static constexpr double FLIGHT_S = 2.25;

    // Listens on the game's bus from now until destroyed.
    ComboRewardFlights();
    ~ComboRewardFlights();
    ComboRewardFlights(const ComboRewardFlights&) = delete;
    ComboRewardFlights& operator=(const ComboRewardFlights&) = delete;

    // Whether a reward of that kind flies (true) or lands at once.
    static bool flies(const model::ComboThreshold& reward);

    // Lands every reward in flight now, first announced first.
    void land();
    // Drops every flight; nothing lands.
    void reset();
    std::size_t inFlight() const { return _flying.size(); }

private:
    struct Flight {
        model::ComboThresholdPtr reward;
        std::shared_ptr<platform::anim::DelayedCall> call;
    };
    void landed(const model::ComboThresholdPtr& reward);

    std::vector<Flight> _flying;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::testing
