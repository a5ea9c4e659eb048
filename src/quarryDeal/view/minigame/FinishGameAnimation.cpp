/*
 * Throws the leftover cards in up to two rounds, first the deck and then the jokers, and raises
 * COMPLETE after the last. startAnimation picks the first round, and throwCards builds hidden card
 * views and hooks the counters, points, sparkles and sound to the events of the throw.
 * throwFinished then either starts the joker round or ends the show. The listeners capture a bare
 * this and hang on _lifetime, so resetting that lifetime has to come before anything they use is
 * taken down.
 */
#include "quarryDeal/view/minigame/FinishGameAnimation.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/view/minigame/BoardEffects.h"
#include "quarryDeal/view/minigame/MinigameView.h"
#include "quarryDeal/view/minigame/BoardClock.h"

namespace quarryDeal::view {

namespace {
using board::clock;

}  // namespace

FinishGameAnimation::FinishGameAnimation(MinigameView& board, int percentage)
    : _board(&board), _percentage(percentage) {}

// Nothing here touches the clocks, which may be gone when the program ends;
// clean() takes the show off.
FinishGameAnimation::~FinishGameAnimation() { _lifetime.reset(); }

// Adds the percentage on top of the base points, dropping any fraction: 25 points at 15 percent
// give 3 + 25 = 28. The signed 64-bit product keeps large values from wrapping and a negative
// percentage from turning into a huge unsigned number.
unsigned FinishGameAnimation::bonus(unsigned points, int percentage) {
    return static_cast<unsigned>(static_cast<long long>(points) * percentage / 100) + points;
}

void FinishGameAnimation::startAnimation(const model::CardList& deck, const model::CardList& jockers) {
    if (!_board) return;
    // Kept as a member because the joker round starts only when the deck round has ended, long
    // after this call has returned.
    _jockers = jockers;
    _sparkles = makeParticles(PARTICLE, PARTICLE_TEXTURE);
    if (_sparkles) {
        _sparkles->setTouchable(false);
        _board->effectsContainer()->addChild(_sparkles);
        clock()->add(_sparkles);
    }
    if (!deck.empty()) {
        throwCards(deck, false);
    } else if (!_jockers.empty()) {
        throwCards(_jockers, true);
    } else {
        // Nothing to throw: the show ends on the clock, after the caller has returned.
        clock()->delayedCall([this] { dispatchEventWith(COMPLETE); }, 1e-9, _lifetime);
    }
}

void FinishGameAnimation::throwCards(const model::CardList& cards, bool jockers) {
    auto node = jockers ? _board->jockerContainer() : _board->deckContainer();
    // The cards start from the place of the pile they belong to.
    _throw = std::make_shared<FinishSpawningAnimation>(platform::display::Point(node->x(), node->y()));
    std::vector<CardViewRef> views;
    for (const auto& card : cards) {
        auto view = CardView::make(card);
        view->setActive(true);
        view->view()->setVisible(false);
        _board->boardsContainer()->addChild(view->view());
        views.push_back(view);
    }
    const unsigned points = bonus(jockers ? config::GameSettings::JOCKER_LEFT_POINTS : config::GameSettings::DECK_LEFT_POINTS,
                                  _percentage);
    const std::size_t n = views.size();
    _throw->addEventListener(
        SpawningCardsAnimation::SINGLE_CARD_ANIMATION_START,
        [this, jockers, n, views](platform::Event& e) {
            auto view = SpawningCardsAnimation::viewOf(e.data());
            const auto at = static_cast<std::size_t>(std::find(views.begin(), views.end(), view) - views.begin());
            // Counts the cards still waiting behind this one: with three views the first start
            // gives 2 and the last gives 0. A view that is not in the list also gives 0.
            const auto left = static_cast<unsigned>(at < n ? n - at - 1 : 0);
            if (jockers) {
                _board->updateJockerView(nullptr);
                _board->updateJockersCount(left);
            } else {
                _board->updateDeckView(left);
            }
        },
        _lifetime);
    _throw->addEventListener(
        SpawningCardsAnimation::SINGLE_CARD_ANIMATION_COMPLETE,
        [this, points](platform::Event& e) {
            auto view = SpawningCardsAnimation::viewOf(e.data());
            if (!view || !view->cardReference()) return;
            const platform::display::Point at(view->cardReference()->cardPositionX,
                                              view->cardReference()->cardPositionY);
            FlyingPointsView::make("+" + std::to_string(points))->showAt(at, *_board->effectsContainer());
            if (_sparkles) {
                _sparkles->setEmitterPosition(at.x, at.y);
                _sparkles->setSpeed(BURST_SPEED);
                _sparkles->start(BURST_S);
            }
            playBoardSound(LANDING_SOUND);
        },
        _lifetime);
    _throw->addEventListener(
        SpawningCardsAnimation::ANIMATION_COMPLETE, [this, jockers](platform::Event&) { throwFinished(jockers); },
        _lifetime);
    _throw->spawn(views);
}

void FinishGameAnimation::dropThrow() {
    if (!_throw) return;
    // The list is taken before the throw is cleaned, since the views still have to be cleaned
    // after it.
    auto views = _throw->cards();
    _throw->clean();
    _throw.reset();
    for (const auto& v : views) v->clean();
}

void FinishGameAnimation::throwFinished(bool jockers) {
    // The throw is still dispatching: let it go once this turn of the clock is over.
    auto done = _throw;
    dropThrow();
    // The empty call exists only to hold the throw until the clock runs it. It uses the whole-run
    // lifetime so that a clean() called by a COMPLETE listener cannot release the throw early.
    clock()->delayedCall([done] {}, 1e-9, platform::Lifetime::wholeRun());
    if (!jockers && !_jockers.empty()) {
        throwCards(_jockers, true);
        return;
    }
    dispatchEventWith(COMPLETE);
}

void FinishGameAnimation::clean() {
    // Ends the listeners and the pending COMPLETE call first, so nothing fires while the parts go.
    // With _board null afterwards, startAnimation does nothing.
    _lifetime.reset();
    dropThrow();
    if (_sparkles) {
        _sparkles->stop(true);
        clock()->remove(_sparkles.get());
        _sparkles->removeFromParent(true);
        _sparkles.reset();
    }
    _jockers.clear();
    _board = nullptr;
    removeEventListeners();
}

}  // namespace quarryDeal::view
