// What the card-game rules call on the board view of a level, and what they
// read of a card's view. The board view is passive: it shows what it is
// told, plays every card motion on the "minigame" clock, raises its events
// on events() (not on the bus) once a motion has ended, and answers which
// board card covers which (the cover queries).
//
// Card views travel in event data as Value::ref<ICardView>; cards in
// arguments are the rules' own shared cards, found by identity.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/model/ICardProvider.h"

namespace quarryDeal::model {
class ShopItemDescription;
}

namespace quarryDeal::interfaces {

// The display of one card, as the rules see it.
class ICardView {
public:
    virtual ~ICardView() = default;
    // The card shown.
    virtual model::CardPtr cardReference() const = 0;
    // Redraws the face from the card: rank, suit, back while face down,
    // goal frame, special overlay.
    virtual void refreshView() = 0;
    // Takes the dark overlay off.
    virtual void unDarken() = 0;
    // Whether the back picture shows.
    virtual bool isBackVisible() const = 0;
    // The sound group of the card button's click sound.
    virtual void setClickSoundGroup(const std::string& group) = 0;
};

using CardViewPtr = std::shared_ptr<ICardView>;
using CardViewList = std::vector<CardViewPtr>;

class IMinigameView {
public:
    // Events raised on events(); each name equals its constant.
    static constexpr const char* DECK_SELECTED = "DECK_SELECTED";
    static constexpr const char* BOARD_CARD_SELECTED = "BOARD_CARD_SELECTED";  // data: the card view
    static constexpr const char* BOARD_CARD_HOVERED = "BOARD_CARD_HOVERED";    // data: the card view
    static constexpr const char* BOARD_CARD_UP = "BOARD_CARD_UP";              // data: the card view
    static constexpr const char* JOCKER_SELECTED = "JOCKER_SELECTED";          // data: the joker's view
    static constexpr const char* BOARD_READY = "BOARD_READY";
    static constexpr const char* END_GAME = "END_GAME";
    static constexpr const char* BUY_CARDS = "BUY_CARDS";
    static constexpr const char* BUY_JOCKER = "BUY_JOCKER";
    static constexpr const char* LOCK_INTERFACE = "LOCK_INTERFACE";  // never raised
    static constexpr const char* UNLOCK_INTERFACE = "UNLOCK_INTERFACE";
    static constexpr const char* BOARD_CARD_TO_HAND_ANIMATION_COMPLETED =
        "BOARD_CARD_TO_HAND_ANIMATION_COMPLETED";  // data: the card view
    static constexpr const char* END_GAME_ANIMATION_COMPLETE = "END_GAME_ANIMATION_COMPLETE";

    // Event data for a card view, and the card view of event data.
    static platform::Value viewData(const CardViewPtr& view) { return platform::Value::ref<ICardView>(view); }
    static CardViewPtr viewOf(const platform::Value& data) { return data.as<ICardView>(); }

    virtual ~IMinigameView() = default;

    // Where the view's events are raised and heard.
    virtual platform::EventDispatcher& events() = 0;
    // The views of the cards still on the board, lowest first.
    virtual const CardViewList& boardCards() const = 0;

    // ---- scene and counters
    virtual void createView() = 0;
    virtual void registerShopItems(std::shared_ptr<model::ShopItemDescription> cardsItem,
                                   std::shared_ptr<model::ShopItemDescription> jockerItem) = 0;
    // Makes the board views in list order, deals them (BOARD_READY at the
    // end), shows the hand card and the joker (or an empty slot for none).
    virtual void initCardsView(const model::CardList& board, const model::CardPtr& hand,
                               const model::CardPtr& jocker) = 0;
    virtual void updateDeckView(unsigned count) = 0;
    virtual void updateJockersCount(unsigned count) = 0;
    virtual void updateJockerView(const model::CardPtr& jocker) = 0;

    // ---- cover queries
    virtual bool isCardOnTop(const model::CardPtr& card) const = 0;
    virtual CardViewList getCardsBelowCard(const CardViewPtr& view) const = 0;
    virtual int countBlockingCards(const model::CardPtr& card, const std::string& kind = "") const = 0;
    virtual bool isCardBlockedBythisCard(const model::CardPtr& card, const model::CardPtr& other) const = 0;
    // The joker slot's view, else the hand view, else the board view showing the card.
    virtual CardViewPtr getCardViewForCard(const model::CardPtr& card) const = 0;

    // ---- input (the whole view, the deck button, the board, the joker slot)
    virtual void setTouchable(bool touchable) = 0;
    // Whether the view as a whole takes touches now (false while input is locked).
    virtual bool takesTouches() const { return true; }
    virtual void enableDeck(bool on) = 0;
    virtual void enableBoard(bool on) = 0;
    virtual void enableJocker(bool on) = 0;
    virtual void lockBuyCardsButton(bool lock) = 0;
    virtual void lockBuyJockerButton(bool lock) = 0;

    // ---- moves
    virtual void moveCardFromDeckToHand(const model::CardPtr& card) = 0;
    virtual void animateFlyingCardFromBoardToHand(const CardViewPtr& view) = 0;
    virtual void animateFlyingCardFromJockerToHand(const CardViewPtr& view) = 0;
    virtual void animateRemovingCard(const CardViewPtr& view) = 0;
    virtual void updateHand(const CardViewPtr& view) = 0;
    virtual void removeCardFromHand(const model::CardPtr& oldHand, const model::CardPtr& newHand) = 0;
    virtual void flipCardView(const CardViewPtr& view) = 0;
    virtual void shuffleBoard() = 0;

    // ---- undo
    virtual CardViewPtr pudBoardCardBack(const model::CardPtr& card, const model::CardPtr& newHand) = 0;
    virtual void putDeckCardBack(const model::CardPtr& deckCard, const model::CardPtr& hand) = 0;
    virtual void putJockerBack(const model::CardPtr& jocker, const model::CardPtr& hand) = 0;
    virtual void putHandCardBack(const model::CardPtr& card) = 0;
    virtual void refreshCrdView(const model::CardPtr& card) = 0;
    virtual void revertSpecialForCard(const model::CardPtr& card, const std::string& kind,
                                      bool startIdle = false) = 0;

    // ---- effects
    virtual void showPointsForCard(const model::CardPtr& card, unsigned points) = 0;
    virtual void showPuffAnimationForCard(const model::CardPtr& card, bool reversed) = 0;
    virtual void showPuffAnimationOnTopForHand(bool reversed) = 0;
    // Fades the overlay out; the card's view then raises UNLOCK_INTERFACE.
    virtual void takeOffSpecialFromCard(const model::CardPtr& card, const std::string& kind) = 0;
    virtual void shakeNotMachedCard(const model::CardPtr& card) = 0;
    virtual void higlighCardView(const CardViewPtr& view) = 0;
    virtual void removeHighlightFromCard(const CardViewPtr& view) = 0;
    virtual void removeHighlightFromCards() = 0;
    virtual void darkenBoardCards() = 0;

    // ---- end of the level
    virtual void showEndGameButtons(bool show = true) = 0;
    // Slides both end buttons out, then calls `step`.
    virtual void hideEndGameButtonsAnim(std::function<void()> step) = 0;
    // END_GAME_ANIMATION_COMPLETE when the show is over.
    virtual void showEndGameAnimation(const model::CardList& deck, const model::CardList& jockers,
                                      int percentage) = 0;

    virtual void clean() = 0;
};

// The board view a level gets when nobody injected one: the headless board
// view (testing::HeadlessMinigameView, which defines this), on the
// "minigame" clock. The program injects the real one.
std::shared_ptr<IMinigameView> makeDefaultMinigameView();

}  // namespace quarryDeal::interfaces
