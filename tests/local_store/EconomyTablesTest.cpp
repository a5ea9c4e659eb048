// The store's economy by tables: lives and the end of unlimited lives, the
// daily reward across day boundaries, the weights of the extra prize, the
// stored stars of a finished level and the area it unlocks, and the chests
// refreshed from the seed.
#include "LocalStoreFixture.h"

#include "quarryDeal/manager/OfflineEconomy.h"

namespace local_store_test {
namespace {

namespace economy = quarryDeal::manager::economy;

// Base name of the store's replies. CollectChest is answered under this name alone, while the
// progress of an area comes with the area's id added, as in "_area2".
const std::string DONE = OfflineProgressManager::SAVE_PROGRESS_DONE;

// A typical test loads the store with startSession(), edits the live record through progress() or
// sends a request with getData(), and then checks the result twice: in the recorded reply and with
// onDisk(), which reads the file afresh and so shows what a restart would find.
class EconomyTables : public LocalStoreTest {
protected:
    // A seeded store whose Init data the session has applied.
    void startSession() { applyInit(init()); }
};

// ---------------------------------------------------------------- lives

TEST_F(EconomyTables, RefillStepClampsLivesAndStampsTheNextRefill) {
    struct Case {
        int lives, max, amount;
        std::int64_t expected;
    };
    // The expected lives are the smaller of lives + amount and max: 2 + 2 gives 4 under a maximum
    // of 5, 4 + 3 gives 7 and is cut to 5, and 1 + 5 gives 6 and is cut to 3. Full lives stay
    // full.
    const Case cases[] = {{4, 5, 1, 5}, {5, 5, 1, 5}, {2, 5, 2, 4}, {4, 5, 3, 5}, {0, 5, 1, 1}, {1, 3, 5, 3}};
    startSession();
    // Set after startSession(), because applyInit() parses the settings of the Init reply and
    // could overwrite a value set earlier. The delay is in minutes.
    GameSettings::ENERGY_REFILL_DELAY = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lives " << c.lives << " max " << c.max << " amount " << c.amount);
        // The maximum goes in before the lives, so that the player receives them under the limit
        // of this case and not of the one before.
        GameSettings::ENERGY_MAX = c.max;
        GameSettings::ENERGY_REFILL_AMOUNT = c.amount;
        player().setLives(c.lives);
        // Listening under both names and expecting one entry shows that the reply is raised under
        // just one of them.
        ReplyRecorder replies(store(), {DONE + "_refill", DONE});
        store().getData("TryEnergyRefill", "POST", Value::object());
        ASSERT_EQ(replies.entries.size(), 1u);
        // The next refill is a time in seconds: 1767268800 + 1800 = 1767270600. The exact
        // comparison works because the device clock is virtual and stands still during the test.
        const std::int64_t tTNR = START_MS / 1000 + 30 * 60;
        EXPECT_EQ(replies.last(), Value::object({{"res", Value::object({{"e", c.expected}, {"tTNR", tTNR}})}, {"ex", 0}}));
        EXPECT_EQ(onDisk("gameProgress").get("e").asInt(), c.expected);
        EXPECT_EQ(onDisk("gameProgress").get("tTNR").asInt(), tTNR);
        EXPECT_EQ(player().lives(), c.lives) << "the refill handler applies the reply, not the store";
    }
}

TEST_F(EconomyTables, EndOfUnlimitedLivesIsStoredInSecondsAndTheMarkerSurvivesARestart) {
    struct Case {
        double endMs;
        double stored;
    };
    // Milliseconds become seconds with the fraction kept, so 1700000000500 is stored as
    // 1700000000.5. The marker -1 is stored as it is; divided like a time it would become -0.001.
    // Zero stays zero.
    const Case cases[] = {{0, 0}, {1700000000500.0, 1700000000.5}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endMs);
        // The files outlive the restart, so a case begins with the value stored by the one before
        // it and also shows that the old value is replaced.
        restart();
        startSession();
        // Has to follow startSession(), since applyInit() sets this same field from the stored
        // uEU. The StartLevel request then makes the store write it.
        GlobalConfig::timeUnlimitedEnergy = c.endMs;
        store().getData("StartLevel", "POST", Value::object({{"country_id", "area1"}, {"level_id", "level_1"}}));
        EXPECT_EQ(onDisk("gameProgress").get("uEU").asNumber(), c.stored);

        // The restart puts the global state back to its defaults, so the value read below can only
        // have come from the file by way of the Init reply.
        restart();
        applyInit(init());
        EXPECT_EQ(GlobalConfig::timeUnlimitedEnergy, c.endMs) << "as the session reads it after a restart";
    }
}

TEST_F(EconomyTables, LivesWonInTheStorePassTheMaximumUntilThePlayerRecordLoadsThem) {
    startSession();
    store().getData("CollectChest", "POST", Value::object({{"chest_id", "c2"}}));  // 5 gold and 2 lives
    // The store adds the chest's 2 lives to the 5 it holds without a limit. The limit shows only
    // after the restart, when the player takes the 7 and has the maximum; the next StartLevel then
    // writes the player's lower number back to the file.
    EXPECT_EQ(onDisk("gameProgress").get("e").asInt(), 7);
    restart();
    applyInit(init());
    EXPECT_EQ(player().lives(), GameSettings::ENERGY_MAX);
    store().getData("StartLevel", "POST", Value::object());
    EXPECT_EQ(onDisk("gameProgress").get("e").asInt(), GameSettings::ENERGY_MAX);
}

// ---------------------------------------------------------------- daily reward

// A seed with one silver reward per day for days 1 to 7 (50 × day) and the
// settings that raise day 7's reward by 50 per day beyond it.
Value dailySeed() {
    // The fixture's own events and settings are replaced as a whole, so the tests using this seed
    // depend on no reward but those built here.
    Value seed = fixtureSeed();
    Value events = Value::array();
    for (int d = 1; d <= 7; ++d)
        events.push(Value::object({{"ty", 1}, {"d", d}, {"r", Value::array({Value::object({{"ty", 2}, {"v", 50 * d}})})}}));
    seed.set("x_events", events);
    // One setting holds a number and the other a text, so both forms have to be understood for day
    // 9 to come out right.
    seed.set("x_settings", Value::array({Value::object({{"k", "daily_raffle.last_day"}, {"v", 7}}),
                                         Value::object({{"k", "daily_raffle.next_points"}, {"v", "50"}})}));
    return seed;
}

TEST_F(EconomyTables, DailyRewardCountsDaysInARowByUtcDay) {
    struct Case {
        const char* name;
        std::int64_t lastLoginMs, nowMs;
        int countBefore, countAfter;
        std::int64_t silver;  // 0: no reward record
    };
    // Integer division drops the part of the day already gone: noon on 1 January becomes midnight
    // UTC of the same day. The cases are built around this boundary.
    const std::int64_t dayStart = START_MS / DAY * DAY;
    const std::int64_t minute = 60000;
    // What counts is the difference between UTC day numbers, not the hours passed: two minutes
    // across midnight count as a new day, almost 24 hours within one day do not. A difference of
    // one day in either direction raises the count, a gap of two sets it to 0, and without a last
    // login it stays as it was. Day 9 pays day 7's 350 plus 2 × 50, that is 450.
    const Case cases[] = {
        {"23:59 then 00:01 the next day", dayStart + DAY - minute, dayStart + DAY + minute, 0, 1, 50},
        {"later the same day", dayStart + minute, dayStart + DAY - minute, 2, 2, 0},
        {"two days later", dayStart, dayStart + 2 * DAY, 4, 0, 0},
        {"clock set back a day", dayStart + DAY, dayStart + 1000, 2, 3, 150},
        {"beyond the last day", dayStart, dayStart + DAY, 8, 9, 350 + 100},
        {"no last login", 0, dayStart + DAY, 3, 3, 0},
    };
    useSeed(dailySeed());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // restart() does not touch the clock, so it has to be set here or the first Init would run
        // at the time left by the previous case.
        platform::Time::setDeviceNowMs(c.lastLoginMs ? c.lastLoginMs : START_MS);
        applyInit(init());
        // The first Init has already recorded a login of its own, so the login time, day count and
        // silver are overwritten in the live record afterwards. Set before that Init, they could
        // be changed by it.
        progress().set("lL", c.lastLoginMs / 1000);
        progress().set("dRDC", c.countBefore);
        progress().set("sC", 1000);

        platform::Time::setDeviceNowMs(c.nowMs);
        // This second Init is the one under test: it compares the prepared login with the moved
        // clock.
        const Value res = init();
        EXPECT_EQ(res.get("res").get("dRDC").asInt(), c.countAfter);
        EXPECT_EQ(res.get("res").get("sC").asInt(), 1000 + c.silver);
        const Value& raffle = res.get("res").get("x_daily_raffle");
        // A day without a reward has to leave the raffle record out entirely; an empty list of
        // rewards would fail here.
        if (c.silver)
            EXPECT_EQ(raffle, Value::object({{"rewards", Value::array({Value::object({{"ty", 2}, {"v", c.silver}})})}}));
        else
            EXPECT_TRUE(raffle.isNull());
        EXPECT_EQ(res.get("res").get("lL").asInt(), c.nowMs / 1000);
        EXPECT_EQ(onDisk("gameProgress").get("lL").asInt(), c.nowMs / 1000)
            << "the new login is on disk with the reward, so a start cut short cannot grant the day twice";
    }
}

TEST_F(EconomyTables, ExtraPrizeWeightsGiveWholeSlots) {
    // The weight times 100 is cut, not rounded: as a double, 0.29 × 100 is just below 29 and gives
    // 28. A negative weight gives no slots.
    EXPECT_EQ(economy::prizeSlots(0.29), 28);
    EXPECT_EQ(economy::prizeSlots(0.5), 50);
    EXPECT_EQ(economy::prizeSlots(0.2), 20);
    EXPECT_EQ(economy::prizeSlots(0), 0);
    EXPECT_EQ(economy::prizeSlots(-0.5), 0);

    auto prizes = [](std::initializer_list<double> weights) {
        Value list = Value::array();
        for (double w : weights) list.push(Value::object({{"ty", 2}, {"v", 1}, {"prob", w}}));
        return list;
    };
    struct Case {
        double uniform;
        std::size_t index;
    };
    // Weights of 0.5, 0.3 and 0.2 make 50, 30 and 20 slots, so the choice changes at exactly 0.5
    // and 0.8. The values on both sides of these bounds check that a bound belongs to the later
    // prize.
    for (const Case& c : {Case{0.0, 0}, Case{0.499, 0}, Case{0.5, 1}, Case{0.799, 1}, Case{0.8, 2}, Case{0.9999, 2}})
        EXPECT_EQ(economy::extraPrizeIndex(prizes({0.5, 0.3, 0.2}), c.uniform), c.index) << c.uniform;
    // With no slots at all the first prize is the answer, whatever the random number.
    EXPECT_EQ(economy::extraPrizeIndex(prizes({0, 0, 0}), 0.7), 0u);
    // A prize of weight 0 is passed over, and a number close to 1 still lands on the last prize
    // although the slots add up to 28 and not to 100.
    EXPECT_EQ(economy::extraPrizeIndex(prizes({0, 0.29}), 0.999), 1u);
}

TEST_F(EconomyTables, HeartPrizeIsLeftToThePrizePickAndOtherPrizesAreCredited) {
    struct Case {
        Value prize;
        std::int64_t lives, boosterCount;  // stored e and the count of "b1"
    };
    const Case cases[] = {
        {Value::object({{"ty", 4}, {"v", 1}, {"prob", 1}}), 3, 0},
        {Value::object({{"ty", 1}, {"v", "booster_1"}, {"prob", 1}}), 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prize.toJsonText());
        // Has to come before useSeed(): it deletes the test's data folder, and the seed file is
        // written to a subfolder of it. Dropping the files also keeps the day count and the
        // inventory of one case out of the next.
        freshDevice();
        Value seed = fixtureSeed();
        // The day has one fixed reward, in "r", and one candidate in "rR" with weight 1, so the
        // random pick has a single possible result.
        seed.set("x_events", Value::array({Value::object(
                                 {{"ty", 1}, {"d", 1}, {"r", Value::array({Value::object({{"ty", 2}, {"v", 50}})})},
                                  {"rR", Value::array({c.prize})}})}));
        useSeed(seed);
        applyInit(init());
        progress().set("e", 3);
        platform::Time::setDeviceNowMs(START_MS + DAY);
        const Value res = init().get("res");
        EXPECT_EQ(res.get("e").asInt(), c.lives);
        // The picked prize follows the fixed silver reward in the reply, hence index 1. It is
        // listed there in both cases, also when the stored lives stay at 3.
        EXPECT_EQ(res.get("x_daily_raffle").get("rewards").at(1), c.prize);
        // Stays null when the inventory has no "b1" entry, which counts as 0 below.
        const Value* count = nullptr;
        for (const auto& entry : *res.get("x_inventory").arrayPtr())
            if (entry.get("id").asString() == "b1") count = &entry;
        EXPECT_EQ(count ? count->get("c").asInt() : 0, c.boosterCount);
    }
}

// ---------------------------------------------------------------- finished levels

TEST_F(EconomyTables, FinishedLevelKeepsTheBestStarsFromTheLeft) {
    struct Case {
        const char* name;
        Value stored;  // x_progress before, or null
        Value stars;   // the finish's stars, or null for a lost level
        int points;
        Value expected;
        bool best;
    };
    auto progressOf = [](Value sT, int pT, int ctr) {
        return Value::object({{"pT", pT}, {"sT", std::move(sT)}, {"ctr", ctr}});
    };
    // Stars are kept as a number and filled in from the left: {1, 0, 1} beats {1, 0, 0} and is
    // stored as {1, 1, 0}, but an equal number leaves the stored pattern alone. Points keep their
    // own maximum, so 400 does not replace 500. "ctr" grows with a win and not with a loss. "best"
    // follows the points, and a level without a record counts even 0 as best.
    const Case cases[] = {
        {"first finish lost", Value(), Value(), 0, progressOf(Value::array({0, 0, 0}), 0, 0), true},
        {"a win after a loss", progressOf(Value::array({0, 0, 0}), 0, 0), Value::array({1, 1, 0}), 300,
         progressOf(Value::array({1, 1, 0}), 300, 1), true},
        {"more stars, fewer points", progressOf(Value::array({1, 0, 0}), 500, 1), Value::array({1, 0, 1}), 400,
         progressOf(Value::array({1, 1, 0}), 500, 2), false},
        {"as many stars elsewhere", progressOf(Value::array({1, 0, 1}), 200, 3), Value::array({1, 1, 0}), 250,
         progressOf(Value::array({1, 0, 1}), 250, 4), true},
        {"a loss after wins", progressOf(Value::array({1, 1, 1}), 900, 2), Value(), 0,
         progressOf(Value::array({1, 1, 1}), 900, 2), false},
    };
    startSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This value shares its data with the live record, so the changes below reach the store.
        // The case's progress is cloned for the same reason: otherwise the store would write its
        // results into the table of cases.
        Value level = progress().get("x_countries").get("area3").get("level_1");
        if (c.stored.isNull()) level.erase("x_progress");
        else level.set("x_progress", c.stored.clone());
        Value params = Value::object({{"country_id", "area3"}, {"level_id", "level_1"}, {"points", c.points}, {"tip", 0}});
        // A lost level sends no "stars" key at all, which differs from sending three zeros.
        if (!c.stars.isNull()) params.set("stars", c.stars);

        ReplyRecorder replies(store(), {"LevelFinished"});
        store().getData("LevelFinished", "POST", params);
        ASSERT_EQ(replies.entries.size(), 1u);
        EXPECT_EQ(replies.last().get("res").get("x_best_score").asBool(), c.best);
        const Value stored = onDisk("gameProgress").get("x_countries").get("area3").get("level_1").get("x_progress");
        EXPECT_EQ(stored.get("sT"), c.expected.get("sT"));
        EXPECT_EQ(stored.get("pT").asInt(), c.expected.get("pT").asInt());
        EXPECT_EQ(stored.get("ctr").asInt(), c.expected.get("ctr").asInt());
    }
}

TEST_F(EconomyTables, FinishingAnAreasLastLevelWithAStarUnlocksTheNextArea) {
    struct Case {
        const char* area;
        const char* level;
        Value stars;
        const char* lastUnlocked;
    };
    // The cases build on each other and must keep their order. The third one unlocks area2, with
    // its star in the middle place, and the remaining ones check that nothing moves the mark from
    // there: neither another area nor a level or area the store does not know.
    const Case cases[] = {
        {"area1", "level_1", Value::array({1, 0, 0}), "area1"},
        {"area1", "level_2", Value::array({0, 0, 0}), "area1"},
        {"area1", "level_2", Value::array({0, 1, 0}), "area2"},
        {"area9", "level_2", Value::array({1, 1, 1}), "area2"},
        {"area4", "level_7", Value::array({1, 0, 0}), "area2"},
        {"area42", "level_2", Value::array({1, 0, 0}), "area2"},
    };
    startSession();
    progress().set("lUL", "area1");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.area) + " " + c.level);
        ReplyRecorder replies(store(), {"LevelFinished"});
        store().getData("LevelFinished", "POST",
                        Value::object({{"country_id", c.area}, {"level_id", c.level}, {"stars", c.stars}, {"points", 10}}));
        ASSERT_EQ(replies.entries.size(), 1u) << "every finish is answered";
        EXPECT_EQ(replies.last().get("res").get("lUL").asString(), c.lastUnlocked);
        EXPECT_EQ(onDisk("gameProgress").get("lUL").asString(), c.lastUnlocked);
    }
    EXPECT_FALSE(progress().get("x_countries").has("area42")) << "no area is made up for an unknown one";
    EXPECT_FALSE(progress().get("x_countries").get("area4").has("level_7"));
}

TEST_F(EconomyTables, LeaderboardAndAreaProgressOfWhatTheStoreLacks) {
    startSession();
    Value level = progress().get("x_countries").get("area1").get("level_2");
    // Changes the store's own record through shared data, so the first leaderboard case finds 777
    // points without a level being played.
    level.set("x_progress", Value::object({{"pT", 777}, {"sT", Value::array({1, 0, 0})}, {"ctr", 1}}));
    struct Case {
        const char* area;
        const char* level;
        int points;
    };
    // A level without progress, an unknown level and an unknown area get the same answer: a single
    // entry for the player with 0 points.
    for (const Case& c : {Case{"area1", "level_2", 777}, Case{"area1", "level_1", 0}, Case{"area1", "level_9", 0},
                          Case{"nowhere", "level_1", 0}}) {
        // The reply's event name is made of the request's own ids, for example "level_2:area1", so
        // even an unknown level must be answered under its name.
        const std::string event = std::string(c.level) + ":" + c.area;
        ReplyRecorder replies(store(), {event});
        store().getData("Leaderboards", "POST", Value::object({{"country_id", c.area}, {"level_id", c.level}}));
        ASSERT_EQ(replies.entries.size(), 1u) << event;
        EXPECT_EQ(replies.last(), Value::object({{"res", Value::array({Value::object({{"pT", c.points}, {"player", true}})})},
                                                 {"ex", 0}}));
    }
    ReplyRecorder replies(store(), {DONE + "_nowhere", DONE + "_area2"});
    store().getData("GetCountryProgress", "POST", Value::object({{"country_id", "nowhere"}}));
    store().getData("GetCountryProgress", "POST", Value::object({{"country_id", "area2"}}));
    ASSERT_EQ(replies.entries.size(), 2u);
    // An unknown area still gets a reply, with an empty object as its result, so a listener is not
    // left waiting.
    EXPECT_EQ(replies.entries[0].data, Value::object({{"res", Value::object()}, {"ex", 0}}));
    EXPECT_TRUE(replies.entries[1].data.get("res").get("levels").sameAs(progress().get("x_countries").get("area2")));
}

// ---------------------------------------------------------------- chests

TEST_F(EconomyTables, SeedRefreshKeepsCollectedChestsCollected) {
    Value seed = fixtureSeed();
    // The seed also lists chest_1 inside its area record, without flags.
    seed["x_countries"]["area1"].set("x_chests", Value::array({seed.get("x_chests").at(0).clone()}));
    useSeed(seed);
    startSession();
    // Taken before the chest is collected; the last check compares against it. The clock does not
    // move in this test, so no daily reward can change the silver.
    const std::int64_t silver = progress().get("sC").asInt();
    ReplyRecorder replies(store(), {DONE});
    store().getData("CollectChest", "POST", Value::object({{"chest_id", "c1"}}));
    EXPECT_EQ(replies.entries.size(), 1u);
    store().getData("CollectChest", "POST", Value::object({{"chest_id", "unknown"}}));
    EXPECT_EQ(replies.entries.size(), 1u) << "an unknown chest gets no answer";

    // The next seed changes chest_1's reward, drops chest_2 and brings chest_3.
    seed["x_chests"][0].set("nST", 4);
    // Overwriting the second place removes chest_2 and adds chest_3 in one step. Requests name a
    // chest by the "$id" inside "_id", while the checks below go by "oId".
    seed["x_chests"][1] = Value::object({{"_id", Value::object({{"$id", "c3"}})}, {"oId", "chest_3"}, {"cID", "area1"},
                                         {"nST", 6}, {"r", Value::array()}});
    // The seed file must be in place before the next Init, which merges it with the progress kept
    // on disk.
    useSeed(seed);
    restart();
    // The reply is read without applyInit(), because the merge is the store's work and is complete
    // in the reply.
    const Value areas = init().get("res").get("x_countries");
    const Value chests1 = areas.get("area1").get("x_chests");
    // chest_1 is listed twice in the seed, in the common list and inside area1, yet may appear
    // only once. Its nST of 4 comes from the common list; the copy in the area was cloned before
    // that change.
    ASSERT_EQ(chests1.size(), 2u);
    EXPECT_EQ(chests1.at(0).get("oId").asString(), "chest_1");
    EXPECT_EQ(chests1.at(0).get("nST").asInt(), 4);
    EXPECT_TRUE(chests1.at(0).get("x_collected").asBool());
    EXPECT_EQ(chests1.at(1).get("oId").asString(), "chest_3");
    EXPECT_FALSE(chests1.at(1).has("x_collected"));
    // Areas without chests get an empty array and not a missing key, whether they lost their chest
    // with the new seed or had none.
    EXPECT_EQ(areas.get("area2").get("x_chests"), Value::array());
    EXPECT_EQ(areas.get("area5").get("x_chests"), Value::array());
    EXPECT_EQ(progress().get("sC").asInt(), silver + 100) << "the chest paid once";
}

}  // namespace
}  // namespace local_store_test
