/*
 * Gives a card its idle effect: a driver chooses the effect from the card's model, and one class
 * per effect draws it on the card's face. The driver owns at most one effect and remembers its
 * name, so update() rebuilds only when the name changes. An effect is built idle, repeats through
 * self-renewing delayed calls after start(), and on hide() plays its exit, cleans itself and
 * raises COMPLETE, on which the driver lets it go. Delayed calls hold the effect weakly and hang
 * on its _calls lifetime, so cancelling that lifetime breaks the loop.
 */
#include "quarryDeal/view/minigame/IdleAnimation.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/minigame/BoardEffects.h"
#include "quarryDeal/view/minigame/CardView.h"
#include "quarryDeal/view/minigame/BoardClock.h"

namespace quarryDeal::view {

using platform::display::DisplayEvents;
using platform::display::DisplayObjectPtr;
using platform::display::Sprite;
using platform::particles::ParticleSystem;
using platform::particles::ParticleSystemPtr;

namespace {

using board::DEG;

using board::clock;

double random01() { return platform::Random::instance().next(); }
// A whole number of seconds from `from` to `to`.
double wholeSeconds(int from, int to) { return from + std::floor(random01() * (to - from + 1)); }

// What every effect shares: its card's face container and size, its own
// scheduled calls, its particle systems' life on the clock.
class CardEffect : public ICardAnimation, public std::enable_shared_from_this<CardEffect> {
public:
    // The face and size are read once here, so the view must have its face and card image before
    // an effect is made. The view itself is held by reference and has to outlive the effect.
    explicit CardEffect(CardView& view) : _view(view), _face(view.cardView()), _w(view.width()), _h(view.height()) {}

protected:
    void after(double seconds, std::function<void()> fn) { clock()->delayedCall(std::move(fn), seconds, _calls); }
    // Also drops the completion listeners registered on _calls, so an exit must cancel first and
    // register its own listener afterwards.
    void cancelCalls() { _calls.reset(); }
    // Just below the special overlay, or on top when the card has none.
    void putBelowOverlay(const DisplayObjectPtr& part) {
        if (!part || !_face) return;
        const auto& overlay = _view.specialImage();
        const int at = overlay && overlay->parent() == _face.get() ? _face->getChildIndex(overlay.get()) : -1;
        if (part->parent() == _face.get()) _face->removeChild(part);
        // The overlay's index is looked up again because removing the part may have shifted it.
        // With the part at 0 and the overlay at 2, removal moves the overlay to 1, and inserting
        // at the old 2 would put the part above it.
        if (at >= 0) _face->addChildAt(part, _face->getChildIndex(overlay.get()));
        else _face->addChild(part);
    }
    void putOnTop(const DisplayObjectPtr& part) {
        if (part && _face) _face->addChild(part);
    }
    // Takes the system off the clock as well as off the display, then empties the caller's
    // pointer, so a second call does nothing.
    static void drop(ParticleSystemPtr& system) {
        if (!system) return;
        system->stop(true);
        clock()->remove(system.get());
        system->removeFromParent(true);
        system.reset();
    }
    void dropPart(DisplayObjectPtr& part) {
        if (!part) return;
        // Tweens go first, so that none keeps running on a part that has left the display.
        clock()->removeTweens(part.get());
        part->removeFromParent(true);
        part.reset();
    }
    // Cleans, then completion, once the system's last particle has died.
    void finishWhenDone(const ParticleSystemPtr& system) {
        // Without a system there is no last particle to wait for, so the exit ends at once.
        if (!system) return finish();
        std::weak_ptr<CardEffect> weak = weak_from_this();
        system->addEventListener(
            DisplayEvents::COMPLETE,
            [weak](platform::Event&) {
                if (auto me = weak.lock()) me->finish();
            },
            _calls);
    }
    void finish() {
        // The driver's COMPLETE listener drops its hold on the effect, which may be the last one.
        // This local hold keeps the object alive until the dispatch has returned.
        auto keep = shared_from_this();
        clean();
        dispatchEventWith(COMPLETE);
    }
    // Gives an empty pointer while the constructor is still running, so the repeating calls are
    // set up from start() and hide() and not from the constructors.
    std::weak_ptr<CardEffect> weak() { return weak_from_this(); }

    CardView& _view;
    std::shared_ptr<Sprite> _face;
    double _w, _h;
    platform::Lifetime _calls;
};

// A particle system that emits 5 s bursts, one now and then every 10 to 14 s.
class BurstEffect : public CardEffect {
public:
    BurstEffect(CardView& view, const char* definition, const char* texture) : CardEffect(view) {
        _system = makeParticles(definition, texture);
        if (_system) putOnTop(_system);
    }
    void start() override {
        if (!_system) return;
        // The clock is what advances the system, so it is added before the first burst.
        clock()->add(_system);
        burst();
    }
    void stop() override {
        cancelCalls();
        if (_system) _system->stop();
    }
    void clean() override {
        cancelCalls();
        drop(_system);
    }

protected:
    ParticleSystemPtr _system;

private:
    void burst() {
        _system->start(5);
        auto me = weak();
        // The wait is counted from the start of the burst, not its end: after 5 s of emission a
        // wait of 12 s leaves 7 s without new particles.
        after(wholeSeconds(10, 14), [me] {
            if (auto self = std::static_pointer_cast<BurstEffect>(me.lock())) self->burst();
        });
    }
};

// Flames rising from a burning card; the exit is one last flare.
class BurnerIdleAnimation : public BurstEffect {
public:
    explicit BurnerIdleAnimation(CardView& view) : BurstEffect(view, "particle_burner", "circle_particle") {
        if (!_system) return;
        _system->setEmitterPosition(_w / 2, _h - 10);
        // The emitter sits near the bottom edge and spreads half a card width to either side, so
        // flames rise along the whole width.
        _system->setEmitterXVariance(_w / 2);
        _system->setEmitAngle(270 * DEG);
    }
    void hide() override {
        // Stops the next regular burst from being scheduled into the flare.
        cancelCalls();
        if (!_system) return finish();
        _system->setLifespan(0.3);
        _system->setLifespanVariance(0.5);
        _system->setMaxParticles(600);
        _system->setSpeed(200);
        // Needed for an effect that was never started: off the clock its particles would not age
        // and the exit would not complete. The listener is in place before the flare starts.
        clock()->add(_system);
        finishWhenDone(_system);
        _system->start(1);
    }
    void refresh() override { putOnTop(_system); }
};

// Sparkles on a goal card; no exit to see.
class ObjectiveIdleAnimation : public BurstEffect {
public:
    explicit ObjectiveIdleAnimation(CardView& view) : BurstEffect(view, "blink_particle", "sparkling_particle") {
        if (!_system) return;
        _system->setEmitterPosition(_w / 2, _h / 2);
        _system->setEmitterXVariance(_w / 3);
        _system->setEmitterYVariance(_h / 3);
    }
    void hide() override {
        stop();
        finish();
    }
    void refresh() override {}
};

// The sponge of a sponge card squeezes out bubbles every 5 to 9 s.
class FlapIdleAnimation : public CardEffect {
public:
    explicit FlapIdleAnimation(CardView& view) : CardEffect(view) {
        auto holder = std::make_shared<Sprite>();
        if (auto sponge = pictureOf("sponge")) {
            // The picture is centred on the holder's origin and the holder on the card's centre,
            // so scaling the holder squeezes the sponge towards its middle.
            sponge->setPivot(sponge->width() / 2, sponge->height() / 2);
            holder->addChild(sponge);
        }
        holder->setPosition(_w / 2, _h / 2);
        holder->setTouchable(false);
        _holder = holder;
        putBelowOverlay(_holder);
        _bubbles = makeParticles("bubbles_small_particle", "sponge_bubble");
        if (_bubbles) {
            _bubbles->setEmitterPosition(_w / 2, 3 * _h / 4 - 5);
            putOnTop(_bubbles);
        }
    }
    void start() override {
        if (_bubbles) clock()->add(_bubbles);
        squeeze();
    }
    void stop() override {
        cancelCalls();
        if (_holder) clock()->removeTweens(_holder.get());
        if (_bubbles) _bubbles->stop();
    }
    void hide() override {
        cancelCalls();
        if (_holder) clock()->removeTweens(_holder.get());
        // While bubbles are being emitted the exit waits for the last of them. Otherwise it
        // completes at once, within this call.
        if (_bubbles && _bubbles->isEmitting()) {
            _bubbles->stop();
            finishWhenDone(_bubbles);
        } else {
            finish();
        }
    }
    void clean() override {
        cancelCalls();
        dropPart(_holder);
        drop(_bubbles);
    }
    void refresh() override {
        putBelowOverlay(_holder);
        putOnTop(_bubbles);
    }

private:
    // One cycle presses to 0.7 height in 0.25 s, releases bubbles for 2 s, springs back in 0.25 s
    // and then waits before calling itself again. The scale is set to 1 first because stop() may
    // have cut an earlier squeeze halfway.
    void squeeze() {
        if (!_holder) return;
        _holder->setScaleY(1);
        auto me = weak();
        clock()->tween(_holder, 0.25, {{"scaleY", 0.7}})->onComplete([me] {
            auto self = std::static_pointer_cast<FlapIdleAnimation>(me.lock());
            if (!self || !self->_holder) return;
            if (self->_bubbles) self->_bubbles->start(2);
            clock()->tween(self->_holder, 0.25, {{"scaleY", 1.0}})->onComplete([me] {
                auto again = std::static_pointer_cast<FlapIdleAnimation>(me.lock());
                if (!again) return;
                again->after(wholeSeconds(5, 9), [me] {
                    if (auto s = std::static_pointer_cast<FlapIdleAnimation>(me.lock())) s->squeeze();
                });
            }, self->_calls);
        }, _calls);
    }
    DisplayObjectPtr _holder;
    ParticleSystemPtr _bubbles;

public:
    static DisplayObjectPtr pictureOf(const std::string& name) {
        auto texture = manager::MainAssetManager::instance().getTexture(name);
        return texture ? std::make_shared<platform::display::Image>(texture) : nullptr;
    }
};

// A stain plays on a fly-covered card now and then; cleaning it is a
// sponge's wipe with bubbles, 1.2 s, ending when the last bubble has died.
class DropIdleAnimation : public CardEffect {
public:
    explicit DropIdleAnimation(CardView& view) : CardEffect(view) {
        auto frames = manager::MainAssetManager::instance().getTextures("stain00");
        if (!frames.empty()) {
            _stain = std::make_shared<platform::display::MovieClip>(frames, 12);
            _stain->setLoop(false);
            _stain->stop();
            _stain->setVisible(false);
            _stain->setTouchable(false);
            putBelowOverlay(_stain);
        }
        auto holder = std::make_shared<Sprite>();
        // Together with the position below, this makes the sponge swing like a pendulum about a
        // point 10 below the card's bottom edge. On a card 140 high the holder lies at y 150 and
        // the unturned sponge is centred at 150 - 140 = 10, where the bubbles are placed too.
        holder->setPivot(0, _h);
        if (auto sponge = FlapIdleAnimation::pictureOf("sponge")) {
            sponge->setPivot(sponge->width() / 2, sponge->height() / 2);
            holder->addChild(sponge);
        }
        holder->setPosition(_w / 2, _h + 10);
        holder->setVisible(false);
        holder->setTouchable(false);
        _sponge = holder;
        putOnTop(_sponge);
        _bubbles = makeParticles("bubbles_particle", "sponge_bubble");
        if (_bubbles) {
            _bubbles->setPosition(_w / 2, 10);
            putOnTop(_bubbles);
        }
    }
    void start() override {
        if (!_stain) return;
        _listening = true;
        // The listener is added once however often the effect is started; a second one would
        // schedule two passes for each pass that ends. It hangs on _own because stop() cancels
        // _calls, and the listener has to survive until the next start().
        if (!_heard) {
            _heard = true;
            auto me = weak();
            _stain->addEventListener(
                DisplayEvents::COMPLETE,
                [me](platform::Event&) {
                    if (auto self = std::static_pointer_cast<DropIdleAnimation>(me.lock())) self->passEnded();
                },
                _own);
        }
        clock()->add(_stain);
        schedulePass(random01() * 2);
    }
    void stop() override {
        cancelCalls();
        // A pass already playing runs to its end and is hidden by passEnded(), which then
        // schedules no further one.
        _listening = false;
    }
    void hide() override {
        cancelCalls();
        _listening = false;
        // The fade takes 1 s and so is over before the four swings of 0.3 s end and wiped()
        // removes the stain.
        if (_stain) clock()->tween(_stain, 1.0, {{"alpha", 0.0}});
        if (_sponge) _sponge->setVisible(true);
        if (_bubbles) {
            clock()->add(_bubbles);
            _bubbles->start(ParticleSystem::FOREVER);
        }
        swing(0);
    }
    void clean() override {
        cancelCalls();
        _own.reset();
        _listening = false;
        if (_stain) clock()->remove(_stain.get());
        // dropPart() takes a reference to a base pointer, which a movie clip pointer cannot bind
        // to, so a base copy is passed and the member is reset separately.
        DisplayObjectPtr stain = _stain;
        dropPart(stain);
        _stain.reset();
        dropPart(_sponge);
        drop(_bubbles);
    }
    void refresh() override {
        putBelowOverlay(_stain);
        putOnTop(_sponge);
        putOnTop(_bubbles);
    }

private:
    void schedulePass(double seconds) {
        auto me = weak();
        after(seconds, [me] {
            if (auto self = std::static_pointer_cast<DropIdleAnimation>(me.lock())) self->pass();
        });
    }
    void pass() {
        if (!_stain || !_listening) return;
        _stain->setPosition(15, 2);
        _stain->setCurrentFrame(0);
        _stain->setVisible(true);
        _stain->play();
    }
    void passEnded() {
        if (!_stain) return;
        _stain->stop();
        _stain->setVisible(false);
        if (_listening) schedulePass(5 + random01() * 2);
    }
    // Plays swing i and starts the next from its completion. That order matters because dy and
    // bubbleDy are added to the positions reached so far: the sponge ends its swings 20, 0, 20 and
    // 30 below its starting y. bubbleX, in contrast, is an absolute emitter position.
    void swing(int i) {
        struct Swing {
            double rotationDeg, scaleY, dy, bubbleX, bubbleDy;
        };
        const Swing swings[] = {{-22, 0.7, 20, 0, 20},
                                {25, 0.9, -20, _w / 2 - 20, -10},
                                {-25, 0.7, 20, 0, 20},
                                {24, 0.8, 10, _w / 2 - 20, 20}};
        // After the fourth swing, or if the sponge has gone, the wipe ends.
        if (i >= 4 || !_sponge) return wiped();
        const Swing& s = swings[i];
        auto tween = clock()->tween(_sponge, 0.3,
                                    {{"rotation", s.rotationDeg * DEG}, {"scaleY", s.scaleY}, {"y", _sponge->y() + s.dy}});
        if (i == 3) tween->animate("alpha", 0.0);
        if (_bubbles)
            clock()->tween(_bubbles, 0.3, {{"emitterX", s.bubbleX}, {"emitterY", _bubbles->emitterY() + s.bubbleDy}});
        auto me = weak();
        tween->onComplete([me, i] {
            if (auto self = std::static_pointer_cast<DropIdleAnimation>(me.lock())) self->swing(i + 1);
        }, _calls);
    }
    void wiped() {
        if (_bubbles) _bubbles->stop();
        if (_stain) clock()->remove(_stain.get());
        DisplayObjectPtr stain = _stain;
        dropPart(stain);
        _stain.reset();
        dropPart(_sponge);
        finishWhenDone(_bubbles);
    }

    std::shared_ptr<platform::display::MovieClip> _stain;
    DisplayObjectPtr _sponge;
    ParticleSystemPtr _bubbles;
    bool _listening = false, _heard = false;
    platform::Lifetime _own;
};

// An empty or unknown name gives null, which the driver takes as a card without an idle effect.
std::shared_ptr<ICardAnimation> makeEffect(const std::string& name, CardView& view) {
    if (name == IdleAnimation::FIRE) return std::make_shared<BurnerIdleAnimation>(view);
    if (name == IdleAnimation::FLY) return std::make_shared<DropIdleAnimation>(view);
    if (name == IdleAnimation::FLAP) return std::make_shared<FlapIdleAnimation>(view);
    if (name == IdleAnimation::OBJECTIVE) return std::make_shared<ObjectiveIdleAnimation>(view);
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------- the driver

IdleAnimation::IdleAnimation(CardView& view) : _view(&view) { update(); }

// Nothing here touches the clocks, which may be gone when the program ends.
IdleAnimation::~IdleAnimation() = default;

// The special type wins over the goal: a special card that is also a level objective gets its own
// effect or none, but not the sparkles.
std::string IdleAnimation::effectNameFor(const CardView& view) {
    const auto card = view.cardReference();
    if (!card) return "";
    if (card->isSpecialCard) {
        if (card->specialType == model::SpecialTypes::SPECIAL_CARD_ON_FIRE) return FIRE;
        if (card->specialType == model::SpecialTypes::SPECIAL_CARD_FLY) return FLY;
        if (card->specialType == model::SpecialTypes::SPECIAL_CARD_FLY_FLAP) return FLAP;
        return "";
    }
    return card->isLevelObjective() ? OBJECTIVE : "";
}

void IdleAnimation::drop() {
    if (!_effect) return;
    // The listener goes and the member is emptied before clean() runs, so the driver no longer
    // refers to an effect that is being taken apart. _name is left to the caller.
    _effect->removeEventListeners(ICardAnimation::COMPLETE);
    auto effect = std::move(_effect);
    effect->clean();
}

void IdleAnimation::update() {
    if (!_view) return;
    const std::string name = effectNameFor(*_view);
    // An unchanged name leaves the present effect alone. After hide() the name is already empty,
    // so a card that no longer wants an effect lets the exit play out, while one that does want an
    // effect cuts the exit short and gets a new one.
    if (name == _name) return;
    drop();
    _name = name;
    _effect = makeEffect(name, *_view);
    if (!_effect) return;
    ICardAnimation* raw = _effect.get();
    _effect->addEventListener(
        ICardAnimation::COMPLETE,
        [this, raw](platform::Event&) {
            // Ignores a completion from an effect that has since been replaced. Clearing the name
            // lets a later update() build the effect again if the card still calls for it.
            if (_effect.get() != raw) return;
            _effect.reset();
            _name.clear();
        },
        _lifetime);
}

void IdleAnimation::start() {
    update();
    if (_effect) _effect->start();
}

void IdleAnimation::stop() {
    if (_effect) _effect->stop();
}

void IdleAnimation::hide() {
    if (!_effect || _name.empty()) return;  // none, or already on its way out
    // Cleared before the exit begins, so that a second hide() returns early.
    _name.clear();
    // Some exits complete inside hide() itself, and the listener then resets _effect; this hold
    // keeps the effect alive until the call returns.
    auto keep = _effect;
    keep->hide();
}

void IdleAnimation::revert(bool startNow) {
    drop();
    // Without this, update() would see the same name and build nothing.
    _name.clear();
    update();
    if (startNow) start();
}

// Lets the effect restore the order of its parts against the special overlay.
void IdleAnimation::refresh() {
    if (_effect) _effect->refresh();
}

void IdleAnimation::clean() {
    drop();
    _name.clear();
    _lifetime.reset();
    // From here on update() returns at once, so a late start() cannot build a new effect.
    _view = nullptr;
}

}  // namespace quarryDeal::view
