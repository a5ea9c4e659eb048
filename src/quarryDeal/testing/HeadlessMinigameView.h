// A board view without a display, for tests and headless runs. It keeps the
// board list of light card views, answers the cover queries with the same
// cover rule the real board view hosts, raises its completion events after
// the real motions' durations on its clock (the "minigame" clock unless
// another is given), never inside the call, and records every operation
// asked of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/view/minigame/BoardList.h"

namespace quarryDeal::testing {

// Keeps what a card on screen would show as plain public fields, so a test reads flags instead of
// pixels. The flags are independent: unDarken clears darkened and leaves visible and highlighted
// as they were.
class HeadlessCardView : public interfaces::ICardView {
public:
    explicit HeadlessCardView(model::CardPtr card);

    model::CardPtr cardReference() const override { return _card; }
    void refreshView() override;
    void unDarken() override { darkened = false; }
    bool isBackVisible() const override { return backVisible; }
    void setClickSoundGroup(const std::string& group) override { clickSoundGroup = group; }

    // Has no default here, and neither has overlayVisible, so each constructor has to set both. An
    // unset bool would make isBackVisible read an indeterminate value.
    bool backVisible;
    bool visible = true;
    bool darkened = false;
    bool highlighted = false;
    // The special overlay shows (it fades out when the special is taken off).
    bool overlayVisible;
    int refreshCount = 0;
    std::string clickSoundGroup;

private:
    model::CardPtr _card;
};

// The view is its own dispatcher: listeners added through events() sit on this object, so game
// code and tests hear the same events. The state behind the readers further down is private and
// changes only through the view's own operations and the work it puts on the clock.
class HeadlessMinigameView : public interfaces::IMinigameView, public platform::EventDispatcher {
public:
    // Durations of the board's motions, in seconds.
    static constexpr double DEAL_CARD_S = 0.3;
    // These durations are public constants, so a test can advance its clock by name and stay right
    // when a value changes.
    static constexpr double DEAL_STAGGER_S = 0.08;
    static constexpr double DECK_TO_HAND_S = 0.3;
    static constexpr double BOARD_TO_HAND_S = 0.3;
    static constexpr double JOCKER_TO_HAND_S = 0.5;
    static constexpr double HAND_BURN_S = 0.5;
    static constexpr double FLIP_HALF_S = 0.2;
    static constexpr double SPECIAL_FADE_S = 1.0;
    static constexpr double END_BUTTON_SLIDE_S = 0.5;
    static constexpr double END_BUTTON_STAGGER_S = 0.2;
    static constexpr double END_THROW_STAGGER_S = 0.3;
    static constexpr double END_THROW_FLIGHT_S = 1.0;
    static constexpr double END_THROW_FADE_S = 0.7;

    // One operation asked of the view: its name and what it was given.
    struct Call {
        std::string operation;
        // Copying a Value that holds an object shares that object. A caller that later writes to
        // it would therefore also change what the log shows.
        platform::Value args;
    };

    // `clock`: where the motions run; the "minigame" clock when none.
    explicit HeadlessMinigameView(std::shared_ptr<platform::anim::Juggler> clock = nullptr);
    ~HeadlessMinigameView() override;

    platform::EventDispatcher& events() override { return *this; }
    // Hands out the live list, not a snapshot. Copy it before a loop that calls operations which
    // take cards off the board, or the iterators may become invalid.
    const interfaces::CardViewList& boardCards() const override { return _boardCards; }

    void createView() override;
    void registerShopItems(std::shared_ptr<model::ShopItemDescription> cardsItem,
                           std::shared_ptr<model::ShopItemDescription> jockerItem) override;
    void initCardsView(const model::CardList& board, const model::CardPtr& hand,
                       const model::CardPtr& jocker) override;
    void updateDeckView(unsigned count) override;
    void updateJockersCount(unsigned count) override;
    void updateJockerView(const model::CardPtr& jocker) override;

    // The cover queries are const while record() is not, so asking them adds no entry to the call
    // log. Tests can query the board freely between operations without disturbing their counts.
    bool isCardOnTop(const model::CardPtr& card) const override;
    interfaces::CardViewList getCardsBelowCard(const interfaces::CardViewPtr& view) const override;
    // A default argument is chosen by the static type of the caller's pointer, not by the override
    // that runs. Calls made through IMinigameView use the default declared there, so keep the two
    // equal.
    int countBlockingCards(const model::CardPtr& card, const std::string& kind = "") const override;
    bool isCardBlockedBythisCard(const model::CardPtr& card, const model::CardPtr& other) const override;
    interfaces::CardViewPtr getCardViewForCard(const model::CardPtr& card) const override;

    void setTouchable(bool touchable) override;
    // Reports the switch for the whole view only. The deck, board and jocker each have a flag of
    // their own, so true here does not mean that a given control is enabled.
    bool takesTouches() const override { return _touchable; }
    void enableDeck(bool on) override;
    void enableBoard(bool on) override;
    void enableJocker(bool on) override;
    void lockBuyCardsButton(bool lock) override;
    void lockBuyJockerButton(bool lock) override;

    void moveCardFromDeckToHand(const model::CardPtr& card) override;
    void animateFlyingCardFromBoardToHand(const interfaces::CardViewPtr& view) override;
    void animateFlyingCardFromJockerToHand(const interfaces::CardViewPtr& view) override;
    void animateRemovingCard(const interfaces::CardViewPtr& view) override;
    void updateHand(const interfaces::CardViewPtr& view) override;
    void removeCardFromHand(const model::CardPtr& oldHand, const model::CardPtr& newHand) override;
    void flipCardView(const interfaces::CardViewPtr& view) override;
    void shuffleBoard() override;

    // Of the put-back operations this is the one that returns a view; those for the deck, the
    // jocker and the hand return nothing.
    interfaces::CardViewPtr pudBoardCardBack(const model::CardPtr& card, const model::CardPtr& newHand) override;
    void putDeckCardBack(const model::CardPtr& deckCard, const model::CardPtr& hand) override;
    void putJockerBack(const model::CardPtr& jocker, const model::CardPtr& hand) override;
    void putHandCardBack(const model::CardPtr& card) override;
    void refreshCrdView(const model::CardPtr& card) override;
    void revertSpecialForCard(const model::CardPtr& card, const std::string& kind, bool startIdle = false) override;

    void showPointsForCard(const model::CardPtr& card, unsigned points) override;
    void showPuffAnimationForCard(const model::CardPtr& card, bool reversed) override;
    void showPuffAnimationOnTopForHand(bool reversed) override;
    void takeOffSpecialFromCard(const model::CardPtr& card, const std::string& kind) override;
    void shakeNotMachedCard(const model::CardPtr& card) override;
    void higlighCardView(const interfaces::CardViewPtr& view) override;
    void removeHighlightFromCard(const interfaces::CardViewPtr& view) override;
    void removeHighlightFromCards() override;
    void darkenBoardCards() override;

    void showEndGameButtons(bool show = true) override;
    // The callback is taken by value, so it can be kept for steps that run on the clock after this
    // call has returned.
    void hideEndGameButtonsAnim(std::function<void()> step) override;
    void showEndGameAnimation(const model::CardList& deck, const model::CardList& jockers, int percentage) override;

    void clean() override;

    // ---- touches: each raises its event only while that control takes
    // touches, and answers whether a listener heard it
    bool tapDeck();
    bool tapBoardCard(const model::CardPtr& card);
    bool hoverBoardCard(const model::CardPtr& card);
    bool releaseBoardCard(const model::CardPtr& card);
    bool tapJocker();
    bool tapEndGame();
    bool tapBuyCards();
    bool tapBuyJocker();

    // ---- what tests read
    const std::vector<Call>& calls() const { return _calls; }
    std::size_t callCount(const std::string& operation) const;
    // The last call of that operation, or null.
    const Call* lastCall(const std::string& operation) const;
    // Empties the log and nothing else; the board and the flags stay. Drop any pointer got from
    // lastCall first. Further recorded operations can also invalidate it, since the vector may
    // reallocate as it grows.
    void clearCalls() { _calls.clear(); }

    // Typed as the interface, so reading flags such as darkened needs a cast to HeadlessCardView.
    // boardViewOf already returns the concrete type.
    interfaces::CardViewPtr handView() const { return _handView; }
    interfaces::CardViewPtr jockerView() const { return _jockerView; }
    // The board view of a card, or null.
    std::shared_ptr<HeadlessCardView> boardViewOf(const model::CardPtr& card) const;

    unsigned deckCount() const { return _deckCount; }
    bool deckVisible() const { return _deckVisible; }
    unsigned jockersCount() const { return _jockersCount; }
    bool jockerSlotEmpty() const { return _jockerSlotEmpty; }
    // The same flag as takesTouches, under the name that matches the other state readers.
    bool touchable() const { return _touchable; }
    bool deckEnabled() const { return _deckEnabled; }
    bool boardEnabled() const { return _boardEnabled; }
    bool jockerEnabled() const { return _jockerEnabled; }
    bool endButtonsShown() const { return _endButtonsShown; }
    bool endButtonsTouchable() const { return _endButtonsTouchable; }
    bool buyCardsLocked() const { return _buyCardsLocked; }
    bool buyJockerLocked() const { return _buyJockerLocked; }

private:
    void record(const std::string& operation, platform::Value args = {});
    // Runs `fn` on the clock after `seconds`, at the earliest on its next advance.
    void after(double seconds, std::function<void()> fn);
    void removeFromBoard(const interfaces::CardViewPtr& view);
    // Being const, it cannot put the new view on the board or in the hand; the caller has to store
    // the result.
    std::shared_ptr<HeadlessCardView> makeView(const model::CardPtr& card) const;
    // The event name is a parameter, so one check of the board's state can serve different kinds
    // of touch.
    bool boardTouch(const model::CardPtr& card, const char* eventName);
    // `cards` is only a reference, so work scheduled for later must copy what it needs from it.
    // `done` is held by value and can be moved into that work.
    void runEndThrow(const model::CardList& cards, bool jockers, std::function<void()> done);

    // Shared ownership keeps the juggler alive for as long as the view may still schedule on it.
    std::shared_ptr<platform::anim::Juggler> _clock;
    // Members are destroyed in reverse order, so this one ends before _clock releases its juggler.
    // Keep it declared after _clock.
    platform::Lifetime _lifetime;
    std::vector<Call> _calls;

    interfaces::CardViewList _boardCards;
    // Built from _boardCards, so it must stay declared after it. Members are initialised in
    // declaration order, and swapping the two would pass in a list that is not yet constructed.
    view::BoardCover _cover{_boardCards};
    interfaces::CardViewPtr _handView;
    interfaces::CardViewPtr _jockerView;
    std::shared_ptr<model::ShopItemDescription> _cardsItem;
    std::shared_ptr<model::ShopItemDescription> _jockerItem;

    unsigned _deckCount = 0;
    bool _deckVisible = false;
    unsigned _jockersCount = 0;
    bool _jockerSlotEmpty = true;
    // Starts true while the deck, board and jocker flags start false. A new view is touchable as a
    // whole, yet each of those controls stays off until its enable call.
    bool _touchable = true;
    bool _deckEnabled = false;
    bool _boardEnabled = false;
    bool _jockerEnabled = false;
    bool _endButtonsShown = false;
    // Kept apart from _endButtonsShown, so the buttons can be on show without taking taps.
    bool _endButtonsTouchable = false;
    bool _buyCardsLocked = false;
    bool _buyJockerLocked = false;
};

}  // namespace quarryDeal::testing
