// The combo bar of the top bar over a level: a fill clipped to the run's
// share of the target (0.5 s on the "minigame" clock), the run's counter, a
// glow riding the end of the fill and four reward icons over the bar at the
// markers "star_0" to "star_3" of the level group.
//
// The rules announce the run on the bus: "init" + "combo" {targetProgress,
// combo: the rewards} and "update" + "combo" {currentProgress, and either
// reward (the one just reached) or combo (a new list) with start for an
// undo}. A reward reached flies its icon from the bar to the place of its
// kind on the level screen (0.75 s of pulses, 1.5 s of flight, all on the
// "minigame" clock, so it pauses with the level); when it lands the bar sends
// "comboRewardAnimationComplete" {reward: the very reward announced}, and the
// rules grant it then. A reward without an icon or a flight lands at once.
// Place 3 stands for the reward at 16 and then for the repeating reward: each
// time it flies, a new icon of the list's last reward takes its place.
//
// reset() drops every icon, flying or not, without a landing; the rules give
// what was still waiting at the end of the level themselves.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/particles/ParticleSystem.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/view/preloader/ClippedSprite.h"

namespace quarryDeal::view::hud {

class ComboBarIcon;

// The flight of one icon to the target of its reward's kind.
class ComboBarAnimation {
public:
    static constexpr double PULSE_STEP_S = 0.25;
    static constexpr double FLIGHT_S = 1.5;
    static constexpr const char* SOUND = "comboBarAwardGained_01";
    static constexpr const char* TRAIL = "sparkling_particle";

    ComboBarAnimation() = default;
    ~ComboBarAnimation();
    ComboBarAnimation(const ComboBarAnimation&) = delete;
    ComboBarAnimation& operator=(const ComboBarAnimation&) = delete;

    // Flies `icon` (whose image is its child "image") to `target`, in the
    // frame of the icon's parent; `done` when it has arrived.
    void startAnimationWith(const model::ComboThresholdPtr& reward, ComboBarIcon& icon,
                            platform::display::Point target, std::function<void()> done);
    // Stops the flight where it is and puts the icon back at its start.
    void clean();

    // The trail's emission angle in degrees, as the particle system counts
    // it: 270 less the turn from straight down to the target.
    static double trailAngleDegrees(platform::display::Point from, platform::display::Point to);

    const std::shared_ptr<platform::particles::ParticleSystem>& trail() const { return _trail; }

private:
    void tweenOn(const std::shared_ptr<platform::anim::Tween>& tween);

    model::ComboThresholdPtr _reward;
    std::weak_ptr<ComboBarIcon> _icon;
    std::shared_ptr<platform::display::Image> _image;
    platform::display::Point _start;
    std::shared_ptr<platform::particles::ParticleSystem> _trail;
    std::vector<std::shared_ptr<platform::anim::Tween>> _tweens;
    platform::Lifetime _lifetime;
};

// One reward's icon over the bar; its pivot is its centre.
class ComboBarIcon : public platform::display::Sprite {
public:
    static constexpr double IMAGE_SCALE = 0.7;

    explicit ComboBarIcon(model::ComboThresholdPtr reward);
    ~ComboBarIcon() override;

    // Flies the icon when its reward has a picture and a target; otherwise
    // it lands at once. `landed` is called once, with the reward.
    void animate(std::function<void(const model::ComboThresholdPtr&)> landed);
    // A new reward and picture.
    void update(model::ComboThresholdPtr reward);
    // Forgets the reward and the picture and leaves the display; `force`
    // also stops a flight.
    void clean(bool force = false);
    bool isAnimating() const { return _animating; }
    const model::ComboThresholdPtr& reward() const { return _reward; }
    void setReward(model::ComboThresholdPtr reward) { _reward = std::move(reward); }
    const std::shared_ptr<platform::display::Image>& image() const { return _image; }

    // "combo_reward_icon_" + the kind, or "" for a kind without a picture.
    static std::string textureOf(const std::string& bonusType);
    // Where a kind flies to, in the top bar's frame; none for a kind that
    // does not fly.
    static std::optional<platform::display::Point> targetOf(const std::string& bonusType);

private:
    void showImage();

    model::ComboThresholdPtr _reward;
    std::shared_ptr<platform::display::Image> _image;
    std::unique_ptr<ComboBarAnimation> _flight;
    bool _animating = false;
};

// The layout's glow group with a particle glow over it.
class ComboGlow : public platform::display::Sprite {
public:
    static constexpr const char* PARTICLES = "combo_glow";
    static constexpr const char* PARTICLE_TEXTURE = "circle_particle";

    explicit ComboGlow(std::shared_ptr<platform::display::DisplayObject> glowGroup);
    void reset();
    void clean();
    const std::shared_ptr<platform::particles::ParticleSystem>& particles() const { return _particles; }

private:
    std::shared_ptr<platform::display::DisplayObject> _group;
    std::shared_ptr<platform::particles::ParticleSystem> _particles;
};

class ComboBar {
public:
    static constexpr double FILL_S = 0.5;
    static constexpr double CLIP_HEIGHT = 100;
    static constexpr int PLACES = 4;

    // `levelGroup`: the bar's layout parts; `host`: the top bar's root, where
    // icons are put on top.
    ComboBar(std::shared_ptr<platform::display::DisplayObjectContainer> levelGroup,
             std::shared_ptr<platform::display::DisplayObjectContainer> host);
    ~ComboBar();
    ComboBar(const ComboBar&) = delete;
    ComboBar& operator=(const ComboBar&) = delete;

    void reset(bool instant);
    void clean();

    // ---- what shows, for tests
    int target() const { return _target; }
    double clipWidth() const { return _clip ? _clip->clipRect().width : 0; }
    double fullWidth() const { return _fullWidth; }
    const std::shared_ptr<platform::display::TextField>& counter() const { return _counter; }
    const std::shared_ptr<ComboGlow>& glow() const { return _glow; }
    const std::array<std::shared_ptr<ComboBarIcon>, PLACES>& places() const { return _places; }
    const std::vector<std::shared_ptr<ComboBarIcon>>& flying() const { return _flying; }
    // Where the icon of place i stands, in the host's frame.
    platform::display::Point markerPlace(int i) const;

private:
    void onInit(const platform::Value& data);
    void onUpdate(const platform::Value& data);
    void fillTo(int percent);
    void emptyAtOnce();
    void applyClip(double width);
    void setUpIcons(const std::vector<model::ComboThresholdPtr>& list, int start);
    void fly(const model::ComboThresholdPtr& reward);
    std::shared_ptr<ComboBarIcon> newIconAt(const model::ComboThresholdPtr& reward, int place,
                                            const platform::display::DisplayObject* beneath = nullptr);
    void dropIcon(const std::shared_ptr<ComboBarIcon>& icon);
    static void sendLanded(const model::ComboThresholdPtr& reward);

    std::shared_ptr<platform::display::DisplayObjectContainer> _level, _host, _bar;
    std::shared_ptr<ClippedSprite> _clip;
    std::shared_ptr<platform::display::TextField> _counter;
    std::shared_ptr<ComboGlow> _glow;
    double _fullWidth = 0;
    double _glowBaseX = 0;
    int _target = 0;
    std::shared_ptr<platform::anim::Tween> _fillTween;
    std::array<std::shared_ptr<ComboBarIcon>, PLACES> _places;
    std::vector<std::shared_ptr<ComboBarIcon>> _flying;
    std::vector<model::ComboThresholdPtr> _rewards;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view::hud
