// The board of one level: the scene "minigameScene" with the deck and its
// counter, the hand, the joker slot with its counter and buy button, the END
// GAME and buy-cards buttons, and the board container holding the board
// cards' views in the board list's order (a later card is drawn above an
// earlier one). The view is passive: the card-game rules call its
// operations, hear its events on the view itself (events()), and ask it
// which board card covers which. Touches become events only while the
// control touched takes touches; every card motion runs on the "minigame"
// clock and reports its end from the clock, never inside the call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/minigame/BoardList.h"
#include "quarryDeal/view/minigame/CardView.h"

namespace quarryDeal::view {

class SpawningCardsAnimation;
class FinishGameAnimation;

class MinigameView : public BaseView, public interfaces::IMinigameView {
public:
    // Layout nodes.
    static constexpr const char* SPAWNING_POINT = "spawning_point";
    static constexpr const char* COUNTER_BACKGROUND = "counter_background";
    static constexpr const char* DECK_SIZE = "deck_size";
    static constexpr const char* DECK = "deck";
    static constexpr const char* SHADOW_DECK = "shadowDeck";
    static constexpr const char* HAND = "hand";
    static constexpr const char* JOCKER_PLACEHOLDER = "jocker_placeholder";
    static constexpr const char* JOCKER_COUNTER = "jocker_counter";
    static constexpr const char* JOCKER_ADD = "jockerAdd";
    static constexpr const char* END_GAME_NODE = "end_game";
    static constexpr const char* BUY_CARDS_NODE = "buy_cards";
    // Pictures and sounds.
    static constexpr const char* BACKGROUND = "bgGameFS";
    static constexpr double END_GAME_LABEL_SIZE = 20;
    // Room between the END GAME label and the button's edges.
    static constexpr double END_GAME_LABEL_PADDING = 8;
    static constexpr const char* DECK_CLICK_SOUND = "deckClicked_01";
    static constexpr const char* END_GAME_OVER = "end_game_BUTTON_over";
    static constexpr const char* BUY_CARDS_OVER = "buy_cards_BUTTON_over";
    static constexpr const char* JOCKER_BUTTON = "joker_BUTTON";
    static constexpr const char* JOCKER_BUTTON_OVER = "joker_BUTTON_over";
    static constexpr const char* END_GAME_TEXT_KEY = "end_game_button";
    // Motions, in seconds and design units.
    static constexpr double DECK_UNFOLD_MOVE_S = 0.1;
    static constexpr double DECK_TO_HAND_S = 0.3;
    static constexpr double BOARD_TO_HAND_S = 0.3;
    static constexpr double JOCKER_TO_HAND_S = 0.5;
    static constexpr double HAND_BURN_S = 0.5;
    static constexpr double HAND_BURN_ANGLE_DEG = 30;
    static constexpr double HAND_BURN_DROP = 50;
    static constexpr double END_BUTTON_SLIDE_S = 0.5;
    static constexpr double END_BUTTON_STAGGER_S = 0.2;
    static constexpr double END_BUTTON_DROP = 200;
    static constexpr double JOCKER_SLOT_TURN_DEG = 5;
    static constexpr double HOVER_BRIGHTNESS = 0.05;

    MinigameView();
    ~MinigameView() override;

    platform::EventDispatcher& events() override { return *this; }
    const interfaces::CardViewList& boardCards() const override { return _boardCards; }

    // ---- scene and counters
    void createView() override;
    // After a resize: the shift for the new width and the table background
    // over the whole stage again.
    void reorganizeAssets() override;
    void registerShopItems(std::shared_ptr<model::ShopItemDescription> cardsItem,
                           std::shared_ptr<model::ShopItemDescription> jockerItem) override;
    void initCardsView(const model::CardList& board, const model::CardPtr& hand,
                       const model::CardPtr& jocker) override;
    void updateDeckView(unsigned count) override;
    void updateJockersCount(unsigned count) override;
    void updateJockerView(const model::CardPtr& jocker) override;

    // ---- cover queries
    bool isCardOnTop(const model::CardPtr& card) const override;
    interfaces::CardViewList getCardsBelowCard(const interfaces::CardViewPtr& view) const override;
    int countBlockingCards(const model::CardPtr& card, const std::string& kind = "") const override;
    bool isCardBlockedBythisCard(const model::CardPtr& card, const model::CardPtr& other) const override;
    interfaces::CardViewPtr getCardViewForCard(const model::CardPtr& card) const override;

    // ---- input
    void setTouchable(bool touchable) override { BaseView::setTouchable(touchable); }
    bool takesTouches() const override { return touchable(); }
    void enableDeck(bool on) override;
    void enableBoard(bool on) override;
    void enableJocker(bool on) override;
    void lockBuyCardsButton(bool lock) override;
    void lockBuyJockerButton(bool lock) override;

    // ---- moves
    void moveCardFromDeckToHand(const model::CardPtr& card) override;
    void animateFlyingCardFromBoardToHand(const interfaces::CardViewPtr& view) override;
    void animateFlyingCardFromJockerToHand(const interfaces::CardViewPtr& view) override;
    void animateRemovingCard(const interfaces::CardViewPtr& view) override;
    void updateHand(const interfaces::CardViewPtr& view) override;
    void removeCardFromHand(const model::CardPtr& oldHand, const model::CardPtr& newHand) override;
    void flipCardView(const interfaces::CardViewPtr& view) override;
    void shuffleBoard() override;

    // ---- undo
    interfaces::CardViewPtr pudBoardCardBack(const model::CardPtr& card, const model::CardPtr& newHand) override;
    void putDeckCardBack(const model::CardPtr& deckCard, const model::CardPtr& hand) override;
    void putJockerBack(const model::CardPtr& jocker, const model::CardPtr& hand) override;
    void putHandCardBack(const model::CardPtr& card) override;
    void refreshCrdView(const model::CardPtr& card) override;
    void revertSpecialForCard(const model::CardPtr& card, const std::string& kind, bool startIdle = false) override;

    // ---- effects
    void showPointsForCard(const model::CardPtr& card, unsigned points) override;
    void showPuffAnimationForCard(const model::CardPtr& card, bool reversed) override;
    void showPuffAnimationOnTopForHand(bool reversed) override;
    void takeOffSpecialFromCard(const model::CardPtr& card, const std::string& kind) override;
    void shakeNotMachedCard(const model::CardPtr& card) override;
    void higlighCardView(const interfaces::CardViewPtr& view) override;
    void removeHighlightFromCard(const interfaces::CardViewPtr& view) override;
    void removeHighlightFromCards() override;
    void darkenBoardCards() override;

    // ---- end of the level
    void showEndGameButtons(bool show = true) override;
    void hideEndGameButtonsAnim(std::function<void()> step) override;
    void showEndGameAnimation(const model::CardList& deck, const model::CardList& jockers, int percentage) override;

    void clean() override;

    // ---- parts
    const std::shared_ptr<platform::display::Sprite>& boardsContainer() const { return _boards; }
    const std::shared_ptr<platform::display::Sprite>& effectsContainer() const { return _effects; }
    const platform::display::DisplayObjectPtr& deckContainer() const { return _deck; }
    const platform::display::DisplayObjectPtr& jockerContainer() const { return _jockerSlot; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& sceneContainer() const { return _scene; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& handNode() const { return _hand; }
    const std::shared_ptr<platform::display::Image>& tableBackground() const { return _background; }
    const platform::ui::ButtonPtr& deckButton() const { return _deckButton; }
    const platform::ui::ButtonPtr& jockerButton() const { return _jockerButton; }
    const platform::ui::ButtonPtr& endGameButton() const { return _endGameButton; }
    const platform::ui::ButtonPtr& buyCardsButton() const { return _buyCardsButton; }
    const platform::ui::ButtonPtr& buyJockerButton() const { return _buyJockerButton; }
    const std::shared_ptr<platform::display::TextField>& deckCounter() const { return _deckCounter; }
    const std::shared_ptr<platform::display::TextField>& jockerCounter() const { return _jockerCounter; }
    CardViewRef handCardView() const { return _handView; }
    CardViewRef jockerCardView() const { return _jockerView; }
    // The board view of a card, or null.
    CardViewRef boardViewOf(const model::CardPtr& card) const;
    // The hand point in the scene container's frame.
    platform::display::Point handPoint() const;
    bool endButtonsShown() const { return _endButtonsShown; }

private:
    // The background scaled to cover a stage of the current width, centred on the design.
    void fitBackground();
    platform::display::DisplayObjectPtr node(const std::string& name) const;
    std::shared_ptr<platform::display::DisplayObjectContainer> container(const std::string& name) const;
    // The group of that name, made empty when the layout lacks it.
    std::shared_ptr<platform::display::DisplayObjectContainer> place(const std::string& name);
    // A point of `from`'s parent frame in the frame of `to`.
    static platform::display::Point pointIn(const platform::display::DisplayObject& from,
                                            const platform::display::DisplayObject& to);
    void buildDeck();
    void buildJockerSlot();
    void buildEndButtons();
    platform::ui::ButtonPtr makeButton(const platform::display::DisplayObjectPtr& normal,
                                       const platform::display::DisplayObjectPtr& hover, const char* eventName);
    // Takes the joker's looks out of the joker button (without freeing the shown joker).
    void releaseJockerLooks();
    void watchPrice(const platform::ui::ButtonPtr& button, bool jocker);
    // Forwards a board view's trigger, hover and up as the board's events.
    void connect(const CardViewRef& view);
    void disconnect(const CardViewRef& view, bool all);
    CardViewRef makeBoardView(const model::CardPtr& card);
    void makeHand(const model::CardPtr& card);
    void removeFromBoard(const CardViewRef& view);
    static CardViewRef asCard(const interfaces::CardViewPtr& view);
    void boardChanged() { _cover.boardChanged(); }
    void slide(const platform::ui::ButtonPtr& button, double toY, double delay,
               platform::anim::TransitionFn ease, std::function<void()> done);
    // Runs `fn` on the clock, at the earliest on its next advance.
    void later(std::function<void()> fn);

    platform::Lifetime _lifetime;
    std::shared_ptr<platform::display::DisplayObjectContainer> _scene;
    std::shared_ptr<platform::display::Image> _background;
    std::shared_ptr<platform::display::Sprite> _boards, _effects;
    platform::display::DisplayObjectPtr _deck, _jockerSlot, _counterBadge, _shadow;
    std::shared_ptr<platform::display::DisplayObjectContainer> _hand;
    std::shared_ptr<platform::display::TextField> _deckCounter, _jockerCounter;
    platform::ui::ButtonPtr _deckButton, _jockerButton, _endGameButton, _buyCardsButton, _buyJockerButton;
    double _endGameY = 0, _buyCardsY = 0;
    bool _endButtonsShown = false;
    bool _jockerSlotEmpty = true;
    CardViewRef _handView, _jockerView, _jockerHoverView;
    std::shared_ptr<SpawningCardsAnimation> _deal;
    std::shared_ptr<FinishGameAnimation> _finish;
    std::shared_ptr<model::ShopItemDescription> _cardsItem, _jockerItem;

    interfaces::CardViewList _boardCards;
    BoardCover _cover{_boardCards};
};

}  // namespace quarryDeal::view
