/*
 * Plays levels unattended, one step per call from the level, the map or a popup. A call first
 * records its caller as the current controller, then advance() passes the step on if the switches
 * and touch state allow it. The map step counts the attempt and starts the level, the intro
 * popup's answer clears the per-level flags, and each level step makes one move or ends the level.
 * Popups start a repeating watchdog that pushes the player on when no step has come for a while.
 * With QD_RELEASE_BUILD defined, empty stubs stand in for all of this.
 */
#include "quarryDeal/testing/AutoPlay.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/HttpClient.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"

#ifndef QD_AUTOPLAY_LOG_URL
// Without a build setting the address is empty, and the default poster returns before it builds a
// request.
#define QD_AUTOPLAY_LOG_URL ""
#endif

namespace quarryDeal::testing {

using model::CardList;
using model::CardPtr;

#ifdef QD_RELEASE_BUILD

// The release build has no automatic player: every switch stays off and
// every call returns at once.
AutoPlay::AutoPlay() = default;
// The switches passed in are dropped, so _switches keeps its defaults and switchedOn() stays
// false.
AutoPlay::AutoPlay(Switches) {}
AutoPlay::~AutoPlay() = default;
std::string AutoPlay::logUrl() { return ""; }
void AutoPlay::advance(int) {}
void AutoPlay::advanceLevel(controller::MinigameController&, platform::Lifetime::Token) {}
void AutoPlay::advanceMapMode(IAutoPlayMap&, platform::Lifetime::Token) {}
void AutoPlay::advanceMiniGame(controller::MinigameController&) {}
void AutoPlay::advanceMap(IAutoPlayMap&) {}
void AutoPlay::mapPageBuilt(const model::CountryData&) {}
void AutoPlay::mapLevelChosen(int, int) {}
void AutoPlay::recordLevelStats(const LevelStats&) {}
// The same answer as the full player gives while the cards booster is not replaced.
int AutoPlay::extraCardBatches() const { return -1; }
int AutoPlay::rateCard(const controller::MinigameController&, const CardPtr&) const { return 0; }
void AutoPlay::shuffleCards(CardList&) const {}
void AutoPlay::popupShown(IAutoPlayPopup&, platform::Lifetime::Token) {}
void AutoPlay::dealWithPopup() {}
void AutoPlay::checkForActivity() {}
void AutoPlay::unstick() {}
void AutoPlay::logData(const std::string&) {}
bool AutoPlay::useCardBooster() const { return false; }
void AutoPlay::levelWon() {}

#else

namespace {
constexpr const char* LOG = "autoplay";
}

AutoPlay::AutoPlay() : AutoPlay(Switches{}) {}

// The default poster captures this, so it must not outlive the player; the request carries
// _lifetime for its callbacks. setPoster() replaces it as a whole, address check included.
AutoPlay::AutoPlay(Switches switches) : _switches(switches) {
    _poster = [this](const platform::net::FormFields& record) {
        const std::string url = logUrl();
        if (url.empty()) return;
        auto request = platform::net::Request::formPost(url, record);
        request.name = "autoplay";
        // The reply is not read and a failed transfer is ignored.
        platform::net::HttpClient::instance().send(std::move(request), _lifetime, [](const platform::net::Response&) {},
                                                   [](const platform::net::TransferError&) {});
    };
}

AutoPlay::~AutoPlay() {
    _lifetime.reset();
    if (_watchdog) _watchdog->cancel();
}

std::string AutoPlay::logUrl() { return QD_AUTOPLAY_LOG_URL; }

// Null when the map is current or the level's owner is gone, so callers must test the result
// before each use. map() mirrors this.
controller::MinigameController* AutoPlay::level() const {
    return _current == Current::Level && !_currentAlive.expired() ? _level : nullptr;
}

IAutoPlayMap* AutoPlay::map() const { return _current == Current::Map && !_currentAlive.expired() ? _map : nullptr; }

bool AutoPlay::currentTakesTouches() const {
    if (auto* l = level()) return l->minigameView()->takesTouches();
    if (auto* m = map()) return m->takesTouches();
    return false;
}

// ------------------------------------------------------------ one step

void AutoPlay::advance(int mode) {
    // Set before the checks below, so a step that is turned away still counts as a sign of life
    // for the watchdog.
    activity = true;
    if (!_switches.doAutoPlay || flintCardInUse) return;
    if (!currentTakesTouches()) return;  // locked while a motion runs, or no controller
    if (mode == MINIGAMEMODE) {
        if (auto* l = level()) advanceMiniGame(*l);
    } else if (mode == MAPMODE) {
        if (auto* m = map()) advanceMap(*m);
    }
}

// The level is made current first because advance() works on the stored controller, not on an
// argument.
void AutoPlay::advanceLevel(controller::MinigameController& level, platform::Lifetime::Token alive) {
    makeCurrent(Current::Level, &level, nullptr, std::move(alive));
    advance(MINIGAMEMODE);
}

void AutoPlay::advanceMapMode(IAutoPlayMap& map, platform::Lifetime::Token alive) {
    makeCurrent(Current::Map, nullptr, &map, std::move(alive));
    advance(MAPMODE);
}

// Picks the level to play from a freshly built page. The loop has no break, so the last level that
// qualifies wins: with levels 1 to 3 played and starred, 4 unlocked but not played and 5 locked,
// nextLevel ends as 4.
void AutoPlay::mapPageBuilt(const model::CountryData& area) {
    if (!_switches.keepTryingSameLevel) nextLevel = 0;
    if (!_switches.autoLevelSelect || !_switches.doAutoPlay) return;
    const auto enabled = [](const model::LevelDataPtr& l) { return l && (l->wasPlayed() || l->unlocked()); };
    const auto& levels = area.levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        if (!enabled(level)) continue;
        // A starred level is still a candidate when the level after it is locked; the last level
        // of the page has no such successor.
        const bool lockedNext = i + 1 < levels.size() && !enabled(levels[i + 1]);
        if (level->wasPlayed() && level->hasStar() && !lockedNext) continue;
        // Level numbers count from 1, the list from 0.
        nextLevel = static_cast<int>(i + 1);
        globaLevel = static_cast<int>(level->globalLevelNum());
        levelTarget = static_cast<int>(level->levelData().get("objectives").at(2).asInt());
        levelScore = static_cast<int>(level->points());
        levelStars = static_cast<int>(level->starCount());
        allCards = 0;
        allGoalCards = 0;
    }
    // A locked first level overrides the loop's choice. The -2 needs nextLevel to be 0, so with
    // keepTryingSameLevel an earlier choice survives a page where nothing qualifies.
    if (levels.empty() || !enabled(levels.front())) nextLevel = -1;
    else if (nextLevel == 0) nextLevel = -2;
}

void AutoPlay::recordLevelStats(const LevelStats& stats) {
    globaLevel = stats.globaLevel;
    levelTarget = stats.levelTarget;
    levelScore = stats.levelScore;
    levelStars = stats.levelStars;
    allCards = stats.allCards;
    allGoalCards = stats.allGoalCards;
}

// Integer division: attempts 1 to 5 give -1, 6 to 9 give 1, 10 gives 2.
int AutoPlay::extraCardBatches() const { return useCardBooster() ? levelAttempts / BUYMORECARDSEVERY : -1; }

void AutoPlay::mapLevelChosen(int levelNumber, int globalLevelNumber) {
    if (!_switches.keepTryingSameLevel) return;
    nextLevel = levelNumber;
    globaLevel = globalLevelNumber;
}

void AutoPlay::makeCurrent(Current kind, controller::MinigameController* level, IAutoPlayMap* map,
                           platform::Lifetime::Token alive) {
    // While switched off, the player keeps no pointer to a level or map.
    if (!_switches.doAutoPlay) return;
    _current = kind;
    _level = level;
    _map = map;
    _currentAlive = std::move(alive);
}

// Makes one move while the level still offers one, otherwise ends it. The best-rated card that
// fits the hand card and lies uncovered is taken; without such a card, a joker or the deck is
// used.
void AutoPlay::advanceMiniGame(controller::MinigameController& level) {
    if (!level.checkShowEndGameButtonConditions()) {
        if (gameEnded) return;
        const auto& view = level.minigameView();
        const CardPtr hand = level.handCard();
        CardList cards = level.getUnlockedCards();
        // Ratings are compared with a strict "greater", so the first of several equal cards wins;
        // shuffling makes that choice random.
        shuffleCards(cards);
        const BoardCover cover = measure(level);
        CardPtr best;
        int bestRating = 0;
        for (const auto& card : cards) {
            if (!hand || !controller::MinigameController::canPutCardOnHand(*hand, *card) || !cover.uncovered(card))
                continue;
            const int rating = rate(level, card, cover);
            if (!best || rating > bestRating) {
                best = card;
                bestRating = rating;
            }
        }
        if (best) {
            level.takeCardFromBoard(view->getCardViewForCard(best));
            return;
        }
        // With jokers left, about half of such moves use one and the rest go to the deck; without
        // jokers it is the deck.
        if (!level.jockers().empty() && platform::Random::instance().next() > 0.5)
            level.useJocker(view->getCardViewForCard(level.jockers().front()));
        else
            level.onDeckSelectedHandler();
        return;
    }
    if (gameEnded) return;
    // From attempt 50 on, the points are added before the statistics go out and the level ends.
    if (levelAttempts >= MAXATTEMPTS) level.addPoints(GIVE_UP_POINTS);
    // Set before the event is dispatched, so a step that arrives meanwhile returns at once and the
    // level is not ended twice.
    gameEnded = true;
    logData("logstats");
    level.minigameView()->events().dispatchEventWith(interfaces::IMinigameView::END_GAME);
}

int AutoPlay::BoardCover::blocking(std::size_t i) const {
    // Asks the view on first use and keeps the answer; counts is mutable so that this works on a
    // const cover.
    if (counts[i] < 0) counts[i] = view->countBlockingCards(board[i]);
    return counts[i];
}

bool AutoPlay::BoardCover::uncovered(const CardPtr& card) const {
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i] == card) return blocking(i) == 0;
    return true;  // not on the board: nothing covers it
}

// The result holds a raw view pointer and a snapshot of the board, so it is good for one move
// only; a taken card makes the counts stale.
AutoPlay::BoardCover AutoPlay::measure(const controller::MinigameController& level) const {
    // The cover of each board card is asked once per move, and only of the
    // cards a rating needs.
    BoardCover cover;
    cover.view = level.minigameView().get();
    cover.board = level.board();
    cover.counts.assign(cover.board.size(), -1);
    return cover;
}

int AutoPlay::rateCard(const controller::MinigameController& level, const CardPtr& card) const {
    return card ? rate(level, card, measure(level)) : 0;
}

// Adds up the points of one candidate. A plain goal card with one uncovered neighbour in rank,
// which also frees another goal card, gets 10 + 1 + 8 = 19. Neighbours add a point each, but the
// two bonuses for freed cards count once however many cards are freed.
int AutoPlay::rate(const controller::MinigameController& level, const CardPtr& card, const BoardCover& cover) const {
    const auto& view = level.minigameView();
    int rating = 0;
    if (card->isSpecialCard) rating += SPECIALCARD_POINTS;
    if (card->isLevelObjective()) rating += GOALCARD_POINTS;
    const bool ranked = card->cardId <= model::CardMap::KING;
    // For a card outside the ranks, 0 is a mere placeholder; the ranked test below keeps its
    // neighbours from being used.
    const auto neighbours = model::Card::matchingRanks(ranked ? card->cardId : 0);
    bool freesGoal = false, freesSpecial = false;
    for (std::size_t i = 0; i < cover.board.size(); ++i) {
        const CardPtr& other = cover.board[i];
        if (other == card) continue;
        if (ranked && other->isActive && (other->cardId == neighbours[0] || other->cardId == neighbours[1]) &&
            cover.blocking(i) == 0)
            rating += FOLLOWINGONCARD_POINTS;
        // The cards left uncovered once this one is gone (those uncovered
        // already among them): covered by nothing, or by this card alone.
        const bool goal = other->isLevelObjective() && !freesGoal;
        // Once a bonus is earned, further cards of that kind no longer cost a question to the
        // view.
        const bool special = other->isSpecialCard && !freesSpecial;
        if (!goal && !special) continue;
        const int blocking = cover.blocking(i);
        if (blocking == 0 || (blocking == 1 && view->isCardBlockedBythisCard(other, card))) {
            freesGoal = freesGoal || other->isLevelObjective();
            freesSpecial = freesSpecial || other->isSpecialCard;
        }
    }
    if (freesGoal) rating += COVERINGGOALCARD_POINTS;
    if (freesSpecial) rating += COVERINGSPECIAL_POINTS;
    return rating;
}

void AutoPlay::shuffleCards(CardList& cards) const {
    auto& random = platform::Random::instance();
    const std::size_t n = cards.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Scales the random number to an index; an empty list never gets here.
        const auto a = static_cast<std::size_t>(random.next() * static_cast<double>(n));
        const auto b = static_cast<std::size_t>(random.next() * static_cast<double>(n));
        if (a != b) std::swap(cards[a], cards[b]);
    }
}

// Starts the chosen level, or turns the page and tries again. The recursion relies on the page
// turn to bring a new nextLevel; if it stays the same, pages turn in that direction until the map
// returns false.
void AutoPlay::advanceMap(IAutoPlayMap& map) {
    if (!_switches.autoLevelSelect && !(_switches.keepTryingSameLevel && !levelComplete)) return;
    if (!_switches.doAutoPlay) return;
    if (nextLevel > 0) {
        logData("logattempt");
        // The first try of a level counts 1 and repeats count up; another level starts again at 1.
        // The cards booster and the give-up points depend on this count.
        levelAttempts = nextLevel == lastLevelAttempted ? levelAttempts + 1 : 1;
        lastLevelAttempted = nextLevel;
        map.autoStartLevel(nextLevel);
    } else if ((nextLevel == -1 && map.prevMap()) || (nextLevel == -2 && map.nextMap())) {
        advanceMap(map);
    }
}

// ------------------------------------------------------------ popups and the watchdog

void AutoPlay::popupShown(IAutoPlayPopup& popup, platform::Lifetime::Token alive) {
    _popup = &popup;
    _popupAlive = std::move(alive);
    dealWithPopup();
}

void AutoPlay::dealWithPopup() {
    if (!_switches.doAutoPlay || !_popup || _popupAlive.expired()) return;
    // Read before the intro branch clears levelComplete: with keepTryingSameLevel alone, popups
    // after a win are left unanswered.
    const bool answer = _switches.autoLevelSelect || (_switches.keepTryingSameLevel && !levelComplete);
    if (_popup->isLevelIntro()) {
        if (answer) _popup->pressOk();
        levelComplete = false;
        // gameEnded starts as true and blocks moves, so play begins only after an intro has passed
        // here. The flags are cleared even if the intro was not answered.
        gameEnded = false;
        flintCardInUse = false;
        leavesDone = false;
    } else if (answer) {
        _popup->pressClose();
    }
    startWatchdog();
    activity = true;
}

void AutoPlay::startWatchdog() {
    // One watchdog serves the whole life of the player. The flag is set only once a root clock
    // exists, so a later popup tries again after a failed start.
    if (failSafeActive) return;
    const auto& root = manager::JugglerManager::instance().root();
    if (!root) {
        platform::Log::warn(LOG, "no root clock yet; the watchdog does not run");
        return;
    }
    failSafeActive = true;
    _watchdog = root->repeatCall([this] { checkForActivity(); }, WATCHDOG_S, 0, _lifetime);
}

// Each check uses up the activity flag, so a player is found stuck at the second check after its
// last step: 30 to 60 seconds later.
void AutoPlay::checkForActivity() {
    if (!_switches.doAutoPlay) return;
    if (activity || levelComplete) {
        activity = false;
        return;
    }
    unstick();
}

// Clears what could turn the next step away: gameEnded, the fly-card wait and the touch lock.
// Without the touch lock lifted, advance() would return before making a move.
void AutoPlay::unstick() {
    if (!_switches.doAutoPlay) return;
    gameEnded = false;
    flintCardInUse = false;
    if (auto* l = level()) {
        l->minigameView()->setTouchable(true);
        advance(MINIGAMEMODE);
    } else if (auto* m = map()) {
        m->makeTouchable();
        advance(MAPMODE);
    }
}

// ------------------------------------------------------------ statistics

void AutoPlay::logData(const std::string& action) {
    if (!_switches.doAutoPlay || !_poster) return;
    _poster({{"action", action},
             {"level", std::to_string(globaLevel)},
             {"stars", std::to_string(levelStars)},
             {"score", std::to_string(levelScore)},
             {"allgoalcards", std::to_string(allGoalCards)},
             {"allcards", std::to_string(allCards)},
             {"targetscore", std::to_string(levelTarget)}});
}

// Strictly more than 5, so the sixth attempt is the first with extra cards.
bool AutoPlay::useCardBooster() const { return _switches.doAutoPlay && levelAttempts > BUYMORECARDSEVERY; }

void AutoPlay::levelWon() {
    if (!_switches.doAutoPlay) return;
    logData("logstats");
    // Stops further tries under keepTryingSameLevel and keeps the watchdog quiet until the next
    // intro clears it.
    levelComplete = true;
}

#endif

}  // namespace quarryDeal::testing
