// Special cards: burning cards burn the hand card, sponge cards clean one
// fly-covered card, dirty and fly-covered cards cannot be played while they
// carry their special, and dirty cards are cleaned all together once every
// one of them lies face up and uncovered. Also what a removal booster does
// to a special card it takes.
#include <algorithm>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/model/LevelDataFields.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace quarryDeal::controller {

using interfaces::CardViewPtr;
using interfaces::IMinigameView;
using model::CardList;
using model::CardPtr;
using model::SpecialTypes;

namespace {
// An overlay fades out in 1 s; the input waits a little longer for the
// fades to report their end.
constexpr double FADE_UNLOCK_WAIT_S = 1.1;

// One card of the list with equal chance.
CardPtr pickOne(const CardList& cards) {
    if (cards.empty()) return nullptr;
    const auto i = static_cast<std::size_t>(platform::Random::instance().next() * static_cast<double>(cards.size()));
    return cards[std::min(i, cards.size() - 1)];
}

bool contains(const CardList& cards, const CardPtr& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}
}  // namespace

bool MinigameController::handleSpecialCard(const CardViewPtr& view) {
    const CardPtr card = view ? view->cardReference() : nullptr;
    bool matched = false;
    if (card && onBoard(card)) {
        if (card->carriesSpecial(SpecialTypes::SPECIAL_CARD_ON_FIRE)) {
            handleBurningCard(card);
            matched = true;
        } else if (card->carriesSpecial(SpecialTypes::SPECIAL_CARD_FLY_FLAP)) {
            handleSpongeCard(view);
            matched = true;
        } else {
            // Dirty and fly-covered cards cannot be played while they carry their special.
            _currentView->shakeNotMachedCard(card);
            playSound("cardNotMatch_01");
        }
    }
    enableControls(true);
    unlockInterface();
    return matched;
}

void MinigameController::takeOffSpecial(const CardPtr& card) {
    card->isSpecialCard = false;
    _currentView->takeOffSpecialFromCard(card, card->specialType);
}

void MinigameController::handleBurningCard(const CardPtr& card) {
    takeOffSpecial(card);
    // The hand card burns; the card played before it is the hand card again.
    const CardPtr burnt = handCard();
    if (!_hand.empty()) _hand.erase(_hand.begin());
    if (_hand.empty()) {
        if (CardPtr next = getNextCard()) {
            _hand.push_back(next);
        } else {
            platform::Log::error(minigame_detail::LOG, "no card left to follow a burnt hand card; it stays");
            _hand.push_back(burnt);
        }
    }
    _currentView->removeCardFromHand(burnt, handCard());

    const int points = _points->obstaclePoints();
    addPoints(points);
    auto action = std::make_shared<model::MinigameAction>();
    action->boardCad = card;
    action->special = SpecialTypes::SPECIAL_CARD_ON_FIRE;
    action->handCard = burnt;
    action->points = points;
    addActionToUndoManager(action);

    playSound("burnCardPutDown_01");
    _currentView->showPointsForCard(card, static_cast<unsigned>(std::max(points, 0)));
    showEndGameButtonsByCondition();
}

void MinigameController::handleSpongeCard(const CardViewPtr& view) {
    const CardPtr card = view->cardReference();
    playSound("dirtyCardCleaned_01");
    card->isSpecialCard = false;
    // Taken as a plain card: the combo run, the hand, the freed cards, the
    // flight, the objectives, the points and the undo record.
    handleGenericCard(view);

    const CardPtr fly = chooseFlyCardToClean();
    if (!fly) return;
    const int points = _points->obstaclePoints();
    _currentView->showPointsForCard(fly, static_cast<unsigned>(std::max(points, 0)));
    takeOffSpecial(fly);
    addPoints(points);
    if (auto action = lastAction(); action && action->boardCad == card) {
        action->connectedSpecialCard = fly;
        action->points = model::fields::clampToInt32(static_cast<std::int64_t>(action->points) + points);
    }
}

CardPtr MinigameController::chooseFlyCardToClean() {
    CardList candidates = getSpecialCards(SpecialTypes::SPECIAL_CARD_FLY);
    if (candidates.empty()) return nullptr;

    // Sponge cards that a fly-covered card lies on: cleaning one of those
    // flies brings another sponge nearer to being free.
    CardList coveredSponges;
    for (const auto& sponge : getSpecialCards(SpecialTypes::SPECIAL_CARD_FLY_FLAP)) {
        sponge->cardsBlockingCount = _currentView->countBlockingCards(sponge, SpecialTypes::SPECIAL_CARD_FLY);
        if (sponge->cardsBlockingCount > 0) coveredSponges.push_back(sponge);
    }
    CardList onSponges;
    for (const auto& sponge : coveredSponges)
        for (const auto& fly : candidates)
            if (!contains(onSponges, fly) && _currentView->isCardBlockedBythisCard(sponge, fly)) onSponges.push_back(fly);
    if (!onSponges.empty()) candidates = onSponges;

    // The least covered ones.
    int fewest = 0;
    for (const auto& fly : candidates) {
        fly->cardsBlockingCount = _currentView->countBlockingCards(fly);
        if (fly->cardsBlockingCount > 0 && (fewest == 0 || fly->cardsBlockingCount < fewest))
            fewest = fly->cardsBlockingCount;
    }
    CardList leastCovered;
    for (const auto& fly : candidates)
        if (fly->cardsBlockingCount == 0 || fly->cardsBlockingCount <= fewest) leastCovered.push_back(fly);
    if (!leastCovered.empty()) candidates = leastCovered;

    CardList uncovered;
    for (const auto& fly : candidates)
        if (_currentView->isCardOnTop(fly)) uncovered.push_back(fly);
    if (!uncovered.empty()) candidates = uncovered;

    return pickOne(candidates);
}

CardList MinigameController::getDirtyCardsToUnlock() const {
    const CardList dirty = getSpecialCards(SpecialTypes::SPECIAL_CARD_DIRTY);
    for (const auto& card : dirty)
        if (!card->isActive || !_currentView->isCardOnTop(card)) return {};
    return dirty;
}

unsigned MinigameController::cleanupDirtyCards() {
    const CardList dirty = getDirtyCardsToUnlock();
    const int points = _points ? _points->obstaclePoints() : 0;
    if (!dirty.empty()) {
        lockInterface();
        for (const auto& card : dirty) {
            takeOffSpecial(card);
            _currentView->showPointsForCard(card, static_cast<unsigned>(std::max(points, 0)));
        }
        playSound("dirtyCardRemoved_01");
    }
    addPoints(model::fields::clampToInt32(static_cast<std::int64_t>(points) * static_cast<std::int64_t>(dirty.size())));
    return static_cast<unsigned>(dirty.size());
}

void MinigameController::unlockAfterFades() {
    // After a booster nothing but the end of an overlay fade unlocks the
    // input a cleaning locked; a card whose overlay is missing reports no
    // end, so the input is unlocked here when no fade has reported in time.
    _fadeUnlockPending = true;
    if (!_hearingFadeUnlock) {
        _hearingFadeUnlock = true;
        _currentView->events().addEventListener(
            IMinigameView::UNLOCK_INTERFACE, [this](platform::Event&) { _fadeUnlockPending = false; }, _lifetime);
    }
    auto& clock = *manager::JugglerManager::instance().minigame();
    clock.delayedCall(
        [this] {
            if (!_fadeUnlockPending || _levelEnded) return;
            _fadeUnlockPending = false;
            platform::Log::warn(minigame_detail::LOG, "no overlay fade reported its end; input unlocked");
            enableControls(true);
            unlockInterface();
        },
        FADE_UNLOCK_WAIT_S, _lifetime);
}

void MinigameController::handleRemoveSpecialCardWithBooster(const CardPtr& card) {
    if (!card->isSpecialCard) return;
    std::string partner;
    if (card->specialType == SpecialTypes::SPECIAL_CARD_FLY)
        partner = SpecialTypes::SPECIAL_CARD_FLY_FLAP;
    else if (card->specialType == SpecialTypes::SPECIAL_CARD_FLY_FLAP)
        partner = SpecialTypes::SPECIAL_CARD_FLY;
    // A burning or dirty card has left the board: it burns nothing and holds
    // back no cleaning.
    if (partner.empty()) return;
    takeOffSpecial(card);
    if (const CardPtr other = pickOne(getSpecialCards(partner))) {
        takeOffSpecial(other);
        addPoints(_points->obstaclePoints());
    }
}

}  // namespace quarryDeal::controller
