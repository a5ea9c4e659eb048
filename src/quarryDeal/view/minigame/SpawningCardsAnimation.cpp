/*
 * Sends a list of card views on staggered flights from one start point and reports when the last
 * is done. spawn places the views and calls createTween for each; the tween callbacks go through
 * cardStarted and cardFinished, which send the events and count the ends. The end-of-level variant
 * replaces only createTween and counts a card after its fade, not on landing. An empty list sends
 * no ANIMATION_COMPLETE.
 */
#include "quarryDeal/view/minigame/SpawningCardsAnimation.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/view/minigame/BoardClock.h"

namespace quarryDeal::view {

using platform::anim::Transitions::easeOut;
using platform::anim::Transitions::easeOutBack;

void playBoardSound(const std::string& name) {
    auto& group = platform::sound::SoundManager::instance().group("sounds").group(config::SceneNames::MINIGAME);
    if (group.hasSound(name)) group.play(name);
}

SpawningCardsAnimation::SpawningCardsAnimation(platform::display::Point start) : _start(start) {}

SpawningCardsAnimation::~SpawningCardsAnimation() {
    // The motions sit on a clock shared with the rest of the board, so they would outlive this
    // object unless stopped.
    for (const auto& t : _tweens) t->stop();
}

const std::shared_ptr<platform::anim::Juggler>& SpawningCardsAnimation::clock() { return board::clock(); }

void SpawningCardsAnimation::spawn(const std::vector<CardViewRef>& cards) {
    _cards = cards;
    _finished = 0;
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const auto& view = _cards[i];
        if (!view || !view->view()) continue;
        // Views are moved here but not hidden: one that must stay unseen until its turn has to
        // come in invisible.
        view->view()->setPosition(_start.x, _start.y);
        createTween(view, i);
    }
}

void SpawningCardsAnimation::createTween(const CardViewRef& view, std::size_t i) {
    const auto& card = *view->cardReference();
    const double scale = config::GlobalConfig::SCALE_FACTOR;
    auto tween = clock()->tween(view->view(), CARD_S,
                                {{"x", card.cardPositionX * scale}, {"y", card.cardPositionY * scale},
                                 {"rotation", card.rotation()}},
                                easeOut);
    // The index alone sets the delay: the card at index 3 starts after 0.24 s and lands at 0.54 s.
    tween->setDelay(static_cast<double>(i) * STAGGER_S);
    std::weak_ptr<CardView> weak = view;
    tween->onStart([this, weak] {
        if (auto v = weak.lock()) cardStarted(v);
    }, _lifetime);
    tween->onComplete([this] { cardFinished(); }, _lifetime);
    keep(tween);
}

void SpawningCardsAnimation::cardStarted(const CardViewRef& view) {
    // Shown before the event, so listeners already find the view visible.
    if (view->view()) view->view()->setVisible(true);
    dispatchEventWith(SINGLE_CARD_ANIMATION_START, false, viewData(view));
    playBoardSound(DEAL_SOUND);
}

void SpawningCardsAnimation::cardFinished() {
    if (++_finished == _cards.size()) dispatchEventWith(ANIMATION_COMPLETE);
}

void SpawningCardsAnimation::clean() {
    for (const auto& t : _tweens) {
        t->stop();
        clock()->remove(t.get());
    }
    _tweens.clear();
    _lifetime.reset();
    _cards.clear();
    // A later spawn must not start from the old point.
    _start = {};
    removeEventListeners();
}

void FinishSpawningAnimation::createTween(const CardViewRef& view, std::size_t i) {
    auto& random = platform::Random::instance();
    // A draw of 0.5 for both gives x = 128 + 384 = 512 and y = 128 + 224 = 352.
    const double x = AREA_X + std::floor(random.next() * AREA_WIDTH);
    const double y = AREA_Y + std::floor(random.next() * AREA_HEIGHT);
    // From now on the card's place is this landing point, in board units.
    view->cardReference()->cardPositionX = x;
    view->cardReference()->cardPositionY = y;
    auto tween = clock()->tween(view->view(), FLIGHT_S, {{"x", x}, {"y", y}}, easeOut);
    // STAGGER_S is this class's own 0.3, which hides the base's 0.08: index 2 starts at 0.6 s,
    // lands at 1.6 s and has faded at 2.3 s.
    tween->setDelay(static_cast<double>(i) * STAGGER_S);
    std::weak_ptr<CardView> weak = view;
    tween->onStart([this, weak] {
        if (auto v = weak.lock()) cardStarted(v);
    }, _lifetime);
    tween->onComplete([this, weak] {
        auto v = weak.lock();
        if (!v || !v->view()) return cardFinished();
        dispatchEventWith(SINGLE_CARD_ANIMATION_COMPLETE, false, viewData(v));
        // Checked again because a listener of the event just sent may have taken the view's
        // display object away.
        if (!v->view()) return cardFinished();
        auto fade = clock()->tween(v->view(), FADE_S, {{"alpha", 0.0}}, easeOutBack);
        fade->onComplete([this] { cardFinished(); }, _lifetime);
        keep(fade);
    }, _lifetime);
    keep(tween);
}

}  // namespace quarryDeal::view
