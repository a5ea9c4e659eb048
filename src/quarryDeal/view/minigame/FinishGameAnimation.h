// The end-of-level show: the leftover deck cards, then the leftover jokers,
// are thrown face up onto the board; each landing shows its bonus points,
// a burst of sparkles and a sound, while the deck and joker counters count
// down. Raises "complete" when the show is over (at once, on the clock, when
// there is nothing to throw).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"
#include "platform/particles/ParticleSystem.h"
#include "quarryDeal/model/ICardProvider.h"
#include "quarryDeal/view/minigame/SpawningCardsAnimation.h"

namespace quarryDeal::view {

class MinigameView;

class FinishGameAnimation : public platform::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* PARTICLE = "star_burst_particle";
    static constexpr const char* PARTICLE_TEXTURE = "sparkling_particle";
    static constexpr const char* LANDING_SOUND = "cardLeftPoint_02";
    static constexpr double BURST_SPEED = 130;
    static constexpr double BURST_S = 0.2;

    // `percentage`: the points multiplier of the extra-points booster.
    FinishGameAnimation(MinigameView& board, int percentage);
    ~FinishGameAnimation() override;

    void startAnimation(const model::CardList& deck, const model::CardList& jockers);
    void clean();

    // The bonus shown for one leftover card worth `points`.
    static unsigned bonus(unsigned points, int percentage);
    const std::shared_ptr<platform::particles::ParticleSystem>& sparkles() const { return _sparkles; }

private:
    void throwCards(const model::CardList& cards, bool jockers);
    void throwFinished(bool jockers);
    void dropThrow();

    MinigameView* _board;
    int _percentage;
    model::CardList _jockers;
    std::shared_ptr<FinishSpawningAnimation> _throw;
    std::shared_ptr<platform::particles::ParticleSystem> _sparkles;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view
