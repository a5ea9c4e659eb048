// One objective star of the top bar over a level, over the layout group
// "objectiveStar_" + N: "star" (whose "starFull" shows from the bottom up as
// the objective progresses), the top text (progress, or the time left) and
// the bottom text (the target, or the time limit).
//
// Star 0 follows the goal cards, star 1 the points, star 2 all cards or the
// level's time, each through "init" + kind {targetProgress} and "update" +
// kind {currentProgress} on the bus. A counting objective that reaches its
// target makes the star hop three times, with the completion sound and a
// sparkle burst the first time only. The time star shows mm:ss and fills
// only when the rules confirm the objective at the end of a won level
// ({force: true}). Star 1 also bursts when a "points" combo reward lands.
// Fills, hops and bursts run on the "minigame" clock.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/particles/ParticleSystem.h"
#include "quarryDeal/view/preloader/ClippedSprite.h"

namespace quarryDeal::view::hud {

class ObjectiveStar {
public:
    static constexpr const char* SOUND = "objectiveCompleted_01";
    static constexpr const char* BURST = "star_burst_particle";
    static constexpr const char* BURST_TEXTURE = "sparkling_particle";
    static constexpr double FILL_S = 0.3;
    static constexpr double PULSE_S = 0.2;
    static constexpr double HOP_HEIGHT = 10;
    static constexpr double HOP_UP_S = 0.2;
    static constexpr double HOP_DOWN_S = 0.1;
    static constexpr int COMPLETION_HOPS = 3;

    ObjectiveStar(std::shared_ptr<platform::display::DisplayObjectContainer> group, int number);
    ~ObjectiveStar();
    ObjectiveStar(const ObjectiveStar&) = delete;
    ObjectiveStar& operator=(const ObjectiveStar&) = delete;

    // Fills the star to that share (above 100 counts as 100) and pulses the top text.
    void update(int percents);
    // Removes a burst still showing.
    void reset();
    void clean();

    // ---- what shows, for tests
    int number() const { return _number; }
    int target() const { return _target; }
    int progress() const { return _progress; }
    const std::string& kind() const { return _kind; }
    // The height of the filled star showing, from its bottom.
    double fillHeight() const { return _clip ? _clip->clipRect().height : 0; }
    double fullHeight() const { return _fullHeight; }
    const std::shared_ptr<platform::display::TextField>& topText() const { return _top; }
    const std::shared_ptr<platform::display::TextField>& bottomText() const { return _bottom; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& star() const { return _star; }
    double restY() const { return _restY; }
    const std::shared_ptr<platform::particles::ParticleSystem>& burst() const { return _burst; }
    // Completion sounds played since the star was made.
    int soundsPlayed() const { return _soundsPlayed; }

private:
    void onCountingInit(const std::string& kind, const platform::Value& data);
    void onCountingUpdate(const platform::Value& data);
    void onTimeInit(const std::string& kind, const platform::Value& data);
    void onTimeUpdate(const platform::Value& data);
    void hop(int times);
    void completed(bool withBurst);
    void showBurst();
    void applyClip(double height);
    void listen(const std::string& kind, bool time);

    std::shared_ptr<platform::display::DisplayObjectContainer> _group, _star;
    std::shared_ptr<ClippedSprite> _clip;
    std::shared_ptr<platform::display::TextField> _top, _bottom;
    int _number;
    double _fullWidth = 0, _fullHeight = 0, _restY = 0;
    int _target = 0, _progress = 0;
    std::string _kind;
    bool _soundPlayed = false;
    int _soundsPlayed = 0;
    std::shared_ptr<platform::particles::ParticleSystem> _burst;
    std::shared_ptr<platform::anim::Tween> _fillTween;
    platform::Lifetime _lifetime, _hopLifetime;
};

}  // namespace quarryDeal::view::hud
