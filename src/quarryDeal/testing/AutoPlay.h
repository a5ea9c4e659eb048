// The automatic level player, for balancing levels: it starts levels from
// the map, confirms the level intro, plays the best-rated playable card,
// falls back to a joker or the deck, ends the level when no move is left,
// tries a level again or goes on through the map, and posts the statistics
// of every attempt to a development address.
//
// Each player is an object of its own: its state lives in the instance, so
// one run (a benchmark level, a test) never leaks into the next. The game
// hands it to the level controller through MinigameController::services(),
// and to the map and the popups through the two small interfaces below.
// The level controller, map and popup are held as raw pointers together with
// their owners' Lifetime tokens: once an owner is cleaned or gone, the player
// never calls into it again.
//
// In the release build (QD_RELEASE_BUILD) the player is compiled out: every
// switch is off, every call returns at once and nothing is posted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/net/FormEncoding.h"
#include "quarryDeal/interfaces/IAutoPlayer.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/model/ICardProvider.h"

namespace quarryDeal::controller {
class MinigameController;
}

namespace quarryDeal::testing {

// What the player drives on the level map (the map controller).
using IAutoPlayMap = interfaces::IAutoPlayMap;

// A popup that has finished showing.
class IAutoPlayPopup {
public:
    virtual ~IAutoPlayPopup() = default;
    virtual bool isLevelIntro() const = 0;
    virtual void pressOk() = 0;
    virtual void pressClose() = 0;
};

class AutoPlay : public interfaces::IMapAutoPlayer, public interfaces::ILevelAutoPlayer {
public:
    // Build-time switches, all off in the release build.
    struct Switches {
        bool doAutoPlay = false;           // the player acts at all
        bool autoLevelSelect = false;      // it chooses the next level on the map
        bool keepTryingSameLevel = false;  // it tries the last level again until won
    };

    static constexpr int BUYMORECARDSEVERY = 5;
    static constexpr int MAXATTEMPTS = 50;
    static constexpr int MINIGAMEMODE = 1;
    static constexpr int MAPMODE = 2;
    static constexpr int GOALCARD_POINTS = 10;
    static constexpr int COVERINGGOALCARD_POINTS = 8;
    static constexpr int SPECIALCARD_POINTS = 3;
    static constexpr int COVERINGSPECIAL_POINTS = 2;
    static constexpr int FOLLOWINGONCARD_POINTS = 1;
    // Points added when a level is ended after MAXATTEMPTS attempts.
    static constexpr int GIVE_UP_POINTS = 100000;
    // The watchdog's period, on the root clock.
    static constexpr double WATCHDOG_S = 30.0;

    // Sends one statistics record; the default posts it to logUrl().
    using Poster = std::function<void(const platform::net::FormFields& record)>;

    // Every switch off.
    AutoPlay();
    explicit AutoPlay(Switches switches);
    ~AutoPlay() override;
    AutoPlay(const AutoPlay&) = delete;
    AutoPlay& operator=(const AutoPlay&) = delete;

    const Switches& switches() const { return _switches; }
    // DOAUTOPLAY: the player acts at all.
    bool switchedOn() const override { return _switches.doAutoPlay; }
    // The development address of the statistics (a build setting; empty: no post).
    static std::string logUrl();
    void setPoster(Poster poster) { _poster = std::move(poster); }

    // ---- one step of the player
    // With the current controller (the level's or the map's).
    void advance(int mode);
    // advance(MINIGAMEMODE, level): the level becomes the current controller.
    void advanceLevel(controller::MinigameController& level, platform::Lifetime::Token alive) override;
    // The level's statistics into the fields below.
    void recordLevelStats(const LevelStats& stats) override;
    // useCardBooster(): levelAttempts / BUYMORECARDSEVERY, else -1.
    int extraCardBatches() const override;
    // advance(MAPMODE, map): the map becomes the current controller.
    void advanceMapMode(IAutoPlayMap& map, platform::Lifetime::Token alive) override;
    // A map page was built: nextLevel (0 unless KEEPTRYINGSAMELEVEL) and,
    // with AUTOLEVELSELECT and DOAUTOPLAY, the last enabled level of the page
    // not played, without a star or followed by a locked level, with its
    // statistics; -1 when level 1 is locked, -2 when none is left.
    void mapPageBuilt(const model::CountryData& area) override;
    // A level was chosen on the map: with KEEPTRYINGSAMELEVEL it is the next.
    void mapLevelChosen(int levelNumber, int globalLevelNumber) override;
    // One move in the level.
    void advanceMiniGame(controller::MinigameController& level);
    // Starts the next level or turns the map page.
    void advanceMap(IAutoPlayMap& map);
    int rateCard(const controller::MinigameController& level, const model::CardPtr& card) const;
    // As many swaps of two positions drawn at random as the list is long.
    void shuffleCards(model::CardList& cards) const;

    // ---- popups and the watchdog
    // A popup has finished its show motion: it becomes currentPopUp and is answered.
    void popupShown(IAutoPlayPopup& popup, platform::Lifetime::Token alive);
    void dealWithPopup();
    // The watchdog's check, every WATCHDOG_S.
    void checkForActivity();
    // The watchdog's step for a stuck player, run at once: headless runs
    // call it whenever nothing is left to wait for.
    void unstick();

    // ---- statistics
    // Posts the statistics with the action ("logattempt" or "logstats").
    void logData(const std::string& action = "logattempt");
    // The extra deck cards replace the cards booster's once the level has
    // been tried more than BUYMORECARDSEVERY times.
    bool useCardBooster() const;
    // A won level's result is shown: its statistics are posted.
    void levelWon() override;

    // ---- state (the level controller, the map and its view write the
    // statistics; the sponge and card views the two waiting flags)
    bool levelComplete = false;  // the level tried last was won
    bool gameEnded = true;       // the player ended the running level, or none runs
    bool flintCardInUse = false;  // a fly card is being cleaned: wait
    bool leavesDone = false;      // a dirty card's cleaning already moved the player on
    int nextLevel = -1;           // level n of the shown area, -1 previous area, -2 next area, 0 none
    int lastLevelAttempted = 0;
    int levelAttempts = 0;
    int globaLevel = -1;
    int levelTarget = 0;
    int levelScore = 0;
    int levelStars = 0;
    int allGoalCards = 0;
    int allCards = 0;
    bool failSafeActive = false;  // the watchdog runs
    bool activity = false;        // called since the last watchdog check

private:
    enum class Current { None, Level, Map };
    // The board cards and, once asked, the number of cards that cover each.
    struct BoardCover {
        const interfaces::IMinigameView* view = nullptr;
        model::CardList board;
        mutable std::vector<int> counts;  // -1: not asked yet
        int blocking(std::size_t i) const;
        bool uncovered(const model::CardPtr& card) const;
    };
    BoardCover measure(const controller::MinigameController& level) const;
    int rate(const controller::MinigameController& level, const model::CardPtr& card, const BoardCover& cover) const;
    controller::MinigameController* level() const;
    IAutoPlayMap* map() const;
    bool currentTakesTouches() const;
    void makeCurrent(Current kind, controller::MinigameController* level, IAutoPlayMap* map,
                     platform::Lifetime::Token alive);
    void startWatchdog();

    Switches _switches;
    Current _current = Current::None;
    controller::MinigameController* _level = nullptr;
    IAutoPlayMap* _map = nullptr;
    platform::Lifetime::Token _currentAlive;
    IAutoPlayPopup* _popup = nullptr;
    platform::Lifetime::Token _popupAlive;
    std::shared_ptr<platform::anim::DelayedCall> _watchdog;
    Poster _poster;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::testing
