// A mystery chest on an area page, over the chest's group of the area layout
// (its first child becomes the chest button, "starsAmount" shows the stars).
//
// Locked, it shows "total/required" and a tap does nothing; enabled, it
// shakes every 1.5 to 2 s and a tap opens it: no more touches or shakes,
// CHEST_COLLECTED raised, "mysteryChestPopup" queued with the record. When
// that popup has gone the chest vanishes in a puff and fades out. Hovering
// shows a tooltip of its state above it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "quarryDeal/model/MysteryChestData.h"

namespace quarryDeal::view {

class MysteryChestView : public platform::EventDispatcher {
public:
    static constexpr const char* CHEST_COLLECTED = "chestCollected";
    static constexpr const char* SKIN = "treasure_Chest";
    static constexpr const char* STAR = "star_ON";
    static constexpr double SHAKE_DEGREES = 10;
    static constexpr double NEXT_SHAKE_MIN = 1.5, NEXT_SHAKE_MAX = 2.0;
    static constexpr double PUFF_FPS = 12;
    static constexpr double FADE_SECONDS = 0.4;

    MysteryChestView(std::shared_ptr<platform::display::DisplayObjectContainer> group,
                     std::shared_ptr<model::MysteryChestData> data);
    ~MysteryChestView() override;

    // The player's star total reaches what the chest needs (no sign mix-up:
    // a negative total reaches nothing).
    static bool isReachedBy(std::int64_t total, std::uint32_t required) {
        return total >= static_cast<std::int64_t>(required);
    }

    void setEnabled(bool enabled, std::int64_t total);
    const std::shared_ptr<model::MysteryChestData>& data() const { return _data; }
    void clean();

    // ---- state, for the map and its tests
    bool isEnabled() const { return _enabled; }
    bool isOpened() const { return _opened; }
    const std::shared_ptr<platform::ui::Button>& button() const { return _button; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& group() const { return _group; }
    const std::shared_ptr<platform::display::MovieClip>& puff() const { return _puff; }
    bool shakePlanned() const { return _nextShake != nullptr; }
    // A tap on the chest, as the button gives it.
    void onTap();

private:
    void shake();
    void stopShake();
    void showTooltip();
    void onPopupHidden();

    std::shared_ptr<platform::display::DisplayObjectContainer> _group;
    std::shared_ptr<model::MysteryChestData> _data;
    std::shared_ptr<platform::ui::Button> _button;
    std::shared_ptr<platform::display::DisplayObject> _stars;
    std::shared_ptr<platform::display::MovieClip> _puff;
    std::shared_ptr<platform::anim::DelayedCall> _nextShake;
    std::weak_ptr<platform::anim::Juggler> _puffClock;
    bool _enabled = false;
    bool _opened = false;
    platform::Lifetime _lifetime;       // button and popup listeners
    platform::Lifetime _shakeLifetime;  // shakes and the next one planned
    platform::Lifetime _endLifetime;    // the puff and the fade
};

}  // namespace quarryDeal::view
