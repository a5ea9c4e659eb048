/*
 * Plays short effects over the board that take themselves away when done. The label runs through
 * two chained tweens, a rise and then a fade, and the puff plays a clip whose last frame is turned
 * into an event for the caller. Their callbacks hold weak pointers and are tied to the effect's
 * lifetime, so an effect that was freed or cleaned early is left alone.
 */
#include "quarryDeal/view/minigame/BoardEffects.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/minigame/BoardClock.h"

namespace quarryDeal::view {

using platform::anim::Transitions::easeOut;
using platform::display::DisplayEvents;

namespace {
using board::clock;

// A negative index means on top of what the container already holds.
void addTo(platform::display::DisplayObjectContainer& container, const platform::display::DisplayObjectPtr& child,
           int index) {
    if (index >= 0) container.addChildAt(child, index);
    else container.addChild(child);
}
}  // namespace

std::shared_ptr<platform::particles::ParticleSystem> makeParticles(const std::string& definition,
                                                                   const std::string& texture) {
    auto& assets = manager::MainAssetManager::instance();
    auto xml = assets.getXML(definition, config::SceneNames::COMMON);
    if (!xml) return nullptr;
    std::ostringstream text;
    // The definition is kept as parsed XML while fromXml() takes text, so it is written out again
    // first.
    xml->save(text);
    auto system = platform::particles::ParticleSystem::fromXml(
        text.str(), assets.getTexture(texture, config::SceneNames::COMMON), definition);
    if (system) system->setTouchable(false);
    return system;
}

// --------------------------------------------------------------- points

std::shared_ptr<FlyingPointsView> FlyingPointsView::make(const std::string& text) {
    return std::make_shared<FlyingPointsView>(text);
}

FlyingPointsView::FlyingPointsView(const std::string& text) {
    _label = std::make_shared<platform::display::TextField>(WIDTH, HEIGHT, text);
    _label->setFontName(config::FontNames::BUTTONS_POPUPS_OUTLINE);
    _label->setFontSize(FONT_SIZE);
    _label->setColor(0xFFFFFF);
    _label->setAutoScale(true);
    _label->setHAlign(platform::display::HAlign::Center);
    _label->setVAlign(platform::display::VAlign::Center);
    addChild(_label);
    setTouchable(false);
    setVisible(false);
}

void FlyingPointsView::showAt(platform::display::Point point, platform::display::DisplayObjectContainer& container,
                              int index) {
    // The point is in the container's coordinates, and the corner is cut to whole units: (200.5,
    // 80) gives 150.5, cut to 150, and 65.
    setPosition(std::trunc(point.x - WIDTH / 2), std::trunc(point.y - HEIGHT / 2));
    setVisible(true);
    // shared_from_this() needs a label owned by a shared_ptr, as make() returns it.
    auto self = std::static_pointer_cast<FlyingPointsView>(shared_from_this());
    addTo(container, self, index);
    std::weak_ptr<FlyingPointsView> weak = self;
    // y grows downwards, so the label rises from 65 to 35 in 2 s. The 1 s fade starts only when
    // the rise completes.
    auto rise = clock()->tween(self, RISE_S, {{"y", y() - RISE}}, easeOut);
    rise->onComplete(
        [weak] {
            auto me = weak.lock();
            if (!me) return;
            clock()->tween(me, FADE_S, {{"alpha", 0.0}}, easeOut)->onComplete(
                [weak] {
                    // The locked pointer keeps the label alive while clean() takes it out of its
                    // container, which may have been its last owner.
                    if (auto v = weak.lock()) v->clean();
                },
                me->_lifetime);
        },
        _lifetime);
}

// Can also be called early: the reset lifetime drops the pending callbacks, and the tweens leave
// the clock before the label leaves its container.
void FlyingPointsView::clean() {
    _lifetime.reset();
    clock()->removeTweens(this);
    removeFromParent(true);
}

// ----------------------------------------------------------------- puff

SteamAnimation::SteamAnimation(bool reversed, bool freeAtEnd) : _freeAtEnd(freeAtEnd) {
    auto frames = manager::MainAssetManager::instance().getTextures(FRAME_PREFIX);
    // The order is turned before the clip is built, so a reversed puff also just plays forwards to
    // its last frame.
    if (reversed) std::reverse(frames.begin(), frames.end());
    _clip = std::make_shared<platform::display::MovieClip>(frames, FPS);
    _clip->setLoop(false);
    _clip->setTouchable(false);
}

SteamAnimation::~SteamAnimation() {
    if (_clip) _clip->dispose();
}

void SteamAnimation::showAt(platform::display::Point point, platform::display::DisplayObjectContainer& container,
                            int index, platform::Value data) {
    if (!_clip) return;
    _data = std::move(data);
    addTo(container, _clip, index);
    _clip->setPosition(std::trunc(point.x - _clip->width() / 2), std::trunc(point.y - _clip->height() / 2));
    // The puff owns itself from here until clean() breaks the loop, so it must already be held by
    // a shared_ptr. With freeAtEnd false the caller has to hold it.
    if (_freeAtEnd) _self = shared_from_this();
    std::weak_ptr<SteamAnimation> weak = weak_from_this();
    _clip->addEventListener(DisplayEvents::COMPLETE, [weak](platform::Event&) {
        auto me = weak.lock();
        if (!me || !me->_clip) return;
        // Taken out before the event, so listeners find the container without the clip.
        me->_clip->removeFromParent();
        auto keep = me;  // the listener may free the puff
        me->dispatchEventWith(COMPLETE, false, me->_data);
        if (me->_freeAtEnd) me->clean();
    }, _lifetime);
    if (_clip->numFrames() == 0) {
        // Nothing to show: end on the clock all the same.
        clock()->delayedCall([weak] {
            if (auto me = weak.lock(); me && me->_clip) me->_clip->dispatchEventWith(DisplayEvents::COMPLETE);
        }, 1e-9, _lifetime);
        return;
    }
    _clip->play();
    clock()->add(_clip);
}

// The clip leaves the clock while its pointer is still valid. _self goes last, since releasing it
// may destroy the puff.
void SteamAnimation::clean() {
    if (_clip) {
        clock()->remove(_clip.get());
        _clip->removeFromParent(true);
        _clip.reset();
    }
    removeEventListeners();
    _self.reset();
}

}  // namespace quarryDeal::view
