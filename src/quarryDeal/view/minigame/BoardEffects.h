// Small effects of the board, on the "minigame" clock: a points label that
// rises and fades, and a cloud puff played once (forwards or backwards).
// Both free themselves at their end.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "platform/particles/ParticleSystem.h"

namespace quarryDeal::view {

// A particle system from a particle definition and a texture of the asset
// group "common", not taking touches; null (logged) when the definition is
// not loaded.
std::shared_ptr<platform::particles::ParticleSystem> makeParticles(const std::string& definition,
                                                                   const std::string& texture);

// A hidden label 100 x 30 units in the outlined button font, size 24,
// white, shrunk to fit; it takes no touches.
class FlyingPointsView : public platform::display::Sprite {
public:
    static constexpr double WIDTH = 100, HEIGHT = 30, FONT_SIZE = 24;
    static constexpr double RISE = 30, RISE_S = 2.0, FADE_S = 1.0;

    static std::shared_ptr<FlyingPointsView> make(const std::string& text);
    explicit FlyingPointsView(const std::string& text);

    // Centred on the point, on top of the container (or at `index` when it
    // is 0 or more): rises, fades, then leaves the container.
    void showAt(platform::display::Point point, platform::display::DisplayObjectContainer& container, int index = -1);
    void clean();

    const std::shared_ptr<platform::display::TextField>& label() const { return _label; }

private:
    std::shared_ptr<platform::display::TextField> _label;
    platform::Lifetime _lifetime;  // its rise and fade
};

// A puff of the frames "cloud_*" in name order (or reversed) at 12 frames a
// second. At its last frame it leaves its container and raises "complete"
// with the data given to showAt.
class SteamAnimation : public platform::EventDispatcher, public std::enable_shared_from_this<SteamAnimation> {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* FRAME_PREFIX = "cloud_";
    static constexpr double FPS = 12;

    explicit SteamAnimation(bool reversed = false, bool freeAtEnd = true);
    ~SteamAnimation() override;

    void showAt(platform::display::Point point, platform::display::DisplayObjectContainer& container, int index = -1,
                platform::Value data = {});
    void clean();

    const std::shared_ptr<platform::display::MovieClip>& clip() const { return _clip; }

private:
    std::shared_ptr<platform::display::MovieClip> _clip;
    bool _freeAtEnd;
    platform::Value _data;
    platform::Lifetime _lifetime;  // the clip's end and the empty clip's call
    // Kept while it plays, so a puff nobody holds still ends.
    std::shared_ptr<SteamAnimation> _self;
};

}  // namespace quarryDeal::view
