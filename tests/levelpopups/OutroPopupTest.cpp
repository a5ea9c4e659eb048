// The outro popup of a won level: what it shows of the result, the stars it
// lights with their sounds and the counters they roll, the kept leaderboard,
// the balance told to the top bar, and its exits.
#include "LevelPopupsSupport.h"
#include "platform/display/TextField.h"
#include "platform/particles/ParticleSystem.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/popups/LeaderboardItemView.h"
#include "quarryDeal/view/popups/MinigameOutroPopup.h"

using namespace levelpopups_test;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::LeaderboardManager;
using quarryDeal::model::ObjectiveNames;
using quarryDeal::view::MinigameOutroPopup;
using platform::Value;

namespace {

// An objective of a finished level, as the result hands it over.
class Reached : public quarryDeal::model::Objective {
public:
    // Completion is passed in and not derived from the progress, so a test can have 900 of 800
    // points and still call the objective missed. update() and init() do nothing, which keeps
    // these values as given.
    Reached(const std::string& name, double current, double target, bool completed, int award)
        : Objective(name, {}), _completed(completed) {
        _currentProgress = current;
        _targetProgress = target;
        setAward(award);
    }
    void update(const std::string&, const Value&) override {}
    bool isCompleted() const override { return _completed; }
    void init(unsigned, const quarryDeal::model::LevelDefinition&, const std::optional<std::vector<bool>>&) override {}

private:
    bool _completed;
};

constexpr int COINS = 20;  // per new star of level_1 in area1

// Fixture with a map of one area and one level, a player holding 500 coins and a listener that
// collects each balance sent to the top bar. The models and managers it fills are static, so it
// resets several of them both before and after a test.
class Outro : public LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        LeaderboardManager::resetForTests();
        quarryDeal::model::LevelData::resetForTests();
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>("fb-me", "Me");
        GlobalConfig::player->setSoftCurrency(500);
        auto map = std::make_shared<quarryDeal::model::MapData>();
        auto area = std::make_shared<quarryDeal::model::CountryData>();
        area->setCountryName("area1");
        auto level = std::make_shared<quarryDeal::model::LevelData>();
        level->setCountryLevelNum(1);
        level->setLevelName("level_1");
        level->setTimesPlayed(1);  // this play, already counted
        area->levels().push_back(level);
        map->countries().push_back(area);
        GlobalConfig::mapData = map;
        GameSettings::COMPLETED_LEVEL_REWARDS.clear();
        // The popup takes its coins per star from this table by area and level; the sequence test
        // checks that it finds COINS there.
        GameSettings::COMPLETED_LEVEL_REWARDS["area1"] = {{{{COINS, GameSettings::SOFT_CURRENCY}}}};
        // Registers the three star sounds under the names the popup plays, from 1_StarResult_02 to
        // 3_StarResult_02. Each is a named sound, so the recording mixer can tell which one was
        // played.
        for (int k = 1; k <= 3; ++k) {
            const std::string name = std::to_string(k) + MinigameOutroPopup::STAR_SOUND_SUFFIX;
            platform::sound::SoundManager::instance().group("sounds").group("Minigame").addSound(
                name, qdtest::RecordingMixer::namedSound(name));
        }
        // The listener writes into this fixture, so it is bound to `owner`, which TearDown()
        // releases.
        bus().addEventListener(
            MinigameOutroPopup::UPDATE_SOFT_CURRENCY, [this](platform::Event& e) { balances.push_back(e.data().asInt()); },
            owner);
    }
    void TearDown() override {
        // Released first, so the listener is gone before the resets and the base tear-down, and
        // nothing they send can reach `balances`.
        owner.reset();
        LeaderboardManager::resetForTests();
        GameSettings::COMPLETED_LEVEL_REWARDS.clear();
        quarryDeal::model::LevelData::resetForTests();
        LevelPopupsTest::TearDown();
    }
    // A won level_1 of area1 with its three objectives in creation order.
    static std::shared_ptr<quarryDeal::model::MinigameResult> won(std::vector<quarryDeal::model::ObjectivePtr> objectives,
                                                                 double tip) {
        // The names and numbers must match the level that SetUp() puts on the map, since the popup
        // is given only the result. `objectives` is kept in the order passed, which is creation
        // order and not the order of display.
        auto r = std::make_shared<quarryDeal::model::MinigameResult>();
        r->gameWon = true;
        r->levelNumber = 1;
        r->globalLevelNumber = 1;
        r->levelName = "level_1";
        r->country = "area1";
        r->points = 900;
        r->tip = tip;
        r->objectives = std::move(objectives);
        return r;
    }
    // Opened and run to the end of its drop-in, where the sequence starts.
    std::shared_ptr<MinigameOutroPopup> openOutro(const std::shared_ptr<quarryDeal::model::MinigameResult>& r) {
        // Half a step beyond the drop-in keeps rounding from leaving it one step short, while
        // hardly any of the star sequence has run. Times in the tests that use this helper count
        // from here.
        return std::dynamic_pointer_cast<MinigameOutroPopup>(
            open(quarryDeal::config::PopupNames::MINIGAME_OUTRO_POPUP,
                 Value::object({{"result", Value::ref(r)}, {"toRemoteData", Value::object()}}),
                 quarryDeal::view::BasePopup::SHOW_DURATION + STEP / 2));
    }
    // A missing field reads as "?", so the comparison fails with a visible value instead of the
    // test crashing on a null pointer.
    static std::string text(const MinigameOutroPopup& p, MinigameOutroPopup::Counter c) {
        auto f = p.counterField(c);
        return f ? f->text() : "?";
    }
    static std::string slotText(const MinigameOutroPopup& p, int slot, const char* child) {
        // Looks up the group of the slot, such as star_0, and then the named text inside it. If
        // either is missing or of another type the answer is "?".
        auto group = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
            p.contentChild("star_" + std::to_string(slot)));
        auto f = group ? std::dynamic_pointer_cast<platform::display::TextField>(group->getChildByName(child)) : nullptr;
        return f ? f->text() : "?";
    }
    // Keeps only the sounds with the star suffix, in playing order, so the popup's other sounds do
    // not disturb the comparison.
    std::vector<std::string> starSounds() const {
        std::vector<std::string> out;
        for (const auto& play : mixer->plays)
            if (play.sound.find(MinigameOutroPopup::STAR_SOUND_SUFFIX) != std::string::npos) out.push_back(play.sound);
        return out;
    }

    std::vector<int> balances;
    platform::Lifetime owner;
};

// This and the next two helpers fix the progress and vary only completion and award. The progress
// therefore says nothing about whether the star lights; `done` does.
quarryDeal::model::ObjectivePtr goal(bool done, int award) {
    return std::make_shared<Reached>(ObjectiveNames::OBJECTIVE_COLLECT_MARKED, 4, 4, done, award);
}
quarryDeal::model::ObjectivePtr points(bool done, int award) {
    return std::make_shared<Reached>(ObjectiveNames::OBJECTIVE_GAIN_POINTS, 900, 800, done, award);
}
// Time is in milliseconds and counts what was used, 45 500 of 150 000, while the popup shows what
// is left.
quarryDeal::model::ObjectivePtr time(bool done, int award) {
    return std::make_shared<Reached>(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME, 45500, 150000, done, award);
}

// Time is passed second and points third, yet points must appear in slot 1 and time in slot 2. A
// popup that filled its slots by index would fail here.
TEST_F(Outro, ShowsTheObjectivesInDisplayOrderWithTheTimeLeft) {
    // Creation order: goal cards, time, points.
    auto popup = openOutro(won({goal(true, 0), time(true, 0), points(true, 0)}, 0));
    ASSERT_TRUE(popup);
    using quarryDeal::manager::LanguageManager;
    EXPECT_EQ(slotText(*popup, 0, "objective"), LanguageManager::byKey(ObjectiveNames::OBJECTIVE_COLLECT_MARKED));
    EXPECT_EQ(slotText(*popup, 1, "objective"), LanguageManager::byKey(ObjectiveNames::OBJECTIVE_GAIN_POINTS));
    EXPECT_EQ(slotText(*popup, 2, "objective"), LanguageManager::byKey(ObjectiveNames::OBJECTIVE_FINISH_IN_TIME));
    EXPECT_EQ(slotText(*popup, 0, "objectiveValue"), "4");
    EXPECT_EQ(slotText(*popup, 1, "objectiveValue"), "900");
    // 150 000 - 45 500 = 104 500 ms, which is 104 whole seconds, or 1 minute 44; the remaining
    // half second is dropped, not rounded up.
    EXPECT_EQ(slotText(*popup, 2, "objectiveValue"), "01:44") << "150 000 - 45 500 ms left";
}

// One row of the table below: what the level achieved, then what the popup must show, play and
// count. `what` becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
struct Sequence {
    const char* what;
    bool goalDone, pointsDone, timeDone;
    int goalAward, pointsAward, timeAward;
    double tip;
    std::vector<bool> lit;            // slots goal, points, time
    std::vector<std::string> sounds;  // in order
    std::vector<std::string> counters;  // star 0..2, tip, total
    // Each lit star takes a second and a tip takes one more: three stars and a tip put the total
    // at 4, two stars without a tip at 2, and no star and no tip at 0.
    double totalAt;                   // seconds after the sequence starts
};

class OutroSequence : public Outro, public ::testing::WithParamInterface<Sequence> {};

// Runs the sequence to just before and just after the total's step, then past its end, and
// compares stars, sounds and counters with the row.
TEST_P(OutroSequence, StarsLightOneASecondAndTheCountersRollAfterThem) {
    const Sequence& s = GetParam();
    const int awarded[3] = {s.goalAward, s.pointsAward, s.timeAward};
    // The awards are static state shared with the popup, in slot order goal, points, time, so they
    // have to be set before it is opened.
    for (int i = 0; i < 3; ++i) quarryDeal::model::LevelData::lastPointsAwarded[i] = awarded[i];
    auto popup = openOutro(won({goal(s.goalDone, s.goalAward), points(s.pointsDone, s.pointsAward),
                                time(s.timeDone, s.timeAward)},
                               s.tip));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->coinsPerStar(), COINS);
    // Forgets anything told during the opening, so that the checks below see only what the
    // sequence itself sends.
    balances.clear();
    // Just before the total's step nothing has told the top bar yet.
    advance(s.totalAt - 0.05);
    EXPECT_TRUE(balances.empty());
    advance(0.1);
    // The two advances close in on the step: with a total at 4, nothing may have been sent by 3.95
    // and exactly one balance by 4.05. It is the player's 500 as set up, with no award added by
    // the popup.
    EXPECT_EQ(balances, std::vector<int>{500});
    advance(2);
    // After two more seconds a lit star must have reached full size as well as being visible,
    // while an unlit one must still be hidden.
    for (int slot = 0; slot < 3; ++slot) {
        auto star = popup->fullStar(slot);
        ASSERT_TRUE(star);
        EXPECT_EQ(star->visible(), s.lit[slot]) << "slot " << slot;
        if (s.lit[slot]) {
            EXPECT_NEAR(star->scaleX(), 1, 1e-9);
        }
    }
    // The sounds are numbered by how many stars have lit, not by slot: goal and time without
    // points light slots 0 and 2 but play sounds 1 and 2.
    EXPECT_EQ(starSounds(), s.sounds);
    std::vector<std::string> counters;
    // Reads the counters by their enum values from 0 up, so the expected lists depend on that
    // order: the three stars, the tip, the total.
    for (int c = 0; c < MinigameOutroPopup::COUNTERS; ++c) counters.push_back(text(*popup, MinigameOutroPopup::Counter(c)));
    EXPECT_EQ(counters, s.counters);
}

// The total adds up the awards and the tip: 20 + 20 + 20 + 15 = 75 for the first win, and only the
// tip of 10 for a replay whose stars were already held. Time reached without the goal lights
// nothing and its own counter stays at 0, yet its award of 20 is in the total.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutroSequence,
    ::testing::Values(
        Sequence{"firstWinAllStarsAndATip", true, true, true, 20, 20, 20, 15, {true, true, true},
                 {"1_StarResult_02", "2_StarResult_02", "3_StarResult_02"}, {"20", "20", "20", "15", "75"}, 4},
        Sequence{"replayOfHeldStarsCountsOnlyTheTip", true, true, false, 0, 0, 0, 10, {true, true, false},
                 {"1_StarResult_02", "2_StarResult_02"}, {"0", "0", "0", "10", "10"}, 3},
        Sequence{"timeAloneLightsNothing", false, false, true, 0, 0, 20, 0, {false, false, false}, {},
                 {"0", "0", "0", "0", "20"}, 0},
        Sequence{"goalAndTimeWithoutPoints", true, false, true, 20, 0, 20, 0, {true, false, true},
                 {"1_StarResult_02", "2_StarResult_02"}, {"20", "0", "20", "0", "40"}, 2}),
    [](const auto& info) { return std::string(info.param.what); });

// The sparkle systems beside the stars, in the stars' groups.
std::vector<std::shared_ptr<platform::particles::ParticleSystem>> bursts(const MinigameOutroPopup& p) {
    // Reaches each star's group through the star's parent and picks out the particle systems among
    // its children. Slots are visited in order, so the first system belongs to the first lit star;
    // a slot without a star or a parent is skipped.
    std::vector<std::shared_ptr<platform::particles::ParticleSystem>> out;
    for (int slot = 0; slot < 3; ++slot) {
        auto star = p.fullStar(slot);
        auto group = star ? star->parent() : nullptr;
        for (int i = 0; group && i < group->numChildren(); ++i)
            if (auto system = std::dynamic_pointer_cast<platform::particles::ParticleSystem>(group->getChildAt(i)))
                out.push_back(system);
    }
    return out;
}

// The third objective is missed, so only two bursts may exist. Both are there from the start, and
// what the test follows is when each begins to emit.
TEST_F(Outro, EachLitStarSparklesInItsSecondAndTheSparklesGoWhenTheyHaveDied) {
    // The level's clock runs on under its outro.
    auto& clocks = quarryDeal::manager::JugglerManager::instance();
    clocks.attach(clocks.minigame());
    quarryDeal::model::LevelData::lastPointsAwarded = {20, 20, 0};
    auto popup = openOutro(won({goal(true, 20), points(true, 20), time(false, 0)}, 0));
    ASSERT_TRUE(popup);
    // These shared pointers keep the systems alive for the checks even after the popup has dropped
    // them.
    auto systems = bursts(*popup);
    ASSERT_EQ(systems.size(), 2u) << "one burst per lit star";
    advance(0.1);
    EXPECT_TRUE(systems[0]->isEmitting());
    EXPECT_FALSE(systems[1]->isEmitting()) << "the second star's burst waits for its second";
    // Now 1.1 seconds into the sequence, just past the start of the second star's turn.
    advance(1.0);
    EXPECT_TRUE(systems[1]->isEmitting());
    EXPECT_GT(systems[1]->numParticles(), 0);
    advance(10);
    // Searches the groups again, because `systems` still holds both bursts and could not show that
    // they were removed.
    EXPECT_TRUE(bursts(*popup).empty()) << "stopped, cleared and removed once their particles died";
}

// Builds the popup by hand, since openOutro() would run past the drop-in that this test has to
// interrupt.
TEST_F(Outro, LeavingDuringTheDropInStartsNothingButTellsTheBalance) {
    quarryDeal::model::LevelData::lastPointsAwarded = {20, 0, 0};
    auto r = won({goal(true, 20), points(false, 0), time(false, 0)}, 0);
    auto popup = std::dynamic_pointer_cast<MinigameOutroPopup>(make(quarryDeal::config::PopupNames::MINIGAME_OUTRO_POPUP,
                                                                    Value::object({{"result", Value::ref(r)}})));
    ASSERT_TRUE(popup);
    // Watched before it is added, in the same order as open() uses, so no end can come unrecorded.
    ends.watch(*popup, clock);
    add(popup);
    // Taken before closing, so the star can still be examined once the popup has gone.
    auto star = popup->fullStar(0);
    ASSERT_TRUE(star);
    advance(0.5);
    popup->autoCloseClick();
    // Far longer than the way out and the first star's second, so a sequence that had started in
    // spite of the exit would show up in the star or the sounds.
    advance(5);
    EXPECT_EQ(endOf().exit.asString(), "close");
    EXPECT_EQ(balances, std::vector<int>{500});
    EXPECT_FALSE(star->visible());
    EXPECT_TRUE(starSounds().empty());
}

TEST_F(Outro, ShowsTheKeptBoardWithThePlayersMergedPlaceAndSendsNoRequest) {
    // Stored before the popup opens, so the kept board already has one entry, the player's own 900
    // points.
    LeaderboardManager::instance().updateUserPosition("level_1", "area1", 900);
    auto popup = openOutro(won({goal(true, 0), points(true, 0), time(false, 0)}, 0));
    ASSERT_TRUE(popup);
    // Asserted because the loop below reads the rows up to index 6. All seven are created, and
    // those without an entry are hidden.
    ASSERT_EQ(popup->rows().size(), 7u);
    EXPECT_TRUE(popup->rows()[0]->group()->visible());
    for (int k = 1; k < 7; ++k) EXPECT_FALSE(popup->rows()[k]->group()->visible()) << k;
    EXPECT_EQ(LeaderboardManager::instance().pendingRequests(), 0u);
    advance(3);  // the stars lit
    shoot("minigameOutroPopup");
}

// Both buttons take the same path without a connection: the popup closes with no result data and
// leaves askFBConnect set. They differ in that only sharing asks for the normal display.
TEST_F(Outro, ShareAndInviteWithoutFacebookCloseAndAskForTheConnection) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "share" : "invite");
        GlobalConfig::askFBConnect = false;
        // endOf() expects exactly one entry, so the end recorded in the first round must go before
        // the second.
        ends.entries.clear();
        auto popup = openOutro(won({goal(true, 0), points(false, 0), time(false, 0)}, 0));
        ASSERT_TRUE(popup);
        auto button = which == 0 ? popup->okButton() : popup->inviteButton();
        ASSERT_TRUE(button);
        // The count runs on for the life of the application, so only the difference across the tap
        // is compared.
        const int normal = platform::app::Application::instance().normalDisplayRequests();
        tapAndSettle(*button);
        EXPECT_EQ(platform::app::Application::instance().normalDisplayRequests() - normal, which == 0 ? 1 : 0)
            << "a share leaves full screen first";
        EXPECT_EQ(endOf().exit.asString(), "close");
        EXPECT_TRUE(endOf().resultData.isNull());
        EXPECT_TRUE(GlobalConfig::askFBConnect);
    }
}

// Leaderboard rows: the shortened names.
TEST(LeaderboardRow, NamesAreShortened) {
    // A name is cut at its first space, so one that begins with a space becomes empty. Without a
    // space it is split after ten characters and ends after twenty: thirteen characters give ten,
    // a space and three, and of twenty-five the last five are dropped. Exactly ten stay whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Anna Maria Smith", "Anna"},
        {"Bartholomew13", "Bartholome w13"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJ KLMNOPQRST"},
        {" leading", ""},
        {"Short", "Short"},
        // Characters, not bytes: a cut never splits a multi-byte letter.
        {"ÉlodieMüllerÅsaŁucja", "ÉlodieMüll erÅsaŁucja"},
        {"Żaneta😀😀😀😀😀", "Żaneta😀😀😀😀 😀"},
        {"ÄÖÜäöüßÉÈÊ", "ÄÖÜäöüßÉÈÊ"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(quarryDeal::view::LeaderboardItemView::shortName(name), shown) << name;
}

}  // namespace
