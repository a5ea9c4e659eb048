/*
 * Turns the run's bus events into a moving fill, a glow at its end and icons that fly off as
 * rewards are reached. An init event stores the target that later updates are measured against;
 * until one has come, every update leaves the fill at 0. Idle icons sit in _places; fly() moves
 * one to _flying, and its landing callback drops it and then reports the reward. All timing runs
 * on one shared clock, so whatever is put on it is stopped or cut off through a lifetime before
 * its owner goes.
 */
#include "quarryDeal/view/hud/ComboBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/ITopHudView.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/minigame/BoardEffects.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view::hud {

using model::ComboThreshold;
using model::ComboThresholdPtr;
using platform::Value;
using platform::anim::Transitions::easeOut;
using platform::anim::Transitions::linear;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Point;
namespace parts = popup_parts;

namespace {

constexpr const char* CHANNEL = "scenes";
constexpr double PI = std::numbers::pi;
// Corrections of the layout's places, in stage units.
constexpr double COUNTER_SHIFT_X = -2.5;
constexpr double BAR_SHIFT_Y = -5;
constexpr double GLOW_SHIFT_Y = -9;
constexpr double STRETCH_Y = 1.15;

// The one clock for the fill, the flights and both particle effects; moving one of them to another
// clock would let it drift from the rest.
const std::shared_ptr<platform::anim::Juggler>& clock() { return manager::JugglerManager::instance().minigame(); }

// Cuts the fraction off. NaN and infinity give 0, because converting them to int is undefined.
int whole(double n) { return std::isfinite(n) ? static_cast<int>(n) : 0; }

// The share of `target` that `progress` is, in whole percent; 0 for a
// target that is not above 0.
int percentOf(int progress, int target) {
    // Also covers the time before the first init event, when the target is still 0. Otherwise 5 of
    // 8 gives 62.5, cut to 62, and 20 of 16 gives 125, held at 100.
    if (target <= 0) return 0;
    return std::clamp(whole(static_cast<double>(progress) / target * 100.0), 0, 100);
}

// Entries are added without filtering, null ones too, so that position i of the list stays the
// reward of place i. Anything but an array gives an empty list.
std::vector<ComboThresholdPtr> rewardsOf(const Value& list) {
    std::vector<ComboThresholdPtr> out;
    if (!list.isArray()) return out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).as<ComboThreshold>());
    return out;
}

}  // namespace

// ------------------------------------------------------------ the flight

ComboBarAnimation::~ComboBarAnimation() { _lifetime.reset(); }

// The height counts without its sign, so a target above and one below at the same distance give
// the same angle. From (0, 0), a target at (0, 50) gives 270, one at (100, 0) gives 180 and one at
// (-100, 0) gives 360.
double ComboBarAnimation::trailAngleDegrees(Point from, Point to) {
    // atan2 keeps a target level with the start (no height to divide by) at
    // a quarter turn instead of dividing by zero.
    return 270.0 - std::atan2(to.x - from.x, std::fabs(to.y - from.y)) * 180.0 / PI;
}

// Keeps the tween as well as starting it, so that clean() can stop steps whose delay has not yet
// run out.
void ComboBarAnimation::tweenOn(const std::shared_ptr<platform::anim::Tween>& tween) {
    _tweens.push_back(tween);
    clock()->add(tween);
}

// The icon must be owned by a shared_ptr, since shared_from_this() is used on it. `done` hangs on
// the move tween alone and is not called if clean() comes first.
void ComboBarAnimation::startAnimationWith(const ComboThresholdPtr& reward, ComboBarIcon& icon, Point target,
                                           std::function<void()> done) {
    clean();
    _reward = reward;
    // Held weakly because the icon owns this object through its _flight; a strong pointer here
    // would keep both alive.
    _icon = std::static_pointer_cast<ComboBarIcon>(icon.shared_from_this());
    _image = icon.image();
    _start = {icon.x(), icon.y()};

    auto& effects = platform::sound::SoundManager::instance().group("sounds").group(config::SceneNames::MINIGAME);
    if (effects.hasSound(SOUND)) effects.play(SOUND);

    _trail = makeParticles(TRAIL, TRAIL);
    // Without particles the flight goes on, only with no trail; each later use of _trail checks
    // for this.
    if (_trail) {
        _trail->setEmitAngle(trailAngleDegrees(_start, target) * PI / 180.0);
        icon.addChildAt(_trail, 0);  // beneath the image
        clock()->add(_trail);
    }
    // Leaving here means `done` is never called. ComboBarIcon::animate() keeps to this by landing
    // at once when there is no image.
    if (!_image) return;

    // Pulses: to 1, to 0.5 (the trail starts), back to 0.7; then the
    // flight. Every step is placed on the clock now, each after the last, so
    // the landing comes exactly PULSE_STEP_S × 3 + FLIGHT_S later.
    const double scales[] = {1.0, 0.5, ComboBarIcon::IMAGE_SCALE};
    // The delays are 0, 0.25 and 0.5 s, so the steps follow one another without a gap and the
    // trail starts at 0.5 s.
    for (int step = 0; step < 3; ++step) {
        auto t = std::make_shared<platform::anim::Tween>(_image, PULSE_STEP_S, linear);
        t->scaleTo(scales[step]).setDelay(PULSE_STEP_S * step);
        if (step == 2)
            t->onStart(
                [this] {
                    if (_trail) _trail->start();
                },
                _lifetime);
        tweenOn(t);
    }
    // 0.75 s, the end of the last pulse; with the 1.5 s of flight the icon lands at 2.25 s.
    const double flightDelay = PULSE_STEP_S * 3;
    auto move = std::make_shared<platform::anim::Tween>(icon.shared_from_this(), FLIGHT_S, easeOut);
    move->moveTo(target.x, target.y).setDelay(flightDelay);
    auto turn = std::make_shared<platform::anim::Tween>(_image, FLIGHT_S, easeOut);
    // 4 × PI is two full turns, so the picture lands upright as it left. It grows from 0.7 to full
    // size on the way.
    turn->animate("rotation", _image->rotation() + 4 * PI).scaleTo(1.0).setDelay(flightDelay);
    move->onComplete(
        [this, done = std::move(done)] {
            if (_trail) _trail->stop();
            done();
        },
        _lifetime);
    tweenOn(turn);
    tweenOn(move);
}

void ComboBarAnimation::clean() {
    // The callbacks go first, so that nothing stopped below can still start the trail or report a
    // landing.
    _lifetime.reset();
    for (const auto& t : _tweens) t->stop();
    _tweens.clear();
    if (_trail) {
        _trail->stop(true);
        _trail->removeFromParent(true);
        _trail.reset();
    }
    // When the icon's destructor calls this, the weak pointer has already expired and the position
    // is left alone.
    if (auto icon = _icon.lock()) icon->setPosition(_start.x, _start.y);
    if (_image) {
        _image->setRotation(0);
        _image->setScaleX(0.5);
        _image->setScaleY(0.5);
        _image->setVisible(false);
    }
    _image.reset();
    _icon.reset();
    _reward.reset();
}

// ------------------------------------------------------------ the icon

std::string ComboBarIcon::textureOf(const std::string& bonusType) {
    if (bonusType.empty() || bonusType == ComboThreshold::BONUS_TYPE_NONE) return {};
    return "combo_reward_icon_" + bonusType;
}

// The places are given for an unscaled layout and multiplied by SCALE_FACTOR. A kind with no entry
// here makes animate() land at once, so a new kind needs both a place here and a texture to fly.
std::optional<Point> ComboBarIcon::targetOf(const std::string& bonusType) {
    const double s = config::GlobalConfig::SCALE_FACTOR;
    if (bonusType == ComboThreshold::BONUS_TYPE_CARD) return Point{328 * s, 522 * s};
    if (bonusType == ComboThreshold::BONUS_TYPE_TIME) return Point{760 * s, 534 * s};
    if (bonusType == ComboThreshold::BONUS_TYPE_POINTS) return Point{675 * s, 534 * s};
    if (bonusType == ComboThreshold::BONUS_TYPE_COINS) return Point{26 * s, 25 * s};
    if (bonusType == ComboThreshold::BONUS_TYPE_JOCKER) return Point{552 * s, 509 * s};
    return std::nullopt;
}

ComboBarIcon::ComboBarIcon(ComboThresholdPtr reward) : _reward(std::move(reward)) {
    setTouchable(false);
    showImage();
}

ComboBarIcon::~ComboBarIcon() {
    if (_flight) _flight->clean();
}

// Rebuilds the picture from the current reward. With no reward, no kind or no texture _image stays
// null, which animate() reads as "cannot fly".
void ComboBarIcon::showImage() {
    if (_image) {
        _image->removeFromParent(true);
        _image.reset();
    }
    const std::string name = _reward ? textureOf(_reward->bonusType) : std::string();
    auto texture = name.empty() ? nullptr : manager::MainAssetManager::instance().getTexture(name);
    if (!texture) return;
    _image = std::make_shared<platform::display::Image>(texture);
    _image->setName("image");
    _image->setPivot(_image->width() / 2, _image->height() / 2);
    _image->setScaleX(IMAGE_SCALE);
    _image->setScaleY(IMAGE_SCALE);
    addChild(_image);
}

void ComboBarIcon::update(ComboThresholdPtr reward) {
    _reward = std::move(reward);
    showImage();
}

// When the icon cannot fly, `landed` runs before this returns, so callers must have their own
// state in order before the call.
void ComboBarIcon::animate(std::function<void(const ComboThresholdPtr&)> landed) {
    const auto reward = _reward;
    const auto target = reward ? targetOf(reward->bonusType) : std::nullopt;
    if (!_image || !target) {
        landed(reward);
        return;
    }
    // Nothing sets this back to false: an icon flies once and is then dropped.
    _animating = true;
    _flight = std::make_unique<ComboBarAnimation>();
    // The callback keeps its own copy of the reward, so a later setReward() or clean() on the icon
    // does not change what is reported.
    _flight->startAnimationWith(reward, *this, *target, [landed = std::move(landed), reward] { landed(reward); });
}

// The flight is stopped before the picture is let go, as its clean() still resets that picture.
void ComboBarIcon::clean(bool force) {
    _animating = true;  // a later set-up replaces it
    if (force && _flight) _flight->clean();
    if (_image) {
        _image->removeFromParent(true);
        _image.reset();
    }
    _reward.reset();
    removeFromParent();
}

// ------------------------------------------------------------ the glow

ComboGlow::ComboGlow(std::shared_ptr<DisplayObject> glowGroup) : _group(std::move(glowGroup)) {
    setTouchable(false);
    double h = 0;
    if (_group) {
        // The glow takes over the group's place and the group moves to 0, so moving the glow
        // carries group and particles together.
        setPosition(_group->x(), _group->y());
        h = _group->height();
        _group->removeFromParent();
        _group->setX(0);
        _group->setY(0);
        addChild(_group);
    }
    _particles = makeParticles(PARTICLES, PARTICLE_TEXTURE);
    if (_particles) {
        // The emitter sits 5 units below half the group's height: a group 60 high puts it at 35.
        _particles->setEmitterPosition(0, h / 2 + 5);
        addChild(_particles);
        clock()->add(_particles);
        _particles->start();
    }
}

void ComboGlow::reset() {
    if (!_particles) return;
    _particles->stop(true);
    // Puts the particles back if the clock has dropped them in the meantime; without it they would
    // stand still after start().
    if (!clock()->contains(_particles.get())) clock()->add(_particles);
    _particles->start();
}

// Final: with _particles gone, a later reset() does nothing.
void ComboGlow::clean() {
    if (!_particles) return;
    _particles->stop(true);
    clock()->remove(_particles.get());
    _particles->removeFromParent(true);
    _particles.reset();
}

// ------------------------------------------------------------ the bar

ComboBar::ComboBar(std::shared_ptr<DisplayObjectContainer> levelGroup, std::shared_ptr<DisplayObjectContainer> host)
    : _level(std::move(levelGroup)), _host(std::move(host)) {
    // Without a level group the bar listens to nothing and stays inert; the other methods cope
    // with the null parts.
    if (!_level) return;
    _bar = parts::groupIn(_level.get(), "comboProgressBar");
    if (_bar) {
        // The fill shows through a clip from its left end.
        auto fill = _bar->getChildByName("bar");
        _clip = std::make_shared<ClippedSprite>();
        _clip->setTouchable(false);
        if (fill) {
            // Measured while the fill is still in the bar's own layout, before it moves under the
            // clip; every later width is a share of this.
            _fullWidth = fill->width();
            fill->removeFromParent();
            _clip->addChild(fill);
            fill->setVisible(true);
        }
        _bar->addChild(_clip);
        _bar->setY(_bar->y() + BAR_SHIFT_Y);
        _bar->setScaleY(STRETCH_Y);
    } else {
        platform::Log::warn(CHANNEL, "the top bar's layout has no \"comboProgressBar\"; the combo bar stays empty");
    }
    if (auto group = _level->getChildByName("comboBarGlow")) {
        group->setVisible(true);
        _glow = std::make_shared<ComboGlow>(group);
        _glow->setY(_glow->y() + GLOW_SHIFT_Y);
        _glow->setScaleY(STRETCH_Y);
        // The glow is placed from the bar's left end, to which applyClip() adds the width shown.
        _glowBaseX = _bar ? _bar->x() : _glow->x();
        _level->addChild(_glow);
    }
    if (auto counter = parts::groupIn(_level.get(), "comboBarCounter")) {
        _counter = parts::fillText(counter.get(), "innerTextField", "0", config::FontNames::MAIN_FONT);
        counter->setX(counter->x() + COUNTER_SHIFT_X);
    }
    emptyAtOnce();
    fillTo(0);

    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        std::string(event::EventNames::INIT) + event::EventNames::COMBO,
        [this](platform::Event& e) { onInit(e.data()); }, _lifetime);
    bus.addEventListener(
        std::string(event::EventNames::UPDATE) + event::EventNames::COMBO,
        [this](platform::Event& e) { onUpdate(e.data()); }, _lifetime);
}

ComboBar::~ComboBar() { clean(); }

// Goes through global coordinates because the markers and the icons have different parents. A
// missing marker or host gives (0, 0).
Point ComboBar::markerPlace(int i) const {
    auto marker = _level ? _level->getChildByName("star_" + std::to_string(i)) : nullptr;
    if (!marker || !_host) return {};
    return _host->globalToLocal(marker->localToGlobal({0, 0}));
}

// The one place that sets clip and glow, so they cannot part. With the bar at x 40 and a width of
// 100 the glow stands at 140; at width 0 it is hidden.
void ComboBar::applyClip(double width) {
    if (_clip) _clip->setClipRect({0, 0, std::max(0.0, width), CLIP_HEIGHT});
    if (_glow) {
        _glow->setVisible(width > 0);
        _glow->setX(_glowBaseX + width);
    }
}

void ComboBar::emptyAtOnce() {
    if (_fillTween) _fillTween->stop();
    _fillTween.reset();
    applyClip(0);
}

// Starts from the width now showing, so an update in mid-fill carries on without a jump. The goal
// is cut to whole units: 33 percent of 250 is 82.5 and becomes 82.
void ComboBar::fillTo(int percent) {
    percent = std::clamp(percent, 0, 100);
    const double width = whole(_fullWidth * percent / 100.0);
    applyClip(clipWidth());
    if (_fillTween) _fillTween->stop();
    _fillTween = std::make_shared<platform::anim::Tween>(FILL_S, linear, _lifetime);
    const double from = clipWidth();
    // A raw pointer, since the callback belongs to this same tween and a shared one would keep it
    // alive for good.
    auto tween = _fillTween.get();
    _fillTween->onUpdate([this, tween, from, width] { applyClip(from + (width - from) * tween->progress()); },
                         _lifetime);
    _fillTween->onComplete(
        [this, width, percent] {
            applyClip(width);
            // Goes by the percent, not the width: 1 percent of 80 is cut to a width of 0, yet the
            // glow still shows.
            if (_glow) _glow->setVisible(percent > 0);
        },
        _lifetime);
    clock()->add(_fillTween);
}

void ComboBar::onInit(const Value& data) {
    _target = whole(data.get("targetProgress").asNumber());
    if (_counter) _counter->setText("0");
    setUpIcons(rewardsOf(data.get("combo")), 0);
    fillTo(0);
}

void ComboBar::onUpdate(const Value& data) {
    const int progress = whole(data.get("currentProgress").asNumber());
    if (_counter) _counter->setText(std::to_string(progress));
    fillTo(percentOf(progress, _target));
    // A reward takes precedence: when one is present, a list in the same event is not read.
    if (auto reward = data.get("reward").as<ComboThreshold>())
        fly(reward);
    else if (data.get("combo").isArray())
        setUpIcons(rewardsOf(data.get("combo")), whole(data.get("start").asNumber()));
}

// `place` must be 0 to 3. The new icon replaces whatever the place holds without dropping it, so
// the old one must already be in other hands or gone.
std::shared_ptr<ComboBarIcon> ComboBar::newIconAt(const ComboThresholdPtr& reward, int place,
                                                  const DisplayObject* beneath) {
    auto icon = std::make_shared<ComboBarIcon>(reward);
    const Point at = markerPlace(place);
    icon->setPosition(at.x, at.y);
    if (_host) {
        // Taking the index of `beneath` pushes that icon one up, so the new one is drawn under it.
        // If it is not a child of the host, the new icon goes on top.
        const int below = beneath && beneath->parent() == _host.get() ? _host->getChildIndex(beneath) : -1;
        if (below >= 0)
            _host->addChildAt(icon, below);
        else
            _host->addChild(icon);
    }
    _places[static_cast<std::size_t>(place)] = icon;
    return icon;
}

// `start` is the first reward still to be won. With start 2, idle icons at places 0 and 1 are
// dropped, and 2 and 3 show list[2] and list[3]. With start 5, an idle icon at place 3 stays and
// shows list[4]. After an undo to start 1, an empty place 1 is filled again.
void ComboBar::setUpIcons(const std::vector<ComboThresholdPtr>& list, int start) {
    for (int i = 0; i < PLACES; ++i) {
        auto& icon = _places[static_cast<std::size_t>(i)];
        const auto rewardAt = [&list](std::size_t n) { return n < list.size() ? list[n] : nullptr; };
        if (icon && !icon->isAnimating()) {
            if (i < start && i != 3) {
                dropIcon(icon);
                icon.reset();
            } else if (i == 3 && start >= 4) {
                icon->update(rewardAt(4));
            } else {
                icon->update(rewardAt(static_cast<std::size_t>(i)));
                const Point at = markerPlace(i);
                icon->setPosition(at.x, at.y);
            }
        } else if (i >= start) {
            // A flying icon keeps flying; the place gets a new one. A list
            // too short for the place leaves it empty.
            if (auto reward = rewardAt(static_cast<std::size_t>(i))) newIconAt(reward, i);
        }
    }
    _rewards = list;
}

// Index 0 to 2 is its own place; 3 and above share place 3, so index 6 flies from there.
void ComboBar::fly(const ComboThresholdPtr& reward) {
    const bool repeating = reward->index >= 3;
    const std::size_t place = repeating ? 3 : reward->index;
    auto icon = _places[place];
    if (!icon || icon->isAnimating()) {
        // Nothing at the reward's place (no icon row yet): it lands at once,
        // so the rules are not left waiting for it.
        sendLanded(reward);
        return;
    }
    // The icon flies the reward announced, whatever it showed.
    icon->setReward(reward);
    if (repeating) {
        // The place is emptied before the flight, so a new list arriving meanwhile does not touch
        // the flying icon; the local pointer keeps it alive.
        _places[place].reset();
        if (!_rewards.empty() && _rewards.back()) newIconAt(_rewards.back(), 3, icon.get());
    } else {
        _places[place].reset();
    }
    // Must come before animate(), which may land at once and then looks for the icon in this list.
    _flying.push_back(icon);
    // The icon's flight stores the callback, so a strong pointer in it would keep the icon alive
    // through itself.
    std::weak_ptr<ComboBarIcon> weak = icon;
    auto alive = _lifetime.token();
    icon->animate([this, weak, alive](const ComboThresholdPtr& landed) {
        // Once clean() has reset the lifetime, `this` may be gone, so nothing of the bar is
        // touched.
        if (alive.expired()) return;
        if (auto done = weak.lock()) {
            std::erase(_flying, done);
            dropIcon(done);
        }
        // Sent last, so a listener that resets or refills the bar no longer finds the landed icon
        // in it.
        sendLanded(landed);
    });
}

void ComboBar::sendLanded(const ComboThresholdPtr& reward) {
    event::GameEventDispatcher::instance().dispatchEventWith(
        interfaces::ITopHudView::COMBO_REWARD_ANIMATION_COMPLETE, false,
        Value::object({{"reward", Value::ref<ComboThreshold>(reward)}}));
}

// Accepts null, so reset() can pass empty places straight in.
void ComboBar::dropIcon(const std::shared_ptr<ComboBarIcon>& icon) {
    if (!icon) return;
    icon->clean(true);
    icon->dispose();
}

// Leaves _target and the counter's text as they are; the next init event sets both.
void ComboBar::reset(bool instant) {
    // No landing is sent for what was still flying.
    const auto flying = std::move(_flying);
    _flying.clear();
    for (const auto& icon : flying) dropIcon(icon);
    for (auto& icon : _places) {
        dropIcon(icon);
        icon.reset();
    }
    _rewards.clear();
    if (_glow) _glow->reset();
    if (instant)
        emptyAtOnce();
    else
        fillTo(0);
}

// Also run by the destructor, so it may run twice; the second time the places are empty and the
// glow has no particles left. reset() restarts the glow's particles, and the last line then takes
// them off the clock.
void ComboBar::clean() {
    reset(true);
    _lifetime.reset();
    if (_fillTween) _fillTween->stop();
    _fillTween.reset();
    if (_glow) _glow->clean();
}

}  // namespace quarryDeal::view::hud
