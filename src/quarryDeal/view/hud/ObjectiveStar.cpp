/*
 * Shows one objective's progress as a star that fills, pulses, hops and bursts. The constructor
 * wraps the full star in a clip and subscribes, by star number, to init and update events. Init
 * handlers store the target and empty the star; update handlers write the texts and, for counting
 * objectives, pass a percentage to update(). completed() adds the hops, sound and burst, and
 * _soundPlayed holds back the last two until the next init. The shared clock and the bus outlive a
 * star, so clean() has to take its tweens and listeners off them.
 */
#include "quarryDeal/view/hud/ObjectiveStar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/ITopHudView.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/view/minigame/BoardEffects.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view::hud {

using model::ObjectiveNames;
using platform::Value;
using platform::anim::Transitions::easeOut;
using platform::anim::Transitions::linear;
namespace parts = popup_parts;

namespace {

constexpr double BURST_SPEED = 130;
constexpr double BURST_EMIT_S = 0.2;
constexpr double PULSE_SCALE = 1.2;

const std::shared_ptr<platform::anim::Juggler>& clock() { return manager::JugglerManager::instance().minigame(); }

// The clamp comes before the cast because converting a double outside the int range is undefined.
// NaN and infinities become 0, and fractions are cut, so 99.9 gives 99.
int whole(double n) { return std::isfinite(n) ? static_cast<int>(std::clamp(n, -2e9, 2e9)) : 0; }

std::string clockText(int seconds) { return config::ParseHelper::secondsToTime(seconds); }

// Centres a text's pivot so that it pulses about its middle.
void pivotAtCentre(platform::display::TextField& text) {
    // Width and height include the scale, so dividing by it gives the unscaled size: 100 wide at
    // scale 2 gives 50. The 1e-9 floor avoids a division by zero.
    const double w = text.width() / std::max(text.scaleX(), 1e-9), h = text.height() / std::max(text.scaleY(), 1e-9);
    // Position and pivot move by the same amount, so at scale 1 the text stays where it was: x 10
    // with pivot 0 and width 50 becomes x 35 with pivot 25.
    text.setX(text.x() - text.pivotX() + w / 2);
    text.setY(text.y() - text.pivotY() + h / 2);
    text.setPivot(w / 2, h / 2);
}

}  // namespace

ObjectiveStar::ObjectiveStar(std::shared_ptr<platform::display::DisplayObjectContainer> group, int number)
    : _group(std::move(group)), _number(number) {
    if (!_group) {
        platform::Log::warn("scenes", "the top bar's layout has no objective star " + std::to_string(number));
        return;
    }
    _star = parts::groupIn(_group.get(), "star");
    if (_star) {
        // Kept as the fixed reference for hops, since the star's own y changes while it moves.
        _restY = _star->y();
        if (auto full = _star->getChildByName("starFull")) {
            _fullWidth = full->width();
            _fullHeight = full->height();
            // The index is read while the full star is still a child, so the clip takes over its
            // exact depth among the star's parts.
            const int at = _star->getChildIndex(full.get());
            _clip = std::make_shared<ClippedSprite>();
            _clip->setTouchable(false);
            _clip->setPosition(full->x(), full->y());
            full->removeFromParent();
            // The clip now carries the position, so the full star sits at the clip's origin and
            // the clip rectangle can be measured from its top left corner.
            full->setPosition(0, 0);
            full->setVisible(true);
            _clip->addChild(full);
            _star->addChildAt(_clip, at);
        }
    }
    if (auto holder = parts::groupIn(_group.get(), "topTextContainer")) {
        _top = parts::fillText(holder.get(), "topTextField", "", config::FontNames::BUTTONS_POPUPS_OUTLINE);
        if (_top) pivotAtCentre(*_top);
    }
    _bottom = parts::fillText(_group.get(), "bottomTextField", "", config::FontNames::MAIN_FONT);
    applyClip(0);

    switch (number) {
    case 0:
        listen(ObjectiveNames::OBJECTIVE_COLLECT_MARKED, false);
        break;
    case 1:
        listen(ObjectiveNames::OBJECTIVE_GAIN_POINTS, false);
        // A points reward gives the burst alone, without hops or sound, and leaves _soundPlayed as
        // it is.
        event::GameEventDispatcher::instance().addEventListener(
            interfaces::ITopHudView::COMBO_REWARD_ANIMATION_COMPLETE,
            [this](platform::Event& e) {
                auto reward = e.data().get("reward").as<model::ComboThreshold>();
                if (reward && reward->bonusType == model::ComboThreshold::BONUS_TYPE_POINTS) showBurst();
            },
            _lifetime);
        break;
    case 2:
        // Both kinds write the same target, texts and kind, so the latest init decides what this
        // star shows.
        listen(ObjectiveNames::OBJECTIVE_COLLECT_ALL, false);
        listen(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME, true);
        break;
    default:
        platform::Log::warn("scenes", "objective star " + std::to_string(number) + " follows no objective");
    }
}

ObjectiveStar::~ObjectiveStar() { clean(); }

void ObjectiveStar::listen(const std::string& kind, bool time) {
    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        std::string(event::EventNames::INIT) + kind,
        [this, kind, time](platform::Event& e) {
            if (time)
                onTimeInit(kind, e.data());
            else
                onCountingInit(kind, e.data());
        },
        _lifetime);
    bus.addEventListener(
        std::string(event::EventNames::UPDATE) + kind,
        [this, time](platform::Event& e) {
            if (time)
                onTimeUpdate(e.data());
            else
                onCountingUpdate(e.data());
        },
        _lifetime);
}

void ObjectiveStar::applyClip(double height) {
    // The filled star shows from its bottom edge up, `height` high.
    height = std::clamp(height, 0.0, _fullHeight);
    // With a full height of 80, a height of 20 gives a rectangle that starts at y 60 and reaches
    // the bottom edge.
    if (_clip) _clip->setClipRect({0, _fullHeight - height, _fullWidth, height});
}

void ObjectiveStar::update(int percents) {
    percents = std::clamp(percents, 0, 100);
    // Cut to whole units: 50 percent of a height of 75 is 37, not 37.5.
    const double to = static_cast<int>(_fullHeight * percents / 100.0);
    // The old fill is stopped before the current height is read, so the new one goes on from what
    // shows now and two tweens never write the clip together.
    if (_fillTween) _fillTween->stop();
    const double from = fillHeight();
    _fillTween = std::make_shared<platform::anim::Tween>(FILL_S, linear, _lifetime);
    // A raw pointer gives the callback access to its own tween's progress; a shared one would make
    // the tween keep itself alive.
    auto tween = _fillTween.get();
    _fillTween->onUpdate([this, tween, from, to] { applyClip(from + (to - from) * tween->progress()); }, _lifetime);
    _fillTween->onComplete([this, to] { applyClip(to); }, _lifetime);
    clock()->add(_fillTween);

    if (!_top) return;
    // Updates can come faster than a pulse lasts. Removing the old tweens and returning to scale 1
    // keeps the text from growing out of a half-finished pulse.
    clock()->removeTweens(_top.get());
    _top->setScaleX(1);
    _top->setScaleY(1);
    auto grow = std::make_shared<platform::anim::Tween>(_top, PULSE_S, linear);
    grow->scaleTo(PULSE_SCALE);
    std::weak_ptr<platform::display::TextField> weak = _top;
    grow->onComplete(
        [weak] {
            if (auto text = weak.lock()) {
                auto back = std::make_shared<platform::anim::Tween>(text, PULSE_S, linear);
                back->scaleTo(1);
                clock()->add(back);
            }
        },
        _lifetime);
    clock()->add(grow);
}

// Plays one hop up and down, then calls itself with one less: hop(3) leads to hop(2), hop(1) and
// hop(0), which only sets the star back at rest.
void ObjectiveStar::hop(int times) {
    if (!_star) return;
    // Drops the callbacks of an earlier chain, so a new completion restarts the hops and the old
    // chain does not run beside it.
    _hopLifetime.reset();
    clock()->removeTweens(_star.get());
    _star->setY(_restY);
    if (times <= 0) return;
    auto up = std::make_shared<platform::anim::Tween>(_star, HOP_UP_S, easeOut);
    up->animate("y", _restY - HOP_HEIGHT);
    up->onComplete(
        [this, times] {
            auto down = std::make_shared<platform::anim::Tween>(_star, HOP_DOWN_S, easeOut);
            down->animate("y", _restY);
            down->onComplete([this, times] { hop(times - 1); }, _hopLifetime);
            clock()->add(down);
        },
        _hopLifetime);
    clock()->add(up);
}

// Can run again for further updates at or past the target: the hops start over each time, while
// the early return skips sound and burst until an init clears _soundPlayed.
void ObjectiveStar::completed(bool withBurst) {
    hop(COMPLETION_HOPS);
    if (_soundPlayed) return;
    _soundPlayed = true;
    ++_soundsPlayed;
    auto& effects = platform::sound::SoundManager::instance().group("sounds").group(config::SceneNames::MINIGAME);
    if (effects.hasSound(SOUND)) effects.play(SOUND, 1.0);
    if (withBurst) showBurst();
}

void ObjectiveStar::showBurst() {
    if (!_group || !_star) return;
    // Removes a burst still showing, so there is at most one at a time.
    reset();
    _burst = makeParticles(BURST, BURST_TEXTURE);
    if (!_burst) return;
    _burst->setSpeed(BURST_SPEED);
    // From the middle of the star at rest.
    _burst->setEmitterPosition(std::trunc(_star->x() + _fullWidth / 2), std::trunc(_restY + _fullHeight / 2));
    _group->addChild(_burst);
    clock()->add(_burst);
    // The listener belongs to the particle system itself, so a shared pointer here would keep the
    // system alive through its own listener.
    std::weak_ptr<platform::particles::ParticleSystem> weak = _burst;
    _burst->addEventListener(
        platform::display::DisplayEvents::COMPLETE,
        [this, weak](platform::Event&) {
            auto done = weak.lock();
            if (!done) return;
            done->stop(true);
            done->removeFromParent(true);
            // Cleared only if it is still the burst that ended; a newer one in _burst must stay.
            if (_burst == done) _burst.reset();
        },
        _lifetime);
    _burst->start(BURST_EMIT_S);
}

// update(0) lets the old fill run down over FILL_S instead of cutting it off, and clearing
// _soundPlayed lets the new objective sound and burst once.
void ObjectiveStar::onCountingInit(const std::string& kind, const Value& data) {
    _kind = kind;
    _target = whole(data.get("targetProgress").asNumber());
    _progress = 0;
    if (_bottom) _bottom->setText(std::to_string(_target));
    if (_top) _top->setText("0");
    update(0);
    _soundPlayed = false;
}

void ObjectiveStar::onCountingUpdate(const Value& data) {
    // The share is cut to a whole percent: 199 of 200 is 99.5 and fills 99 percent, so the star is
    // full only when the target is reached.
    _progress = whole(data.get("currentProgress").asNumber());
    if (_top) _top->setText(std::to_string(_progress));
    // A target of 0 (an update before the objective's init, or a level with
    // none) fills nothing and completes nothing.
    update(_target > 0 ? whole(static_cast<double>(_progress) / _target * 100.0) : 0);
    if (_target > 0 && _progress >= _target) completed(true);
}

void ObjectiveStar::onTimeInit(const std::string& kind, const Value& data) {
    _kind = kind;
    // The event carries milliseconds and _target keeps whole seconds: 90,500 becomes 90.
    _target = whole(data.get("targetProgress").asNumber() / 1000.0);
    _progress = 0;
    if (_bottom) _bottom->setText(clockText(_target));
    if (_top) _top->setText(clockText(_target));
    update(0);
    _soundPlayed = false;
}

void ObjectiveStar::onTimeUpdate(const Value& data) {
    if (config::ParseHelper::parseBoolean(data.get("force"))) {
        // The rules confirm the objective at the end of a won level; the
        // texts keep the time as it stood when the level ended.
        update(100);
        // No burst here, only the hops and the sound.
        completed(false);
        return;
    }
    // Updates carry the limit too, so a changed limit reaches _target and the bottom text without
    // a new init.
    const int limit = whole(data.get("targetProgress").asNumber() / 1000.0);
    if (limit != _target) {
        _target = limit;
        if (_bottom) _bottom->setText(clockText(_target));
    }
    // _progress keeps the event's milliseconds here, while _target is in seconds.
    _progress = whole(data.get("currentProgress").asNumber());
    // With a limit of 90 and 12,400 ms gone, 77.6 is left and shows as 77 seconds.
    const int left = whole(_target - data.get("currentProgress").asNumber() / 1000.0);
    if (_top) _top->setText(clockText(left));
}

void ObjectiveStar::reset() {
    if (!_burst) return;
    _burst->stop(true);
    clock()->remove(_burst.get());
    _burst->removeFromParent(true);
    _burst.reset();
}

// May run twice, once from the owner and once from the destructor; the second pass finds nothing
// left to stop. Star and text tweens are removed by their target because no member holds them.
void ObjectiveStar::clean() {
    reset();
    _lifetime.reset();
    _hopLifetime.reset();
    if (_fillTween) _fillTween->stop();
    _fillTween.reset();
    if (_star) clock()->removeTweens(_star.get());
    if (_top) clock()->removeTweens(_top.get());
}

}  // namespace quarryDeal::view::hud
