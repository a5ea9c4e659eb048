// The controller of one level of the card game (scene "minigameScene"). It
// owns the level's board view, its card provider, the card piles, the
// per-level managers (objectives, points, combo run, undo) and the level
// clock, deals the level, and plays it against the board view's events and
// the HUD's bus events.
//
// The piles are plain lists of shared cards, compared by identity: the top
// of the deck is the last element of `deck()`, the hand card is the first
// element of `hand()`, and `board()` keeps the drawing order (a later card
// lies above an earlier one). Which card covers which is never decided
// here: the controller asks the board view's cover queries.
//
// Every listener, delayed call and tween the controller makes is tied to
// its Lifetime; clean() drops them all, empties and detaches the "minigame"
// clock, and afterwards nothing calls into the controller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IAutoPlayer.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/interfaces/ITutorial.h"
#include "quarryDeal/model/ComboThreshold.h"
#include "quarryDeal/model/ICardProvider.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MinigameAction.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/model/Price.h"

namespace platform::sound {
class Sound;
}

namespace quarryDeal::model {
class Booster;
class ShopItemDescription;
}  // namespace quarryDeal::model

namespace quarryDeal::manager {
class SaveProgressManager;
class ObjectiveManager;
class PointsManager;
class ComboManager;
class LevelTimer;
class UndoManager;
}  // namespace quarryDeal::manager

namespace quarryDeal::view {
class BasePopup;
}

namespace quarryDeal::controller {

class MinigameController;

using interfaces::ILevelTutorial;

// How the level buys extra cards and jokers with coins.
class ILevelPurchases {
public:
    using Step = std::function<void()>;
    virtual ~ILevelPurchases() = default;
    virtual bool canAfford(const model::Price& price, int amount) = 0;
    // Buys through the server; exactly one of the steps is called, now or later.
    virtual void purchaseRemote(const std::string& type, const std::string& remoteID, const model::Price& price,
                                int amount, bool updateHud, Step onSuccess, Step onFail) = 0;
};

class MinigameController : public interfaces::IController, public interfaces::ITutorialLevel {
public:
    // Bus events heard and sent (the HUD's names).
    static constexpr const char* UPDATE_TIP = "UPDATE_TIP";
    static constexpr const char* ENABLE_BOOSTER = "enableBooster";
    static constexpr const char* DISABLE_BOOSTER = "DISABLE_BOOSTER";
    static constexpr const char* ENABLE_BOOSTER_VIEW = "ENABLE_BOOSTER_VIEW";
    static constexpr const char* DISABLE_BOOSTER_VIEW = "DISABLE_BOOSTER_VIEW";
    static constexpr const char* COMBO_REWARD_ANIMATION_COMPLETE = "comboRewardAnimationComplete";
    // The level's music and the sound subgroup of its effects.
    static constexpr const char* MUSIC = "zorezaviduzov_minigame";
    static constexpr const char* MUSIC_GROUP = "music";
    static constexpr const char* SOUNDS_GROUP = "sounds";
    // The match sounds run from "cardMatch1_1" to this.
    static constexpr int MATCH_SOUNDS = 20;
    static constexpr double MATCH_SOUND_VOLUME = 0.4;

    // The parts the controller is made with. Tests and tools replace them;
    // resetServicesForTests() puts the defaults back.
    struct Services {
        // The board view; the default is the headless board view on the
        // "minigame" clock.
        std::function<std::shared_ptr<interfaces::IMinigameView>()> makeView;
        // The two request facades (none: the level sends nothing).
        std::function<std::shared_ptr<manager::SaveProgressManager>()> makeProgressManager;
        // The default goes to the purchase manager.
        std::shared_ptr<ILevelPurchases> purchases;
        std::shared_ptr<ILevelTutorial> tutorial;
        // A sound asset by name; the default looks in the "minigameScene"
        // asset group.
        std::function<std::shared_ptr<platform::sound::Sound>(const std::string& asset)> loadSound;
        // Puts a won level's points into the level's cached leaderboard
        // (level key, area id, points); none: nothing is kept.
        std::function<void(const std::string& levelName, const std::string& country, std::int32_t points)>
            updateUserPosition;
        // The automatic level player that drives the level; none: nobody does.
        std::shared_ptr<interfaces::ILevelAutoPlayer> autoPlay;
    };
    static Services& services();
    static void resetServicesForTests();

    // The last "LevelFinished" reply reported a best score.
    static inline bool& SHARE_BEST_SCORE = model::MinigameResult::shareBestScore;
    // Lost levels shown with the fail popup since the application started.
    static int adsCounter;

    // The level is played in the steered mode.
    bool forceFail = false;

    // Made with the board view of services().makeView.
    MinigameController();
    // Made with the given board view.
    explicit MinigameController(std::shared_ptr<interfaces::IMinigameView> view);
    ~MinigameController() override;
    MinigameController(const MinigameController&) = delete;
    MinigameController& operator=(const MinigameController&) = delete;

    // data {levelDefinition: Value::ref<LevelDefinition>, softBoosters: four
    // flags (points, extra cards, extra joker, extra time), isNew}: builds
    // the scene and deals the level.
    void init(const platform::Value& data) override;
    // The board view as a display object (none for a view without display).
    std::shared_ptr<platform::display::DisplayObject> currentView() override;
    void clean() override;

    const std::shared_ptr<interfaces::IMinigameView>& minigameView() const { return _currentView; }
    const std::shared_ptr<model::ICardProvider>& cardProvider() const { return _cardProvider; }
    // Takes effect for a deal not yet made.
    void setCardProvider(std::shared_ptr<model::ICardProvider> provider) override;
    const model::LevelDefinition& levelDefinition() const override { return _levelDefinition; }
    bool gameInprogress() const { return _gameInprogress; }
    void setGameInprogress(bool b) { _gameInprogress = b; }

    // ---- moves (also used by the automatic player and the tutorial)
    // The deck draw: the top deck card becomes the hand card.
    void onDeckSelectedHandler();
    // Whether the END GAME and buy-cards buttons show: the deck is empty, no
    // board card is playable and no combo reward waits.
    bool checkShowEndGameButtonConditions();
    // A tapped board card, played onto the hand card when it may be.
    void takeCardFromBoard(const interfaces::CardViewPtr& view);
    void useJocker(const interfaces::CardViewPtr& view);
    // The match rule: ranks one apart, king and ace joining, a joker matching anything.
    static bool canPutCardOnHand(const model::Card& hand, const model::Card& card);
    // Every face-up board card, in board order, except dirty and
    // fly-covered cards still carrying their special unless let through.
    model::CardList getUnlockedCards(bool specialsLetThrough = false) const;
    // The first unlocked, uncovered board card that matches the hand card.
    model::CardPtr getHintCard() const override;
    void addPoints(int points);
    // The ranks that the steered mode keeps away from the hand.
    std::vector<unsigned> getForceFailCardsToAvoid() const;
    // Ends the level (once).
    void endGame();

    // ---- state
    const model::CardList& board() const { return _board; }
    const model::CardList& hand() const { return _hand; }
    model::CardPtr handCard() const { return _hand.empty() ? nullptr : _hand.front(); }
    const model::CardList& deck() const { return _deck; }
    const model::CardList& reservedDeck() const { return _reservedDeck; }
    const model::CardList& jockers() const { return _jockers; }
    const std::vector<model::ComboThresholdPtr>& waitingRewardsQueue() const { return _waitingRewardsQueue; }
    const std::string& activatedBooster() const { return _activatedBooster; }
    std::int32_t currentPoints() const;
    int comboCount() const;
    double tip() const { return _tip; }
    bool softBoosterPoints() const { return _softBoosterPoints; }
    // Play has started (the deal is over) / the level has ended.
    bool playing() const { return _boardReady; }
    bool levelEnded() const override { return _levelEnded; }
    // The level was left through the pause popup.
    bool levelQuit() const { return _levelQuit; }
    // The win test at the end of the level (false before the end).
    bool gameWon() const { return _gameWon; }
    // The result shown at the end, once the end show is over; null before.
    const std::shared_ptr<model::MinigameResult>& result() const { return _result; }
    // The level's "LevelFinished" parameters once sent; null before.
    const platform::Value& levelReport() const { return _levelReport; }
    // Purchases of extra cards or jokers waiting for their reply.
    int pendingPurchases() const { return _pendingPurchases; }
    const std::shared_ptr<interfaces::ILevelAutoPlayer>& autoPlay() const { return _autoPlay; }
    // The automatic player is on (ITutorialLevel).
    bool autoPlaying() const override { return _autoPlay && _autoPlay->switchedOn(); }
    // The newest undo record, or null.
    model::MinigameActionPtr lastAction() const;
    const std::shared_ptr<manager::ObjectiveManager>& objectiveManager() const { return _objectiveManager; }
    const std::shared_ptr<manager::ComboManager>& comboManager() const { return _comboManager; }
    const std::shared_ptr<manager::UndoManager>& undoManager() const { return _undoManager; }
    const std::shared_ptr<manager::LevelTimer>& levelTimer() const { return _levelTimer; }
    const std::shared_ptr<manager::SaveProgressManager>& endGameProgressManager() const {
        return _endGameProgressManager;
    }

private:
    void construct();
    void listenToView();

    // ---- set-up
    void loadSounds();
    void dealLevel(int extraCards);
    void initJockers(int count);
    std::shared_ptr<model::Booster> findBooster(const std::string& name) const;
    // "update" + the booster's name {value: its count} to the HUD.
    void sendBoosterCount(const std::string& name) const;
    void sendBoosterCounts();
    void playSound(const std::string& id, double volume = 1.0) const;

    // ---- board view events
    void onBoardReady();
    void onBoardCardSelected(const interfaces::CardViewPtr& view);
    void onBoardCardHoveredHandler(const interfaces::CardViewPtr& view);
    void onBoardCardUpHandler(const interfaces::CardViewPtr& view);
    void onBoardCardToHandAnimationCompletedHandler(const interfaces::CardViewPtr& view);
    void onJockerSelectedHandler(const interfaces::CardViewPtr& view);
    void lockInterface();
    void unlockInterface();
    void enableControls(bool on);

    // ---- moves
    bool isUnlocked(const model::Card& card, bool specialsLetThrough = false) const;
    bool isPlayable(const model::CardPtr& card) const;
    void handleGenericCard(const interfaces::CardViewPtr& view);
    model::CardList flipCArdsUnlockedBelowCard(const interfaces::CardViewPtr& view);
    bool onBoard(const model::CardPtr& card) const;
    void removeFromBoard(const model::CardPtr& card);
    void putOnHand(const model::CardPtr& card);
    bool cardsLeftOnBoard() const { return !_board.empty(); }
    bool checkDeckIsEmpty() const { return _deck.empty(); }
    bool checkAvailableMoves() const;
    model::CardList getSuitsCards(const std::string& suit) const;
    // The board cards still carrying that special, in board order.
    model::CardList getSpecialCards(const std::string& kind) const;
    void showEndGameButtonsByCondition();
    void addActionToUndoManager(model::MinigameActionPtr action);
    model::CardPtr getNextCard();

    // ---- purchases
    void onBuyCards();
    void onBuyJocker();
    void buyItem(const std::shared_ptr<model::ShopItemDescription>& item, void (interfaces::IMinigameView::*lock)(bool),
                 std::function<void()> onBought);
    void openHardCurrencyShop();
    std::function<void()> guarded(std::function<void()> step);

    // ---- the other rules of a level hook in here
    bool handleSpecialCard(const interfaces::CardViewPtr& view);
    unsigned cleanupDirtyCards();
    void boosterEnabledHandler(const std::string& name);
    void boosterDisabledHandler(const std::string& name);
    void useBooster(const interfaces::CardViewPtr& view);
    void onGiveRewardHandler(const model::ComboThresholdPtr& reward);
    void onRemoveRewardHandler(const model::ComboThresholdPtr& reward);
    void onComboRewardAnimationComplete(const model::ComboThresholdPtr& reward);
    void giveReward(const model::ComboThresholdPtr& reward);
    void removeReward(const model::ComboThresholdPtr& reward);
    void fixCardForFail(const model::CardPtr& card);
    // Takes back one move of the undo stack, already taken off it.
    void undoAction(const model::MinigameActionPtr& action);
    // The board-card case of undoAction: a plain or a sponge card put back.
    void undoBoardCard(const model::MinigameAction& action);
    void reportLevelEnd();
    void onExitGame();
    void onLevelFinishedReply(const platform::Value& reply);

    // ---- special cards
    void handleBurningCard(const model::CardPtr& card);
    void handleSpongeCard(const interfaces::CardViewPtr& view);
    // The fly-covered card a taken sponge card cleans, or null.
    model::CardPtr chooseFlyCardToClean();
    model::CardList getDirtyCardsToUnlock() const;
    void handleRemoveSpecialCardWithBooster(const model::CardPtr& card);
    // The card loses its special; its overlay fades out.
    void takeOffSpecial(const model::CardPtr& card);
    // Unlocks the input after the overlay fades should the view not report their end.
    void unlockAfterFades();

    // ---- in-level boosters
    void updateUseBooster(int index);
    void refuseBooster(const std::string& name);
    void useUpDownBooster(const std::string& name, const interfaces::CardViewPtr& view);
    // False when the target was left alone (no further step runs).
    bool useRemoveOneBooster(const std::string& name, const interfaces::CardViewPtr& view);
    void useRemoveAllBooster(const std::string& name, const interfaces::CardViewPtr& view);
    void useUndoBooster(const std::string& name);
    void useShuffleBooster(const std::string& name);
    // Scores one card a removal booster takes and takes it off the board.
    void removeCardWithBooster(const model::CardPtr& card, const interfaces::CardViewPtr& view, bool freeFirst,
                               const std::string& sound);

    // ---- end of the level
    void sendLevelFinished(bool won);
    void payWonLevel();
    void onEndGameAnimationComplete();
    void showEndgameResult();
    // Opens the outro or fail popup. When it cannot be built the way back to
    // the map starts on the next turn (it frees this controller): false then,
    // and the end goes no further.
    bool openEndPopup(const std::string& name, const platform::Value& data);
    void onEndGamePopupHiddenHandler();
    // A purchase of extra cards or jokers has its answer.
    void onPurchaseSettled();
    void updateAutoPlayStats();
    // The automatic player's move, when one drives the level.
    void autoPlayAdvance();
    // A won level's result is shown: the automatic player logs it.
    void autoPlayLevelWon();
    // The extra deck cards of the deal once the automatic player has tried
    // the level often enough; `extraCards` otherwise.
    int autoPlayExtraCards(int extraCards) const;
    void startCheatListeners();
    void onCheatCommandEndGameHandler(const platform::Value& data);
    void onCheatAddPointsHandler(const platform::Value& data);
    // The result, report and popup of a level ended by the cheat.
    void finishCheatLevel(bool won, double points);

    platform::Lifetime _lifetime;
    bool _cleaned = false;
    bool _initialised = false;
    bool _boardReady = false;
    bool _levelEnded = false;
    bool _levelQuit = false;
    bool _gameWon = false;
    bool _endShown = false;
    bool _backToMap = false;
    // An end asked for while a purchase waits for its reply; run once it has one.
    bool _endGameWaiting = false;
    int _pendingPurchases = 0;
    // A dirty-card cleaning locked the input until the overlays have faded.
    bool _fadeUnlockPending = false;
    bool _hearingFadeUnlock = false;
    std::shared_ptr<model::MinigameResult> _result;
    platform::Value _levelReport;
    std::shared_ptr<view::BasePopup> _endPopup;
    platform::Lifetime _endPopupListener;

    std::shared_ptr<interfaces::IMinigameView> _currentView;
    model::LevelDefinition _levelDefinition;
    std::shared_ptr<manager::ObjectiveManager> _objectiveManager;
    std::shared_ptr<manager::PointsManager> _points;
    std::shared_ptr<manager::LevelTimer> _levelTimer;
    std::string _activatedBooster;
    std::shared_ptr<manager::UndoManager> _undoManager;
    std::shared_ptr<manager::ComboManager> _comboManager;
    bool _softBoosterPoints = false;
    std::vector<bool> _softBoosters;
    std::shared_ptr<manager::SaveProgressManager> _progressManager;
    std::shared_ptr<manager::SaveProgressManager> _endGameProgressManager;
    double _tip = 0;
    std::shared_ptr<model::ICardProvider> _cardProvider;
    std::shared_ptr<model::ShopItemDescription> _jockerShopItem;
    std::shared_ptr<model::ShopItemDescription> _cardsShopItem;
    platform::Value _resultData;
    bool _gameInprogress = true;
    model::CardList _deck;
    model::CardList _hand;
    model::CardList _reservedDeck;
    model::CardList _board;
    model::CardList _jockers;
    std::vector<std::shared_ptr<model::Booster>> _boosters;
    std::vector<model::ComboThresholdPtr> _waitingRewardsQueue;
    std::shared_ptr<ILevelTutorial> _tutorial;
    std::shared_ptr<ILevelPurchases> _purchases;
    std::shared_ptr<interfaces::ILevelAutoPlayer> _autoPlay;
};

}  // namespace quarryDeal::controller
