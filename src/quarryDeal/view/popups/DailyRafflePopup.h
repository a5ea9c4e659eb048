// The daily extra prize ("dailyRafflePopup"). Data: {daily: a DailyRaffle};
// its catReward is the prize kind, catRewardValue the amount. Four covered
// plates all hold the same prize; until one is picked a plate shakes every
// 5 s, never the same one twice in a row. The first tap counts: every plate
// stops taking touches, the prize is credited at once, the cover lifts and
// the prize bobs between two pulsing shines; share and close appear.
//
// Credits: coins go onto the balance (recorded for the merge) and to the top
// bar; a heart adds one life and runs "updateLivesCommand"; a booster was put
// into the inventory by the local store when it drew the prize, so nothing
// is added here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

// One plate: "cover" (its image and the text "counter"), "shine", "shine_1"
// and "reward" (the holder of the prize image).
class DailyRafflePlateView : public platform::EventDispatcher {
public:
    static constexpr const char* OPENED = "OPENED";
    static constexpr const char* PICKED = "picked";
    static constexpr const char* HOVER = "hover";
    static constexpr const char* UP = "up";
    static constexpr const char* SHAKE_COMPLETE = "shakeComplete";
    static constexpr double SHAKE_STEP_SECONDS = 0.1;

    DailyRafflePlateView(int index, const std::string& prizeKind,
                         std::shared_ptr<platform::display::DisplayObjectContainer> group);
    ~DailyRafflePlateView() override;

    // Lifts the cover, then raises OPENED.
    void open();
    // The cover takes no more touches.
    void disable();
    // Four steps of 0.1 s, then SHAKE_COMPLETE.
    void shake();
    void clean();

    int index() const { return _index; }
    bool isShaking() const { return _shaking; }
    const std::shared_ptr<platform::display::DisplayObject>& shine() const { return _shine; }
    const std::shared_ptr<platform::display::DisplayObject>& shine_1() const { return _shine1; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& rewardView() const { return _reward; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& view() const { return _group; }
    const std::shared_ptr<platform::ui::Button>& coverButton() const { return _button; }

    // The owner of the plate's tweens (the popup ties its own motions of the
    // plate's parts to it too, so that clean stops them all).
    const platform::Lifetime& lifetime() const { return _lifetime; }

private:
    int _index;
    std::shared_ptr<platform::display::DisplayObjectContainer> _group, _cover, _reward;
    std::shared_ptr<platform::display::DisplayObject> _shine, _shine1;
    std::shared_ptr<platform::display::TextField> _counter;
    std::shared_ptr<platform::ui::Button> _button;
    bool _shaking = false;
    double _coverX = 0;
    platform::Lifetime _lifetime;       // button listeners and tweens
    platform::Lifetime _shakeLifetime;  // the cover's shake
};

class DailyRafflePopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "dailyRafflePopup";
    static constexpr int PLATES = 4;
    static constexpr double IDLE_SHAKE_SECONDS = 5.0;

    explicit DailyRafflePopup(platform::Value data);
    ~DailyRafflePopup() override;

    void onOkButtonHandler() override;
    void clean() override;

    // The pick of plate i, as a tap gives it; only the first counts.
    void pick(int index);

    const std::string& prizeKind() const { return _kind; }
    int prizeAmount() const { return _amount; }
    // -1 until picked.
    int pickedPlate() const { return _picked; }
    // The plate that shook last (-1 none).
    int lastShaken() const { return _lastShaken; }
    const std::vector<std::shared_ptr<DailyRafflePlateView>>& plates() const { return _plates; }
    const std::shared_ptr<platform::ui::Button>& shareButton() const { return _share; }
    // The caption shown under a prize of that kind and amount.
    static std::string captionOf(const std::string& kind, int amount);

private:
    void idleShake();
    void credit();
    void onOpened(DailyRafflePlateView& plate);
    void pulse(const std::shared_ptr<platform::display::DisplayObject>& shine, bool first, const platform::Lifetime& owner);
    void bob(bool up, const platform::Lifetime& owner);

    std::string _kind;
    int _amount = 1;
    int _picked = -1;
    int _lastShaken = -1;
    bool _loggedIn = false;
    std::vector<std::shared_ptr<DailyRafflePlateView>> _plates;
    std::shared_ptr<platform::ui::Button> _share;
    std::shared_ptr<platform::anim::DelayedCall> _idle;
    std::shared_ptr<platform::display::DisplayObject> _prize;
    double _prizeY = 0;
    platform::Lifetime _idleLifetime;   // the idle shakes
    platform::Lifetime _plateLifetime;  // listeners of the plates
};

}  // namespace quarryDeal::view
