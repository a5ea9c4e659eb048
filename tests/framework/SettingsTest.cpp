/*
 * Checks the static game settings and the global configuration: their defaults, the conversion of
 * a settings list and overrides from the environment. Small helpers build rewards, a fake area and
 * lists of key and value pairs. The table tests then apply one input per case and read the
 * affected static field back. As these fields are shared by the process, the fixture and some of
 * the loops reset them so that no case sees the result of another.
 */
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "platform/core/Log.h"

using platform::Value;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;

namespace {

class Settings : public FrameworkTest {};

// Only rewards in the soft currency count as coins; gold carries another currency, so a tier that
// holds nothing but gold pays 0.
GameSettings::Reward silver(double v) { return {v, GameSettings::SOFT_CURRENCY}; }
GameSettings::Reward gold(double v) { return {v, "hard_currency"}; }

// An area of the progress model as the coin look-up sees it.
class FakeArea : public quarryDeal::config::IAreaProgress {
public:
    // The play counts are listed from level 1 on, so {4, 1} means level 1 was played four times
    // and level 2 once.
    FakeArea(std::string name, std::vector<std::uint32_t> played) : _name(std::move(name)), _played(std::move(played)) {}
    std::string areaName() const override { return _name; }
    bool timesPlayed(unsigned levelNumber, std::uint32_t& out) const override {
        // Level numbers start at 1. Both ends are checked before the subtraction below, so level 0
        // cannot wrap round to a huge index, and out is left untouched when the level does not
        // exist.
        if (levelNumber < 1 || levelNumber > _played.size()) return false;
        out = _played[levelNumber - 1];
        return true;
    }

private:
    std::string _name;
    std::vector<std::uint32_t> _played;
};

// Builds an array of {k, v} objects, the shape applySettingsList reads. Pairs keep their order and
// repeated keys are kept, which the case of a later pair replacing an earlier one needs.
Value settingsList(std::initializer_list<std::pair<const char*, Value>> pairs) {
    Value list = Value::array();
    for (const auto& [k, v] : pairs) list.push(Value::object({{"k", k}, {"v", v}}));
    return list;
}

}  // namespace

// The play count selects the tier, starting at 0, and goes down by one if the current win is
// already counted in it. Beyond the last tier the last one applies. With tiers 20, 10, 5 a count
// of 2 pays 5, the same count flagged as counted pays 10, and 40 still pays 5.
TEST_F(Settings, CoinsPerStarByPlayCount) {
    GameSettings::COMPLETED_LEVEL_REWARDS["area1"] = {
        {{silver(20)}},                                  // level 1: the default single tier
        {{silver(20)}, {silver(10)}, {silver(5)}},       // level 2: falling rewards
        {{gold(3)}},                                     // level 3: gold only
        {{gold(3), silver(7), silver(9)}},               // level 4: first silver counts
        {},                                              // level 5: no tiers at all
        {{silver(20)}, {}, {silver(5)}},                 // level 6: an empty tier in between
    };
    struct Case {
        const char* area;
        unsigned level;
        std::uint32_t played;
        bool counted;
        double coins;
    };
    const std::vector<Case> cases = {
        {"area1", 1, 0, false, 20}, {"area1", 1, 9, false, 20}, {"area1", 1, 9, true, 20},
        {"area1", 2, 0, false, 20}, {"area1", 2, 1, false, 10}, {"area1", 2, 2, false, 5},
        {"area1", 2, 40, false, 5}, {"area1", 2, 2, true, 10},  {"area1", 2, 1, true, 20},
        // Not won yet but flagged as counted: below the first tier.
        {"area1", 2, 0, true, 0},
        {"area1", 3, 0, false, 0},  {"area1", 4, 0, false, 7},  {"area1", 5, 0, false, 0},
        {"area1", 6, 1, false, 0},  {"area1", 6, 2, false, 5},
        // Out of the table: nothing, and nothing read past it.
        {"area1", 0, 0, false, 0},  {"area1", 7, 0, false, 0},  {"area9", 1, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.area) + " level " + std::to_string(c.level) + " played " +
                     std::to_string(c.played) + (c.counted ? " counted" : ""));
        EXPECT_EQ(GameSettings::getCoinsPerStar(c.area, c.level, c.played, c.counted), c.coins);
    }

    // This overload takes the play count from the area. Level 2 was played once, which selects the
    // second tier, 10; level 1 was played four times but has a single tier, so it pays 20.
    FakeArea area("area1", {4, 1});
    EXPECT_EQ(GameSettings::getCoinsPerStar(area, 2, false), 10);
    EXPECT_EQ(GameSettings::getCoinsPerStar(area, 1, true), 20);
    EXPECT_EQ(GameSettings::getCoinsPerStar(area, 3, false), 0) << "a level the area does not have";
}

TEST_F(Settings, DefaultsAndTheConversionOfTheSettingsList) {
    EXPECT_EQ(GameSettings::BOARD_CARD_TAKEN_POINTS, 1u);
    EXPECT_EQ(GameSettings::COINS_PER_STAR, 20u);
    EXPECT_EQ(GameSettings::ENERGY_LOST, -1);
    EXPECT_EQ(GameSettings::ENERGY_REFILL_DELAY, 1u);
    EXPECT_FALSE(GameSettings::DO_AREA_BLOCKING);

    struct Case {
        const char* name;
        Value list;
        // A function and not a value, because the field has to be read after the list has been
        // applied.
        std::function<double()> read;
        double expected;
    };
    auto blocking = [] { return GameSettings::DO_AREA_BLOCKING ? 1.0 : 0.0; };
    // Flags count as false for 0, "0", "false", an empty text or a missing key. Numbers may arrive
    // as text, fractions are cut towards zero, and -1 in a 32-bit unsigned field becomes
    // 4294967295. A number missing from the list turns to 0 rather than keeping its default, so a
    // partial list also changes the fields it does not mention.
    const std::vector<Case> cases = {
        {"flag \"0\"", settingsList({{"DO_AREA_BLOCKING", "0"}}), blocking, 0},
        {"flag \"false\"", settingsList({{"DO_AREA_BLOCKING", "false"}}), blocking, 0},
        {"flag \"\"", settingsList({{"DO_AREA_BLOCKING", ""}}), blocking, 0},
        {"flag 0", settingsList({{"DO_AREA_BLOCKING", 0}}), blocking, 0},
        {"flag \"1\"", settingsList({{"DO_AREA_BLOCKING", "1"}}), blocking, 1},
        {"flag \"true\"", settingsList({{"DO_AREA_BLOCKING", "true"}}), blocking, 1},
        {"flag true", settingsList({{"DO_AREA_BLOCKING", true}}), blocking, 1},
        {"missing flag is false", settingsList({}), blocking, 0},
        {"number", settingsList({{"COINS_PER_STAR", 35}}), [] { return double(GameSettings::COINS_PER_STAR); }, 35},
        {"numeric text", settingsList({{"energy.max", "7"}}), [] { return double(GameSettings::ENERGY_MAX); }, 7},
        {"fraction is cut", settingsList({{"POINTS_PER_SECOND", 12.9}}),
         [] { return double(GameSettings::POINTS_PER_SECOND); }, 12},
        {"negative signed", settingsList({{"minigame.energy.lost", -2}}),
         [] { return double(GameSettings::ENERGY_LOST); }, -2},
        {"negative in an unsigned field wraps", settingsList({{"DECK_LEFT_POINTS", -1}}),
         [] { return double(GameSettings::DECK_LEFT_POINTS); }, 4294967295.0},
        {"key with S sets the field without", settingsList({{"SOFT_BOOSTER_JOCKERS_AMOUNT", 3}}),
         [] { return double(GameSettings::SOFT_BOOSTER_JOCKER_AMOUNT); }, 3},
        {"missing number is 0, not the default", settingsList({{"energy.max", 5}}),
         [] { return double(GameSettings::COINS_PER_STAR); }, 0},
        {"a later pair replaces an earlier one", settingsList({{"AREA_UNLOCK_COST", 10}, {"AREA_UNLOCK_COST", 30}}),
         [] { return double(GameSettings::AREA_UNLOCK_COST); }, 30},
        {"text that is no number is 0", settingsList({{"AREA_UNLOCK_DELAY", "soon"}}),
         [] { return double(GameSettings::AREA_UNLOCK_DELAY); }, 0},
        {"other keys are ignored", settingsList({{"daily_raffle.last_day", 4}, {"energy.refill", 2}}),
         [] { return double(GameSettings::ENERGY_REFILL_AMOUNT); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so an expected value cannot be left over from the case before.
        GameSettings::resetToDefaults();
        GameSettings::applySettingsList(c.list);
        EXPECT_EQ(c.read(), c.expected);
    }

    GameSettings::resetToDefaults();
    EXPECT_EQ(GameSettings::COINS_PER_STAR, 20u);
    EXPECT_EQ(GameSettings::DECK_LEFT_POINTS, 30u);
}

// A refill period of 0 minutes or less would complete the refill countdown on
// every tick; such a value never reaches the field.
TEST_F(Settings, RefillDelayThatIsNoPeriodKeepsTheDefault) {
    struct Case {
        const char* name;
        Value list;
        std::uint32_t expected;
        // Whether the rejected value must be reported under its key in the log.
        bool logged;
    };
    const std::vector<Case> cases = {
        {"zero", settingsList({{"energy.refill.mins", 0}}), 1, true},
        {"negative", settingsList({{"energy.refill.mins", -5}}), 1, true},
        {"below one minute", settingsList({{"energy.refill.mins", 0.5}}), 1, true},
        {"not a number", settingsList({{"energy.refill.mins", "x"}}), 1, true},
        {"missing", settingsList({{"energy.max", 5}}), 1, true},
        {"positive", settingsList({{"energy.refill.mins", 30}}), 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither the default 1 nor the 30 of the list, so the check can tell a return to the
        // default from a field that was merely left alone.
        GameSettings::ENERGY_REFILL_DELAY = 9;
        platform::LogCapture capture;
        GameSettings::applySettingsList(c.list);
        EXPECT_EQ(GameSettings::ENERGY_REFILL_DELAY, c.expected);
        // Holds in both directions: a rejected or missing value is logged, and an accepted one
        // must not be.
        EXPECT_EQ(capture.contains("energy.refill.mins"), c.logged);
    }
}

TEST_F(Settings, AListThatIsNoListChangesNothing) {
    // Differs from the default 20, so a rejected list that reset the fields would be noticed as
    // well.
    GameSettings::COINS_PER_STAR = 44;
    platform::LogCapture capture;
    // This object has the shape of a single pair, but without an array around it nothing is
    // applied; the null value below is refused in the same way.
    GameSettings::applySettingsList(Value::object({{"k", "COINS_PER_STAR"}, {"v", 1}}));
    GameSettings::applySettingsList(Value());
    EXPECT_EQ(GameSettings::COINS_PER_STAR, 44u);
    EXPECT_TRUE(capture.contains("not a list"));
}

TEST_F(Settings, GlobalConfigDefaultsAndEnvironmentOverrides) {
    const std::string suffix = "/zorezaviduzov/0.1.1/api/?";
    // A value from outside would replace the default address, and the checks below would then test
    // the wrong thing.
    ASSERT_EQ(std::getenv("QD_API_URL"), nullptr) << "this test sets the variable itself";
    // A search with rfind from position 0 can only match at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(GlobalConfig::API_URL.rfind("https://", 0), 0u);
    EXPECT_EQ(GlobalConfig::API_URL.substr(GlobalConfig::API_URL.size() - suffix.size()), suffix);
    EXPECT_EQ(GlobalConfig::LANG_URL, "./assets/langs/en_EN.json");
    EXPECT_TRUE(GlobalConfig::REMOTE);
    EXPECT_FALSE(GlobalConfig::FB_AT.has_value());

    setenv("QD_API_URL", "http://127.0.0.1:8123/zorezaviduzov/0.1.1/api/?", 1);
    setenv("QD_FACEBOOK_APP_ID", "42", 1);
    // These two fields are moved away from their defaults to show that the reset restores them in
    // the same pass that reads the environment.
    GlobalConfig::REMOTE = false;
    GlobalConfig::API_TOKEN = "token";
    GlobalConfig::resetToDefaults();
    // The variables are needed only during the reset above. Removing them before the checks keeps
    // them out of later tests even if a check fails, and the reset in TearDown then brings back
    // the built-in values.
    unsetenv("QD_API_URL");
    unsetenv("QD_FACEBOOK_APP_ID");
    EXPECT_EQ(GlobalConfig::API_URL, "http://127.0.0.1:8123/zorezaviduzov/0.1.1/api/?");
    // The override of the one variable reaches the mobile address too.
    EXPECT_EQ(GlobalConfig::MOBILE_API_URL, GlobalConfig::API_URL);
    EXPECT_EQ(GlobalConfig::FACEBOOK_APP_ID, "42");
    EXPECT_TRUE(GlobalConfig::REMOTE);
    EXPECT_EQ(GlobalConfig::API_TOKEN, "");

    GlobalConfig::applyBuildEnvironment();
    EXPECT_EQ(GlobalConfig::API_URL, GlobalConfig::MOBILE_DEV_API_URL);
}

TEST_F(Settings, StateHolderMakersRunAtOnceAndOnEveryReset) {
    int made = 0;
    GlobalConfig::StateHolderMakers makers;
    makers.requestTimer = [&] {
        // Only the number of calls matters here, so the maker supplies no object.
        ++made;
        return nullptr;
    };
    GlobalConfig::setStateHolderMakers(makers);
    EXPECT_EQ(made, 1);
    GlobalConfig::resetToDefaults();
    EXPECT_EQ(made, 2);
    // The maker refers to the local counter, and the reset in TearDown would run it again after
    // that counter is gone; the empty set has to replace it before the test ends.
    GlobalConfig::setStateHolderMakers({});
}
