// The idle effects of cards with a role on the board, while they lie face
// up: flames on a burning card, a stain on a fly-covered card (wiped by a
// sponge when it is cleaned), a squeezing sponge on a sponge card, sparkles
// on a goal card. Each card view owns one IdleAnimation, which picks the
// effect from the card's state and drives it. Every motion, call and
// particle system of an effect runs on the "minigame" clock.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/particles/ParticleSystem.h"

namespace quarryDeal::view {

class CardView;

// One effect. When the exit that hide() begins has ended, it cleans itself
// and raises COMPLETE (no data).
class ICardAnimation : public platform::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    ~ICardAnimation() override = default;
    virtual void stop() = 0;
    virtual void start() = 0;
    virtual void clean() = 0;
    virtual void hide() = 0;
    // Puts the effect's parts back above the card's rebuilt face.
    virtual void refresh() = 0;
};

class IdleAnimation {
public:
    static constexpr const char* FIRE = "FireIdleAnimation";
    static constexpr const char* FLY = "FlyIdleAnimation";
    static constexpr const char* FLAP = "FlapIdleAnimation";
    static constexpr const char* OBJECTIVE = "ObjectiveIdleAnimation";

    explicit IdleAnimation(CardView& view);
    ~IdleAnimation();
    IdleAnimation(const IdleAnimation&) = delete;
    IdleAnimation& operator=(const IdleAnimation&) = delete;

    // The effect name that fits the card now ("" for none).
    static std::string effectNameFor(const CardView& view);

    void update();
    void start();
    void stop();
    void hide();
    void revert(bool startNow = false);
    void refresh();
    void clean();

    const std::string& name() const { return _name; }
    ICardAnimation* effect() const { return _effect.get(); }

private:
    void drop();

    CardView* _view;
    std::string _name;
    std::shared_ptr<ICardAnimation> _effect;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view
