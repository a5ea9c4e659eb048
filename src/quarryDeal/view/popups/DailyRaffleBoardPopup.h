// The daily login reward ("dailyRaffleBoardPopup"). Data: {daily: a
// DailyRaffle}. Five day squares of the current block of five days (days
// 1-5, 6-10, ...), today's stamped when the board has slid in; then the
// reward rolls up beside its coin and OK takes touches.
//
// The local store granted the reward at start-up and the start-up reader
// took coin rewards off the balances, so the board adds the reward back when
// it is made (also while it waits in the queue); a day without a reward
// counts as 1 gold coin. The top bar hears the gold balance when the stamp
// ends and the silver balance when the board is cleaned.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/hud/AnimatedCounter.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

// One day square: "board" (marker, "day_label", "day") and the stamp "star".
class DailyRuffleSquareView : public platform::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    // Seconds of the stamp.
    static constexpr double STAMP_SECONDS = 2.0;

    DailyRuffleSquareView(int index, std::shared_ptr<platform::display::DisplayObjectContainer> group, int day,
                          int todayIndex);
    ~DailyRuffleSquareView() override;

    // The stamp; raises COMPLETE at its end.
    void show();
    void clean();

    int index() const { return _index; }
    int day() const { return _day; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& group() const { return _group; }
    const std::shared_ptr<platform::display::DisplayObject>& board() const { return _board; }
    const std::shared_ptr<platform::display::DisplayObject>& star() const { return _star; }

private:
    void tween(const std::shared_ptr<platform::display::DisplayObject>& target, double seconds,
               std::initializer_list<std::pair<const char*, double>> props, std::function<void()> done = {},
               double delay = 0);

    int _index;
    int _day;
    std::shared_ptr<platform::display::DisplayObjectContainer> _group;
    std::shared_ptr<platform::display::DisplayObject> _board, _star;
    platform::Lifetime _lifetime;  // the stamp's tweens
};

class DailyRaffleBoardPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "dailyRaffleBoardPopup";
    static constexpr int SQUARES = 5;

    explicit DailyRaffleBoardPopup(platform::Value data);
    ~DailyRaffleBoardPopup() override;

    // Today's square index and the first day of the block shown.
    static int todayIndex(int day) { return (day - 1) % SQUARES; }
    static int firstDayOfBlock(int day) { return (day - 1) / SQUARES * SQUARES + 1; }

    void shown() override;
    void onOkButtonHandler() override;
    void clean() override;

    int day() const { return _day; }
    const model::Price& reward() const { return _reward; }
    const std::vector<std::shared_ptr<DailyRuffleSquareView>>& squares() const { return _squares; }
    bool stampEnded() const { return _stampEnded; }
    const std::shared_ptr<hud::AnimatedCounter>& counter() const { return _counter; }

private:
    void onStampComplete();
    void pulseCoin(int step);

    int _day = 1;
    model::Price _reward;
    std::vector<std::shared_ptr<DailyRuffleSquareView>> _squares;
    std::shared_ptr<platform::display::DisplayObjectContainer> _coin;
    std::shared_ptr<platform::display::TextField> _rewardField;
    std::shared_ptr<hud::AnimatedCounter> _counter;
    bool _stampStarted = false, _stampEnded = false;
    double _coinScale = 1;
    platform::Lifetime _boardLifetime;  // square listeners, the coin's pulse
};

}  // namespace quarryDeal::view
