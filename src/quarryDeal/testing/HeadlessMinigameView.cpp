/*
 * Plays the board view's part for the level controller with no pictures: operations are logged and
 * card state is kept as plain flags, while motions become delayed calls on a juggler clock. When a
 * delay runs out, the view updates its state and raises the event the controller waits for, so the
 * clock must be advanced for a level to go on. The tap methods stand for the user's touches and
 * are refused while the matching input is off. Delayed calls are tied to _lifetime, which clean()
 * and the destructor reset.
 */
#include "quarryDeal/testing/HeadlessMinigameView.h"

#include <algorithm>

#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/minigame/BoardList.h"

namespace quarryDeal::testing {

using interfaces::CardViewList;
using interfaces::CardViewPtr;
using model::CardPtr;
using platform::Value;

namespace {
// The clock never fires a call of zero delay; this is the shortest that
// still waits for its next advance.
constexpr double SHORTEST_DELAY_S = 1e-9;

// Both an empty type and SPECIAL_TYPE_NONE count as no special, so either one leaves the card
// without an overlay.
bool hasOverlay(const model::Card& card) {
    return !card.specialType.empty() && card.specialType != model::SpecialTypes::SPECIAL_TYPE_NONE;
}

Value cardArg(const CardPtr& card) { return Value::ref<model::Card>(card); }
}  // namespace

// ------------------------------------------------------------- card view

HeadlessCardView::HeadlessCardView(CardPtr card)
    : backVisible(!card->isActive), overlayVisible(card->isSpecialCard && hasOverlay(*card)), _card(std::move(card)) {}

// Derives both flags from the card again, by the same rule as the constructor. It overrides what
// flips and fades have set on the view, so the card must be up to date before the call.
void HeadlessCardView::refreshView() {
    backVisible = !_card->isActive;
    overlayVisible = _card->isSpecialCard && hasOverlay(*_card);
    ++refreshCount;
}

// ------------------------------------------------------------ board view

HeadlessMinigameView::HeadlessMinigameView(std::shared_ptr<platform::anim::Juggler> clock)
    : _clock(clock ? std::move(clock) : manager::JugglerManager::instance().minigame()) {}

// Drops the waiting calls first, since many of them capture this view.
HeadlessMinigameView::~HeadlessMinigameView() { _lifetime.reset(); }

void HeadlessMinigameView::record(const std::string& operation, Value args) {
    _calls.push_back({operation, std::move(args)});
}

// Delays of zero or less are raised to SHORTEST_DELAY_S, so fn runs on a later advance and not
// inside this call. Code that must run after its caller has returned relies on this.
void HeadlessMinigameView::after(double seconds, std::function<void()> fn) {
    _clock->delayedCall(std::move(fn), std::max(seconds, SHORTEST_DELAY_S), _lifetime);
}

std::size_t HeadlessMinigameView::callCount(const std::string& operation) const {
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.operation == operation; }));
}

// Searches from the newest entry back and returns null when the operation was never logged.
const HeadlessMinigameView::Call* HeadlessMinigameView::lastCall(const std::string& operation) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->operation == operation) return &*it;
    return nullptr;
}

std::shared_ptr<HeadlessCardView> HeadlessMinigameView::makeView(const CardPtr& card) const {
    return std::make_shared<HeadlessCardView>(card);
}

void HeadlessMinigameView::removeFromBoard(const CardViewPtr& view) {
    // The cover is told right after the removal, so that later queries are answered for the board
    // without this card.
    _boardCards.erase(std::remove(_boardCards.begin(), _boardCards.end(), view), _boardCards.end());
    _cover.boardChanged();
}

// Compares card pointers, so another card object with the same face does not match. Returns null
// once the card has left the board.
std::shared_ptr<HeadlessCardView> HeadlessMinigameView::boardViewOf(const CardPtr& card) const {
    for (const auto& v : _boardCards)
        if (v->cardReference() == card) return std::static_pointer_cast<HeadlessCardView>(v);
    return nullptr;
}

// ------------------------------------------------------ scene and counters

void HeadlessMinigameView::createView() {
    record("createView");
    // Input starts switched off; the controller has to enable the deck, board and joker before
    // their taps count.
    _deckEnabled = _boardEnabled = _jockerEnabled = false;
}

void HeadlessMinigameView::registerShopItems(std::shared_ptr<model::ShopItemDescription> cardsItem,
                                             std::shared_ptr<model::ShopItemDescription> jockerItem) {
    // Logs only whether an item was given. It has to come before the moves below, which leave both
    // parameters null.
    record("registerShopItems", Value::object({{"cardsItem", cardsItem != nullptr}, {"jockerItem", jockerItem != nullptr}}));
    _cardsItem = std::move(cardsItem);
    _jockerItem = std::move(jockerItem);
}

void HeadlessMinigameView::initCardsView(const model::CardList& board, const CardPtr& hand, const CardPtr& jocker) {
    record("initCardsView", Value::object({{"board", board.size()}, {"hand", cardArg(hand)}, {"jocker", cardArg(jocker)}}));
    // Starts from an empty board, so the view can be dealt a second time without keeping cards
    // from the first deal.
    _boardCards.clear();
    _cover.boardChanged();
    for (const auto& card : board) {
        // This writes to the model, not only to the view: a card not marked as special loses
        // whatever type it came with, before its view is made.
        if (!card->isSpecialCard) card->specialType = model::SpecialTypes::SPECIAL_TYPE_NONE;
        auto view = makeView(card);
        view->visible = false;
        _boardCards.push_back(view);
    }
    // Board places stay put for the whole level: measure the cover once.
    _cover.precompute();

    // Each card shows when its own motion starts; BOARD_READY once the last has landed.
    for (std::size_t i = 0; i < _boardCards.size(); ++i) {
        // Held weakly, so the timer does not keep a view alive that has been dropped before its
        // turn to show.
        std::weak_ptr<interfaces::ICardView> weak = _boardCards[i];
        after(static_cast<double>(i) * DEAL_STAGGER_S, [weak] {
            if (auto v = weak.lock()) std::static_pointer_cast<HeadlessCardView>(v)->visible = true;
        });
    }
    // Three cards take 2 × DEAL_STAGGER_S + DEAL_CARD_S: the last one starts after two staggers
    // and then needs its own flight. An empty board gives 0, so size() - 1 is never taken of zero,
    // and BOARD_READY still comes on the next advance, after this method has returned.
    const double dealTime =
        _boardCards.empty() ? 0 : static_cast<double>(_boardCards.size() - 1) * DEAL_STAGGER_S + DEAL_CARD_S;
    after(dealTime, [this] { dispatchEventWith(BOARD_READY); });

    // updateHand() and updateJockerView() log themselves, so their entries follow "initCardsView"
    // in the record.
    if (hand) updateHand(makeView(hand));
    updateJockerView(jocker);
}

void HeadlessMinigameView::updateDeckView(unsigned count) {
    record("updateDeckView", count);
    _deckCount = count;
    // With a count of 0 the deck disappears and tapDeck() refuses, even while the deck is enabled.
    _deckVisible = count > 0;
}

void HeadlessMinigameView::updateJockersCount(unsigned count) {
    record("updateJockersCount", count);
    _jockersCount = count;
}

void HeadlessMinigameView::updateJockerView(const CardPtr& jocker) {
    record("updateJockerView", cardArg(jocker));
    // Without a joker the slot empties; the last joker's view stays known.
    if (jocker) _jockerView = makeView(jocker);
    // Kept apart from _jockerView because that view remains after the joker is gone. Whether a
    // joker is there to be tapped or bought must be read from this flag.
    _jockerSlotEmpty = jocker == nullptr;
}

// ---------------------------------------------------------- cover queries

bool HeadlessMinigameView::isCardOnTop(const CardPtr& card) const { return _cover.isCardOnTop(card); }

CardViewList HeadlessMinigameView::getCardsBelowCard(const CardViewPtr& view) const {
    return _cover.getCardsBelowCard(view);
}

int HeadlessMinigameView::countBlockingCards(const CardPtr& card, const std::string& kind) const {
    return _cover.countBlockingCards(card, kind);
}

bool HeadlessMinigameView::isCardBlockedBythisCard(const CardPtr& card, const CardPtr& other) const {
    return _cover.isCardBlockedBythisCard(card, other);
}

CardViewPtr HeadlessMinigameView::getCardViewForCard(const CardPtr& card) const {
    // The joker is asked first, then the hand, then the board. A joker that has been played is
    // still found through the remembered view, even with its slot empty.
    if (_jockerView && _jockerView->cardReference() == card) return _jockerView;
    if (_handView && _handView->cardReference() == card) return _handView;
    return boardViewOf(card);
}

// ------------------------------------------------------------------ input

void HeadlessMinigameView::setTouchable(bool touchable) {
    record("setTouchable", touchable);
    // The master switch for the tap methods: while it is off they refuse, whatever the separate
    // deck, board and joker switches say.
    _touchable = touchable;
}

void HeadlessMinigameView::enableDeck(bool on) {
    record("enableDeck", on);
    _deckEnabled = on;
}

void HeadlessMinigameView::enableBoard(bool on) {
    record("enableBoard", on);
    _boardEnabled = on;
}

void HeadlessMinigameView::enableJocker(bool on) {
    record("enableJocker", on);
    _jockerEnabled = on;
}

void HeadlessMinigameView::lockBuyCardsButton(bool lock) {
    record("lockBuyCardsButton", lock);
    _buyCardsLocked = lock;
}

void HeadlessMinigameView::lockBuyJockerButton(bool lock) {
    record("lockBuyJockerButton", lock);
    _buyJockerLocked = lock;
}

// ---------------------------------------------------------------- touches

bool HeadlessMinigameView::tapDeck() {
    // A refused tap returns false and raises nothing; otherwise the result is that of the
    // dispatch.
    if (!_touchable || !_deckEnabled || !_deckVisible) return false;
    return dispatchEventWith(DECK_SELECTED);
}

bool HeadlessMinigameView::boardTouch(const CardPtr& card, const char* eventName) {
    // The card must still have a view on the board, so one already flying to the hand is refused.
    // Whether other cards cover it is not checked here: the event is raised for a covered card
    // too.
    auto view = boardViewOf(card);
    if (!_touchable || !_boardEnabled || !view) return false;
    return dispatchEventWith(eventName, false, viewData(view));
}

bool HeadlessMinigameView::tapBoardCard(const CardPtr& card) { return boardTouch(card, BOARD_CARD_SELECTED); }

bool HeadlessMinigameView::hoverBoardCard(const CardPtr& card) { return boardTouch(card, BOARD_CARD_HOVERED); }

bool HeadlessMinigameView::releaseBoardCard(const CardPtr& card) { return boardTouch(card, BOARD_CARD_UP); }

bool HeadlessMinigameView::tapJocker() {
    if (!_touchable || !_jockerEnabled) return false;
    // An empty slot still raises the event, with a null view, so the listener has to handle a tap
    // without a joker.
    return dispatchEventWith(JOCKER_SELECTED, false, viewData(_jockerSlotEmpty ? nullptr : _jockerView));
}

bool HeadlessMinigameView::tapEndGame() {
    if (!_touchable || !_endButtonsTouchable) return false;
    return dispatchEventWith(END_GAME);
}

bool HeadlessMinigameView::tapBuyCards() {
    if (!_touchable || !_endButtonsTouchable || _buyCardsLocked) return false;
    return dispatchEventWith(BUY_CARDS);
}

bool HeadlessMinigameView::tapBuyJocker() {
    // The buy button shows only while the joker slot is empty.
    if (!_touchable || !_jockerSlotEmpty || _buyJockerLocked) return false;
    return dispatchEventWith(BUY_JOCKER);
}

// ------------------------------------------------------------------ moves

void HeadlessMinigameView::moveCardFromDeckToHand(const CardPtr& card) {
    record("moveCardFromDeckToHand", cardArg(card));
    // No touches are taken until the card lands, and the card itself stays inactive during the
    // flight. The deck's count is not changed here; that is the work of updateDeckView().
    _touchable = false;
    card->isActive = false;
    auto view = makeView(card);
    // The view was made while the card was inactive and so starts with its back showing; this
    // turns it face up for the flight.
    view->backVisible = false;
    after(DECK_TO_HAND_S, [this, card, view] {
        // The card becomes active before the hand takes its view, and touches return last, so a
        // tap can't meet a half-finished landing.
        card->isActive = true;
        updateHand(view);
        _touchable = true;
    });
}

void HeadlessMinigameView::animateFlyingCardFromBoardToHand(const CardViewPtr& view) {
    record("animateFlyingCardFromBoardToHand", cardArg(view->cardReference()));
    // Taken off at once, not on landing, so cover queries made during the flight already see the
    // cards below as free of it. The delayed call keeps the view alive and passes it on in the
    // event; the hand is not updated here.
    removeFromBoard(view);
    after(BOARD_TO_HAND_S, [this, view] { dispatchEventWith(BOARD_CARD_TO_HAND_ANIMATION_COMPLETED, false, viewData(view)); });
}

void HeadlessMinigameView::animateFlyingCardFromJockerToHand(const CardViewPtr& view) {
    record("animateFlyingCardFromJockerToHand", cardArg(view->cardReference()));
    // The joker can't be tapped again while it flies.
    _jockerEnabled = false;
    after(JOCKER_TO_HAND_S, [this, view] {
        updateHand(view);
        // Both switches are set before the event goes out, so a listener of UNLOCK_INTERFACE can
        // still turn one off and have that last.
        _jockerEnabled = true;
        _boardEnabled = true;
        dispatchEventWith(UNLOCK_INTERFACE);
    });
}

void HeadlessMinigameView::animateRemovingCard(const CardViewPtr& view) {
    record("animateRemovingCard", cardArg(view->cardReference()));
    removeFromBoard(view);
}

void HeadlessMinigameView::updateHand(const CardViewPtr& view) {
    record("updateHand", cardArg(view ? view->cardReference() : nullptr));
    // A null view is accepted and leaves the hand empty.
    _handView = view;
}

void HeadlessMinigameView::removeCardFromHand(const CardPtr& oldHand, const CardPtr& newHand) {
    record("removeCardFromHand", Value::object({{"old", cardArg(oldHand)}, {"newHand", cardArg(newHand)}}));
    // Only newHand shapes the result; oldHand goes into the log. The view is set directly, so no
    // "updateHand" entry appears.
    _handView = makeView(newHand);
}

void HeadlessMinigameView::flipCardView(const CardViewPtr& view) {
    record("flipCardView", cardArg(view->cardReference()));
    auto card = std::static_pointer_cast<HeadlessCardView>(view);
    // A card already face up is logged but starts no timer. Otherwise the back goes after
    // FLIP_HALF_S, and the view is held weakly in case it is dropped before then.
    if (!card->backVisible) return;
    std::weak_ptr<HeadlessCardView> weak = card;
    after(FLIP_HALF_S, [weak] {
        if (auto v = weak.lock()) v->backVisible = false;
    });
}

void HeadlessMinigameView::shuffleBoard() {
    record("shuffleBoard");
    view::shuffleBoardCards(_boardCards);
}

// ------------------------------------------------------------------- undo

CardViewPtr HeadlessMinigameView::pudBoardCardBack(const CardPtr& card, const CardPtr& newHand) {
    record("pudBoardCardBack", Value::object({{"card", cardArg(card)}, {"newHand", cardArg(newHand)}}));
    // If the hand still shows the card being returned, that same view goes back to the board, so
    // references to it stay good. Otherwise a fresh view is made.
    CardViewPtr view = _handView && _handView->cardReference() == card ? _handView : makeView(card);
    // The place is worked out from the card's index, not taken as the end of the list, because the
    // board list has an order that must survive an undo.
    const std::size_t at = view::undoInsertPosition(_boardCards, card->index());
    _boardCards.insert(_boardCards.begin() + static_cast<std::ptrdiff_t>(at), view);
    // As with a removal, the cover must learn of the change before it is asked again.
    _cover.boardChanged();
    _handView = makeView(newHand);
    return view;
}

void HeadlessMinigameView::putDeckCardBack(const CardPtr& deckCard, const CardPtr& hand) {
    record("putDeckCardBack", Value::object({{"deckCard", cardArg(deckCard)}, {"hand", cardArg(hand)}}));
    // Shown again without waiting for a new count, since a returned card means the deck is not
    // empty. _deckCount itself changes only through updateDeckView().
    _deckVisible = true;
    _handView = makeView(hand);
}

void HeadlessMinigameView::putJockerBack(const CardPtr& jocker, const CardPtr& hand) {
    record("putJockerBack", Value::object({{"jocker", cardArg(jocker)}, {"hand", cardArg(hand)}}));
    // Fills the slot again through the usual path, which also clears _jockerSlotEmpty and so stops
    // tapBuyJocker().
    updateJockerView(jocker);
    _handView = makeView(hand);
}

void HeadlessMinigameView::putHandCardBack(const CardPtr& card) {
    record("putHandCardBack", cardArg(card));
    _handView = makeView(card);
}

void HeadlessMinigameView::refreshCrdView(const CardPtr& card) {
    record("refreshCrdView", cardArg(card));
    // A card without a view is skipped; the request is still in the log.
    if (auto view = getCardViewForCard(card)) view->refreshView();
}

void HeadlessMinigameView::revertSpecialForCard(const CardPtr& card, const std::string& kind, bool startIdle) {
    record("revertSpecialForCard",
           Value::object({{"card", cardArg(card)}, {"kind", kind}, {"startIdle", startIdle}}));
    // The overlay follows the card's current type, so the model has to be reverted before this
    // call. kind and startIdle are only logged.
    if (auto view = std::dynamic_pointer_cast<HeadlessCardView>(getCardViewForCard(card)))
        view->overlayVisible = hasOverlay(*card);
}

// ---------------------------------------------------------------- effects

void HeadlessMinigameView::showPointsForCard(const CardPtr& card, unsigned points) {
    // This and the two puff effects below change no state and raise no event, so nothing may wait
    // for them to finish.
    record("showPointsForCard", Value::object({{"card", cardArg(card)}, {"points", points}}));
}

void HeadlessMinigameView::showPuffAnimationForCard(const CardPtr& card, bool reversed) {
    record("showPuffAnimationForCard", Value::object({{"card", cardArg(card)}, {"reversed", reversed}}));
}

void HeadlessMinigameView::showPuffAnimationOnTopForHand(bool reversed) {
    record("showPuffAnimationOnTopForHand", reversed);
}

// The test for an overlay reads the card's type, not the view's flag. The caller must therefore
// clear the type after this call; with the type already cleared, the method stops early and
// UNLOCK_INTERFACE never comes from it.
void HeadlessMinigameView::takeOffSpecialFromCard(const CardPtr& card, const std::string& kind) {
    record("takeOffSpecialFromCard", Value::object({{"card", cardArg(card)}, {"kind", kind}}));
    auto view = std::dynamic_pointer_cast<HeadlessCardView>(getCardViewForCard(card));
    // A view without an overlay has nothing to fade and raises nothing.
    if (!view || !hasOverlay(*card)) return;
    std::weak_ptr<HeadlessCardView> weak = view;
    after(SPECIAL_FADE_S, [this, weak] {
        // The view may be gone by now, but the event is raised all the same, so the interface is
        // not left locked.
        if (auto v = weak.lock()) v->overlayVisible = false;
        dispatchEventWith(UNLOCK_INTERFACE);
    });
}

void HeadlessMinigameView::shakeNotMachedCard(const CardPtr& card) { record("shakeNotMachedCard", cardArg(card)); }

void HeadlessMinigameView::higlighCardView(const CardViewPtr& view) {
    record("higlighCardView", cardArg(view->cardReference()));
    std::static_pointer_cast<HeadlessCardView>(view)->highlighted = true;
}

void HeadlessMinigameView::removeHighlightFromCard(const CardViewPtr& view) {
    record("removeHighlightFromCard", cardArg(view->cardReference()));
    std::static_pointer_cast<HeadlessCardView>(view)->highlighted = false;
}

void HeadlessMinigameView::removeHighlightFromCards() {
    record("removeHighlightFromCards");
    for (const auto& v : _boardCards) std::static_pointer_cast<HeadlessCardView>(v)->highlighted = false;
}

void HeadlessMinigameView::darkenBoardCards() {
    record("darkenBoardCards");
    // The cover answers with positions in _boardCards, so the list must not change between the
    // query and the use of an index.
    for (std::size_t i : _cover.coveredFaceUp())
        std::static_pointer_cast<HeadlessCardView>(_boardCards[i])->darkened = true;
}

// ------------------------------------------------------- end of the level

void HeadlessMinigameView::showEndGameButtons(bool show) {
    record("showEndGameButtons", show);
    // Hiding takes effect at once, with no slide; hideEndGameButtonsAnim() is the timed way.
    if (!show) {
        _endButtonsShown = false;
        _endButtonsTouchable = false;
        return;
    }
    // A repeated show does not restart the slide. If the buttons are hidden during the slide, the
    // waiting call copies _endButtonsShown, by then false, and they stay untouchable.
    if (_endButtonsShown) return;
    _endButtonsShown = true;
    _endButtonsTouchable = false;
    // Both take touches once END GAME, starting later, has arrived.
    after(END_BUTTON_STAGGER_S + END_BUTTON_SLIDE_S, [this] { _endButtonsTouchable = _endButtonsShown; });
}

void HeadlessMinigameView::hideEndGameButtonsAnim(std::function<void()> step) {
    record("hideEndGameButtonsAnim");
    // Touches stop at once, while step waits for the slide out. _endButtonsShown is left set, so
    // showEndGameButtons(false) is needed before a later show can work.
    _endButtonsTouchable = false;
    after(END_BUTTON_STAGGER_S + END_BUTTON_SLIDE_S, [step = std::move(step)] {
        if (step) step();
    });
}

void HeadlessMinigameView::runEndThrow(const model::CardList& cards, bool jockers, std::function<void()> done) {
    // With nothing to throw, done runs inside this call and not on the clock. This lets
    // showEndGameAnimation() pass straight on to the jokers when the deck is empty.
    if (cards.empty()) {
        done();
        return;
    }
    const std::size_t n = cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counts down to zero: three cards report 2, 1 and 0, one stagger apart, so the counter
        // falls as a card leaves and not when it has faded.
        const auto left = static_cast<unsigned>(n - i - 1);
        after(static_cast<double>(i) * END_THROW_STAGGER_S, [this, jockers, left] {
            if (jockers) {
                updateJockerView(nullptr);
                updateJockersCount(left);
            } else {
                updateDeckView(left);
            }
        });
    }
    // Three cards take 2 × END_THROW_STAGGER_S plus one flight and one fade, as only the last
    // card's flight adds to the staggers. n is at least 1 here, so n - 1 cannot wrap around.
    const double throwTime = static_cast<double>(n - 1) * END_THROW_STAGGER_S + END_THROW_FLIGHT_S + END_THROW_FADE_S;
    after(throwTime, std::move(done));
}

void HeadlessMinigameView::showEndGameAnimation(const model::CardList& deck, const model::CardList& jockers,
                                                int percentage) {
    record("showEndGameAnimation",
           Value::object({{"deck", deck.size()}, {"jockers", jockers.size()}, {"percentage", percentage}}));
    auto finish = [this] { dispatchEventWith(END_GAME_ANIMATION_COMPLETE); };
    if (deck.empty() && jockers.empty()) {
        // An empty show still ends on the clock, after the caller has returned.
        after(0, finish);
        return;
    }
    // The deck is thrown first, and its end starts the jokers, whose end raises the event. The
    // jokers are captured by copy because the caller's list may be gone when the deck is done.
    runEndThrow(deck, false, [this, jockers, finish] { runEndThrow(jockers, true, finish); });
}

void HeadlessMinigameView::clean() {
    record("clean");
    // Reset first, so that no waiting motion can act on the cards dropped below. The log is kept
    // and can still be read after the clean.
    _lifetime.reset();
    removeEventListeners();
    _boardCards.clear();
    _cover.forget();
    _handView.reset();
    _jockerView.reset();
    _cardsItem.reset();
    _jockerItem.reset();
}

}  // namespace quarryDeal::testing

namespace quarryDeal::interfaces {

// Defines the factory that the interface declares, so a program that links this definition gets
// the headless view as its default. The view is made without a clock and takes the manager's
// "minigame" clock, which must exist by then.
std::shared_ptr<IMinigameView> makeDefaultMinigameView() { return std::make_shared<testing::HeadlessMinigameView>(); }

}  // namespace quarryDeal::interfaces
