// The player record: lives bounds, boosters, profile store and area gates.
#include <cmath>

#include "ModelsFixture.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace models_test {
namespace {

using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::TimingEventsManager;
using quarryDeal::model::AreaGateProgress;
using quarryDeal::model::Booster;
using quarryDeal::model::LocalStoreLink;
using quarryDeal::model::Player;

// The gate builders return plain records that a test must hand to the player itself, while makeMap
// replaces the process-wide GlobalConfig::mapData and so affects the rest of the test that calls
// it.
class PlayerRecord : public ModelsTest {
protected:
    // A closed gate met at `created` game seconds.
    static AreaGateProgress closedGate(const std::string& area, double created) {
        // The locked field is not set here: a gate counts as closed through the default of the
        // record, and openGate has to write OPEN over it.
        AreaGateProgress g;
        g.areaID = area;
        g.userID = 7;
        g.timeCreated = created;
        return g;
    }
    static AreaGateProgress openGate(const std::string& area) {
        // The creation time stays at 1, so an open gate differs from a closed one by its locked
        // field, not by a missing time.
        AreaGateProgress g = closedGate(area, 1);
        g.locked = AreaGateProgress::OPEN;
        return g;
    }
    // A progress model of `areas` areas of two levels each.
    static void makeMap(int areas) {
        // The x_order values start at 0 while the names start at 1, so "area5" has index 4. The
        // same tree serves as both arguments of the parser.
        Value countries = Value::object();
        for (int a = 0; a < areas; ++a)
            countries.set("area" + std::to_string(a + 1),
                          Value::object({{"x_order", a},
                                         {"level_1", Value::object({{"x_no", 1}})},
                                         {"level_2", Value::object({{"x_no", 2}})}}));
        GlobalConfig::mapData = quarryDeal::utils::RemoteDataParser::parseInitMapData(countries, countries);
    }
};

TEST_F(PlayerRecord, ConfigurationMakesTheHoldersOfTheRun) {
    // This must be an ASSERT: player() dereferences the pointer, so going on with null would crash
    // the run instead of failing one test.
    ASSERT_NE(GlobalConfig::player, nullptr);
    EXPECT_NE(GlobalConfig::notificationsData, nullptr);
    EXPECT_NE(GlobalConfig::requestTimer, nullptr);
    EXPECT_EQ(player().languageID(), "en_EN");
    EXPECT_EQ(player().uid(), 0);
}

TEST_F(PlayerRecord, LivesStayWithinZeroAndTheMaximum) {
    struct Case {
        const char* what;
        double unlimitedEnd;
        std::int32_t max;
        std::int64_t written, expected;
    } cases[] = {
        {"below 0", 0, 5, -2, 0},
        {"above the maximum", 0, 5, 7, 5},
        {"within", 0, 5, 3, 3},
        {"unlimited lives running", 1e12, 5, 3, 5},
        {"unlimited lives without end, -1", -1, 5, 0, 5},
        {"marker after a restart, -1000", -1000, 5, 1, 5},
        {"unset end (not a number)", NAN, 5, 2, 2},
        {"a maximum below 0 still leaves 0", 0, -3, 2, 0},
    };
    // The unlimited end and the maximum are set before setLives because the bounds are applied at
    // the moment of writing. An end of 0 or NaN counts as no unlimited lives, so 2 stays 2; with
    // 1e12, -1 or -1000 the written number is ignored and the maximum is held, so 0 becomes 5.
    // With a maximum of -3 the lower bound wins and the result is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalConfig::timeUnlimitedEnergy = c.unlimitedEnd;
        GameSettings::ENERGY_MAX = c.max;
        player().setLives(c.written);
        EXPECT_EQ(player().lives(), c.expected);
    }
    // A later change of the maximum leaves the held value.
    GlobalConfig::timeUnlimitedEnergy = 0;
    GameSettings::ENERGY_MAX = 5;
    player().setLives(4);
    // Lowering the maximum to 2 does not touch the 4 already held, since reading the lives applies
    // no bound. It takes another setLives to bring the value under the new maximum.
    GameSettings::ENERGY_MAX = 2;
    EXPECT_EQ(player().lives(), 4);
}

TEST_F(PlayerRecord, BoostersAreAddedBySlotNameOnly) {
    // The player works on the same Booster objects as this list, which is why the test can read
    // the new amounts through its own pointers.
    std::vector<quarryDeal::model::BoosterPtr> boosters;
    for (const char* n : {"booster_0", "booster_1", "booster_2"}) boosters.push_back(std::make_shared<Booster>(n));
    player().setBoosters(boosters);
    player().addBooster("booster_1");
    player().addBooster("booster_1");
    player().addBooster("booster_4");     // a slot this short list lacks
    player().addBooster("soft_booster_0");  // not an in-level booster
    EXPECT_EQ(boosters[1]->value(), 2u);
    EXPECT_EQ(boosters[0]->value() + boosters[2]->value(), 0u);

    // A new booster holds 0, so two additions and one use leave 1. The amount to buy is a separate
    // number and starts at 1.
    Booster b("booster_3");
    EXPECT_EQ(b.amountToBuy(), 1u);
    b.addBooster();
    b.addBooster();
    b.useBooster();
    EXPECT_EQ(b.value(), 1u);
    b.useBooster();
    b.useBooster();  // never wraps below 0
    EXPECT_EQ(b.value(), 0u);
}

TEST_F(PlayerRecord, ProfileAndLanguageSurviveInThePlayerStore) {
    // With no language stored yet, the short device code decides and "de" becomes "de_DE". Once a
    // language has been saved, the same call returns the saved one, as the last check of this test
    // shows.
    EXPECT_EQ(player().loadMobileLang("de"), "de_DE");
    player().parse(Value::object({{"id", "1001"}, {"name", "Ada"}, {"gender", "female"}}));
    // A value that is not an object is ignored as a whole: the id, name and gender read just
    // before must still be there to be saved.
    player().parse(Value("not a profile"));
    player().setLanguageID("pl_PL");
    player().saveProfile();

    // Dropping the stores and pointing a new holder at the same folder makes the second Player
    // read what was written to disk, not what was left in memory. The folder has to be set before
    // loadProfile looks for the store.
    platform::store::Stores::resetForTests();
    platform::store::Stores::instance().setDataDirectory(_storeDir.string());
    Player again;
    again.loadProfile();
    EXPECT_EQ(again.fbId(), "1001");
    EXPECT_EQ(again.name(), "Ada");
    EXPECT_EQ(again.gender(), "female");
    EXPECT_EQ(again.languageID(), "pl_PL");
    EXPECT_EQ(again.loadMobileLang("de"), "pl_PL");
}

TEST_F(PlayerRecord, GateOpensByItselfOnceItsWaitIsOver) {
    GameSettings::AREA_UNLOCK_DELAY = 3600;
    // The gate was made at 1000 s and waits 3600 s, so it is due at 4600 s; the three clock
    // readings below lie around that moment.
    player().setAreaUnblockingProgress({AreaGateProgress::defaultEntry(), closedGate("area2", 1000.0)});

    startGameClockAt(4599.6);
    EXPECT_EQ(player().getTimeToUnblockArea("area2"), 0);  // 0.4 s cut to 0
    // The remaining time is reported in whole seconds, but blocking is decided on the exact time.
    // A result of 0 therefore does not prove that the gate is open.
    EXPECT_TRUE(player().isAreaBlocked("area2"));

    startGameClockAt(4000);
    EXPECT_EQ(player().getTimeToUnblockArea("area2"), 600);

    startGameClockAt(4600.5);
    // Asking is what opens the gate: no timer runs here, and the query itself changes the record,
    // which the next line then finds open.
    EXPECT_FALSE(player().isAreaBlocked("area2"));
    EXPECT_TRUE(player().getAreaProgressByID("area2")->isOpen());
}

TEST_F(PlayerRecord, AreaWithoutGateGetsAClosedOneAndOfflineTheStoreKeepsTheList) {
    std::vector<std::string> stored;
    // Just the first of the three operations is filled in. It notes the name of each request and
    // drops the data.
    LocalStoreLink::setOperations({[&](const std::string& name, const Value&) { stored.push_back(name); }, {}, {}});
    startGameClockAt(500);
    player().setUid(42);

    EXPECT_FALSE(player().isAreaBlocked("area1"));  // an empty list first becomes the default one
    ASSERT_EQ(player().areaUnblockingProgress().size(), 1u);
    EXPECT_TRUE(player().areaUnblockingProgress()[0].isOpen());

    GlobalConfig::REMOTE = false;
    // The query has a side effect: finding no gate for area2, it adds a closed one with the
    // current user (42) and game time (500 s), then passes the list to the local store.
    EXPECT_TRUE(player().isAreaBlocked("area2"));
    const AreaGateProgress* gate = player().getAreaProgressByID("area2");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->userID, 42);
    EXPECT_DOUBLE_EQ(*gate->timeCreated, 500);
    // One entry, not two: filling the empty list with the default gate earlier sent nothing to the
    // store.
    EXPECT_EQ(stored, std::vector<std::string>{"SaveAreaBlockProgress"});

    // Online nothing is sent.
    GlobalConfig::REMOTE = true;
    player().addBlockedAreaToList("area3");
    EXPECT_EQ(stored.size(), 1u);
}

TEST_F(PlayerRecord, GateLookupsAndTheLastOpenArea) {
    player().setAreaUnblockingProgress({openGate("area1"), closedGate("area2", 10), openGate("area3")});
    // The closed area2 in between does not end the search. In this list area3 also stands at
    // position 2, so the index alone cannot yet tell position from area.
    EXPECT_EQ(player().getLastUnblockedCountry(), "area3");
    EXPECT_EQ(player().getLastUnblockedCountryIDNum(), 2);
    EXPECT_DOUBLE_EQ(player().getAreaBlockingTimestamp("area2"), 10);
    // A missing gate is reported in three ways: -1 as its time, 0 seconds left and a null record.
    // The 0 is the same answer as for a wait that has run out.
    EXPECT_DOUBLE_EQ(player().getAreaBlockingTimestamp("area7"), -1);
    EXPECT_EQ(player().getTimeToUnblockArea("area7"), 0);
    EXPECT_EQ(player().getAreaProgressByID("area7"), nullptr);

    // The index comes from the area, not from where its gate stands in the list.
    makeMap(9);
    // Here area5 stands at position 1 but has index 4 on the map, so the two can be told apart.
    player().setAreaUnblockingProgress({openGate("area1"), openGate("area5")});
    EXPECT_EQ(player().getLastUnblockedCountryIDNum(), 4);
    // Area4 comes before area3 in the list on purpose: unblocking must find the gate by its name
    // and leave the other closed.
    player().setAreaUnblockingProgress({openGate("area1"), closedGate("area4", 1), closedGate("area3", 1)});
    player().unblockAreaByID("area3");
    EXPECT_EQ(GlobalConfig::mapData->maxPlayerCountry(), 2);
    EXPECT_TRUE(player().getAreaProgressByID("area3")->isOpen());
    EXPECT_FALSE(player().getAreaProgressByID("area4")->isOpen());

    // The gate one past the last area opens but leaves the furthest area on the map.
    player().addBlockedAreaToList("area10");
    player().unblockAreaByID("area10");
    EXPECT_EQ(GlobalConfig::mapData->maxPlayerCountry(), 2);
    // The nine areas have indexes 0 to 8, so the answer stops at 8 even though the open gate of
    // area10 would stand for 9.
    EXPECT_EQ(player().getLastUnblockedCountryIDNum(), 8);

    // With no open gate at all, the first area is the fallback.
    player().setAreaUnblockingProgress({closedGate("area2", 1)});
    EXPECT_EQ(player().getLastUnblockedCountry(), "area1");
    EXPECT_EQ(player().getLastUnblockedCountryIDNum(), 0);
}

TEST_F(PlayerRecord, GateRecordsAreCopiedReplacedAndReadLeniently) {
    // Null and an empty array differ: null gives the list with the default entry, an empty array
    // is taken as it is and leaves no gates.
    player().setAreaBlockingProgressData(Value());
    ASSERT_EQ(player().areaUnblockingProgress().size(), 1u);
    EXPECT_EQ(player().areaUnblockingProgress()[0], AreaGateProgress::defaultEntry());
    player().setAreaBlockingProgressData(Value::array());
    EXPECT_TRUE(player().areaUnblockingProgress().empty());

    Value stored = Value::parse(R"([
        {"areaID": "area1", "userID": null, "locked": 0, "invitesAccepted": 0, "invitesAcceptedUIDs": []},
        {"areaID": "area2", "userID": "12", "locked": 1, "invitesAccepted": "2",
         "invitesAcceptedUIDs": ["f100", "f200"], "timeCreated": 123.5},
        {"areaID": "area3", "locked": {"wrong": 1}, "invitesAcceptedUIDs": "f1", "timeCreated": "soon"}])");
    player().setAreaBlockingProgressData(stored);
    // This is a reference to the player's own list, so the checks further down would notice a
    // change made through the copy.
    const auto& gates = player().areaUnblockingProgress();
    ASSERT_EQ(gates.size(), 3u);
    EXPECT_EQ(gates[1].userID, 12);
    EXPECT_EQ(gates[1].invitesAccepted, 2);
    EXPECT_EQ(gates[1].invitesAcceptedUIDs, (std::vector<std::string>{"f100", "f200"}));
    // A locked field of the wrong type leaves the gate closed, and an unreadable time becomes no
    // time rather than 0.
    EXPECT_FALSE(gates[2].isOpen());
    EXPECT_TRUE(gates[2].invitesAcceptedUIDs.empty());
    EXPECT_FALSE(gates[2].timeCreated.has_value());

    // Round trip: the copy reads back the same, and is a copy.
    Value copy = player().getAreaBlockingProgressData();
    // An unset user is written back as null, whereas an unset time is left out altogether.
    EXPECT_TRUE(copy.at(0).get("userID").isNull());
    EXPECT_FALSE(copy.at(0).has("timeCreated"));
    // Emptying the array inside the copy would also empty the player's list if the two shared it;
    // the gate must keep its 2 ids.
    copy.at(1).get("invitesAcceptedUIDs").arrayPtr()->items.clear();
    EXPECT_EQ(gates[1].invitesAcceptedUIDs.size(), 2u);

    Value reply = Value::object({{"areaID", "area2"}, {"locked", 0}, {"invitesAccepted", 3}});
    player().updateAreaBlockProgress(reply);
    EXPECT_TRUE(player().getAreaProgressByID("area2")->isOpen());
    EXPECT_EQ(player().getAreaProgressByID("area2")->invitesAccepted, 3);
    // A reply for an unknown area adds no gate, unlike isAreaBlocked, which makes one.
    player().updateAreaBlockProgress(Value::object({{"areaID", "area8"}, {"locked", 0}}));
    EXPECT_EQ(player().areaUnblockingProgress().size(), 3u);
}

TEST_F(PlayerRecord, GatePopupCountdownRunsFromNowAndStops) {
    GameSettings::AREA_UNLOCK_DELAY = 60;
    startGameClockAt(100);
    player().setAreaUnblockingProgress({openGate("area1"), closedGate("area2", 90)});
    player().informTimerManagerOfAreaCountdown("area2");
    const auto item = timing().item(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY);
    ASSERT_NE(item, nullptr);
    // The end is the current time, 100 s in milliseconds, and not the due time of the gate, which
    // would be 90 + 60 = 150 s.
    EXPECT_DOUBLE_EQ(item->finishAt, 100000);
    EXPECT_DOUBLE_EQ(item->repetition, 0);
    // Registering again while it runs changes nothing.
    player().informTimerManagerOfAreaCountdown("area2");
    BusRecorder rec({"TIMING_EVENT_UNBLOCK_COUNTRY_UPDATE"});
    // Each tick raises one update although the end time is already reached. A second registration
    // that had been accepted could show up here as 4 updates instead of 2.
    ticks(2);
    EXPECT_EQ(rec.count("TIMING_EVENT_UNBLOCK_COUNTRY_UPDATE"), 2u);
    player().cancelTimerListener();
    ticks(2);
    EXPECT_EQ(rec.count("TIMING_EVENT_UNBLOCK_COUNTRY_UPDATE"), 2u);
}

}  // namespace
}  // namespace models_test
