// The automatic level player: its ratings, the card it plays and its
// fallbacks, the end of a level without moves, the watchdog, the map and
// popup steps, the statistics it posts, the extra deck cards after many
// attempts, and whole headless plays of the seed's levels that depend only
// on their level and seed.
#include "ComboFixture.h"

#include <fstream>
#include <sstream>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/manager/UndoManager.h"
#include "quarryDeal/testing/AutoPlay.h"
#include "quarryDeal/testing/AutoPlayRunner.h"

namespace minigame_test {
namespace {

using qd::testing::AutoPlay;
using qd::testing::AutoPlayRunner;
using qd::testing::IAutoPlayMap;
using qd::testing::IAutoPlayPopup;

#ifndef QD_RELEASE_BUILD

// Each test gets a new player whose posted records land in a vector of the fixture. A driven test
// runs in a fixed order: startDriven(), then gameEnded = false, then
// autoPlay->advance(MINIGAMEMODE) for a step of the player. The fixture's own advance(seconds) is
// something else: it lets time pass, so that landings, the watchdog and the end show can run.
class AutoPlayTest : public ComboTest {
protected:
    void SetUp() override {
        ComboTest::SetUp();
        // The third switch stays off here, since it makes the player try the same level again; the
        // map test builds a second player with it on.
        autoPlay = std::make_shared<AutoPlay>(AutoPlay::Switches{true, true, false});
        // Records are collected in posting order, so a test can check how many were posted as well
        // as what they say.
        autoPlay->setPoster([this](const platform::net::FormFields& record) { posted.push_back(record); });
    }
    // Deals with the player handed to the level; it moves only once told
    // that the level runs (gameEnded cleared).
    void startDriven(const LevelSpec& spec, std::vector<unsigned> ranks) {
        // Set before start(), so the player makes no move during the deal and a test can still
        // prepare the board, the deck or the random seed.
        autoPlay->gameEnded = true;
        // The level finds its player through the services, so this has to be in place before
        // start() creates the level.
        MinigameController::services().autoPlay = autoPlay;
        start(spec, std::move(ranks));
        rememberDeal();
    }
    // The record must exist, as at() throws otherwise. A missing field gives the same empty string
    // as an empty one, so tests that care about the presence of fields compare the list of names
    // instead.
    std::string postedField(std::size_t record, const std::string& name) const {
        for (const auto& f : posted.at(record))
            if (f.name == name) return f.value;
        return "";
    }
    std::shared_ptr<AutoPlay> autoPlay;
    std::vector<platform::net::FormFields> posted;
};

// ---------------------------------------------------------------- ratings

TEST_F(AutoPlayTest, RatingAddsGoalSpecialNeighbourAndFreeingPoints) {
    // Every card left uncovered once the rated card is gone counts, those
    // uncovered already included.
    constexpr int FOLLOW = AutoPlay::FOLLOWINGONCARD_POINTS;
    // The hand is a 7 throughout, yet an ace or a king still gets points: a rating looks at what
    // the card leaves behind, not at whether it can be played now. For the ace, the king and the
    // two follow it (2 * FOLLOW) and the goal card under it comes free; the 9 there is no
    // neighbour in rank. For the king, the ace still covers the 9 and the two does not follow,
    // which leaves one FOLLOW.
    const struct {
        const char* name;
        std::vector<Slot> slots;
        std::vector<unsigned> ranks;  // board, then the hand
        std::size_t rated;
        int rating;
    } cases[] = {
        {"an ace on a goal card, between a free king and a free two",
         {{0, 0, true, true}, {20, 20}, {400, 0}, {800, 0}}, {R9, A, K, R2, R7}, 1,
         2 * FOLLOW + AutoPlay::COVERINGGOALCARD_POINTS},
        {"the king: the free ace only", {{0, 0, true, true}, {20, 20}, {400, 0}, {800, 0}}, {R9, A, K, R2, R7}, 2,
         FOLLOW},
        {"a card on a fly-covered card", {{0, 0, true, false, "FLY"}, {20, 20}}, {R9, R6, R7}, 1,
         AutoPlay::COVERINGSPECIAL_POINTS},
        {"a free goal card", {{0, 0, true, true}, {400, 0}}, {R5, R9, R7}, 0, AutoPlay::GOALCARD_POINTS},
        {"beside a free goal card", {{0, 0, true, true}, {400, 0}}, {R5, R9, R7}, 1,
         AutoPlay::COVERINGGOALCARD_POINTS},
        {"a free burning 10 beside a 9", {{0, 0, true, false, "ON_FIRE"}, {400, 0}}, {R10, R9, R7}, 0,
         AutoPlay::SPECIALCARD_POINTS + FOLLOW},
        {"the 9 beside it", {{0, 0, true, false, "ON_FIRE"}, {400, 0}}, {R10, R9, R7}, 1,
         FOLLOW + AutoPlay::COVERINGSPECIAL_POINTS},
        {"a face-down neighbour does not count", {{0, 0, false}, {400, 0}}, {R10, R9, R7}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller is null in the first round; later rounds clear the previous level before
        // the next one is dealt.
        if (controller) controller->clean();
        start({.slots = c.slots}, c.ranks);
        rememberDeal();
        EXPECT_EQ(autoPlay->rateCard(*controller, slot(c.rated)), c.rating);
    }
}

TEST_F(AutoPlayTest, PlaysTheBestCardTheFirstOfEqualOnesInTheShuffledOrder) {
    // Hand 7: three free 8s and a 6, none special; the 8 on slot 0 lies on
    // a goal card and is the best; without it the rest are equal.
    const LevelSpec spec{.slots = {{0, 0, true, true}, {20, 20}, {400, 0}, {800, 0}, {1200, 0}}};
    // No seed is set for this step, so the covering 8 has to win in whatever order the cards are
    // shuffled. The other playable cards rate 0, because no 7, 9 or 5 lies on the board to follow
    // them.
    startDriven(spec, {R2, R8, R8, R8, R6, R7});
    autoPlay->gameEnded = false;
    autoPlay->advance(AutoPlay::MINIGAMEMODE);
    ASSERT_NE(controller->lastAction(), nullptr);
    EXPECT_EQ(controller->lastAction()->boardCad, slot(1));

    // Holds positions in the deal rather than ranks, because the two 8s could not be told apart by
    // rank.
    std::set<std::size_t> played;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        controller->clean();
        // On the 7, both 8s and the 6 can be played and the 2 cannot. No two different ranks here
        // are neighbours, so the playable cards rate the same and the shuffled order alone
        // decides.
        startDriven({.slots = row(4)}, {R8, R8, R6, R2, R7});
        autoPlay->gameEnded = false;
        // The player shuffles the unlocked cards first; the same draws say
        // which of the equal cards comes first.
        CardList order = controller->getUnlockedCards();
        platform::Random::instance().seed(seed);
        autoPlay->shuffleCards(order);
        // The 2 is skipped because it does not go on a 7; the first card that is left is the one
        // the player must take.
        const auto first = std::find_if(order.begin(), order.end(), [](const CardPtr& c) { return c->cardId != R2; });
        // Seeding again rewinds the generator, so the player's shuffle repeats the draws just made
        // on the copy. Without it the player would go on from later draws and the prediction would
        // not hold.
        platform::Random::instance().seed(seed);
        autoPlay->advance(AutoPlay::MINIGAMEMODE);
        ASSERT_NE(controller->lastAction(), nullptr);
        EXPECT_EQ(controller->lastAction()->boardCad, *first) << "seed " << seed;
        played.insert(static_cast<std::size_t>(
            std::find(dealt.begin(), dealt.end(), controller->lastAction()->boardCad) - dealt.begin()));
    }
    EXPECT_EQ(played.size(), 3u) << "each of the equal cards comes first for some seed";
}

TEST_F(AutoPlayTest, WithoutAPlayableCardUsesAJokerHalfTheTimeElseDraws) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        if (controller) controller->clean();
        // Neither the 2 nor the 3 goes on the 9, which leaves the joker and the deck as the ways
        // on.
        startDriven({.slots = row(2), .jokers = 1}, {R2, R3, R9});
        autoPlay->gameEnded = false;
        CardList order = controller->getUnlockedCards();
        platform::Random::instance().seed(seed);
        autoPlay->shuffleCards(order);
        // This draw must come after the shuffle, as in the player's own step: it shuffles first
        // and then draws one number to choose. Above 0.5 means the joker, otherwise a deck card.
        // An extra draw in the player before this choice would break the match for some seeds.
        const bool joker = platform::Random::instance().next() > 0.5;
        platform::Random::instance().seed(seed);
        autoPlay->advance(AutoPlay::MINIGAMEMODE);
        const auto action = controller->lastAction();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->jockerCard != nullptr, joker) << "seed " << seed;
        EXPECT_EQ(action->deckCard != nullptr, !joker) << "seed " << seed;
        seen.insert(joker ? "joker" : "deck");
    }
    // Guards the loop against passing with one branch untested: the twelve seeds have to lead to
    // both choices.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AutoPlayTest, ActsOnlyWhenSwitchedOnUnlockedAndNotWaiting) {
    // The 8 goes on the 7, so there is a move to make throughout the test, and each time none is
    // made the blocking condition under test is the reason.
    startDriven({.slots = row(2)}, {R8, R2, R7});
    EXPECT_EQ(controller->lastAction(), nullptr) << "no move before the level runs for it";

    autoPlay->gameEnded = false;
    autoPlay->flintCardInUse = true;
    autoPlay->advance(AutoPlay::MINIGAMEMODE);
    EXPECT_EQ(controller->lastAction(), nullptr) << "waiting for a fly card's cleaning";
    // A waiting player still counts as active, so the watchdog does not take the wait for a stuck
    // level.
    EXPECT_TRUE(autoPlay->activity);

    // The earlier block is lifted before the next is set, so that each check has a single cause.
    autoPlay->flintCardInUse = false;
    view->setTouchable(false);
    autoPlay->advance(AutoPlay::MINIGAMEMODE);
    EXPECT_EQ(controller->lastAction(), nullptr) << "the board takes no touches";

    AutoPlay off;
    // The board is open again, so the switches of the second player are what holds it back.
    view->setTouchable(true);
    off.gameEnded = false;
    off.advanceLevel(*controller, {});
    EXPECT_EQ(controller->lastAction(), nullptr) << "DOAUTOPLAY off";
    EXPECT_FALSE(off.useCardBooster());
}

TEST_F(AutoPlayTest, EndsALevelWithoutMovesAndPostsItsStatistics) {
    // Neither the 9 nor the 2 goes on the dealt 7. The deck is then drawn empty by hand while
    // gameEnded is still set, so the player does not step in before there is nothing left to draw.
    startDriven({.slots = {{0, 0, true, true}, {400, 0}}, .objectives = {1, 1, 50, 0}}, {R9, R2, R7});
    while (!controller->deck().empty()) ASSERT_TRUE(drawIdle());
    autoPlay->gameEnded = false;
    // Reaching the limit makes the player give up on the level, which adds GIVE_UP_POINTS after
    // the end.
    autoPlay->levelAttempts = AutoPlay::MAXATTEMPTS;
    autoPlay->advance(AutoPlay::MINIGAMEMODE);
    EXPECT_TRUE(autoPlay->gameEnded);
    EXPECT_TRUE(controller->levelEnded()) << "ended as the END GAME button does";
    EXPECT_GE(controller->currentPoints(), AutoPlay::GIVE_UP_POINTS) << "given up after MAXATTEMPTS";
    ASSERT_EQ(posted.size(), 1u);
    std::vector<std::string> names;
    for (const auto& f : posted[0]) names.push_back(f.name);
    // Compares names and order together, so a field that is added, dropped or moved fails here
    // even if its value is not checked below.
    EXPECT_EQ(names, (std::vector<std::string>{"action", "level", "stars", "score", "allgoalcards", "allcards",
                                               "targetscore"}));
    EXPECT_EQ(postedField(0, "action"), "logstats");
    EXPECT_EQ(postedField(0, "level"), "1");
    EXPECT_EQ(postedField(0, "targetscore"), "50");
    EXPECT_EQ(postedField(0, "allgoalcards"), "0");
    EXPECT_EQ(postedField(0, "allcards"), "0");
    // Taking the extra points off the present total gives the score as it was when the record was
    // made. If the points were added before posting, the two would differ by GIVE_UP_POINTS.
    EXPECT_EQ(postedField(0, "score"), std::to_string(controller->currentPoints() - AutoPlay::GIVE_UP_POINTS))
        << "the statistics are those of the end-button check, before the extra points";
}

TEST_F(AutoPlayTest, ManyAttemptsBringExtraDeckCardsInPlaceOfTheCardsBooster) {
    const LevelSpec spec{.slots = row(30), .deckCards = 40, .globalLevel = 5};
    // Deals the same level anew and returns the size of its deck. The attempts are set before
    // start(), since the extra cards are put in when the level is built.
    const auto deckWith = [&](int attempts, bool cardsBooster) {
        if (controller) controller->clean();
        autoPlay->levelAttempts = attempts;
        MinigameController::services().autoPlay = autoPlay;
        start(spec, {}, R7, {false, cardsBooster, false, false});
        return controller->deck().size();
    };
    // The baseline is a first attempt without the booster; the other sizes are measured against
    // it, so the test does not depend on how many cards the deal itself takes.
    const std::size_t plain = deckWith(1, false);
    const auto add = static_cast<std::size_t>(qd::config::GameSettings::SOFT_BOOSTER_CARDS_ADD_AMOUNT);
    EXPECT_EQ(deckWith(5, true), plain + add) << "five attempts: the booster as usual";
    EXPECT_EQ(deckWith(12, false), plain + 2 * add);
    // The extra cards replace the booster instead of adding to it: with both, the deck grows by 2
    // * add, not 3 * add.
    EXPECT_EQ(deckWith(12, true), plain + 2 * add) << "whether or not the booster was chosen";
}

// ---------------------------------------------------------------- watchdog, map and popups

class FakeMap : public IAutoPlayMap {
public:
    bool takesTouches() const override { return touchable; }
    void makeTouchable() override { touchable = true; }
    void autoStartLevel(int levelNumber) override { started.push_back(levelNumber); }
    bool prevMap() override { return turn(-1); }
    bool nextMap() override { return turn(+1); }
    // Pages run from 0 to 2. At either end the call returns false and changes nothing, which is
    // how the player learns that there is no further page.
    bool turn(int by) {
        if (page + by < 0 || page + by > 2) return false;
        page += by;
        if (player) player->nextLevel = 4;  // the new page names its level
        return true;
    }
    AutoPlay* player = nullptr;
    bool touchable = true;
    int page = 1;
    std::vector<int> started;
    // Its token is handed over together with the map; reset() stands for the map's destruction
    // while the object itself stays alive to be inspected.
    platform::Lifetime lifetime;
};

// Records which button was pressed, in order, so a test sees both a wrong answer and a second one.
class FakePopup : public IAutoPlayPopup {
public:
    explicit FakePopup(bool intro) : intro(intro) {}
    bool isLevelIntro() const override { return intro; }
    void pressOk() override { pressed.push_back("ok"); }
    void pressClose() override { pressed.push_back("close"); }
    bool intro;
    std::vector<std::string> pressed;
    platform::Lifetime lifetime;
};

TEST_F(AutoPlayTest, MapStartsTheNextLevelCountsAttemptsAndTurnsPages) {
    FakeMap map;
    map.player = autoPlay.get();
    // Two visits for the same level start it twice and raise the attempts to 2, with one record
    // posted for each attempt.
    autoPlay->nextLevel = 3;
    autoPlay->advanceMapMode(map, map.lifetime.token());
    autoPlay->advanceMapMode(map, map.lifetime.token());
    EXPECT_EQ(map.started, (std::vector<int>{3, 3}));
    EXPECT_EQ(autoPlay->levelAttempts, 2);
    EXPECT_EQ(autoPlay->lastLevelAttempted, 3);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(postedField(0, "action"), "logattempt");

    // Goes from page 1 to page 0, where the fake names level 4. The player starts that level in
    // the same step, and since 4 differs from the last level attempted, 3, the count restarts at
    // 1.
    autoPlay->nextLevel = -1;  // the previous area
    autoPlay->advanceMapMode(map, map.lifetime.token());
    EXPECT_EQ(map.page, 0);
    EXPECT_EQ(map.started.back(), 4);
    EXPECT_EQ(autoPlay->levelAttempts, 1) << "another level starts counting anew";

    map.player = nullptr;
    autoPlay->nextLevel = -1;
    autoPlay->advanceMapMode(map, map.lifetime.token());
    EXPECT_EQ(map.page, 0) << "no page before the first";

    map.touchable = false;
    autoPlay->nextLevel = 2;
    autoPlay->advanceMapMode(map, map.lifetime.token());
    EXPECT_EQ(map.started.size(), 3u) << "a map that takes no touches waits";

    AutoPlay sameLevel({true, false, true});
    sameLevel.levelComplete = true;
    sameLevel.nextLevel = 2;
    // Touches are allowed again, so a start that does not happen here is due to the won level and
    // not to the map.
    map.touchable = true;
    sameLevel.advanceMapMode(map, map.lifetime.token());
    EXPECT_EQ(map.started.size(), 3u) << "trying the same level stops once it is won";

    // The player remembers the map from the earlier calls, and advance(MAPMODE) would go back to
    // it. The expired token has to stop that; as the fake still exists, a wrong call would show up
    // as a fourth start.
    map.lifetime.reset();
    autoPlay->nextLevel = 2;
    autoPlay->advance(AutoPlay::MAPMODE);
    EXPECT_EQ(map.started.size(), 3u) << "a map that is gone is never called";
}

TEST_F(AutoPlayTest, PopupsAreAnsweredAndTheWatchdogUnsticksTheLevel) {
    startDriven({.slots = row(3)}, {R8, R9, R2, R7});
    FakePopup intro(true), other(false);
    autoPlay->popupShown(intro, intro.lifetime.token());
    EXPECT_EQ(intro.pressed, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(autoPlay->gameEnded) << "the intro starts a level for the player";
    EXPECT_TRUE(autoPlay->failSafeActive);
    autoPlay->popupShown(other, other.lifetime.token());
    EXPECT_EQ(other.pressed, (std::vector<std::string>{"close"}));

    // A stuck level: locked with nothing to wait for. The first check only
    // clears the activity of the popups; the next one moves.
    view->setTouchable(false);
    // The extra 0.1 s puts the clock just past the first check, so the second stretch of
    // WATCHDOG_S contains exactly the next one.
    advance(AutoPlay::WATCHDOG_S + 0.1);
    EXPECT_EQ(controller->lastAction(), nullptr);
    EXPECT_FALSE(autoPlay->activity);
    advance(AutoPlay::WATCHDOG_S);
    ASSERT_NE(controller->lastAction(), nullptr) << "the watchdog took a card";
    // The 8 is the one card that goes on the 7, so the move is certain whatever the shuffle. It is
    // made although the board takes no touches, which an ordinary step respects.
    EXPECT_EQ(controller->lastAction()->boardCad, slot(0));
}

TEST_F(AutoPlayTest, DrivenLevelsPlayToTheirEndAndPostTheirResult) {
    // The ranks form one chain, 7, 8, 9, 10, with a single playable card at each step, so the
    // shuffle cannot change the course.
    startDriven({.slots = row(3)}, {R8, R9, R10, R7});
    autoPlay->gameEnded = false;
    // The test makes this one call; the moves after it come from the landing of the card before.
    autoPlay->advance(AutoPlay::MINIGAMEMODE);
    advance(5.0);
    EXPECT_TRUE(controller->levelEnded()) << "each landing moved the player on";
    EXPECT_TRUE(controller->board().empty());
    advance(30.0);  // the end show of a full deck, then the result
    EXPECT_TRUE(autoPlay->levelComplete);
    ASSERT_FALSE(posted.empty());
    // Looks at the last record, since the result is posted at the very end.
    EXPECT_EQ(postedField(posted.size() - 1, "action"), "logstats");
    EXPECT_EQ(postedField(posted.size() - 1, "allcards"), "1");
    EXPECT_EQ(postedField(posted.size() - 1, "stars"), "3") << "the deck left pays the points star";
}

// ---------------------------------------------------------------- headless plays of the seed

TEST(AutoPlayRunnerTest, PlaysDependOnlyOnTheirLevelAndSeed) {
    std::ifstream in(std::string(QD_TEST_APP_DIR) + "/localConfig.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The log level is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    platform::Log::setStderrLevel(platform::LogLevel::Error);
    AutoPlayRunner runner(platform::Value::parse(text.str()));
    ASSERT_TRUE(runner.ok()) << runner.error();
    // An assertion, not an expectation, because the two fixed indexes below rely on the size.
    ASSERT_EQ(runner.levels().size(), 180u);
    const auto& a = runner.levels()[12];
    const auto& b = runner.levels()[150];

    // Compares the seconds with plain equality too: a repeated play has to match exactly, not just
    // nearly.
    auto same = [](const qd::testing::LevelPlay& x, const qd::testing::LevelPlay& y) {
        return x.ended == y.ended && x.won == y.won && x.stars == y.stars && x.points == y.points &&
               x.cardsTaken == y.cardsTaken && x.draws == y.draws && x.jockers == y.jockers && x.burns == y.burns &&
               x.steered == y.steered && x.seconds == y.seconds;
    };
    const auto first = runner.play(a, 7);
    EXPECT_TRUE(first.ended);
    EXPECT_GT(first.moves(), 0);
    // A play of another level with another seed comes in between, so state left in shared services
    // or in the random generator would show in the repeat.
    runner.play(b, 3);
    EXPECT_TRUE(same(runner.play(a, 7), first)) << "nothing of another play leaks into this one";
    bool differs = false;
    // One other seed might happen to give the same play, so up to four are tried and the loop
    // stops at the first that differs.
    for (std::uint64_t seed = 8; seed < 12 && !differs; ++seed) differs = !same(runner.play(a, seed), first);
    EXPECT_TRUE(differs) << "the seed changes the play";
    platform::Log::setStderrLevel(platform::LogLevel::Info);
}

#else

// Even with every switch on and 20 attempts, more than the 12 that bring extra cards in the other
// build, the player stays off and adds none.
TEST(AutoPlayRelease, TheReleaseBuildHasNoAutomaticPlayer) {
    AutoPlay player({true, true, true});
    EXPECT_FALSE(player.switchedOn());
    player.levelAttempts = 20;
    EXPECT_FALSE(player.useCardBooster());
    EXPECT_EQ(AutoPlay::logUrl(), "");
}

#endif

}  // namespace
}  // namespace minigame_test
