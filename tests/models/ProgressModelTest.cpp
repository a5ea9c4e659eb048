// The progress model: frontier at build and at refresh, star counts, the
// area patch after a level, look-ups, and the stars the local store keeps.
#include "ModelsFixture.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace models_test {
namespace {

using quarryDeal::model::LevelData;
using quarryDeal::model::MapData;
using quarryDeal::utils::RemoteDataParser;

// Stars per level of one area: "1" a starred level, "0" a played level
// without stars, "-" no progress.
Value areaRecord(int order, const std::string& levels) {
    // Levels are numbered from 1 and areas from 0, in the records as well as in the look-ups of
    // the model.
    Value area = Value::object({{"x_order", order}});
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Value level = Value::object({{"x_no", static_cast<int>(i + 1)}});
        // A "-" leaves the progress key out entirely, while "0" writes a progress with three empty
        // stars. A "1" sets just the first of the three stars, so every starred level built here
        // is worth one star.
        if (levels[i] != '-')
            level.set("x_progress", Value::object({{"ctr", levels[i] == '1' ? 1 : 0},
                                                   {"sT", Value::array({levels[i] == '1' ? 1 : 0, 0, 0})},
                                                   {"pT", 100}}));
        area.set("level_" + std::to_string(i + 1), level);
    }
    return area;
}

// A map of areas given as star patterns, in order.
Value countries(const std::vector<std::string>& areas) {
    // The position in the list gives both the name and the order, so the first pattern becomes
    // area1 with order 0.
    Value all = Value::object();
    for (std::size_t a = 0; a < areas.size(); ++a)
        all.set("area" + std::to_string(a + 1), areaRecord(static_cast<int>(a), areas[a]));
    return all;
}

// Which levels are unlocked, as a pattern per area ("1" unlocked).
std::vector<std::string> unlockedPattern(const MapData& map) {
    std::vector<std::string> out;
    for (const auto& c : map.countries()) {
        std::string p;
        for (const auto& l : c->levels()) p += l->unlocked() ? '1' : '0';
        out.push_back(p);
    }
    return out;
}

// It adds nothing to the shared set-up and gives these tests a suite name of their own.
class ProgressModel : public ModelsTest {};

TEST_F(ProgressModel, FrontierAtBuild) {
    struct Case {
        const char* what;
        std::vector<std::string> stars;
        std::vector<std::string> unlocked;
        int area, global;
    } cases[] = {
        {"new player", {"------", "------"}, {"100000", "000000"}, 0, 1},
        {"stars on levels 1 to 5", {"11111-", "------"}, {"111111", "000000"}, 0, 6},
        {"a gap: only the first starless level opens", {"11010-", "1-----"}, {"111100", "100000"}, 0, 3},
        {"last level of the first area won", {"111111", "------"}, {"111111", "100000"}, 1, 7},
        {"every level holds a star", {"111", "111"}, {"111", "111"}, 1, 6},
    };
    // At build the starred levels open, plus the first level without a star. With "11010-" that is
    // level 3, so levels 1 to 4 are open and level 5 stays shut although level 4 has a star. The
    // global number runs on across areas: six levels won in area1 put the frontier at 6 + 1 = 7.
    // When no starless level is left, it rests on the last level, 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value data = countries(c.stars);
        auto map = RemoteDataParser::parseInitMapData(data, data);
        EXPECT_EQ(unlockedPattern(*map), c.unlocked);
        EXPECT_EQ(map->currentCountryId(), c.area);
        EXPECT_EQ(map->maxPlayerCountry(), c.area);
        EXPECT_EQ(map->maxPlayerGlobalLevel(), c.global);
        // Nothing has moved yet after a build, so the previous frontier equals the present one.
        EXPECT_EQ(map->previousPlayerGlobalLevel(), c.global);
    }
}

TEST_F(ProgressModel, FrontierAtRefresh) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string reply;  // the new progress of area1
        std::vector<std::string> unlocked;
        int area, global, previous;
    } cases[] = {
        {"a gap: the refresh opens every starless level after a star", {"11010-", "------"}, "11010-",
         {"111110", "000000"}, 0, 5, 3},
        {"last level of an area won opens the next area", {"11111-", "------"}, "111111", {"111111", "100000"}, 1,
         7, 6},
        {"replaying an older level moves nothing", {"111111", "11----"}, "111111", {"111111", "111000"}, 1, 9, 9},
        {"a first win moves the frontier one on", {"------", "------"}, "1-----", {"110000", "000000"}, 0, 2, 1},
    };
    // A refresh follows another rule than the build: in the area it carries, each starless level
    // right after a starred one opens. For "11010-" these are levels 3 and 5, so the frontier goes
    // from 3 to 5, and the old value is kept as the previous one. In the replay case it stays at 6
    // + 3 = 9, because area2 is already further on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value data = countries(c.before);
        // The update changes the map in place, so each case needs a new one.
        auto map = RemoteDataParser::parseInitMapData(data, data);
        const Value reply = areaRecord(0, c.reply);
        RemoteDataParser::updateLevelData("area1", reply, *map, reply);
        EXPECT_EQ(unlockedPattern(*map), c.unlocked);
        EXPECT_EQ(map->currentCountryId(), c.area);
        EXPECT_EQ(map->maxPlayerCountry(), c.area);
        EXPECT_EQ(map->maxPlayerGlobalLevel(), c.global);
        EXPECT_EQ(map->previousPlayerGlobalLevel(), c.previous);
    }
}

TEST_F(ProgressModel, StarsAndNumbersAtBuild) {
    Value data = countries({"11-", "1--", "---"});
    // Levels listed out of order are sorted by their number.
    Value area3 = Value::object({{"x_order", 2},
                                 {"level_2", Value::object({{"x_no", 2}})},
                                 {"level_1", Value::object({{"x_no", 1}})},
                                 {"level_3", Value::object({{"x_no", 3}})}});
    // This replaces the area3 record built above. Its level_2 is listed first, so getLevel(1)
    // returns level_1 only if the levels are sorted by x_no.
    data.set("area3", area3);
    // Stars may come as numbers or as text: 1 and "1" count, "false" does not. Level 2 thus has
    // two stars, and area1 has 1 + 2 = 3.
    data["area1"]["level_2"]["x_progress"].set("sT", Value::array({1, "1", "false"}));
    auto map = RemoteDataParser::parseInitMapData(data, data);
    ASSERT_EQ(map->countries().size(), 3u);
    EXPECT_EQ(map->countries()[0]->countryStars(), 3u);
    EXPECT_EQ(map->countries()[1]->countryStars(), 1u);
    EXPECT_EQ(map->countries()[0]->possibleStars(), 9u);
    EXPECT_EQ(map->totalStars(), 4u);
    // Each level can give 3 stars, so three levels make 9 for an area and three areas make 27 for
    // the map.
    EXPECT_EQ(map->possibleStars(), 27u);
    EXPECT_EQ(map->countries()[2]->getLevel(1)->levelName(), "level_1");
    EXPECT_EQ(map->countries()[2]->getLevel(3)->globalLevelNum(), 9u);
    EXPECT_EQ(map->countries()[0]->getLevel(2)->stars(), (LevelData::Stars{true, true, false}));
    // Levels count from 1, so 0 and 4 both lie outside an area of three and give null. Areas count
    // from 0, which makes 3 the first index past the end; a name asked for with a bad index is an
    // empty text.
    EXPECT_EQ(map->countries()[0]->getLevel(0), nullptr);
    EXPECT_EQ(map->countries()[0]->getLevel(4), nullptr);
    EXPECT_EQ(map->getCountry(3), nullptr);
    EXPECT_EQ(map->getCountryName(-1), "");
}

TEST_F(ProgressModel, AreaPatchReadsOnlyWhatTheReplyCarries) {
    Value data = countries({"111", "---"});
    data["area1"]["level_1"].set("x_friend", Value::object({{"ffbid", "555"}, {"fna", "Bo"}}));
    data["area1"].set("x_chests", Value::parse(R"([{"_id": {"$id": "c1"}, "oId": "chest_a", "nST": 3}])"));
    auto map = RemoteDataParser::parseInitMapData(data, data);
    // The pointer is taken before the patch and used after it, so the checks rely on the update
    // changing this very area object instead of putting a new one in its place.
    auto area = map->countries()[0];
    ASSERT_EQ(area->mysteryChestVector().size(), 1u);
    EXPECT_EQ(area->getLevel(1)->friendId(), std::optional<std::string>("555"));

    // The reply lists levels 1 and 2 only; level 1 without a friend, level 2
    // with a new star list, and keys the area does not have.
    Value reply = Value::parse(R"({
        "level_1": {"x_progress": {"ctr": 4, "sT": [1, 1, 1], "pT": 900}},
        "level_2": {"x_progress": {"ctr": 2, "sT": [1, 1, 0], "pT": 50}},
        "level_9": {"x_progress": {"ctr": 1, "sT": [1, 1, 1]}},
        "x_chests": []})");
    RemoteDataParser::updateLevelData("area1", reply, *map, reply);
    // A level that is in the reply loses its friend when the reply names none. Level 3 is not in
    // the reply and keeps what it had.
    EXPECT_FALSE(area->getLevel(1)->friendId().has_value());
    EXPECT_EQ(area->getLevel(1)->timesPlayed(), 4u);
    EXPECT_EQ(area->getLevel(1)->points(), 900u);
    EXPECT_EQ(area->getLevel(3)->stars(), (LevelData::Stars{true, false, false}));
    // Level 3 keeps its star but is not counted until a reply carries it.
    EXPECT_EQ(area->countryStars(), 5u);
    EXPECT_EQ(map->totalStars(), 5u);
    // An empty chest list in the reply is an answer in itself and clears the chests held before.
    EXPECT_TRUE(area->mysteryChestVector().empty());

    // An area the model does not hold changes nothing.
    RemoteDataParser::updateLevelData("area42", reply, *map, reply);
    EXPECT_EQ(map->totalStars(), 5u);
}

TEST_F(ProgressModel, LookUpsByAreaId) {
    Value data = Value::object({{"area1", areaRecord(0, "-")}, {"area2", areaRecord(1, "-")}});
    auto map = RemoteDataParser::parseInitMapData(data, data);
    // A second area of the same name.
    auto twin = std::make_shared<quarryDeal::model::CountryData>();
    twin->setCountryName("area1");
    twin->setCountryID(2);
    // The list is handed out by reference, so this adds the twin to the map itself, past any check
    // made while parsing.
    map->countries().push_back(twin);
    // With two areas of one name the look-ups disagree: the index is that of the first match, the
    // record that of the last. Code that uses both must not expect them to name the same area when
    // names repeat.
    EXPECT_EQ(map->getCountryId("area1"), 0);
    EXPECT_EQ(map->getCountryDataByName("area1"), twin);
    EXPECT_EQ(map->getCountryId("area9"), -1);
    EXPECT_EQ(map->getCountryDataByName("area9"), nullptr);
    EXPECT_EQ(map->getCountries(), (std::vector<std::string>{"area1", "area2", "area1"}));
}

TEST_F(ProgressModel, StoredStarsKeepTheBestCountFromTheLeft) {
    struct Case {
        const char* stored;
        const char* won;
        const char* expected;
    } cases[] = {
        {"[1,0,1]", "[1,1,0]", "[1,0,1]"},
        {"[1,0,0]", "[1,0,1]", "[1,1,0]"},
        {"[0,0,0]", "[1,1,0]", "[1,1,0]"},
        {"null", "[0,0,0]", "[null,null,null]"},
        {"null", "[1,0,1]", "[1,1,null]"},
        {"[1,1,1]", "[0,0,0]", "[1,1,1]"},
        {"[1]", "[1,1,1]", "[1,1,1]"},
    };
    // The counts are compared, not the places: a won set with no more stars than the stored one
    // changes nothing, so [1,0,1] stays as it is against [1,1,0]. When more stars were won, that
    // many places are filled from the left, so [1,0,0] with [1,0,1] gives [1,1,0].
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " with " + c.won);
        const Value merged = LevelData::mergeStars(Value::parse(c.stored), Value::parse(c.won));
        // Comparing the text keeps null and 0 apart: places never filled in an unset record stay
        // null, as in [1,1,null].
        EXPECT_EQ(merged.toJsonText(), c.expected);
    }
}

}  // namespace
}  // namespace models_test
