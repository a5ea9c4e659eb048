// The deal and its end-of-level variant. The deal moves card views one
// after another from a start point to their board places (the card's design
// coordinates times the scale factor) and turns them to the card's rotation;
// the end-of-level throw sends them to random places on the board, where
// each fades out. Both run on the "minigame" clock; each view shows only
// when its own motion starts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Geometry.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/view/minigame/CardView.h"

namespace quarryDeal::view {

// Plays an effect of the sound group "sounds", subgroup "Minigame", when it
// is registered there (several may sound at once).
void playBoardSound(const std::string& name);

class SpawningCardsAnimation : public platform::EventDispatcher {
public:
    static constexpr const char* ANIMATION_COMPLETE = "ANIMATION_COMPLETE";
    static constexpr const char* SINGLE_CARD_ANIMATION_START = "SINGLE_CARD_ANIMATION_START";  // data: the view
    static constexpr const char* SINGLE_CARD_ANIMATION_COMPLETE = "SINGLE_CARD_ANIMATION_COMPLETE";  // data: the view
    static constexpr const char* DEAL_SOUND = "cardsDistribution_single_01";
    static constexpr double CARD_S = 0.3;
    static constexpr double STAGGER_S = 0.08;

    // Event data of a card view, and the view of event data.
    static platform::Value viewData(const CardViewRef& view) { return platform::Value::ref<CardView>(view); }
    static CardViewRef viewOf(const platform::Value& data) { return data.as<CardView>(); }

    // `start`: in the frame of the container the views lie in.
    explicit SpawningCardsAnimation(platform::display::Point start);
    ~SpawningCardsAnimation() override;
    SpawningCardsAnimation(const SpawningCardsAnimation&) = delete;
    SpawningCardsAnimation& operator=(const SpawningCardsAnimation&) = delete;

    // Places every view at the start point and starts their motions.
    void spawn(const std::vector<CardViewRef>& cards);
    // Forgets the cards and takes every motion off the clock; views stay
    // where they are.
    void clean();

    const std::vector<CardViewRef>& cards() const { return _cards; }
    std::size_t finishedCount() const { return _finished; }

protected:
    // The motion of the card at position `i` of the list, put on the clock.
    virtual void createTween(const CardViewRef& view, std::size_t i);
    // A card's motion starts: it shows, the event and the sound.
    void cardStarted(const CardViewRef& view);
    // A card has finished; the last one completes the animation.
    void cardFinished();
    // Keeps a motion so that clean can take it off.
    void keep(const std::shared_ptr<platform::anim::Tween>& tween) { _tweens.push_back(tween); }
    static const std::shared_ptr<platform::anim::Juggler>& clock();

    platform::display::Point _start;
    // The motions' callbacks; reset by clean.
    platform::Lifetime _lifetime;

private:
    std::vector<CardViewRef> _cards;
    std::size_t _finished = 0;
    std::vector<std::shared_ptr<platform::anim::Tween>> _tweens;
};

class FinishSpawningAnimation : public SpawningCardsAnimation {
public:
    static constexpr double AREA_X = 128, AREA_Y = 128, AREA_WIDTH = 768, AREA_HEIGHT = 448;
    static constexpr double FLIGHT_S = 1.0;
    static constexpr double FADE_S = 0.7;
    static constexpr double STAGGER_S = 0.3;

    using SpawningCardsAnimation::SpawningCardsAnimation;

protected:
    void createTween(const CardViewRef& view, std::size_t i) override;
};

}  // namespace quarryDeal::view
